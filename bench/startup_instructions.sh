#!/usr/bin/env bash
# Instructions from start to the first painted frame and from start to exit,
# counted by callgrind for the game, the bare window (bare_window.cpp) and the
# game's window in plain Qt (plain_window.cpp), in turn on a private Xvfb, on
# the xcb platform. Each program is the real one with first_frame_hook.cpp linked
# in: it leaves its event loop once its first frame is painted, as Ctrl+Q
# would end it. Unlike times, the counts hold steady on a loaded machine.
#   BUILD_DIR (default build-bench/), PROGRAMS (default "brindlemoor
#   bare_window plain_window"), KEEP_WORK=1 keeps the callgrind files for
#   callgrind_annotate.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
programs=${PROGRAMS:-brindlemoor bare_window plain_window}

# shellcheck source=bench/common.sh
source "$here/bench/common.sh"
targets=()
for p in $programs; do targets+=("${p}_first_frame"); done
BENCH_PACKAGES=valgrind bench_build "${targets[@]}"
bench_start_xvfb
work=$(mktemp -d)
if [ -n "${KEEP_WORK:-}" ]; then
    bench_on_exit "echo 'kept $work' >&2"
else
    bench_on_exit "rm -rf '$work'"
fi
export QT_QPA_PLATFORM=xcb

summary() { awk '/^summary:/ { print $2 }' "$1"; }

echo "CPU: $(grep -m 1 '^model name' /proc/cpuinfo | sed 's/^[^:]*: *//'); callgrind, one start each"
printf '%-14s %16s %16s\n' "instructions" "to first frame" "to exit"
for p in $programs; do
    out="$work/$p.out"
    valgrind --tool=callgrind --callgrind-out-file="$out" --dump-before='*firstFramePainted*' \
        "$build/bin/${p}_first_frame" >"$work/$p.log" 2>&1 || {
        echo "$p failed:" >&2
        tail -n 20 "$work/$p.log" >&2
        exit 1
    }
    [ -f "$out.1" ] || { echo "$p never painted a frame" >&2; exit 1; }
    first=$(summary "$out.1")
    rest=$(summary "$out")
    echo "$p $first $((first + rest))" >>"$work/counts"
    printf '%-14s %16d %16d\n' "$p" "$first" "$((first + rest))"
done
awk '{ first[$1] = $2; total[$1] = $3 }
END {
    if (!("brindlemoor" in first)) exit
    for (p in first) if (p != "brindlemoor")
        printf "game / %-12s %8.2fx to first frame %8.2fx to exit\n", p,
            first["brindlemoor"] / first[p], total["brindlemoor"] / total[p]
}' "$work/counts"
