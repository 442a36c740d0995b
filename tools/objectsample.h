// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// The colony file of a named object as 'object' and 'search --samples' write it: the drawn
// phase's cells centred in the world for the mode nPlane, state 1, age 0. False with sWhy when
// the name is not one or the object does not fit the mode.
bool NamedObjectColony(
    const std::string &sName, int nPlane, std::string &sColony, std::string &sWhy);
