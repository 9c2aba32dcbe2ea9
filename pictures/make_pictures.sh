#!/usr/bin/env bash
# Redraws the twelve character pictures in pictures/ (needs a CJK font, e.g.
# Debian's fonts-noto-cjk). Builds the drawing program in $BUILD_DIR
# (default build/) and runs it without a display.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$here/build}
if [[ -f "$build/CMakeCache.txt" ]]; then
  cmake "$build" >/dev/null
else
  cmake -S "$here" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target make_pictures
QT_QPA_PLATFORM=offscreen "$build/bin/make_pictures" "$here/pictures"
