#!/usr/bin/env bash
# Instructions per window build, ours against plain Qt, counted by
# valgrind's callgrind: unlike times, the counts do not move with the load of
# a shared machine. Counts only the benchmark loops of the BuildWindow
# benchmarks, after the warm-up build, over REPS builds each (default 5).
#   BUILD_DIR (default build-bench/), FILTER (default the "cached" variant).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$here/build-bench}
reps=${REPS:-5}
filter=${FILTER:-'BuildWindow/cached/(mein|plainQt)$'}
"$here/scripts/install-deps.sh" libbenchmark-dev valgrind
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLEMOOR_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build" --target window_bench >/dev/null
out=$(mktemp)
trap 'rm -f "$out" "$out.log"' EXIT
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='*buildMein*' --toggle-collect='*buildPlain*' \
    "$build/bin/window_bench" --benchmark_filter="$filter" --benchmark_min_time=0.000001 \
    --benchmark_repetitions="$reps" >"$out.log" 2>&1
callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
    awk -v reps="$reps" '
        /::buildMein\(/ { gsub(",", "", $1); mein = $1 }
        /::buildPlain\(/ { gsub(",", "", $1); plain = $1 }
        END {
            if (!plain) { print "no plain-Qt figure: is the filter right?"; exit 1 }
            printf "instructions per build (%d builds)   count     ratio to plain Qt\n", reps
            if (mein) printf "mein                      %14.0f  %6.2fx\n", mein / reps, mein / plain
            printf "plain Qt                  %14.0f  %6.2fx\n", plain / reps, 1
        }'
