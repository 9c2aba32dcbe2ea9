#!/usr/bin/env bash
# Instructions per window build, ours against plain Qt, counted by
# valgrind's callgrind: unlike times, the counts do not move with the load of
# a shared machine. For each variant of the BuildWindow pair, counts only the
# benchmark loops (buildMein, buildPlain), after the warm-up build that
# decodes both sides' pictures, over REPS builds each (default 5).
#   BUILD_DIR (default build-bench/)
#   VARIANTS  (default "cached decoding cached_painted decoding_painted")
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
reps=${REPS:-5}
variants=${VARIANTS:-cached decoding cached_painted decoding_painted}
# shellcheck source=bench/common.sh
source "$here/bench/common.sh"
BENCH_PACKAGES=valgrind bench_build window_bench
out=$(mktemp)
bench_on_exit "rm -f '$out' '$out.log'"

echo "CPU: $(grep -m 1 '^model name' /proc/cpuinfo | sed 's/^[^:]*: *//'); callgrind, $reps builds per side"
printf '%-18s %14s %14s %7s  %s\n' variant mein "plain Qt" ratio target
for variant in $variants; do
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect='*buildMein*' --toggle-collect='*buildPlain*' \
        "$build/bin/window_bench" --benchmark_filter="^BuildWindow/$variant/(mein|plainQt)\$" \
        --benchmark_min_time=0.000001 --benchmark_repetitions="$reps" --benchmark_color=false \
        2>&1 | sed "s/\x1b\[[0-9;]*m//g" >"$out.log"
    # Builds per side: the iteration column of each repetition's line.
    builds() { awk -v name="BuildWindow/$variant/$1" '$1 == name && $NF ~ /^[0-9]+$/ { n += $NF } END { print n + 0 }' "$out.log"; }
    callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
        awk -v variant="$variant" -v meinBuilds="$(builds mein)" -v plainBuilds="$(builds plainQt)" '
            /::buildMein\(/ { gsub(",", "", $1); mein = $1 }
            /::buildPlain\(/ { gsub(",", "", $1); plain = $1 }
            END {
                if (!mein || !plain || !meinBuilds || !plainBuilds) {
                    printf "%-18s no figure: is the variant right?\n", variant
                    exit 1
                }
                mein /= meinBuilds
                plain /= plainBuilds
                ratio = mein / plain
                printf "%-18s %14.0f %14.0f %6.2fx  %s1.20\n", variant, mein, plain, ratio, (ratio <= 1.2 ? "<=" : "MISS ")
            }'
done
