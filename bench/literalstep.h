// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "rulesettings.h"

// Advances the grid in place by one generation under rules.
void LiteralStep(CellGrid &grid, const RuleSettings &rules);
