# SPDX-License-Identifier: MIT
"""Reading the runner's text files, and the errors that end the program."""

import os
import re
import sys

# Exit statuses, as zorvex3d-cli has them.
EXIT_DONE = 0
EXIT_FILE_ERROR = 1  # a file could not be opened, read or written
EXIT_USAGE = 2  # bad usage, or a file that is not what the command reads

# Far more than the runner writes in a sweep of every rule on a thousand soups.
MAX_FILE = 256 << 20
# Far more than any file of the runner holds in one line; an endless line must not fill memory.
MAX_LINE = 1 << 20

SEARCH_DEFINITION = '# zorvex3d-cli search:'
SWEEP_HEADER = ('job,rule,birth,death_low,death_high,plane,seed,fate,step,period,dx,dy,dz,'
                'population,youngest,oldest')
RUN_HEADER = 'step,population,youngest,oldest,births,deaths'
SEARCH_HEADER = 'name,kind,period,dx,dy,dz,cells,count,first_soup'


class PlotError(Exception):
    """A message for standard error and the exit status that goes with it."""

    def __init__(self, message, status=EXIT_USAGE):
        super().__init__(message)
        self.status = status


class UsageError(PlotError):
    """A command line the program cannot follow; the message points to --help."""


def read_bytes(path, what):
    """The whole file, or standard input for '-'; at most MAX_FILE bytes."""
    try:
        if path == '-':
            data = sys.stdin.buffer.read(MAX_FILE + 1)
        elif os.path.isdir(path):
            raise PlotError(f'{path} is a folder, not {what}', EXIT_FILE_ERROR)
        else:
            with open(path, 'rb') as f:
                data = f.read(MAX_FILE + 1)
    except OSError as e:
        raise PlotError(f'cannot read {path}: {e.strerror}', EXIT_FILE_ERROR) from e
    if len(data) > MAX_FILE:
        raise PlotError(f'{path} is too large for {what} (more than {MAX_FILE >> 20} MiB)')
    return data


def read_lines(path, what):
    """The file's lines without their line ends. what names the file in messages ("the sweep
    CSV"). A file that is empty, not UTF-8 text, or whose last line has no line end (cut short
    while it was written) is refused."""
    data = read_bytes(path, what)
    if not data:
        raise PlotError(f'{path} is empty, not {what}')
    try:
        text = data.decode('utf-8')
    except UnicodeDecodeError as e:
        raise PlotError(f'{path} is not text (byte {e.start} is not UTF-8), not {what}') from e
    if '\0' in text:
        raise PlotError(f'{path} holds a NUL byte: it is not {what}')
    lines = text.split('\n')
    if lines[-1] != '':
        raise PlotError(f'{path}:{len(lines)}: the last line has no line end: the file is cut '
                        f'short (truncated)')
    lines.pop()
    for number, line in enumerate(lines, 1):
        if len(line) > MAX_LINE:
            raise PlotError(f'{path}:{number}: the line is longer than {MAX_LINE} bytes')
    return [line[:-1] if line.endswith('\r') else line for line in lines]


def what_it_is(first_line):
    """Which of the runner's files starts with this line, for a message that names the command
    that reads it; None for none of them."""
    if first_line.startswith(SEARCH_DEFINITION):
        return "a search census (for 'zorvex3d-plot census')"
    if first_line == SWEEP_HEADER:
        return "a sweep CSV (for 'zorvex3d-plot fates')"
    if first_line == RUN_HEADER:
        return "a run census (for 'zorvex3d-plot run')"
    return None


def check_kind(path, lines, header, what):
    """Refuses a file whose first line is not header, naming what it is instead if known."""
    if lines[0] == header:
        return
    other = what_it_is(lines[0])
    if other:
        raise PlotError(f'{path} is {other}, not {what}')
    shown = lines[0] if len(lines[0]) <= 60 else lines[0][:57] + '...'
    raise PlotError(f'{path}:1: not {what}: the first line is {shown!r}, not {header!r}')


def parse_int(text, path, number, column):
    """A decimal integer field, with the place named if it is not one."""
    if not _INTEGER.fullmatch(text):
        raise PlotError(f'{path}:{number}: {column} {text!r} is not an integer')
    return int(text, 10)


_INTEGER = re.compile(r'[+-]?[0-9]{1,19}')
