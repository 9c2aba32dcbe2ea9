#include "support/ProcessMemory.h"

#include <gtest/gtest.h>

#include <fstream>

std::int64_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
    ADD_FAILURE() << "no " << field << " in /proc/self/status";
    return 0;
}

void resetPeakMemory() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    ASSERT_TRUE(clearRefs.good()) << "cannot reset the peak memory";
}
