# Sourced by the benchmark scripts (and scripts/screenshot.sh), which set
# `here` (the repository) first. One place for what the benchmark build needs
# and for a private X server.
#   bench_build TARGET...  installs the packages the benchmark build needs,
#                          configures BUILD_DIR (default build-bench/) with
#                          the benchmarks once, builds the targets; sets `build`
#   bench_start_xvfb       starts Xvfb on a display it picks itself, exports
#                          DISPLAY; the server is stopped when the script exits
#   bench_on_exit COMMAND  runs COMMAND (one string) when the script exits
# BENCH_PACKAGES adds Debian packages a script needs beyond the build's.

bench_exit_commands=()
bench_on_exit() { bench_exit_commands+=("$1"); }
bench_run_exit_commands() {
    local c
    for c in "${bench_exit_commands[@]}"; do eval "$c"; done
}
trap bench_run_exit_commands EXIT

bench_build() {
    build=${BUILD_DIR:-$here/build-bench}
    # shellcheck disable=SC2086
    "$here/scripts/install-deps.sh" libbenchmark-dev libxcb1-dev libxcb-damage0-dev pkg-config \
        ${BENCH_PACKAGES:-}
    if ! grep -qx 'BRINDLEMOOR_BENCHMARKS:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
        cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DBRINDLEMOOR_BENCHMARKS=ON >/dev/null
    fi
    cmake --build "$build" --target "$@" >"$build/bench-build.log" 2>&1 ||
        { cat "$build/bench-build.log" >&2; return 1; }
}

bench_start_xvfb() {
    local display_file xvfb_log
    display_file=$(mktemp)
    xvfb_log=$(mktemp)
    bench_on_exit "rm -f '$display_file' '$xvfb_log'"
    # Xvfb writes the display number it chose once it accepts connections.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >"$xvfb_log" 2>&1 &
    local pid=$!
    bench_on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null"
    for _ in $(seq 500); do
        [ -s "$display_file" ] && break
        kill -0 "$pid" 2>/dev/null || { cat "$xvfb_log" >&2; return 1; }
        sleep 0.02
    done
    [ -s "$display_file" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n 1 "$display_file")"
    unset WAYLAND_DISPLAY
}
