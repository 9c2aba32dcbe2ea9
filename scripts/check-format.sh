#!/usr/bin/env bash
# Checks that every tracked C++ file (*.cpp, *.h) is formatted as
# .clang-format says, with the clang-format that install-deps.sh installs.
# Changes nothing: lists the files that drift and fails if there is any.
# CLANG_FORMAT names another binary to use.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
"$here/scripts/install-deps.sh"

# Debian's clang-format package is version 14 and installs clang-format-14,
# with clang-format as a link to it. Other versions format some constructs
# differently, so the versioned binary comes first.
clang_format=${CLANG_FORMAT:-}
if [ -z "$clang_format" ]; then
    for candidate in clang-format-14 clang-format; do
        if command -v "$candidate" >/dev/null; then
            clang_format=$(command -v "$candidate")
            break
        fi
    done
fi
if [ -z "$clang_format" ] || ! command -v "$clang_format" >/dev/null; then
    echo "check-format: no clang-format found${clang_format:+ at $clang_format}" \
        "(install-deps.sh installs it)" >&2
    exit 1
fi
version=$("$clang_format" --version)
if [[ ! $version =~ version\ 14\. ]]; then
    echo "check-format: warning: $clang_format is not version 14 ($version);" \
        "it may report drift that clang-format 14 would not" >&2
fi

git rev-parse --is-inside-work-tree >/dev/null # the files are git's tracked ones
files=()
while IFS= read -r -d '' file; do
    # A tracked file deleted in the working tree has nothing to check.
    [ -f "$file" ] || continue
    files+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')
total=${#files[@]}
if ((total == 0)); then
    echo "check-format: git tracks no C++ files here" >&2
    exit 1
fi

# One clang-format per file, in parallel; a file it fails on (drift, or a
# file it cannot read) is listed.
# shellcheck disable=SC2016 # $0 and $1 are the inner shell's
drifting=$(printf '%s\0' "${files[@]}" |
    xargs -0 -r -n 1 -P "$(nproc)" sh -c \
        '"$0" --style=file --dry-run --Werror "$1" >/dev/null 2>&1 || printf "%s\n" "$1"' \
        "$clang_format" |
    LC_ALL=C sort)

if [ -n "$drifting" ]; then
    count=$(printf '%s\n' "$drifting" | wc -l)
    echo "$count of $total C++ files drift from .clang-format ($version):"
    printf '%s\n' "$drifting" | sed 's/^/  /'
    echo "Format them with: $(basename "$clang_format") -i FILE..."
    exit 1
fi
echo "All $total C++ files follow .clang-format ($version)."
