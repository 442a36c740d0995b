#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the pictures in docs/ from the real program, driven by real X input on a display of its
# own: the main window with a turned colony, the colony editor, the parameters dialog and the
# About box. Run it again after a change to the window and commit the PNG files.
#
#     docs/make-screenshots.sh [DISPLAY_NUMBER]     (default 93, a display that must be free)
#
# Needs Xvfb, openbox, xdotool and ImageMagick (apt-get install xvfb openbox xdotool
# imagemagick); builds the two programs with the package preset. Menu items are reached by
# clicks at their places in the menu bar, so a font other than DejaVu Sans may need new places.
set -euo pipefail
cd "$(dirname "$0")/.."
me=docs/make-screenshots.sh
number=${1:-93}
for tool in Xvfb openbox xdotool import convert; do
    command -v "$tool" >/dev/null ||
        { echo "$me: $tool not found; apt-get install xvfb openbox xdotool imagemagick" >&2; exit 1; }
done
if [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; then
    echo "$me: display :$number is in use; give a free display number" >&2
    exit 1
fi

cmake --preset package >/dev/null
cmake --build --preset package --target zorvex3d zorvex3d-cli -j"$(nproc)" >/dev/null
bin=build/package

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=:$number
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# A ball of random cells, run six generations, so that the ages (and colours) differ.
awk 'BEGIN { srand(11)
    for (x = 23; x < 47; x++) for (y = 23; y < 47; y++) for (z = 23; z < 47; z++)
        if ((x - 35) ^ 2 + (y - 35) ^ 2 + (z - 35) ^ 2 < 144 && rand() < 0.45)
            printf "%d %d %d 1 0 ", x, y, z
    print "555" }' >"$work/ball.zor"
"$bin"/tools/zorvex3d-cli run --steps 6 "$work/ball.zor" "$work/colony.zor"

HOME=$work LIBGL_ALWAYS_SOFTWARE=1 QT_SCALE_FACTOR=1 "$bin"/app/zorvex3d "$work/colony.zor" &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name '^Zorvex 3D - ' | head -n 1)
sleep 1

# Saves the window with its frame as a small palette PNG without time stamps.
shoot() {
    import -frame -window "$1" "$work/shot.png"
    convert "$work/shot.png" -strip -define png:exclude-chunks=date,time -colors 64 "PNG8:docs/$2"
}
# Opens the menu whose title is at x in the menu bar and chooses its item number n (from 1).
choose() {
    xdotool mousemove --window "$window" "$1" 8 click 1
    sleep 0.4
    for _ in $(seq "$2"); do xdotool key Down; done
    xdotool key Return
    sleep 0.6
}
dialog() {
    xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

choose 77 1 # Экран > Координаты
choose 77 2 # Экран > Область
# A click into the view gives it the keys; then turn, tilt and zoom the colony.
xdotool mousemove --window "$window" 600 400 click 1
for key in d d d d d d d w w w w w o o o; do xdotool key "$key"; done
sleep 1
shoot "$window" main-window.png

choose 131 1 # Опции > Создать Колонию
editor=$(dialog 'Создание/Редактирование/Просмотр Колонии')
shoot "$editor" colony-editor.png
xdotool key Escape
sleep 0.5

choose 131 3 # Опции > Изменить параметры
parameters=$(dialog 'Параметры Zorvex 3D')
shoot "$parameters" parameters.png
xdotool key Escape
sleep 0.5

choose 192 1 # Помощь > О программе...
about=$(dialog 'О программе')
shoot "$about" about.png
xdotool key Escape
echo "$me: wrote docs/main-window.png, colony-editor.png, parameters.png, about.png"
