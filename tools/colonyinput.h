// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "descriptorinput.h"

#include <memory>
#include <string>

// The runner's inputs: a path, or "-" for standard input.

// "standard input" or the quoted path, for messages.
std::string InputName(const std::string &sPath);

// Called first thing: when the program starts with standard input closed, a later open() would
// be given its descriptor and "-" would read that file. The descriptor is held on a pipe of its
// own instead, and reading "-" fails as reading the closed descriptor does.
void HoldClosedStandardInput();

// Opens sPath or standard input for reading; a FIFO waits for its writer. Null when it cannot be
// opened, reported. A failed read shows as bad() and ReadError().
std::unique_ptr<CDescriptorInput> OpenInput(const std::string &sPath);

// "cannot read NAME: REASON", for a stream whose read failed.
void ReportReadError(const std::string &sPath, const CDescriptorInput &in);

// Clears the grid and reads the colony as the program's Open does; damage gives a warning and
// keeps the cells read before it, and sets bDamaged; a missing end mark gives a warning only.
// Returns EXIT_DONE or EXIT_FILE_ERROR (reported).
int LoadColony(const std::string &sInput, CellGrid &grid, bool &bDamaged);
