# SPDX-License-Identifier: MIT
"""A colony in 3D, its cells as cubes (points when there are very many) coloured by age as the
program colours its points, seen from a turned view."""

import io

import numpy as np
from PIL import Image

from .figures import figure_bytes, new_figure

# The program's colour of a cell: green, with a fifteenth more blue for each generation of age,
# full cyan from age 15 on.
AGE_BLUE = 1 / 15
BACKGROUND = '#000000'
# Beyond this many cells the cubes take too long to draw; points show the shape as well.
MAX_CUBES = 1500
# Colours kept in a picture: shaded cubes need few, and a page holds many pictures.
PALETTE_COLOURS = 64
# The least edge of the drawn box, in cells.
MIN_SIDE = 5
MAX_ZOOM = 1.45
# The turned view: tilted down this many degrees, turned this many about the vertical.
ELEVATION = 24
AZIMUTH = -56


def age_colour(age):
    """The program's RGB colour (0 to 1) of a cell of this age."""
    return (0.0, 1.0, min(max(age, 0) * AGE_BLUE, 1.0))


def _palette_png(data):
    """The PNG bytes again with a palette of PALETTE_COLOURS: less than half the size."""
    image = Image.open(io.BytesIO(data)).convert('RGB')
    buffer = io.BytesIO()
    image.quantize(PALETTE_COLOURS, method=Image.Quantize.MEDIANCUT).save(buffer, 'PNG',
                                                                          optimize=True)
    return buffer.getvalue()


def colony_picture(cells, size_inches=2.4):
    """The cells {(x, y, z): age} as PNG bytes, the colony's Y axis up as in the program's view."""
    figure = new_figure(size_inches, size_inches)
    figure.set_facecolor(BACKGROUND)
    axes = figure.add_axes((0, 0, 1, 1), projection='3d')
    axes.set_facecolor(BACKGROUND)
    axes.set_axis_off()
    axes.view_init(elev=ELEVATION, azim=AZIMUTH)
    if not cells:
        figure.text(0.5, 0.5, 'no live cell', color='#ffffff', ha='center', va='center')
        return _palette_png(figure_bytes(figure, 'png'))
    points = np.array(list(cells.keys()))
    low = points.min(axis=0)
    # Drawn axes: colony x across, colony z into the picture, colony y up.
    shown = (points - low)[:, [0, 2, 1]]
    extent = shown.max(axis=0) + 1
    # Small objects are drawn at one scale, so that their cubes compare.
    side = max(int(extent.max()), MIN_SIDE)
    colours = [age_colour(age) for age in cells.values()]
    if len(cells) <= MAX_CUBES:
        filled = np.zeros(tuple(extent), dtype=bool)
        faces = np.zeros(tuple(extent) + (3,))
        for (i, j, k), colour in zip(shown, colours):
            filled[i, j, k] = True
            faces[i, j, k] = colour
        edges = np.clip(faces * 0.35, 0, 1)
        axes.voxels(filled, facecolors=faces, edgecolors=edges, linewidth=0.4, shade=True)
        centre = extent / 2
    else:
        axes.scatter(shown[:, 0], shown[:, 1], shown[:, 2], c=colours, s=4, depthshade=True,
                     linewidths=0)
        centre = (extent - 1) / 2
    for axis, middle in zip('xyz', centre):
        getattr(axes, f'set_{axis}lim')(middle - side / 2, middle + side / 2)
    # Closer where the object leaves room in its box; a full box fits at 1.
    axes.set_box_aspect((1, 1, 1), zoom=min(MAX_ZOOM, side / int(extent.max())))
    return _palette_png(figure_bytes(figure, 'png'))
