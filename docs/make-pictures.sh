#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures of what the runner finds, drawn by zorvex3d-plot from real runs:
#
#   docs/fates-all-rules.png  the fate map of all 9854 3D rules (--all-rules) on soup 1
#   docs/glider-run.png       the life of the glider of the rule 4555
#   docs/soup-run.png         the life of a random soup under 4555, to its settling
#   docs/census-4555.html     the page of a short search of 4555 (3000 soups), its census and
#   docs/census-4555/         colony files beside it, and docs/census-4555.png, the top of the
#                             page as headless Chromium shows it
#
#     docs/make-pictures.sh [JOBS]     (default: every processor)
#
# The sweep runs under nice and takes a minute or two on a few cores; its CSV (half a megabyte)
# stays in build/pictures/. Needs python3-matplotlib and chromium (scripts/setup.sh installs
# both); builds zorvex3d-cli with the package preset. Run it again after a change to the
# pictures or to what the runner finds, and commit the files in docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
me=docs/make-pictures.sh
jobs=${1:-$(nproc)}
command -v chromium >/dev/null || { echo "$me: chromium not found; apt-get install chromium" >&2; exit 1; }
/usr/bin/python3 -c 'import matplotlib' 2>/dev/null ||
    { echo "$me: matplotlib not found; apt-get install python3-matplotlib" >&2; exit 1; }

cmake --preset package >/dev/null
cmake --build --preset package --target zorvex3d-cli -j"$jobs" >/dev/null
cli=build/package/tools/zorvex3d-cli
plot=plot/zorvex3d-plot
work=build/pictures
mkdir -p "$work"

# Every rule with one survival interval, on the soup of 20 % that 'random --seed 1' writes.
nice "$cli" sweep --all-rules --density 0.2 --seeds 1 --jobs "$jobs" "$work/all-rules.csv"
"$plot" fates "$work/all-rules.csv" docs/fates-all-rules.png

# The README's glider, and a soup of the same rule.
echo '30 31 30 1 0  30 31 31 1 0  31 30 31 1 0  31 32 30 1 0  31 32 31 1 0
      32 30 31 1 0  32 32 30 1 0  32 32 31 1 0  33 31 30 1 0  33 31 31 1 0  555' >"$work/glider.zor"
"$cli" run --rule 4555 --until-settled --steps 100 --census "$work/glider.csv" \
    "$work/glider.zor" "$work/glider-end.zor"
"$plot" run "$work/glider.csv" docs/glider-run.png
"$cli" random --density 0.2 --seed 1 "$work/soup.zor"
"$cli" run --rule 4555 --until-settled --steps 1000 --census "$work/soup.csv" \
    "$work/soup.zor" "$work/soup-end.zor"
"$plot" run "$work/soup.csv" docs/soup-run.png

# A short search; the page links to the colony files beside it. The folder in docs/ is replaced
# only once the search has written it whole.
rm -rf "$work/census-4555"
mkdir -p "$work/census-4555"
nice "$cli" search --rule 4555 --soups 1..3000 --jobs "$jobs" --samples "$work/census-4555" \
    "$work/census-4555/census.csv"
rm -rf docs/census-4555
mv "$work/census-4555" docs/census-4555
"$plot" census docs/census-4555/census.csv --samples docs/census-4555 docs/census-4555.html

# The top of the page, in a browser that may fetch nothing.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
HOME=$profile chromium --headless "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --host-resolver-rules='MAP * ~NOTFOUND' --user-data-dir="$profile" --hide-scrollbars \
    --window-size=1280,1500 --screenshot="$PWD/docs/census-4555.png" \
    "file://$PWD/docs/census-4555.html" 2>/dev/null
echo "$me: wrote docs/fates-all-rules.png, glider-run.png, soup-run.png, census-4555.html," \
    "census-4555/ and census-4555.png"
