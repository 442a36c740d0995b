// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

// "merge OUTPUT PART...": args are those after the command word. Returns the exit status.
int MergeCommand(const std::vector<std::string> &args);
void PrintMergeHelp();
