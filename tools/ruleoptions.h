// SPDX-License-Identifier: MIT

#pragma once

#include "commandline.h"
#include "rulesettings.h"

#include <string_view>

// The rule options every command that runs colonies takes: "--birth", "--death-low",
// "--death-high" (any signed 32-bit value) or "--rule TEXT", and "--plane MODE". Settings not
// given keep the values in rules. Returns EXIT_DONE, or EXIT_USAGE reported for sCommand.
int ParseRuleOptions(std::string_view sCommand, const CommandLine &line, RuleSettings &rules);

// The option names ParseRuleOptions reads, for ParseCommandLine.
inline constexpr std::string_view RULE_OPTIONS[]
    = { "--birth", "--death-low", "--death-high", "--rule", "--plane" };
