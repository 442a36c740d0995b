// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

// "run [options] INPUT OUTPUT": args are those after the command word. Returns the exit status.
int RunCommand(const std::vector<std::string> &args);
void PrintRunHelp();
