# SPDX-License-Identifier: MIT
"""What the tests of zorvex3d-plot share: running it, reading its pictures."""

import io
import os
import subprocess

import matplotlib

matplotlib.use('Agg')
import matplotlib.image  # noqa: E402
import numpy as np  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, 'data')
PLOT = os.environ.get('ZORVEX_PLOT', os.path.join(HERE, os.pardir, os.pardir, 'plot',
                                                  'zorvex3d-plot'))


def run_plot(*arguments):
    """Runs the program as installed programs run it: as an executable, on its own Python."""
    environment = {k: v for k, v in os.environ.items() if k != 'DISPLAY'}
    return subprocess.run([PLOT, *arguments], capture_output=True, text=True, timeout=120,
                          env=environment)


def read_png(source):
    """RGB of a PNG file or PNG bytes, as 0..255 integers, rows from the top."""
    if isinstance(source, bytes):
        source = io.BytesIO(source)
    image = matplotlib.image.imread(source, format='png')
    return np.rint(image[:, :, :3] * 255).astype(int)


def colour_mask(image, colour, tolerance=6):
    """Where the image holds the colour '#rrggbb'."""
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return np.all(np.abs(image - rgb) <= tolerance, axis=2)


def write(path, text):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)
