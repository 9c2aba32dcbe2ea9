#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh"
exec "${BUILD_DIR:-$here/build}/bin/brindlemoor"
