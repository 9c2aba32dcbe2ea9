#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/fuzz_*.cpp) with clang and runs each
# for a while from its seed corpus in tests/fuzz/corpus/<name>/. Any crash,
# hang, leak or sanitizer report fails the script; the input that caused it is
# kept in <build>/fuzz-artifacts/ and the report is printed.
# Usage: scripts/fuzz.sh [seconds per target, default 30]
# FUZZ_BUILD_DIR chooses the build folder (default build-fuzz/).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-30}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [seconds per target]" >&2; exit 2; }
"$here/scripts/install-deps.sh" clang libclang-rt-dev llvm
build=${FUZZ_BUILD_DIR:-$here/build-fuzz}
# A folder made with another compiler starts afresh: CMake would drop the
# cache itself on the change, and the fuzzing option with it.
cache=$build/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$(command -v clang++)" "$cache"; then
    rm -rf "$cache" "$build/CMakeFiles"
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DBRINDLEMOOR_FUZZ=ON >/dev/null

targets=()
for source in "$here"/tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}" >"$build/fuzz-build.log" 2>&1 ||
    { cat "$build/fuzz-build.log"; exit 1; }

artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
failed=()
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    seeds=$here/tests/fuzz/corpus/$name
    [ -d "$seeds" ] || { echo "$target: no seed corpus in $seeds" >&2; exit 1; }
    # New inputs go to a scratch folder (the first one named), never into the
    # committed seeds.
    work=$(mktemp -d)
    log=$build/$target.log
    echo "$target: ${seconds}s"
    status=0
    # -error_exitcode and -timeout_exitcode are libFuzzer's defaults (77, 70),
    # spelled out so that a crash can never end in a zero status.
    "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -error_exitcode=77 -timeout_exitcode=70 -artifact_prefix="$artifacts/$target-" \
        -print_final_stats=1 "$work" "$seeds" >"$log" 2>&1 </dev/null || status=$?
    rm -rf "$work"
    if [ "$status" -ne 0 ]; then
        echo "$target FAILED (exit status $status); the last lines of $log:"
        tail -n 80 "$log"
        failed+=("$target")
    elif grep -q '^==[0-9]*==ERROR\|runtime error:\|^SUMMARY: ' "$log"; then
        # A report that did not stop the run is a failure all the same.
        echo "$target FAILED: a sanitizer report in $log:"
        grep -A 40 '^==[0-9]*==ERROR\|runtime error:' "$log" | head -n 80
        failed+=("$target")
    else
        grep '^stat::number_of_executed_units\|^stat::new_units_added\|^stat::peak_rss_mb' "$log" |
            sed 's/^/  /'
    fi
done
if ((${#failed[@]})); then
    echo "fuzzing failed: ${failed[*]}; crashing inputs are in $artifacts/"
    exit 1
fi
echo "fuzzing passed: ${targets[*]}"
