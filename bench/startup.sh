#!/usr/bin/env bash
# Start-up, first frame, shutdown and peak RSS of the game against the bare
# Qt window (bare_window.cpp) and the game's window rebuilt in plain Qt
# (plain_window.cpp), on a private Xvfb display, timed by startup_bench (see
# startup_bench.cpp): ROUNDS rounds (default 40), each program once per round
# in rotating order, per-round ratios and their medians.
#   BUILD_DIR (default build-bench/)
#   BARE_ARGS  e.g. --latin for a bare window with ASCII texts only
#   DBUS       unset: the environment's session bus, if any, is used as it is;
#              none: the programs get no DBUS_SESSION_BUS_ADDRESS;
#              session: a private session bus is started for the whole run
#   TIMEOUT    seconds a single run may take (default 20)
#   VERBOSE    1: print every run as it ends
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${ROUNDS:-40}
build=${BUILD_DIR:-$here/build-bench}

"$here/scripts/install-deps.sh" libbenchmark-dev xvfb libxcb1-dev libxcb-damage0-dev pkg-config dbus-bin dbus-daemon
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLEMOOR_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build" --target brindlemoor bare_window plain_window startup_bench >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it once it accepts
# connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 500); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.02
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

options=(--rounds "$rounds" --timeout "${TIMEOUT:-20}")
[ -n "${VERBOSE:-}" ] && options+=(--verbose)
launcher=()
case "${DBUS:-}" in
"") ;;
none) options+=(--no-dbus) ;;
session) launcher=(dbus-run-session --) ;;
*) echo "DBUS must be unset, none or session" >&2; exit 2 ;;
esac

# shellcheck disable=SC2086
"${launcher[@]}" "$build/bin/startup_bench" "${options[@]}" \
    -- game "$build/bin/brindlemoor" \
    -- bare "$build/bin/bare_window" ${BARE_ARGS:-} \
    -- plain "$build/bin/plain_window"
