# SPDX-License-Identifier: MIT
"""The sweep CSV of `zorvex3d-cli sweep`: one row a job."""

import csv
from collections import namedtuple

from .inputfile import SWEEP_HEADER, PlotError, check_kind, parse_int, read_lines

FATES = ('extinct', 'still', 'oscillating', 'moving', 'running')
PLANES = ('3d', 'xy', 'xz', 'zy')

SweepRow = namedtuple('SweepRow', 'rule birth death_low death_high plane seed fate')

_COLUMNS = SWEEP_HEADER.split(',')


def neighbourhood_size(plane):
    return 26 if plane == '3d' else 8


def read_sweep(path):
    """The rows of a sweep CSV, whole or one shard's part; refuses another file, a damaged row, a
    cut-off file and a sweep without rows."""
    what = 'a sweep CSV'
    lines = read_lines(path, what)
    check_kind(path, lines, SWEEP_HEADER, what)
    rows = []
    for number, line in enumerate(lines[1:], 2):
        # Comment lines, such as the record that ends the part of a sharded sweep.
        if line.startswith('#'):
            continue
        try:
            fields = next(csv.reader([line], strict=True))
        except csv.Error as e:
            raise PlotError(f'{path}:{number}: not a CSV row: {e}') from None
        rows.append(_sweep_row(fields, path, number))
    if not rows:
        raise PlotError(f'{path} holds the header and no row: the sweep is empty')
    return rows


def _sweep_row(fields, path, number):
    if len(fields) != len(_COLUMNS):
        raise PlotError(f'{path}:{number}: {len(fields)} fields where a sweep row has '
                        f'{len(_COLUMNS)}')
    row = dict(zip(_COLUMNS, fields))
    if row['fate'] not in FATES:
        raise PlotError(f'{path}:{number}: fate {row["fate"]!r} is not one of '
                        f'{", ".join(FATES)}')
    if row['plane'] not in PLANES:
        raise PlotError(f'{path}:{number}: plane {row["plane"]!r} is not one of '
                        f'{", ".join(PLANES)}')
    for column in ('job', 'step', 'population', 'youngest', 'oldest'):
        parse_int(row[column], path, number, column)
    return SweepRow(
        rule=row['rule'],
        birth=parse_int(row['birth'], path, number, 'birth'),
        death_low=parse_int(row['death_low'], path, number, 'death_low'),
        death_high=parse_int(row['death_high'], path, number, 'death_high'),
        plane=row['plane'],
        seed=row['seed'],
        fate=row['fate'])
