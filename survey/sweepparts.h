// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "partrecord.h"
#include "sweepplan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The parts a sharded sweep writes, one a shard, and their merge into the file the unsharded
// sweep writes. A part is that file's header, the shard's rows in job order and the part record.

// The fingerprint of the sweep's definition: every rule (its text as given and its thresholds),
// the start colonies (the colony's cells, or the density and the seeds), the step limit and the
// program's version. The shard is not part of it.
std::string SweepRunFingerprint(
    const CSweepPlan &plan, const CellGrid *pColony, std::int32_t nSteps);

// The record the plan's shard writes after its rows.
std::string SweepPartRecord(const std::string &sRun, const CSweepPlan &plan);

// Looks at a file given as a sweep part: whether it is one, and whether it is whole.
PartCheck CheckSweepPart(const std::string &sName, std::string_view sText);

// The unsharded sweep's file from sound parts, parts[I] being shard I, given to write line by line
// (each with its line break). False as soon as write returns false.
bool MergeSweepParts(const std::vector<std::string_view> &parts,
    const std::function<bool(std::string_view sLine)> &write);
