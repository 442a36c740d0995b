# SPDX-License-Identifier: MIT
"""What every picture shares: matplotlib without a display, and saving to PNG or SVG bytes."""

import io

import matplotlib

matplotlib.use('Agg')
import matplotlib.pyplot as plt  # noqa: E402

# Text stays text in SVG (searchable, read by screen readers); the same input gives the same file.
matplotlib.rcParams.update({
    'svg.fonttype': 'none',
    'svg.hashsalt': 'zorvex3d-plot',
    'font.family': 'DejaVu Sans',
    'font.size': 10,
})

DPI = 100


def new_figure(width, height):
    """A figure of width x height inches, laid out for DPI pixels an inch."""
    return plt.figure(figsize=(width, height), dpi=DPI)


def figure_bytes(figure, fmt, dpi=DPI):
    """The figure as 'png' or 'svg' bytes, without a time stamp; the figure is closed."""
    buffer = io.BytesIO()
    metadata = {'Date': None} if fmt == 'svg' else {'Software': None}
    figure.savefig(buffer, format=fmt, dpi=dpi, metadata=metadata, facecolor=figure.get_facecolor())
    plt.close(figure)
    return buffer.getvalue()
