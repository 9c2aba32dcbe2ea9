#!/usr/bin/env bash
# Start-up and shutdown of the real game against a bare Qt window program
# (bare_window.cpp), both under one Xvfb display: start the program, wait
# until its window is mapped (viewable), press Ctrl+Q in it, wait for the
# process to end. Prints the median of RUNS runs (after one warm-up run each)
# of the time to the mapped window and of the whole cycle, the peak RSS of
# each, and the ratios game / bare. The game's window rebuilt in plain Qt
# (plain_window.cpp) is timed too, to tell the widgets' own share.
#   RUNS (default 15), BUILD_DIR (default build-bench/), BARE_ARGS (e.g.
#   --latin for a bare window with ASCII texts only).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-15}
build=${BUILD_DIR:-$here/build-bench}

"$here/scripts/install-deps.sh" libbenchmark-dev xvfb xdotool time x11-utils
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLEMOOR_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build" --target brindlemoor bare_window plain_window >/dev/null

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

display=""
for n in $(seq 90 130); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
# Ready when it answers, not when its socket appears (an old server's socket
# may linger while it shuts down).
for _ in $(seq 250); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.02
done
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

now() { date +%s%N; }

# run_once CLASS PROGRAM [ARGS...]: prints "map_ns cycle_ns peak_rss_kib".
run_once() {
    local class=$1
    shift
    local rss="$work/rss"
    local t0 t1 t2 id=""
    t0=$(now)
    /usr/bin/time -f %M -o "$rss" "$@" >"$work/out" 2>&1 &
    local pid=$!
    while [ -z "$id" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$* ended before its window was mapped:" >&2
            cat "$work/out" >&2
            exit 1
        fi
        id=$(xdotool search --onlyvisible --classname "$class" 2>/dev/null | head -n 1 || true)
    done
    t1=$(now)
    xdotool windowfocus --sync "$id" key --clearmodifiers ctrl+q
    local waited=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.01
        waited=$((waited + 1))
        if [ $waited -eq 300 ]; then # 3 s: the key was lost, press it again
            xdotool windowfocus --sync "$id" key --clearmodifiers ctrl+q 2>/dev/null || true
            waited=0
        fi
    done
    local status=0
    wait "$pid" || status=$?
    t2=$(now)
    # A failed exit is reported, not hidden; the timing still counts.
    if [ "$status" -ne 0 ]; then
        echo "$1 exited with status $status" >>"$work/failures"
        grep -v XDG_RUNTIME_DIR "$work/out" | head -n 5 >>"$work/failures" || true
    fi
    echo "$((t1 - t0)) $((t2 - t0)) $(tail -n 1 "$rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() { # NAME CLASS PROGRAM [ARGS...]
    local name=$1
    shift
    run_once "$@" >/dev/null # warm-up: font and file caches
    : >"$work/$name"
    for _ in $(seq "$runs"); do
        run_once "$@" >>"$work/$name"
    done
}

measure game brindlemoor "$build/bin/brindlemoor"
# shellcheck disable=SC2086
measure bare bare_window "$build/bin/bare_window" ${BARE_ARGS:-}
measure plain plain_window "$build/bin/plain_window"

col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }
game_map=$(col game 1); game_cycle=$(col game 2); game_rss=$(col game 3)
bare_map=$(col bare 1); bare_cycle=$(col bare 2); bare_rss=$(col bare 3)
plain_map=$(col plain 1); plain_cycle=$(col plain 2); plain_rss=$(col plain 3)

if [ -s "$work/failures" ]; then
    echo "WARNING: not every run exited cleanly ($(grep -c 'exited with status' "$work/failures") runs):"
    sort "$work/failures" | uniq -c
fi
awk -v runs="$runs" -v gm="$game_map" -v gc="$game_cycle" -v gr="$game_rss" \
    -v bm="$bare_map" -v bc="$bare_cycle" -v br="$bare_rss" \
    -v pm="$plain_map" -v pc="$plain_cycle" -v pr="$plain_rss" 'BEGIN {
    printf "medians of %d runs        game     bare window   ratio  target\n", runs
    printf "start to window mapped %8.1f ms %8.1f ms %7.2fx\n", gm / 1e6, bm / 1e6, gm / bm
    printf "start to exit (Ctrl+Q) %8.1f ms %8.1f ms %7.2fx  %s1.15\n", gc / 1e6, bc / 1e6, gc / bc, (gc / bc <= 1.15 ? "<=" : "MISS ")
    printf "peak RSS               %8.1f MiB%7.1f MiB %7.2fx  %s1.20\n", gr / 1024, br / 1024, gr / br, (gr / br <= 1.2 ? "<=" : "MISS ")
    printf "\nthe same window in plain Qt  game    plain Qt    ratio\n"
    printf "start to window mapped %8.1f ms %8.1f ms %7.2fx\n", gm / 1e6, pm / 1e6, gm / pm
    printf "start to exit (Ctrl+Q) %8.1f ms %8.1f ms %7.2fx\n", gc / 1e6, pc / 1e6, gc / pc
    printf "peak RSS               %8.1f MiB%7.1f MiB %7.2fx\n", gr / 1024, pr / 1024, gr / pr
}'
