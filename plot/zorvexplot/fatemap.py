# SPDX-License-Identifier: MIT
"""The fate map of a sweep: for each neighbourhood and birth count a panel of the rules with one
survival interval, lowest survival count across, highest up, each cell coloured by fate."""

from collections import Counter, defaultdict

import numpy as np
from matplotlib.patches import Patch

from .figures import figure_bytes, new_figure
from .sweepfile import FATES, PLANES, neighbourhood_size

# One colour a fate, told apart also by readers with a red-green weakness.
FATE_COLOURS = {
    'extinct': '#bdbdbd',
    'still': '#0072b2',
    'oscillating': '#009e73',
    'moving': '#d55e00',
    'running': '#f0e442',
}
FATE_LABELS = {
    'extinct': 'extinct',
    'still': 'still',
    'oscillating': 'oscillating',
    'moving': 'moving',
    'running': 'still running at the step limit',
}
EMPTY_COLOUR = '#ffffff'
# Pixels of a cell's side in the panel's image: a cell of several start colonies is split into
# this many rows, shared out among its fates.
CELL_ROWS = 24


def none_column(n):
    """The column of the rules without survival, left of survival 0 with a gap that keeps its
    label clear of 0's."""
    return -3 if n > 10 else -2

PLANE_TITLES = {
    '3d': '3D rules: the 26 cells around',
    'xy': 'Plane rules: the 8 cells around in each XY plane',
    'xz': 'Plane rules: the 8 cells around in each XZ plane',
    'zy': 'Plane rules: the 8 cells around in each ZY plane',
}


def _rgb(colour):
    return [int(colour[i:i + 2], 16) for i in (1, 3, 5)]


def survival_cell(row):
    """The panel cell (lowest, highest survival count) of the row's rule, or None when no count
    lets a cell survive. Limits beyond the neighbourhood's counts act as its bounds."""
    n = neighbourhood_size(row.plane)
    low = max(row.death_low + 1, 0)
    high = min(row.death_high - 1, n)
    return (low, high) if low <= high else None


def tally(rows):
    """{plane: {birth: {cell: Counter of fates}}}, a cell as survival_cell gives it."""
    panels = defaultdict(lambda: defaultdict(lambda: defaultdict(Counter)))
    for row in rows:
        panels[row.plane][row.birth][survival_cell(row)][row.fate] += 1
    return panels


def cell_rows(fates):
    """The fate of each of the CELL_ROWS rows of a cell, bottom first in the order of FATES, by
    largest remainder; every fate present keeps at least one row."""
    total = sum(fates.values())
    present = [f for f in FATES if fates[f]]
    shares = {f: fates[f] * CELL_ROWS / total for f in present}
    rows = {f: max(1, int(shares[f])) for f in present}
    while sum(rows.values()) < CELL_ROWS:
        f = max(present, key=lambda f: shares[f] - rows[f])
        rows[f] += 1
    while sum(rows.values()) > CELL_ROWS:
        f = max((f for f in present if rows[f] > 1), key=lambda f: rows[f] - shares[f])
        rows[f] -= 1
    return [f for f in present for _ in range(rows[f])]


def panel_image(cells, n):
    """The RGB image of one panel: columns none_column(n)..n, rows 0..n, CELL_ROWS pixels a cell,
    bottom row first (for origin='lower')."""
    none = none_column(n)
    columns = n + 1 - none
    image = np.empty(((n + 1) * CELL_ROWS, columns * CELL_ROWS, 3), dtype=np.uint8)
    image[:] = _rgb(EMPTY_COLOUR)
    for cell, fates in cells.items():
        low, high = cell if cell is not None else (none, 0)
        x = (low - none) * CELL_ROWS
        for i, fate in enumerate(cell_rows(fates)):
            image[high * CELL_ROWS + i, x:x + CELL_ROWS] = _rgb(FATE_COLOURS[fate])
    return image


def _draw_panel(axes, cells, n, birth):
    image = panel_image(cells, n)
    none = none_column(n)
    axes.imshow(image, origin='lower', interpolation='nearest', aspect='equal',
                extent=(none - 0.5, n + 0.5, -0.5, n + 0.5))
    step = 5 if n > 10 else 2
    majors = list(range(0, n + 1, step))
    axes.set_xticks([none] + majors, ['none'] + [str(m) for m in majors])
    axes.set_yticks(majors)
    axes.set_xticks(range(0, n + 1), minor=True)
    axes.set_yticks(range(0, n + 1), minor=True)
    axes.tick_params(labelsize=8, length=3)
    axes.tick_params(which='minor', length=1.5)
    # Lines between every step-th count, to count along.
    for m in range(step, n + 1, step):
        axes.axvline(m - 0.5, color='#000000', linewidth=0.4, alpha=0.35)
        axes.axhline(m - 0.5, color='#000000', linewidth=0.4, alpha=0.35)
    axes.set_xlim(none - 0.5, n + 0.5)
    axes.set_ylim(-0.5, n + 0.5)
    for side in ('top', 'right'):
        axes.spines[side].set_visible(False)
    name = f'B{birth}' if 0 <= birth <= n else f'birth {birth} (no count reaches it)'
    axes.set_title(name, fontsize=10, fontweight='bold', pad=3)


def draw_fate_map(rows, fmt, source_name):
    """The fate map of the sweep rows as fmt ('png' or 'svg') bytes."""
    panels = tally(rows)
    planes = [p for p in PLANES if p in panels]
    columns = max(min(6, len(panels[p])) for p in planes)
    blocks = [(p, -(-len(panels[p]) // columns)) for p in planes]
    panel_width, panel_height = 2.9, 2.75
    head, section_head = 1.4, 0.45
    height = head + sum(section_head + rows_ * panel_height for _, rows_ in blocks) + 0.35
    # Wide enough for the title and the legend however few the panels.
    figure = new_figure(max(columns * panel_width + 0.4, 13), height)
    figure.set_facecolor('white')

    starts = {row.seed for row in rows}
    rules = {(row.plane, row.birth, row.death_low, row.death_high) for row in rows}
    seeds = ('1 start colony' if len(starts) == 1
             else f'{len(starts)} start colonies (a cell shows the share of each fate)')
    figure.text(0.5, 1 - 0.3 / height, f'Fates of {len(rules)} rules on {seeds}: {source_name}',
                ha='center', va='center', fontsize=14, fontweight='bold')
    figure.text(0.5, 1 - 0.64 / height,
                'In the panel of birth count B, the cell at lowest survival count a (across) and '
                'highest b (up) is the rule with birth B and survival a to b, dying at a-1 or fewer\n'
                'and at b+1 or more (4555, that is B5/S4-5, is in panel B5 at a = 4, b = 5); in the '
                'column "none" no count survives',
                ha='center', va='center', fontsize=10, linespacing=1.4)
    handles = [Patch(facecolor=FATE_COLOURS[f], edgecolor='#555555', label=FATE_LABELS[f])
               for f in FATES]
    handles.append(Patch(facecolor=EMPTY_COLOUR, edgecolor='#555555', label='not in the sweep'))
    figure.legend(handles=handles, loc='center', ncol=len(handles), frameon=False,
                  bbox_to_anchor=(0.5, 1 - 1.1 / height), fontsize=10, handlelength=1.6)

    top = head
    for plane, block_rows in blocks:
        n = neighbourhood_size(plane)
        figure.text(0.01, 1 - (top + 0.22) / height, PLANE_TITLES[plane], ha='left',
                    va='center', fontsize=12, fontweight='bold')
        top += section_head
        for index, birth in enumerate(sorted(panels[plane])):
            r, c = divmod(index, columns)
            left = (0.2 + c * panel_width + 0.45) / figure.get_figwidth()
            bottom = 1 - (top + (r + 1) * panel_height - 0.45) / height
            axes = figure.add_axes((left, bottom, (panel_width - 0.6) / figure.get_figwidth(),
                                    (panel_height - 0.75) / height))
            _draw_panel(axes, panels[plane][birth], n, birth)
            if c == 0:
                axes.set_ylabel('highest survival count b', fontsize=8)
            if r == block_rows - 1 or index + columns >= len(panels[plane]):
                axes.set_xlabel('lowest survival count a', fontsize=8)
        top += block_rows * panel_height
    return figure_bytes(figure, fmt)
