#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package and tests it as a distribution and a user would meet it: its
# dependencies, lintian, the programs run from the unpacked package, the desktop entry, the
# metainfo, the MIME type and the manuals. Part of scripts/test.sh; needs the test set-up.
set -euo pipefail
cd "$(dirname "$0")/.."
me=scripts/test-package.sh
fail() {
    echo "$me: $*" >&2
    exit 1
}

cmake --preset package >/dev/null
cmake --build --preset package -j"$(nproc)"
rm -f build/package/zorvex3d_*.deb
(cd build/package && cpack -G DEB >/dev/null)
debs=(build/package/zorvex3d_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}
echo "$me: checking $deb"

# Dependencies: the libraries the programs link, and the display plugins Qt loads at run time.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libglu1-mesa libopengl0 \
    libstdc++6 libc6 python3; do
    grep -Fxq "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -Eq "(^|, )python3-matplotlib(,|$)" <<<"$recommends" ||
    fail "Recommends lacks python3-matplotlib: $recommends"

lintian --pedantic --info --fail-on error,warning "$deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Reproducible: a second build of the commit gives the same bytes, although its files were
# checked out at another time (here the pictures compiled into the program and installed as
# icons, touched) and cpack runs at another second. Costs one incremental build and one cpack.
cp "$deb" "$work/first.deb"
sleep 1
touch res/*.png
cmake --build --preset package -j"$(nproc)" >/dev/null
(cd build/package && cpack -G DEB >/dev/null)
cmp -s "$deb" "$work/first.deb" || fail "two builds of one commit differ (compare them with" \
    "'diff <(dpkg-deb -c A) <(dpkg-deb -c B)' and 'cmp -l')"
root=$work/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin

# The programs as installed: stripped, hardened, no run path; they answer and run a step.
# (Outputs are taken whole before they are searched: grep -q would cut a pipe short.)
for program in "$bin"/zorvex3d "$bin"/zorvex3d-cli; do
    dynamic=$(readelf -d "$program")
    ! grep -Eq "RPATH|RUNPATH" <<<"$dynamic" || fail "$program has a run path"
    grep -q "BIND_NOW" <<<"$dynamic" || fail "$program is not linked with -z now"
    headers=$(readelf -hlSW "$program")
    grep -q GNU_RELRO <<<"$headers" || fail "$program has no RELRO segment"
    grep -q "DYN (" <<<"$headers" || fail "$program is not position-independent"
    ! grep -Eq '\.symtab|\.debug_|\.comment' <<<"$headers" || fail "$program is not stripped"
    symbols=$(readelf -W --dyn-syms "$program")
    grep -q __stack_chk_fail <<<"$symbols" || fail "$program has no stack protector"
    grep -q "__[a-z]*_chk" <<<"$symbols" || fail "$program calls no checked libc function"
done
[[ $("$bin"/zorvex3d-cli --help) == "Usage: zorvex3d-cli "* ]] || fail "zorvex3d-cli --help"
[[ $("$bin"/zorvex3d-cli --version) =~ ^zorvex3d-cli\ [0-9] ]] || fail "zorvex3d-cli --version"
[[ $(env -u DISPLAY "$bin"/zorvex3d --version) =~ ^zorvex3d\ [0-9] ]] || fail "zorvex3d --version"
"$bin"/zorvex3d-cli random --density 0.3 --seed 7 "$work/start.zor"
"$bin"/zorvex3d-cli run --steps 1 --census "$work/census.csv" "$work/start.zor" "$work/end.zor"
[ "$(tail -c 3 "$work/end.zor")" = 555 ] || fail "a one-step run wrote no colony file"
[ "$(sed -n 3p "$work/census.csv" | cut -d, -f1)" = 1 ] || fail "a one-step run has no census row 1"
# The plotter finds its modules in the package's data folder, and draws.
[[ $("$bin"/zorvex3d-plot --help) == "Usage: zorvex3d-plot "* ]] || fail "zorvex3d-plot --help"
[ "$("$bin"/zorvex3d-plot --version)" = "zorvex3d-plot $("$bin"/zorvex3d-cli --version | cut -d' ' -f2)" ] ||
    fail "zorvex3d-plot --version differs from zorvex3d-cli's"
"$bin"/zorvex3d-plot run "$work/census.csv" "$work/run.png"
[[ $(file "$work/run.png") == *"PNG image data"* ]] || fail "zorvex3d-plot run drew no PNG"

# The desktop program starts from the package and keeps running (here for three seconds).
if [ -n "${DISPLAY:-}" ]; then
    status=0
    QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 HOME=$work timeout 3 "$bin"/zorvex3d || status=$?
    [ $status -eq 124 ] || fail "zorvex3d from the package ended with status $status"
fi

share=$root/usr/share
desktop-file-validate "$share"/applications/org.zorvex.Zorvex3D.desktop
appstreamcli validate --pedantic --no-net "$share"/metainfo/org.zorvex.Zorvex3D.metainfo.xml
xmllint --noout "$share"/mime/packages/org.zorvex.Zorvex3D.xml
# The MIME database builds from the file type, and knows colony files by their extension.
cp -r "$share"/mime "$work/mime"
XDG_DATA_DIRS=$work update-mime-database "$work/mime"
grep -q "application/x-zorvex-colony:\*\.zor" "$work/mime/globs" || fail "*.zor is not in the MIME globs"
for size in 16 24 32 48 64 128 256; do
    for icon in apps/org.zorvex.Zorvex3D.png mimetypes/application-x-zorvex-colony.png; do
        [[ $(file "$share/icons/hicolor/${size}x$size/$icon") == *"PNG image data, $size x $size,"* ]] ||
            fail "no $size px icon $icon"
    done
done

# The batch job files, with the documentation, where the runner's manual says they are.
for job in slurm-shards.sbatch slurm-merge.sbatch slurm-submit.sh kubernetes-indexed-job.yaml \
    kubernetes-merge-job.yaml htcondor-search.sub gnu-parallel.sh; do
    [ -f "$share/doc/zorvex3d/batch/$job" ] || fail "no batch job file $job"
done
zgrep -q '^\.I /usr/share/doc/zorvex3d/batch/$' "$share/man/man1/zorvex3d-cli.1.gz" ||
    fail "zorvex3d-cli(1) does not name /usr/share/doc/zorvex3d/batch/"

# Manuals: found by man, free of formatting warnings and within 80 columns, and the runner's
# covers every command.
for page in zorvex3d zorvex3d-cli zorvex3d-plot; do
    [ "$(MANPATH=$share/man man -w "$page")" = "$share/man/man1/$page.1.gz" ] || fail "man finds no $page(1)"
done
packaging/checkmanuals.sh "$share"/man/man1/*.1.gz "$share"/man/ru/man1/*.1.gz ||
    fail "the manuals do not format cleanly"
# The Russian manual for the Russian window, and the library where the manuals say it is.
[ "$(MANPATH=$share/man man -L ru -w zorvex3d)" = "$share/man/ru/man1/zorvex3d.1.gz" ] ||
    fail "man -L ru finds no Russian zorvex3d(1)"
[ -f "$share/zorvex3d/colonies/README.md" ] || fail "no colony library in /usr/share/zorvex3d/colonies"
for page in man1/zorvex3d.1.gz man1/zorvex3d-cli.1.gz ru/man1/zorvex3d.1.gz; do
    zgrep -q '^\.I /usr/share/zorvex3d/colonies/$' "$share/man/$page" ||
        fail "$page does not name /usr/share/zorvex3d/colonies/"
done
commands=$("$bin"/zorvex3d-cli --help | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\) .*/\1/p')
cli_manual=$(MANWIDTH=200 man -l "$share/man/man1/zorvex3d-cli.1.gz" 2>/dev/null)
for command in $commands; do
    [ "$command" = help ] && continue
    grep -q "Usage: zorvex3d-cli $command" <<<"$cli_manual" || fail "zorvex3d-cli(1) lacks '$command'"
done

plot_manual=$(MANWIDTH=200 man -l "$share/man/man1/zorvex3d-plot.1.gz" 2>/dev/null)
for command in $("$bin"/zorvex3d-plot --help | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\) .*/\1/p'); do
    [ "$command" = help ] && continue
    grep -q "Usage: zorvex3d-plot $command" <<<"$plot_manual" || fail "zorvex3d-plot(1) lacks '$command'"
done

# Installed to a prefix of one's own, the plotter finds its modules there and man finds the
# manuals from the programs' folder on PATH.
cmake --install build/package --prefix "$work/prefix" >/dev/null
"$work/prefix/bin/zorvex3d-plot" run "$work/census.csv" "$work/prefix-run.svg" ||
    fail "zorvex3d-plot installed to a prefix does not draw"
for page in zorvex3d zorvex3d-cli zorvex3d-plot; do
    found=$(env -u MANPATH PATH="$work/prefix/bin:$PATH" man -w "$page")
    [ "$found" = "$work/prefix/share/man/man1/$page.1.gz" ] || fail "man finds $page(1) at '$found'"
done
echo "$me: the package passed"
