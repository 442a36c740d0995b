# SPDX-License-Identifier: MIT
"""The command line of zorvex3d-plot: the commands, their help, errors and exit statuses."""

import os
import sys

from . import VERSION
from .inputfile import EXIT_DONE, EXIT_FILE_ERROR, EXIT_USAGE, PlotError, UsageError
from .outputfile import output_format, write_output
from .runcensus import read_run_census
from .searchcensus import read_search_census
from .sweepfile import read_sweep

PROGRAM = 'zorvex3d-plot'

OVERVIEW = f"""Usage: {PROGRAM} COMMAND [OPTION...] INPUT... OUTPUT

Draws pictures of the files that zorvex3d-cli writes, with matplotlib, on any
machine, without a display and without the network. An input named '-' is read
from standard input. OUTPUT's ending names its format; it is written beside
the target and put in its place once complete, so its folder must be writable.

Commands:
  fates    the fate map of a sweep CSV, as PNG or SVG
  run      the life of a run from its census, as PNG or SVG
  census   a self-contained HTML page of a search census and its objects
  help     show the help of a command


'zorvex3d-plot COMMAND --help' shows the options of a command.

Options:
  -h, --help     show this text and exit
  --version      show the version and exit

Exit status: 0 done, 1 a file could not be read or written, 2 bad usage or an
input that is not the file the command reads (another kind of file, a damaged
or truncated file, an empty sweep).
"""

FATES_HELP = f"""Usage: {PROGRAM} fates SWEEP.csv OUTPUT.png|OUTPUT.svg

Draws the fate map of the CSV that 'zorvex3d-cli sweep' writes (best of an
--all-rules sweep): for every neighbourhood (3D, or the plane of the plane
rules) a section, in it a panel for every birth count B, and in the panel the
cell at lowest survival count a (across) and highest b (up) for the rule of
birth B and survival a to b (4555, B5/S4-5: panel B5, a 4, b 5), coloured by
its fate: extinct, still, oscillating, moving, or still running at the step
limit. Rules without survival sit in the column 'none'. A
rule run on several start colonies (--seeds A..B) shows the share of each fate
as stripes. Survival limits beyond the neighbourhood count as its bounds.
"""

RUN_HELP = f"""Usage: {PROGRAM} run CENSUS.csv OUTPUT.png|OUTPUT.svg

Draws the life of a run from the census that 'zorvex3d-cli run --census'
writes: the population, the births and the deaths of every generation above,
the ages of the youngest and the oldest cell below (none while the world is
empty), and the settling, with its period and displacement, where the census
ends with its '# settled' row.
"""

CENSUS_HELP = f"""Usage: {PROGRAM} census CENSUS.csv --samples DIR OUTPUT.html

Writes a page of the census that 'zorvex3d-cli search' writes, with the colony
files its --samples DIR holds (NAME.zor for every object): the search's
definition and totals, then a card for every object, spaceships first in their
own section, then the others, commonest first. A card shows the object in 3D
(cubes coloured by age as the program colours points, from a turned view), its
name, kind, period, displacement, cells, count and share of all objects
counted, and links to its colony file. The pictures are inside the page: it
loads nothing and needs no script.

Options:
  --samples DIR  the folder of the objects' colony files (required)
"""

HELPS = {'fates': FATES_HELP, 'run': RUN_HELP, 'census': CENSUS_HELP}


def _usage_error(message, command=None):
    where = f'{PROGRAM} {command}' if command else PROGRAM
    hint = f"Try '{PROGRAM} {command} --help'" if command else f"Try '{PROGRAM} --help'"
    print(f'{where}: {message}\n{hint} for more information.', file=sys.stderr)
    return EXIT_USAGE


def _split(arguments, options):
    """Operands and {option: value}; raises UsageError on an unknown option."""
    operands, values = [], {}
    items = iter(arguments)
    for item in items:
        if item == '--':
            operands.extend(items)
            break
        if item.startswith('--') and '=' in item and item.split('=', 1)[0] in options:
            name, value = item.split('=', 1)
            values[name] = value
        elif item in options:
            value = next(items, None)
            if value is None:
                raise UsageError(f'{item} needs a value')
            values[item] = value
        elif item.startswith('-') and item != '-':
            raise UsageError(f'unknown option {item!r}')
        else:
            operands.append(item)
    return operands, values


# The commands import what they draw with once their input is read: matplotlib takes most of the
# time of a refusal, and --help and --version answer where it is missing (the manual is made from
# --help when the package is built).
def _fates(operands, values):
    sweep, output = operands
    fmt = output_format(output, ('png', 'svg'))
    rows = read_sweep(sweep)
    from .fatemap import draw_fate_map
    write_output(output, draw_fate_map(rows, fmt, os.path.basename(sweep)))


def _run(operands, values):
    census, output = operands
    fmt = output_format(output, ('png', 'svg'))
    figures = read_run_census(census)
    from .runchart import draw_run
    write_output(output, draw_run(figures, fmt, os.path.basename(census)))


def _census(operands, values):
    census, output = operands
    if '--samples' not in values:
        raise UsageError('--samples DIR is required: the folder of the colony files')
    output_format(output, ('html',))
    samples = values['--samples']
    if not os.path.isdir(samples):
        raise PlotError(f'--samples: {samples} is not a folder', EXIT_FILE_ERROR)
    search = read_search_census(census)
    from .censuspage import census_page
    page = census_page(search, os.path.basename(census), samples,
                       os.path.dirname(os.path.abspath(output)))
    write_output(output, page.encode('utf-8'))


COMMANDS = {
    'fates': (_fates, 2, ()),
    'run': (_run, 2, ()),
    'census': (_census, 2, ('--samples',)),
}


def main(arguments):
    if not arguments:
        return _usage_error('a command is needed: fates, run or census')
    first = arguments[0]
    if first in ('-h', '--help'):
        sys.stdout.write(OVERVIEW)
        return EXIT_DONE
    if first == '--version':
        print(f'{PROGRAM} {VERSION}')
        return EXIT_DONE
    if first == 'help':
        if len(arguments) == 1:
            sys.stdout.write(OVERVIEW)
            return EXIT_DONE
        if arguments[1] not in HELPS:
            return _usage_error(f'no command {arguments[1]!r}: fates, run or census')
        sys.stdout.write(HELPS[arguments[1]])
        return EXIT_DONE
    if first not in COMMANDS:
        return _usage_error(f'unknown command {first!r}: fates, run or census')
    action, count, options = COMMANDS[first]
    rest = arguments[1:]
    options_part = rest[:rest.index('--')] if '--' in rest else rest
    if '-h' in options_part or '--help' in options_part:
        sys.stdout.write(HELPS[first])
        return EXIT_DONE
    try:
        operands, values = _split(rest, options)
        if len(operands) != count:
            raise UsageError(f'{len(operands)} operands where {count} are needed')
        action(operands, values)
    except UsageError as e:
        return _usage_error(str(e), first)
    except PlotError as e:
        print(f'{PROGRAM} {first}: {e}', file=sys.stderr)
        return e.status
    except ModuleNotFoundError as e:
        if (e.name or '').split('.')[0] not in ('matplotlib', 'mpl_toolkits', 'numpy', 'PIL'):
            raise
        print(f'{PROGRAM} {first}: Python module {e.name} not found: the pictures are drawn with '
              f'matplotlib (on Debian: apt-get install python3-matplotlib; this is '
              f'{sys.executable})', file=sys.stderr)
        return EXIT_FILE_ERROR
    except KeyboardInterrupt:
        return 130
    return EXIT_DONE
