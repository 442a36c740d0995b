#pragma once

#include "cellgrid.h"

#include <fstream>
#include <istream>
#include <string>

// The runner's inputs: a path, or "-" for standard input.

// "standard input" or the quoted path, for messages.
std::string InputName(const std::string &sPath);

// Opens sPath (into file) or standard input for reading. Null when it cannot be opened, reported.
std::istream *OpenInput(const std::string &sPath, std::ifstream &file);

// Clears the grid and reads the colony as the program's Open does; damage gives a warning and
// keeps the cells read before it, and sets bDamaged; a missing end mark gives a warning only.
// Returns EXIT_DONE or EXIT_FILE_ERROR (reported).
int LoadColony(const std::string &sInput, CellGrid &grid, bool &bDamaged);
