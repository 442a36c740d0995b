// SPDX-License-Identifier: MIT

#include "planename.h"

#include "cellgrid.h"

namespace {

// Translates between mode numbers and their two spellings through one table that both functions
// scan, so a new row serves both directions.
constexpr struct
{
    const char *pLower;
    const char *pUpper;
    int nPlane;
} PLANES[] = { { "3d", "3D", PLANE_3D }, { "xy", "XY", PLANE_XY }, { "xz", "XZ", PLANE_XZ },
    { "zy", "ZY", PLANE_ZY } };

} // namespace

const char *PlaneName(int nPlane)
{
    for (const auto &plane : PLANES)
        if (plane.nPlane == nPlane)
            return plane.pLower;
    // An unknown mode gets the name in the first row, so the order of the table matters and the
    // result is never null.
    return PLANES[0].pLower;
}

bool ParsePlaneName(std::string_view sText, int &nPlane)
{
    for (const auto &plane : PLANES)
        if (sText == plane.pLower || sText == plane.pUpper) {
            nPlane = plane.nPlane;
            return true;
        }
    return false;
}
