#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while from the
# seed corpus in tests/fuzz/corpus/. Any crash, hang or sanitizer report fails.
# Usage: scripts/fuzz.sh [seconds per target, default 30]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-30}
"$here/scripts/install-deps.sh" clang libclang-rt-dev
build=${FUZZ_BUILD_DIR:-$here/build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DBRINDLEMOOR_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target fuzz_cdbl fuzz_propertylist >/dev/null
for target in cdbl propertylist; do
    work=$(mktemp -d)
    echo "fuzz_$target: ${seconds}s"
    "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$work" "$here/tests/fuzz/corpus/$target" 2>&1 | tail -n 4
    test "${PIPESTATUS[0]}" -eq 0
    rm -rf "$work"
done
