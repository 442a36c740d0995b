// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

// Entry points of "identify" for main; args exclude the command word.
void PrintIdentifyHelp();
int IdentifyCommand(const std::vector<std::string> &args);
