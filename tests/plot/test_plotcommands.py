# SPDX-License-Identifier: MIT
"""zorvex3d-plot on small files: what each picture must show, and the files it refuses."""

import base64
import html.parser
import os
import shutil
import tempfile
import unittest
import urllib.parse
import xml.etree.ElementTree

import numpy as np

from plottesting import DATA, colour_mask, read_png, run_plot, write

SWEEP_HEADER = ('job,rule,birth,death_low,death_high,plane,seed,fate,step,period,dx,dy,dz,'
                'population,youngest,oldest\n')
FATE_COLOURS = {'extinct': '#bdbdbd', 'still': '#0072b2', 'oscillating': '#009e73',
                'moving': '#d55e00', 'running': '#f0e442'}
SETTLED_COLOUR = '#cc79a7'


def sweep_row(job, birth, low, high, fate, plane='3d', seed=1):
    """A row of the rule with survival low..high (no survival when low > high)."""
    settled = fate in ('still', 'oscillating', 'moving')
    rest = '1,0,0,0' if settled else ',,,'
    return (f'{job},B{birth}/S{low}-{high},{birth},{low - 1},{high + 1},{plane},{seed},{fate},'
            f'10,{rest},5,1,9\n')


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='zorvex-plot-')
        self.addCleanup(shutil.rmtree, self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def plot(self, *arguments):
        result = run_plot(*arguments)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result


class FateMapTest(Folder):
    def test_rules_sit_where_their_survival_counts_say(self):
        # Every survival interval of birth 5 extinct but three: the map is found from the grey
        # triangle alone, so a turned or mirrored panel puts the three elsewhere.
        special = {(3, 4): 'moving', (20, 25): 'still', None: 'oscillating'}
        rows = [sweep_row(0, 5, 1, 0, special[None])]
        for low in range(27):
            for high in range(low, 27):
                rows.append(sweep_row(len(rows), 5, low, high, special.get((low, high), 'extinct')))
        write(self.path('sweep.csv'), SWEEP_HEADER + ''.join(rows))
        self.plot('fates', self.path('sweep.csv'), self.path('fates.png'))
        image = read_png(self.path('fates.png'))
        self.assertGreaterEqual(image.shape[1], 800)  # room for the title and the legend

        # The grey reaches from survival 0 to 26 both ways. Only cells and the legend's patch
        # hold squares of it (smoothed text holds single pixels), and the patch lies far above.
        grey = colour_mask(image, FATE_COLOURS['extinct'], tolerance=2)
        squares = np.ones_like(grey[:-3, :-3])
        for dy in range(4):
            for dx in range(4):
                squares &= grey[dy:dy + grey.shape[0] - 3, dx:dx + grey.shape[1] - 3]
        ys, xs = np.nonzero(squares)
        panel = ys > ys.min() + 30
        left, right = xs[panel].min(), xs[panel].max() + 4
        top, bottom = ys[panel].min(), ys[panel].max() + 4
        cell_width, cell_height = (right - left) / 27, (bottom - top) / 27
        self.assertAlmostEqual(cell_width, cell_height, delta=0.5)
        self.assertGreaterEqual(cell_width, 6)  # big enough to see and to count
        for cell, fate in special.items():
            with self.subTest(cell=cell, fate=fate):
                mask = colour_mask(image, FATE_COLOURS[fate], tolerance=2)
                mask[:top] = False  # the legend
                ys, xs = np.nonzero(mask)
                self.assertGreater(len(xs), 0.5 * cell_width * cell_height)
                x, y = xs.mean(), ys.mean()
                low, high = cell if cell else (None, 0)
                self.assertAlmostEqual(bottom - y, (high + 0.5) * cell_height,
                                       delta=cell_height / 2)
                if low is None:
                    self.assertLess(x, left - cell_width)  # left of survival 0
                else:
                    self.assertAlmostEqual(x - left, (low + 0.5) * cell_width,
                                           delta=cell_width / 2)

    def test_a_rule_on_several_seeds_shows_the_share_of_each_fate(self):
        rows = [sweep_row(0, 5, 4, 5, 'still', seed=1), sweep_row(1, 5, 4, 5, 'running', seed=2),
                sweep_row(2, 5, 4, 5, 'running', seed=3), sweep_row(3, 5, 4, 5, 'running', seed=4)]
        write(self.path('sweep.csv'), SWEEP_HEADER + ''.join(rows))
        self.plot('fates', self.path('sweep.csv'), self.path('fates.png'))
        image = read_png(self.path('fates.png'))
        below_legend = slice(200, None)
        still = colour_mask(image, FATE_COLOURS['still'])[below_legend].sum()
        running = colour_mask(image, FATE_COLOURS['running'])[below_legend].sum()
        # A quarter and three quarters of a cell some 8 pixels high.
        self.assertGreater(still, 5)
        self.assertGreater(running / still, 2)
        self.assertLess(running / still, 5)

    def test_plane_and_3d_rules_are_drawn_apart_as_svg(self):
        # The part of a sharded sweep ends with its record.
        rows = [sweep_row(0, 5, 4, 5, 'still'), sweep_row(1, 3, 2, 3, 'oscillating', plane='xy'),
                '# part: run=3f0c9e27a1d45b88 shard=0/2 rows=2 of=4\n']
        write(self.path('sweep.csv'), SWEEP_HEADER + ''.join(rows))
        self.plot('fates', self.path('sweep.csv'), self.path('fates.svg'))
        root = xml.etree.ElementTree.parse(self.path('fates.svg')).getroot()
        texts = ' '.join(''.join(t.itertext()) for t in root.iter('{http://www.w3.org/2000/svg}text'))
        self.assertIn('3D rules', texts)
        self.assertIn('XY plane', texts)


class RunChartTest(Folder):
    CASES = {
        # census, what the title says, whether the settling is marked
        'settled': ('0,10,0,0,0,0\n1,10,1,1,2,2\n2,10,1,2,4,4\n3,10,1,3,2,2\n4,10,1,4,4,4\n'
                    '# settled step=4 period=4 dx=0 dy=1 dz=1\n',
                    'settled at step 4: period 4, displacement (0, 1, 1), moving', True),
        'died out': ('0,3,0,0,0,0\n1,1,1,1,1,3\n2,0,100000,-1,0,1\n3,0,100000,-1,0,0\n',
                     'died out at step 2', False),
        'running': ('0,5,0,0,0,0\n1,6,1,1,2,1\n2,7,1,2,2,1\n', 'still running at step 2',
                    False),
    }

    def test_the_life_of_a_run(self):
        for name, (rows, title, settled) in self.CASES.items():
            with self.subTest(name):
                census = self.path(name + '.csv')
                write(census, 'step,population,youngest,oldest,births,deaths\n' + rows)
                self.plot('run', census, self.path('run.svg'))
                with open(self.path('run.svg'), encoding='utf-8') as f:
                    svg = f.read()
                self.assertIn(title, svg)
                self.assertEqual(f'stroke: {SETTLED_COLOUR}' in svg, settled)

    def test_the_settling_is_seen(self):
        census = self.path('census.csv')
        write(census, 'step,population,youngest,oldest,births,deaths\n'
              + self.CASES['settled'][0])
        self.plot('run', census, self.path('run.png'))
        image = read_png(self.path('run.png'))
        self.assertEqual(image.shape[:2], (700, 1000))
        self.assertGreater(len(np.unique(image.reshape(-1, 3), axis=0)), 20)
        self.assertGreater(colour_mask(image, SETTLED_COLOUR, tolerance=12).sum(), 500)


class PageParser(html.parser.HTMLParser):
    """The cards of the page, each with its title, pictures, figures and links, and every URL."""

    def __init__(self):
        super().__init__()
        self.sections, self.cards, self.urls = [], [], []
        self._in = None

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        for key in ('src', 'href'):
            if key in attributes:
                self.urls.append(attributes[key])
        if tag == 'div' and attributes.get('class') == 'card':
            self.cards.append({'section': len(self.sections), 'images': [], 'links': [],
                               'text': ''})
        elif self.cards and tag == 'img':
            self.cards[-1]['images'].append(attributes['src'])
        elif self.cards and tag == 'a':
            self.cards[-1]['links'].append(attributes['href'])
        self._in = tag

    def handle_endtag(self, tag):
        self._in = None

    def handle_data(self, data):
        if self._in == 'h2':
            self.sections.append(data)
        elif self.cards:
            self.cards[-1]['text'] += data + ' '


def lit(picture):
    """The pixels of a card picture that show a cell (bright, as the black ground is not)."""
    return picture[picture[:, :, 1] > 60]


class CensusPageTest(Folder):
    def test_a_card_for_every_object_spaceships_first_commonest_first(self):
        page = self.path('census.html')
        self.plot('census', os.path.join(DATA, 'search.csv'), '--samples',
                  os.path.join(DATA, 'samples'), page)
        parser = PageParser()
        with open(page, encoding='utf-8') as f:
            parser.feed(f.read())
        names = [card['text'].split()[0] for card in parser.cards]
        self.assertEqual(names, ['q4_10_2x3x4_0jpi9', 's6_2x2x2_e7', 'p4_8_2x3x4_03oi6'])
        self.assertTrue(parser.sections[2].startswith('Spaceships'))
        self.assertEqual([c['section'] for c in parser.cards], [3, 4, 4])
        self.assertIn('79.5 %', parser.cards[1]['text'])  # 31 of the 39 objects
        self.assertIn('(-1, -1, 0)', parser.cards[0]['text'])
        pictures = {}
        for name, card in zip(names, parser.cards):
            self.assertEqual(len(card['images']), 1)
            self.assertTrue(card['images'][0].startswith('data:image/png;base64,'))
            picture = read_png(base64.b64decode(card['images'][0].split(',')[1]))
            self.assertEqual(picture.shape[:2], (240, 240))
            pictures[name] = lit(picture)
            self.assertGreater(len(pictures[name]), 2000, name)
            link = os.path.join(self.folder, urllib.parse.unquote(card['links'][0]))
            self.assertTrue(os.path.samefile(link, os.path.join(DATA, 'samples', name + '.zor')))
        # Colours by age: the glider's cells are 20 generations old (cyan), the still life's new
        # (green without blue).
        glider, still = pictures['q4_10_2x3x4_0jpi9'], pictures['s6_2x2x2_e7']
        self.assertGreater(np.median(glider[:, 2] / glider[:, 1]), 0.9)
        self.assertLess(still[:, 2].max(), 8)
        self.assertEqual([u for u in parser.urls if not u.startswith('data:') and '://' in u], [])


class RefusedInputTest(Folder):
    def test_files_that_are_not_what_the_command_reads(self):
        sweep = SWEEP_HEADER + sweep_row(0, 5, 4, 5, 'still') + sweep_row(1, 5, 4, 6, 'moving')
        with open(os.path.join(DATA, 'search.csv'), encoding='utf-8') as f:
            search = f.read()
        files = {
            'search.csv': search,
            'cut.csv': sweep[:-20],
            'header-only.csv': SWEEP_HEADER,
            'bad-fate.csv': SWEEP_HEADER + sweep_row(0, 5, 4, 5, 'gone'),
            'bad-quote.csv': SWEEP_HEADER + '0,"4,5,5,5,5,3,6,3d,1,still,4,1,0,0,0,9,1,4\n',
            'run.csv': 'step,population,youngest,oldest,births,deaths\n0,1,0,0,0,0\n',
            'sweep.csv': sweep,
            'no-totals.csv': search[:search.index('# totals')],
            'bad-totals.csv': search.replace('objects=39', 'objects=40'),
        }
        for name, text in files.items():
            write(self.path(name), text)
        samples = os.path.join(DATA, 'samples')
        cases = [
            # arguments, exit status, what standard error says
            (['fates', 'search.csv', 'out.png'], 2, 'is a search census'),
            (['fates', 'cut.csv', 'out.png'], 2, 'truncated'),
            (['fates', 'header-only.csv', 'out.png'], 2, 'the sweep is empty'),
            (['fates', 'bad-fate.csv', 'out.png'], 2, "bad-fate.csv:2: fate 'gone'"),
            (['fates', 'bad-quote.csv', 'out.png'], 2, 'bad-quote.csv:2: not a CSV row'),
            (['fates', 'sweep.csv', 'out.jpg'], 2, 'must end in .png or .svg'),
            (['run', 'sweep.csv', 'out.png'], 2, 'is a sweep CSV'),
            (['census', 'run.csv', '--samples', samples, 'out.html'], 2, 'is a run census'),
            (['census', 'no-totals.csv', '--samples', samples, 'out.html'], 2, 'truncated'),
            (['census', 'bad-totals.csv', '--samples', samples, 'out.html'], 2,
             'the rows count 39 objects'),
            (['census', 'search.csv', 'out.html'], 2, '--samples DIR is required'),
            (['census', 'search.csv', '--samples', self.folder, 'out.html'], 1,
             'no colony file of q4_10_2x3x4_0jpi9'),
            (['fates', 'missing.csv', 'out.png'], 1, 'cannot read'),
        ]
        for arguments, status, message in cases:
            with self.subTest(arguments=arguments):
                output = self.path(arguments[-1])
                write(output, 'old')
                result = run_plot(*[self.path(a) if a.endswith(('.csv', '.png', '.jpg', '.html'))
                                    else a for a in arguments])
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                with open(output, encoding='utf-8') as f:
                    self.assertEqual(f.read(), 'old')  # left as it was


if __name__ == '__main__':
    unittest.main()
