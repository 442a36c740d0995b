// SPDX-License-Identifier: MIT

#pragma once

#include "rulesettings.h"

#include <vector>

// Every rule with one birth count that the mode's neighbourhood of n cells (NeighbourhoodSize)
// can express: birth 1 to n, and survival either none or one range a..b with 0 <= a <= b <= n,
// as thresholds (no survival: death limits 0 and 1; a..b: a - 1 and b + 1). Birth ascending;
// within a birth, no survival first, then a ascending and within it b ascending.
// n * (1 + (n + 1)(n + 2) / 2) rules: 9854 in 3D, 368 in a plane.
std::vector<RuleSettings> EnumerateRules(int nPlane);
