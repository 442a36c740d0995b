// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

// "sweep RULES STARTS [options] OUTPUT": args are those after the command word. Returns the exit
// status.
int SweepCommand(const std::vector<std::string> &args);
void PrintSweepHelp();
