# SPDX-License-Identifier: MIT
"""The census of `zorvex3d-cli search`: its definition line, one row an object, the soups that
did not settle or touched the wall, and the totals."""

import re
from collections import namedtuple

from .inputfile import (SEARCH_DEFINITION, SEARCH_HEADER, PlotError, parse_int, read_lines,
                        what_it_is)

KINDS = ('still', 'oscillating', 'moving', 'unstable')
TOTALS = ('soups', 'settled', 'unsettled', 'wall', 'objects')

SearchObject = namedtuple('SearchObject', 'name kind period dx dy dz cells count first_soup')
SearchCensus = namedtuple('SearchCensus', 'definition objects unsettled wall totals')

_NAME = re.compile(r'[A-Za-z0-9_-]{1,200}')
_PAIR = re.compile(r'([a-z_]+)=(\S+)')


def _pairs(text, path, number):
    pairs = {}
    for item in text.split():
        match = _PAIR.fullmatch(item)
        if not match:
            raise PlotError(f'{path}:{number}: {item!r} is not key=value')
        pairs[match.group(1)] = match.group(2)
    return pairs


def _seeds(text, path, number):
    return [parse_int(s, path, number, 'seed') for s in text.split()]


def read_search_census(path):
    """The census as written; other '#' lines (records of the parts of a sharded search) are
    passed over. Refuses another file, a damaged row and a file without its totals."""
    what = 'a search census'
    lines = read_lines(path, what)
    if not lines[0].startswith(SEARCH_DEFINITION):
        other = what_it_is(lines[0])
        if other:
            raise PlotError(f'{path} is {other}, not {what}')
        raise PlotError(f"{path}:1: not {what}: it does not start with '{SEARCH_DEFINITION}'")
    definition = _pairs(lines[0][len(SEARCH_DEFINITION):], path, 1)
    if len(lines) < 2 or lines[1] != SEARCH_HEADER:
        raise PlotError(f'{path}:2: not {what}: the header is not {SEARCH_HEADER!r}')
    columns = SEARCH_HEADER.split(',')
    objects, unsettled, wall, totals = [], None, None, None
    for number, line in enumerate(lines[2:], 3):
        if line.startswith('#'):
            if line.startswith('# unsettled:'):
                unsettled = _seeds(line[len('# unsettled:'):], path, number)
            elif line.startswith('# wall:'):
                wall = _seeds(line[len('# wall:'):], path, number)
            elif line.startswith('# totals:'):
                pairs = _pairs(line[len('# totals:'):], path, number)
                missing = [key for key in TOTALS if key not in pairs]
                if missing:
                    raise PlotError(f'{path}:{number}: the totals lack {", ".join(missing)}')
                totals = {key: parse_int(pairs[key], path, number, key) for key in TOTALS}
            continue
        if totals is not None:
            raise PlotError(f'{path}:{number}: an object row after the totals')
        fields = line.split(',')
        if len(fields) != len(columns):
            raise PlotError(f'{path}:{number}: {len(fields)} fields where an object row has '
                            f'{len(columns)}')
        name, kind = fields[0], fields[1]
        if not _NAME.fullmatch(name):
            raise PlotError(f'{path}:{number}: {name!r} is not an object name (letters, digits, '
                            f"'_' and '-')")
        if kind not in KINDS:
            raise PlotError(f'{path}:{number}: kind {kind!r} is not one of {", ".join(KINDS)}')
        numbers = [parse_int(text, path, number, column)
                   for text, column in zip(fields[2:], columns[2:])]
        objects.append(SearchObject(name, kind, *numbers))
    if totals is None:
        raise PlotError(f"{path}: no '# totals:' line at the end: the census is cut short "
                        f'(truncated)')
    counted = sum(o.count for o in objects)
    if counted != totals['objects']:
        raise PlotError(f'{path}: the rows count {counted} objects, the totals '
                        f'{totals["objects"]}')
    return SearchCensus(definition, objects, unsettled or [], wall or [], totals)
