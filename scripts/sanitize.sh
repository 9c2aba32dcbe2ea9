#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (ASAN_BUILD_DIR chooses another) and runs the whole test suite
# with leak checking. Any sanitizer report, from a test or from a program a
# test starts, fails the run, even where the test itself passed.
# Extra arguments go to ctest (e.g. -R propertylist).
#
# Built with clang by default (SANITIZE_CXX=g++ for gcc): clang's
# -fsanitize=undefined also checks double-to-integer conversions that
# overflow, which gcc's leaves out, and its UBSan reports honour log_path
# below, which gcc's do not when ASan is linked too.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ASAN_BUILD_DIR:-$here/build-asan}
cxx=${SANITIZE_CXX:-clang++}
if [[ $cxx == *clang* ]]; then
    # llvm brings llvm-symbolizer, which clang's runtime needs to name the
    # functions and lines in a report.
    "$here/scripts/install-deps.sh" clang libclang-rt-dev llvm
else
    "$here/scripts/install-deps.sh"
fi
# A folder made with another compiler starts afresh: CMake would drop the
# cache itself on the change, and the sanitizer option with it.
cache=$build/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$(command -v "$cxx")" "$cache"; then
    rm -rf "$cache" "$build/CMakeFiles"
fi
# Configured every time, so a folder first made without the sanitizers gets them.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" -DBRINDLEMOOR_SANITIZE=ON >/dev/null
grep -qx 'BRINDLEMOOR_SANITIZE:BOOL=ON' "$cache" || { echo "$build is not set up for the sanitizers" >&2; exit 1; }
cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }

# Reports go to one file per process (<name>.<program>.<pid>), so that one from
# a program a test starts is seen even when that test ignores its exit status.
# Exported, so every program the tests start inherits the same options.
# Options already in the environment come last and win, e.g.
# ASAN_OPTIONS=fast_unwind_on_malloc=0 for full allocation stacks through Qt.
logs=$build/sanitizer-logs
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$logs/asan:log_exe_name=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/tests/sanitizers/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$logs/ubsan:log_exe_name=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

status=0
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "$@") || status=$?

reports=$(find "$logs" -type f -size +0 | sort)
if [ -n "$reports" ]; then
    for f in $reports; do
        echo "==== sanitizer report: $(basename "$f")"
        cat "$f"
    done
    echo "sanitizers: $(echo "$reports" | wc -l) report(s), kept in $logs/"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "sanitizers: no report, but the test suite failed"
    exit "$status"
fi
echo "sanitizers: no report"
