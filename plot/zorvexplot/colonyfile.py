# SPDX-License-Identifier: MIT
"""Colony files (.zor): five integers a cell, x y z state age, then the end mark 555."""

from .inputfile import PlotError, read_bytes

GRID_SIDE = 70
END_MARK = 555


def read_colony(path):
    """The occupied cells as {(x, y, z): age}. As the program reads them: a later record for a
    cell replaces an earlier one, a record with a coordinate outside the world is skipped,
    reading stops at the end mark; state 0 empties a cell."""
    words = read_bytes(path, 'a colony file').split()
    cells = {}
    for start in range(0, len(words), 5):
        record = words[start:start + 5]
        try:
            values = [int(w, 10) for w in record]
        except ValueError:
            raise PlotError(f'{path}: {record!r} is not a record of five integers: not a colony '
                            f'file') from None
        if values[0] == END_MARK:
            break
        if len(values) < 5:
            raise PlotError(f'{path}: the last record is cut short')
        x, y, z, state, age = values
        if not all(0 <= v < GRID_SIDE for v in (x, y, z)):
            continue
        if state == 0:
            cells.pop((x, y, z), None)
        else:
            cells[(x, y, z)] = age
    return cells
