#pragma once

#include "census.h"
#include "sweepplan.h"

#include <cstdint>
#include <string>

// How one job of a sweep ended, and its row in the sweep's CSV.

enum class SweepFate {
    Extinct, // no live cell left
    Still, // settled with period 1 in place
    Oscillating, // settled with a period above 1 in place
    Moving, // settled with a displacement
    Running, // reached the step limit unsettled
};
inline constexpr int SWEEP_FATE_COUNT = 5;

const char *FateName(SweepFate eFate);

struct SweepOutcome
{
    SweepFate eFate = SweepFate::Running;
    std::int32_t nStep = 0; // of extinction or settling, or the step limit
    // Period and displacement of a settled colony (Still, Oscillating, Moving); 0 otherwise.
    int nPeriod = 0;
    int nDx = 0;
    int nDy = 0;
    int nDz = 0;
    Census census; // of the last generation
};

// "job,rule,birth,death_low,death_high,plane,seed,fate,step,period,dx,dy,dz,population,youngest,
// oldest" and a line break.
std::string SweepCsvHeader();

// The job's row, with its line break. The rule text is quoted as CSV needs ("4,5,5,5" holds
// commas); the seed is empty without seeds, period and displacement are empty unless settled.
std::string FormatSweepRow(const SweepJob &job, const SweepRule &rule, const SweepOutcome &outcome);
