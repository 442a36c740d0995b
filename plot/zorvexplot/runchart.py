# SPDX-License-Identifier: MIT
"""The life of a run: population, births and deaths, the youngest and oldest ages, over the
generations of its census."""

import math

from matplotlib.ticker import MaxNLocator

from .figures import figure_bytes, new_figure

COLOURS = {
    'population': '#000000',
    'births': '#009e73',
    'deaths': '#d55e00',
    'youngest': '#56b4e9',
    'oldest': '#0072b2',
}
SETTLED_COLOUR = '#cc79a7'


def _scale(axes, values):
    """A logarithmic scale (0 kept, below 1 linear) where the counts span more than a hundred
    times; a linear one otherwise."""
    positive = [v for v in values if v is not None and v > 0]
    if positive and max(positive) > 100 * min(positive):
        axes.set_yscale('symlog', linthresh=1, linscale=0.5)
    else:
        axes.set_ylim(bottom=0, top=max(positive, default=1) * 1.12 + 0.5)
        axes.yaxis.set_major_locator(MaxNLocator(integer=True))


# Births are drawn wide and deaths dashed over them: in a colony that keeps its size the two
# lines are one.
STYLES = {
    'births': {'linewidth': 3.2, 'marker': 'o', 'markersize': 6, 'alpha': 0.8},
    'deaths': {'linewidth': 1.4, 'linestyle': (0, (4, 2)), 'marker': 'x', 'markersize': 6},
}


def _line(axes, steps, values, name, label):
    style = {'linewidth': 1.6, 'marker': 'o', 'markersize': 4}
    style.update(STYLES.get(name, {}))
    # With few generations every one is marked, so that a single one is seen.
    if len(steps) > 40:
        style.pop('marker')
    axes.plot(steps, [math.nan if v is None else v for v in values], color=COLOURS[name],
              label=label, **style)


def draw_run(census, fmt, source_name):
    """The chart of the run census as fmt ('png' or 'svg') bytes."""
    figure = new_figure(10, 7)
    figure.set_facecolor('white')
    counts, ages = figure.subplots(2, 1, sharex=True, gridspec_kw={'height_ratios': (3, 2)})
    steps = census.steps
    _line(counts, steps, census.population, 'population', 'population (live cells)')
    _line(counts, steps, census.births, 'births', 'births (cells that became occupied)')
    _line(counts, steps, census.deaths, 'deaths', 'deaths (cells that became empty)')
    _scale(counts, census.population + census.births + census.deaths)
    counts.set_ylabel('cells')
    _line(ages, steps, census.youngest, 'youngest', 'youngest cell')
    _line(ages, steps, census.oldest, 'oldest', 'oldest cell')
    _scale(ages, census.youngest + census.oldest)
    ages.set_ylabel('age (generations)')
    ages.set_xlabel('generation')
    ages.xaxis.set_major_locator(MaxNLocator(integer=True))
    last = steps[-1]
    ages.set_xlim(steps[0] - 0.02 * max(last - steps[0], 1), last + 0.02 * max(last - steps[0], 1))

    title = f'The life of a run: {source_name}, generations {steps[0]} to {last}'
    settled = census.settled
    if settled:
        kind = ('still' if settled.period == 1 else 'oscillating'
                if (settled.dx, settled.dy, settled.dz) == (0, 0, 0) else 'moving')
        text = (f'settled at step {settled.step}: period {settled.period}, displacement '
                f'({settled.dx}, {settled.dy}, {settled.dz}), {kind}')
        for axes in (counts, ages):
            axes.axvline(settled.step, color=SETTLED_COLOUR, linewidth=2, linestyle='--')
            # The generations it repeats: T - P to T.
            axes.axvspan(settled.step - settled.period, settled.step, color=SETTLED_COLOUR,
                         alpha=0.12, linewidth=0)
        counts.plot([], [], color=SETTLED_COLOUR, linewidth=2, linestyle='--',
                    label=f'settled at step {settled.step}, after the shaded period it repeats')
    elif census.population[-1] == 0:
        text = f'died out at step {next(s for s, p in zip(steps, census.population) if p == 0)}'
    else:
        text = f'still running at step {last}'
    figure.suptitle(title + '\n' + text, fontsize=13)
    for axes in (counts, ages):
        axes.grid(True, color='#dddddd', linewidth=0.6)
        axes.legend(loc='best', fontsize=9, framealpha=0.9)
    figure.tight_layout()
    return figure_bytes(figure, fmt)
