# SPDX-License-Identifier: MIT
"""The census of `zorvex3d-cli run --census`: one row a generation, and the settling when the run
settled."""

import re
from collections import namedtuple

from .inputfile import RUN_HEADER, PlotError, check_kind, parse_int, read_lines

# An empty world's census: no cell to be youngest or oldest.
EMPTY_YOUNGEST = 100000
EMPTY_OLDEST = -1

RunCensus = namedtuple('RunCensus', 'steps population youngest oldest births deaths settled')
Settling = namedtuple('Settling', 'step period dx dy dz')

_SETTLED = re.compile(r'# settled step=([0-9]+) period=([0-9]+) dx=(-?[0-9]+) dy=(-?[0-9]+) '
                      r'dz=(-?[0-9]+)')


def read_run_census(path):
    """The columns of a run census, youngest and oldest None where the world was empty, and the
    settling or None."""
    what = 'a run census'
    lines = read_lines(path, what)
    check_kind(path, lines, RUN_HEADER, what)
    columns = RUN_HEADER.split(',')
    census = {column: [] for column in columns}
    settled = None
    for number, line in enumerate(lines[1:], 2):
        if line.startswith('#'):
            match = _SETTLED.fullmatch(line)
            if line.startswith('# settled'):
                if not match:
                    raise PlotError(f'{path}:{number}: {line!r} is not a settling row '
                                    f"('# settled step=T period=P dx=DX dy=DY dz=DZ')")
                settled = Settling(*(int(g) for g in match.groups()))
            continue
        if settled:
            raise PlotError(f'{path}:{number}: a generation after the settling row')
        fields = line.split(',')
        if len(fields) != len(columns):
            raise PlotError(f'{path}:{number}: {len(fields)} fields where a census row has '
                            f'{len(columns)}')
        values = [parse_int(text, path, number, column) for text, column in zip(fields, columns)]
        if census['step'] and values[0] <= census['step'][-1]:
            raise PlotError(f'{path}:{number}: step {values[0]} does not follow step '
                            f'{census["step"][-1]}')
        for column, value in zip(columns, values):
            census[column].append(value)
    if not census['step']:
        raise PlotError(f'{path} holds the header and no generation')
    empty = [p == 0 for p in census['population']]
    return RunCensus(
        steps=census['step'],
        population=census['population'],
        youngest=[None if e else v for e, v in zip(empty, census['youngest'])],
        oldest=[None if e else v for e, v in zip(empty, census['oldest'])],
        births=census['births'],
        deaths=census['deaths'],
        settled=settled)
