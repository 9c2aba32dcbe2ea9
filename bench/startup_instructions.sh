#!/usr/bin/env bash
# Instructions from start to the first painted frame and from start to exit,
# counted by callgrind for the game, the bare window (bare_window.cpp) and the
# game's window in plain Qt (plain_window.cpp), each under its own Xvfb on the
# xcb platform. Each program is the real one with first_frame_hook.cpp linked
# in: it leaves its event loop once its first frame is painted, as Ctrl+Q
# would end it. Unlike times, the counts hold steady on a loaded machine.
#   BUILD_DIR (default build-bench/), PROGRAMS (default "brindlemoor
#   bare_window plain_window"), KEEP_WORK=1 keeps the callgrind files for
#   callgrind_annotate.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$here/build-bench}
programs=${PROGRAMS:-brindlemoor bare_window plain_window}

"$here/scripts/install-deps.sh" libbenchmark-dev valgrind xvfb
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLEMOOR_BENCHMARKS=ON >/dev/null
fi
targets=()
for p in $programs; do targets+=("${p}_first_frame"); done
cmake --build "$build" --target "${targets[@]}" >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it listens.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 250); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.02
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

summary() { awk '/^summary:/ { print $2 }' "$1"; }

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
