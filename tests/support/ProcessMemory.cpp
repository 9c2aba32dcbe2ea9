/*
 * Reads this process's memory figures from Linux's /proc/self files and the heap in use from the
 * allocator, using the sanitizer's own counter when AddressSanitizer is built in, as detected
 * through gcc's macro or clang's __has_feature.
 */
#include "support/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define TEST_SUPPORT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_SUPPORT_ASAN 1
#endif
#endif

#ifdef TEST_SUPPORT_ASAN
// The runtime of both compilers has this function, but gcc 12 ships no header
// that declares it.
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#else
#include <malloc.h>
#endif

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
    // Writing 5 to clear_refs makes the kernel reset VmHWM to the current resident size.
    clearRefs << "5";
    clearRefs.flush();
    ASSERT_TRUE(clearRefs.good()) << "cannot reset the peak memory";
}

std::int64_t heapInUse() {
#ifdef TEST_SUPPORT_ASAN
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // Large blocks (a picture's pixels) are mapped apart from the arena.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

bool underAddressSanitizer() {
#ifdef TEST_SUPPORT_ASAN
    return true;
#else
    return false;
#endif
}
