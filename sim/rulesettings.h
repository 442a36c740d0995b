// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"

// The counts that govern one generation. Any int values are accepted: a birth count above the
// neighbourhood's size simply never gives birth, and a lower limit at or above the upper one
// kills every live cell.
struct RuleSettings
{
    int nBirth = 9; // exact live-neighbour count at which an empty cell comes alive
    int nDeathLow = 3; // a live cell with this many live neighbours or fewer dies
    int nDeathHigh = 12; // a live cell with this many or more dies
    int nPlane = PLANE_3D;
};

// Whether a generation can bring cells into an empty world. An empty world has no live cell, so
// every cell of it counts 0 live neighbours, whatever the plane mode: only a birth count of 0 is
// reached there. Any other count, negative or above the neighbourhood's size included, leaves an
// empty world empty for ever.
inline bool BirthFromNothing(const RuleSettings &rules)
{
    return rules.nBirth == 0;
}
