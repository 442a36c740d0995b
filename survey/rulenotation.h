// SPDX-License-Identifier: MIT

#pragma once

#include "rulesettings.h"

#include <string>
#include <string_view>

// Rules named as the literature of three-dimensional Life names them, read into the thresholds
// and written back. Forms read (letters in either case, white space anywhere ignored):
//   4555, 4,5,5,5     survive from, survive to, born from, born to
//   5,6,7/6  5..7/6  5-7/6  3D5..7/6     survival counts / birth counts
//   B6/S5-7  B6/S567  S567/B6  B6S567    birth and survival parts, in either order
// In a list without commas each digit is one count; a count of 10 or more needs commas or a
// range (S10-12, S4,10). The mapping: birth = the one birth count (none: 27, which no count
// reaches); DeathLow = lowest survival count - 1, DeathHigh = highest + 1 (none: 0 and 1, so
// every live cell dies).

// The number of cells in the neighbourhood of a mode: 26 in 3D, 8 in a plane.
int NeighbourhoodSize(int nPlane);

// Reads sText for the neighbourhood nPlane into rules (nPlane included). On refusal returns false,
// leaves rules alone and says why in sReason (a phrase such as "more than one birth count (5, 6)").
bool ParseRuleText(std::string_view sText, int nPlane, RuleSettings &rules, std::string &sReason);

// The rule as "B.../S...", the form ParseRuleText reads back to the same settings. Settings that
// no rule text gives exactly (a birth count outside the neighbourhood, limits beyond it) are
// written as the rule they behave as: "B" for no birth, "S" for no survival.
std::string FormatRule(const RuleSettings &rules);
