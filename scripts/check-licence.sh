#!/usr/bin/env bash
# Checks that every source file names its licence in a line "SPDX-License-Identifier: MIT"
# among its first five, and names each file that does not. Sources are the C++, CMake, shell and
# Python files, the manual templates, the help2man include and the desktop, MIME and metainfo
# files; not the data (pictures, colonies, fuzz seeds, test files), the Markdown, the JSON, the
# Debian changelog (formats without comments) and the copyright file, which is the licence.
# Part of the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
me=scripts/check-licence.sh

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files)
else
    files=$(find . -path ./build -prune -o -type f -print | sed 's|^\./||')
fi
missing=()
while IFS= read -r file; do
    case "$file" in
        *.cpp | *.h | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.sh | *.py) ;;
        *.desktop | *.xml | *.xml.in | *.1.in | *.h2m) ;;
        *) continue ;;
    esac
    # A file deleted but not yet committed is no longer a source.
    [ -f "$file" ] || continue
    head -n 5 "$file" | grep -q "SPDX-License-Identifier: MIT" || missing+=("$file")
done <<<"$files"

if [ ${#missing[@]} -gt 0 ]; then
    echo "$me: ${#missing[@]} source files lack the line 'SPDX-License-Identifier: MIT' (in a" \
        "comment among their first five lines):" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
