#!/bin/sh
# SPDX-License-Identifier: MIT
# Formats each manual page given as man shows it on an 80-column terminal and fails, naming
# the page and the lines, when groff warns or a line is wider than 80 columns.
#
#     packaging/checkmanuals.sh PAGE...
set -u
status=0
for page in "$@"; do
    if [ ! -f "$page" ]; then
        echo "$page: no such manual page" >&2
        status=1
        continue
    fi
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "$page: groff warns: $warnings" >&2
        status=1
    fi
    wide=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null |
        LC_ALL=C.UTF-8 grep -n -E '^.{81,}')
    if [ -n "$wide" ]; then
        echo "$page: lines wider than 80 columns (line number: text):" >&2
        echo "$wide" >&2
        status=1
    fi
done
exit $status
