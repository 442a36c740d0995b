# SPDX-License-Identifier: MIT
"""The page of a search census: its definition and totals, then a card for every object with its
picture, figures and colony file. One HTML file, the pictures inside it, no script."""

import base64
import html
import os
import urllib.parse

from .colonyfile import read_colony
from .colonypicture import colony_picture
from .inputfile import EXIT_FILE_ERROR, PlotError

KIND_TITLES = {
    'still': 'still life',
    'oscillating': 'oscillator',
    'moving': 'spaceship',
    'unstable': 'unstable',
}

STYLE = """
body { font-family: 'DejaVu Sans', sans-serif; margin: 1.5em; color: #111; background: #fff; }
h1 { font-size: 1.5em; margin-bottom: 0.3em; }
h2 { font-size: 1.2em; margin-top: 1.5em; border-bottom: 1px solid #999; }
table.facts { border-collapse: collapse; margin: 0.5em 0; }
table.facts th { text-align: left; padding: 0.15em 1em 0.15em 0; font-weight: normal;
  color: #444; }
table.facts td { padding: 0.15em 0; font-family: 'DejaVu Sans Mono', monospace; }
.cards { display: flex; flex-wrap: wrap; gap: 1em; }
.card { border: 1px solid #bbb; border-radius: 6px; padding: 0.6em; width: 240px;
  background: #f7f7f7; }
.card img { display: block; width: 240px; height: 240px; border-radius: 4px; }
.card h3 { font-size: 1em; margin: 0.4em 0 0.2em; font-family: 'DejaVu Sans Mono', monospace;
  word-break: break-all; }
.card table { font-size: 0.9em; border-collapse: collapse; }
.card th { text-align: left; font-weight: normal; color: #555; padding-right: 0.8em; }
.overview { display: flex; flex-wrap: wrap; gap: 0 4em; }
.note { color: #444; font-size: 0.9em; }
.seeds { font-family: 'DejaVu Sans Mono', monospace; word-break: break-all; }
"""


def _share(count, total):
    if total <= 0:
        return '-'
    percent = 100 * count / total
    return f'{percent:.3g} %' if percent >= 0.001 else '< 0.001 %'


def _facts(rows):
    cells = ''.join(f'<tr><th>{html.escape(k)}</th><td>{html.escape(str(v))}</td></tr>'
                    for k, v in rows)
    return f'<table class="facts">{cells}</table>'


def _seed_list(seeds):
    if not seeds:
        return 'none'
    return ' '.join(str(s) for s in seeds)


def _card(item, total, samples, page_folder):
    path = os.path.join(samples, item.name + '.zor')
    if not os.path.isfile(path):
        raise PlotError(f'{path}: no colony file of {item.name} in --samples {samples}',
                        EXIT_FILE_ERROR)
    cells = read_colony(path)
    picture = base64.b64encode(colony_picture(cells)).decode('ascii')
    link = urllib.parse.quote(os.path.relpath(os.path.abspath(path), page_folder))
    kind = KIND_TITLES[item.kind]
    displacement = f'({item.dx}, {item.dy}, {item.dz})'
    rows = [
        ('kind', kind),
        ('period', '-' if item.kind == 'unstable' else item.period),
        ('displacement', displacement),
        ('cells', item.cells),
        ('count', item.count),
        ('share', _share(item.count, total)),
        ('first soup', item.first_soup),
    ]
    table = ''.join(f'<tr><th>{k}</th><td>{html.escape(str(v))}</td></tr>' for k, v in rows)
    name = html.escape(item.name)
    alt = html.escape(f'{item.name}, a {kind} of {item.cells} cells, in 3D')
    return (f'<div class="card"><img src="data:image/png;base64,{picture}" alt="{alt}" '
            f'width="240" height="240"><h3><a href="{html.escape(link)}" '
            f'title="the colony file {name}.zor">{name}</a></h3><table>{table}</table></div>')


def census_page(census, source_name, samples, page_folder):
    """The page as text; the colony files are read from samples, linked from page_folder."""
    total = census.totals['objects']
    ordered = sorted(census.objects, key=lambda o: (-o.count, o.name))
    sections = [
        ('Spaceships', [o for o in ordered if o.kind == 'moving']),
        ('Still lifes, oscillators and other objects', [o for o in ordered if o.kind != 'moving']),
    ]
    totals = census.totals
    rule = census.definition.get('rule')
    plane = census.definition.get('plane', '3d')
    title = 'Search census' + (f' of {rule}' if rule else '')
    title += ('' if plane == '3d' else f' in {plane.upper()} planes') + f': {source_name}'
    parts = [
        '<!DOCTYPE html>',
        '<html lang="en"><head><meta charset="utf-8">',
        # Nothing may be fetched: pictures are inside the page, styles too.
        '<meta http-equiv="Content-Security-Policy" content="default-src \'none\'; '
        'img-src data:; style-src \'unsafe-inline\'">',
        f'<title>{html.escape(title)}</title>',
        f'<style>{STYLE}</style></head><body>',
        f'<h1>{html.escape(title)}</h1>',
        '<div class="overview"><div><h2>The search</h2>',
        _facts(list(census.definition.items())),
        '</div><div><h2>Totals</h2>',
        _facts([
            ('soups', totals['soups']),
            ('settled', totals['settled']),
            ('unsettled', totals['unsettled']),
            ('touching the wall', totals['wall']),
            ('objects counted', totals['objects']),
            ('distinct objects', len(census.objects)),
        ]),
        '</div></div>',
        '<p>Soups that did not settle: <span class="seeds">'
        f'{html.escape(_seed_list(census.unsettled))}</span><br>'
        'Soups that touched the wall: <span class="seeds">'
        f'{html.escape(_seed_list(census.wall))}</span></p>',
        '<p class="note">Each object is drawn as cubes, one a cell, coloured by age as the program '
        'colours its points: green for a new cell, bluer with every generation, cyan from 15 on. '
        'Each name links to the object\'s colony file, the object centred in the world: open it '
        'in zorvex3d or run it with zorvex3d-cli. A spaceship\'s displacement is per period.'
        '</p>',
    ]
    for title, objects in sections:
        parts.append(f'<h2>{title} ({len(objects)})</h2>')
        if not objects:
            parts.append('<p>None found.</p>')
            continue
        parts.append('<div class="cards">')
        parts.extend(_card(o, total, samples, page_folder) for o in objects)
        parts.append('</div>')
    parts.append('</body></html>\n')
    return '\n'.join(parts)
