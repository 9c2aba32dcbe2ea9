#!/usr/bin/env bash
# Start-up, first frame, shutdown and peak RSS of the game against the bare
# Qt window (bare_window.cpp) and the game's window rebuilt in plain Qt
# (plain_window.cpp), on a private Xvfb display, timed by startup_bench (see
# startup_bench.cpp): ROUNDS rounds (default 40), each program once per round
# in rotating order, per-round ratios and their medians.
#   BUILD_DIR (default build-bench/)
#   BARE_ARGS  e.g. --latin for a bare window with ASCII texts only,
#              --system-font for Qt's own font choice instead of the game's
#   DBUS       unset: the environment's session bus, if any, is used as it is;
#              none: the programs get no DBUS_SESSION_BUS_ADDRESS;
#              session: a private session bus is started for the whole run
#   TIMEOUT    seconds a single run may take (default 20)
#   VERBOSE    1: print every run as it ends
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${ROUNDS:-40}
# shellcheck source=bench/common.sh
source "$here/bench/common.sh"
BENCH_PACKAGES="dbus-bin dbus-daemon" bench_build brindlemoor bare_window plain_window startup_bench
bench_start_xvfb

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
