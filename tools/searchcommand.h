// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

void PrintSearchHelp();
// args are those after the command word; returns the exit status.
int SearchCommand(const std::vector<std::string> &args);
