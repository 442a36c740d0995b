# SPDX-License-Identifier: MIT
"""The modules of zorvex3d-plot: readers of the runner's files, the pictures made of them."""

VERSION = '1.0'
