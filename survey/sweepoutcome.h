// SPDX-License-Identifier: MIT

#pragma once

#include "census.h"
#include "colonyrun.h"
#include "sweepplan.h"

#include <cstdint>
#include <string>

// How one job of a sweep ended, and its row in the sweep's CSV.

inline constexpr int COLONY_FATE_COUNT = 5;

// "extinct", "still", "oscillating", "moving", "running".
const char *FateName(ColonyFate eFate);

struct SweepOutcome
{
    ColonyOutcome run; // the step is that of extinction or settling, or the step limit
    Census census; // of the last generation
};

// "job,rule,birth,death_low,death_high,plane,seed,fate,step,period,dx,dy,dz,population,youngest,
// oldest" and a line break.
std::string SweepCsvHeader();

// The job's row, with its line break. The rule text is quoted as CSV needs ("4,5,5,5" holds
// commas); the seed is empty without seeds, period and displacement are empty unless settled.
std::string FormatSweepRow(const SweepJob &job, const SweepRule &rule, const SweepOutcome &outcome);
