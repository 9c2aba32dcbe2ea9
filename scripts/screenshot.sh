#!/usr/bin/env bash
# Builds the project with its tools (in build-bench/ unless BUILD_DIR says
# otherwise) and saves the game's window, as it opens, to docs/screenshot.png
# (or the path given): the real start-up on Qt's offscreen platform, grabbed
# by bench/grab_window.cpp. The Japanese texts need the CJK fonts that
# install-deps.sh installs.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$here/docs/screenshot.png}
# shellcheck source=bench/common.sh
source "$here/bench/common.sh"
bench_build grab_window
mkdir -p "$(dirname "$out")"
QT_QPA_PLATFORM=offscreen "$build/bin/grab_window" "$out" 2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2)
echo "saved $out"
