#pragma once
// The memory this test process holds, as the kernel counts it. Header-only.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace processmemory {

// A field of /proc/self/status in bytes ("VmRSS": resident now, "VmHWM":
// the peak of it).
inline std::int64_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
    ADD_FAILURE() << "no " << field << " in /proc/self/status";
    return 0;
}

// Starts the peak resident memory (VmHWM) afresh from what is resident now,
// so that what earlier steps took and gave back is not counted.
inline void resetPeakMemory() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    ASSERT_TRUE(clearRefs.good()) << "cannot reset the peak memory";
}

} // namespace processmemory
