# SPDX-License-Identifier: MIT
"""The census page in Debian's headless Chromium: its pictures are seen, and it asks the network
for nothing."""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

import numpy as np

from plottesting import DATA, read_png, run_plot

CHROMIUM_FLAGS = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--hide-scrollbars', '--window-size=1280,1600',
    # Any name the page (or the browser) would look up is refused.
    '--host-resolver-rules=MAP * ~NOTFOUND',
]


def picture_regions(image, least=150):
    """The black rectangles of at least least x least pixels (the cards' pictures on the white
    page), found on a grid of every fourth pixel, each as (top, left, bottom, right)."""
    black = np.all(image[::4, ::4] < 8, axis=2)
    seen = np.zeros_like(black)
    regions = []
    for y, x in zip(*np.nonzero(black)):
        if seen[y, x]:
            continue
        stack, cells = [(y, x)], []
        seen[y, x] = True
        while stack:
            cy, cx = stack.pop()
            cells.append((cy, cx))
            for ny, nx in ((cy + 1, cx), (cy - 1, cx), (cy, cx + 1), (cy, cx - 1)):
                if (0 <= ny < black.shape[0] and 0 <= nx < black.shape[1] and black[ny, nx]
                        and not seen[ny, nx]):
                    seen[ny, nx] = True
                    stack.append((ny, nx))
        ys, xs = zip(*cells)
        top, left, bottom, right = 4 * min(ys), 4 * min(xs), 4 * max(ys) + 4, 4 * max(xs) + 4
        if bottom - top >= least and right - left >= least:
            regions.append((top, left, bottom, right))
    return regions


class CensusPageInChromiumTest(unittest.TestCase):
    def setUp(self):
        self.chromium = shutil.which('chromium')
        if not self.chromium:
            self.fail('chromium not found on PATH: scripts/setup.sh installs it')
        self.folder = tempfile.mkdtemp(prefix='zorvex-page-')
        self.addCleanup(shutil.rmtree, self.folder)

    def test_the_pictures_show_and_nothing_is_fetched(self):
        page = os.path.join(self.folder, 'census.html')
        result = run_plot('census', os.path.join(DATA, 'search.csv'), '--samples',
                          os.path.join(DATA, 'samples'), page)
        self.assertEqual(result.returncode, 0, result.stderr)

        shot = os.path.join(self.folder, 'shot.png')
        log = os.path.join(self.folder, 'net.json')
        profile = os.path.join(self.folder, 'profile')
        os.mkdir(profile)
        command = [self.chromium, *CHROMIUM_FLAGS, f'--user-data-dir={profile}',
                   f'--log-net-log={log}', f'--screenshot={shot}', 'file://' + page]
        # Chromium's sandbox refuses to start as root.
        if os.geteuid() == 0:
            command.insert(1, '--no-sandbox')
        environment = dict(os.environ, HOME=self.folder)
        environment.pop('DISPLAY', None)
        browser = subprocess.run(command, capture_output=True, text=True, timeout=120,
                                 env=environment)
        self.assertEqual(browser.returncode, 0, browser.stderr[-2000:])

        image = read_png(shot)
        regions = picture_regions(image)
        self.assertEqual(len(regions), 3, regions)  # one a card
        for top, left, bottom, right in regions:
            picture = image[top:bottom, left:right]
            self.assertAlmostEqual(bottom - top, 240, delta=8)
            cell_pixels = np.sum((picture[:, :, 1] > 60) & (picture[:, :, 0] < 40))
            self.assertGreater(cell_pixels, 2000)

        # The browser's own requests (updates, accounts) are not the page's: a page's carry its
        # file origin, and none may leave it but for files and data.
        with open(log, encoding='utf-8') as f:
            net = json.load(f)
        start_job = net['constants']['logEventTypes']['URL_REQUEST_START_JOB']
        requests = [e['params'] for e in net['events']
                    if e['type'] == start_job and 'url' in e.get('params', {})]
        from_page = [r['url'] for r in requests if r.get('initiator') != 'not an origin'
                     or 'file://' in r.get('network_isolation_key', '')]
        self.assertEqual([u for u in from_page if not u.startswith(('file:', 'data:'))], [])


if __name__ == '__main__':
    unittest.main()
