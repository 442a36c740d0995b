// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

// The neighbourhood modes by the names the runner uses: "3d", "xy", "xz", "zy".

const char *PlaneName(int nPlane);

// Reads a name in lower or upper case ("xy", "XY"). False, with nPlane unchanged, for any other.
bool ParsePlaneName(std::string_view sText, int &nPlane);
