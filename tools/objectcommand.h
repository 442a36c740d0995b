// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

// Entry points of "object" for main; args exclude the command word.
void PrintObjectHelp();
int ObjectCommand(const std::vector<std::string> &args);
