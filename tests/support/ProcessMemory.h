#pragma once
// The memory this test process holds, as the kernel counts it.
#include <cstdint>
#include <string>

// A field of /proc/self/status in bytes ("VmRSS": resident now, "VmHWM":
// the peak of it); a missing field fails the test.
std::int64_t statusBytes(const std::string& field);

// Starts the peak resident memory (VmHWM) afresh from what is resident now,
// so that what earlier steps took and gave back is not counted.
void resetPeakMemory();
