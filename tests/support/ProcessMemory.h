#pragma once
// The memory this test process holds, as the kernel counts it, and the heap
// it has in use.
#include <cstdint>
#include <string>

// A field of /proc/self/status in bytes ("VmRSS": resident now, "VmHWM":
// the peak of it); a missing field fails the test.
std::int64_t statusBytes(const std::string& field);

// Starts the peak resident memory (VmHWM) afresh from what is resident now,
// so that what earlier steps took and gave back is not counted.
void resetPeakMemory();

// The bytes allocated on the heap and not yet freed: what the process keeps,
// whatever the allocator holds on to. Under AddressSanitizer, whose
// quarantine keeps freed memory resident (so that VmRSS and VmHWM count it
// too), the sanitizer's own count.
std::int64_t heapInUse();

// Whether the tests run under AddressSanitizer, where the resident figures
// say more about the sanitizer than about the code.
bool underAddressSanitizer();
