// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr char CLI_NAME[] = "zorvex3d-cli";

// Exit statuses of the tool.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_FILE_ERROR = 1; // a file could not be opened, read or written
inline constexpr int EXIT_USAGE = 2; // a bad command, option, value or operand count
// Done, but an input colony was damaged: only the cells read before the damage were used.
inline constexpr int EXIT_DAMAGED_INPUT = 3;

// The arguments after the command word. An option takes a value, given as "--name value" or
// "--name=value", unless it is a flag, which takes none; each may be given once. "-" is an
// operand (standard input or output), and "--" ends the options.
struct CommandLine
{
    bool bHelp = false; // "--help" or "-h" anywhere before "--"
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags; // those given
    std::vector<std::string> operands;

    // The value of the option, or null.
    const std::string *Find(std::string_view sName) const;
    bool Has(std::string_view sFlag) const;
};

// Splits args against the known option and flag names (given with their "--"). On failure returns
// false and sets sError to a message that names the offending argument.
bool ParseCommandLine(const std::vector<std::string> &args,
    const std::vector<std::string_view> &known, CommandLine &line, std::string &sError,
    const std::vector<std::string_view> &knownFlags = {});

enum class NumberParse { Ok, NotANumber, OutOfRange };

// Every number takes an optional sign, '+' or '-', and nothing around it.

// Decimal integer.
NumberParse ParseInt32(std::string_view sText, std::int32_t &nValue);
// Decimal integer, 0 or more; a negative one is out of range.
NumberParse ParseUInt64(std::string_view sText, std::uint64_t &nValue);
// A decimal number in 0..1 ("0.25", "+.5", "1e-3"); one too small to tell from 0 ("1e-400")
// counts as 0. Neither infinity nor NaN.
NumberParse ParseUnitFraction(std::string_view sText, double &dValue);

// The value of a "--density" option, a fraction from 0 to 1. Returns EXIT_DONE, or the usage
// error reported for sCommand.
int ParseDensity(std::string_view sCommand, const std::string &sText, double &dDensity);
// The value of a "--block" option, a cube's side from 1 to nMax. Returns EXIT_DONE, or the usage
// error reported for sCommand.
int ParseBlockSide(std::string_view sCommand, const std::string &sText, int nMax, int &nSide);

// The value of a "--steps" option, 0 to 2147483647.
int ParseStepLimit(std::string_view sCommand, const std::string &sText, std::int32_t &nSteps);
// The value of a "--jobs" option, 1 to nMax.
int ParseJobCount(std::string_view sCommand, const std::string &sText, int nMax, int &nJobs);

// Prints "zorvex3d-cli: <message>" and a pointer to the help of the command on standard error;
// returns EXIT_USAGE.
int ReportUsageError(std::string_view sCommand, const std::string &sMessage);
// Prints "zorvex3d-cli: <message>" on standard error.
void ReportError(const std::string &sMessage);

// The text in single quotes, with control and non-ASCII bytes as \xNN, for messages.
std::string Quoted(std::string_view sText);
