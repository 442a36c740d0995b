// SPDX-License-Identifier: MIT

#include "commandline.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// Splits the arguments into options, flags and operands, turns option texts into checked numbers
// and prints errors. ParseCommandLine() fills a CommandLine, which Find() and Has() then search;
// it uses them itself to refuse repeats. The number parsers tell text that is no number from a
// number out of range, and the option parsers built on them turn that into a usage message and an
// exit code, EXIT_DONE meaning that the value can be used. Texts from the user go through Quoted()
// before they reach a message.
const std::string *CommandLine::Find(std::string_view sName) const
{
    for (const auto &[sOption, sValue] : options)
        if (sOption == sName)
            return &sValue;
    return nullptr;
}

bool CommandLine::Has(std::string_view sFlag) const
{
    return std::find(flags.begin(), flags.end(), sFlag) != flags.end();
}

// Appends to line, so the caller must pass a fresh one; after false it may be partly filled. With
// --steps known, the arguments "--steps 5 - -- -x" give the option --steps with "5" and the
// operands "-" and "-x".
bool ParseCommandLine(const std::vector<std::string> &args,
    const std::vector<std::string_view> &known, CommandLine &line, std::string &sError,
    const std::vector<std::string_view> &knownFlags)
{
    // Help wins over everything else, so that "run --steps x --help" still shows it.
    for (const std::string &arg : args) {
        if (arg == "--")
            break;
        // The scan does not know which words are values, so "--steps --help" asks for help too.
        // Nothing else in line is filled in that case.
        if (arg == "--help" || arg == "-h") {
            line.bHelp = true;
            return true;
        }
    }

    bool bOptionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // A lone "-" and an empty argument are operands. Any other word with a leading dash is
        // looked up as an option, so "-5" is an unknown one unless it follows an option that takes
        // a value or comes after "--".
        if (bOptionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            line.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            bOptionsEnded = true;
            continue;
        }
        const std::size_t nEquals = arg.find('=');
        // Without '=' the position is npos and substr() takes the whole word. Only the first '='
        // splits: "--name=a=b" gives the value "a=b", and "--name=" an empty one.
        const std::string sName = arg.substr(0, nEquals);
        if (std::find(knownFlags.begin(), knownFlags.end(), sName) != knownFlags.end()) {
            if (nEquals != std::string::npos) {
                sError = "option " + Quoted(sName) + " takes no value";
                return false;
            }
            if (line.Has(sName)) {
                sError = "option " + Quoted(sName) + " is given twice";
                return false;
            }
            line.flags.push_back(sName);
            continue;
        }
        if (std::find(known.begin(), known.end(), sName) == known.end()) {
            sError = "unknown option " + Quoted(sName);
            return false;
        }
        // A second value would silently replace the first: refused, whatever the values.
        if (line.Find(sName)) {
            sError = "option " + Quoted(sName) + " is given twice";
            return false;
        }
        if (nEquals != std::string::npos) {
            line.options.emplace_back(sName, arg.substr(nEquals + 1));
        } else if (i + 1 < args.size()) {
            // Taken as it stands, so "--birth -5" gives the value -5.
            line.options.emplace_back(sName, args[++i]);
        } else {
            sError = "option " + Quoted(sName) + " needs a value";
            return false;
        }
    }
    return true;
}

namespace {

// One syntax for every number: an optional sign, '+' or '-', then the number. from_chars takes
// no plus sign, and after one it must not be given a second sign.
bool DropPlus(std::string_view &sText)
{
    if (sText.empty() || sText[0] != '+')
        return true;
    sText.remove_prefix(1);
    // "+5" becomes "5", while "+", "++5" and "+-5" are refused. The minus has to be caught here,
    // since from_chars would accept it for a signed type.
    return !sText.empty() && sText[0] != '-' && sText[0] != '+';
}

} // namespace

NumberParse ParseInt32(std::string_view sText, std::int32_t &nValue)
{
    if (!DropPlus(sText) || sText.empty())
        return NumberParse::NotANumber;
    const char *const end = sText.data() + sText.size();
    const auto [ptr, ec] = std::from_chars(sText.data(), end, nValue);
    // from_chars moves ptr past all the digits even when they do not fit. So "99999999999" is out
    // of range, but "99999999999x" is not a number.
    if (ec == std::errc::result_out_of_range && ptr == end)
        return NumberParse::OutOfRange;
    // "12x" has already put 12 in nValue when it is refused here: the value counts only with
    // NumberParse::Ok.
    if (ec != std::errc() || ptr != end)
        return NumberParse::NotANumber;
    return NumberParse::Ok;
}

NumberParse ParseUInt64(std::string_view sText, std::uint64_t &nValue)
{
    if (!DropPlus(sText) || sText.empty())
        return NumberParse::NotANumber;
    // A minus sign is a number out of range, not text: "-3" is a number the option cannot take.
    const bool bNegative = sText[0] == '-';
    const std::string_view sDigits = bNegative ? sText.substr(1) : sText;
    // After the sign a digit must follow, which refuses "-" and "--3".
    if (sDigits.empty() || sDigits[0] < '0' || sDigits[0] > '9')
        return NumberParse::NotANumber;
    const char *const end = sDigits.data() + sDigits.size();
    const auto [ptr, ec] = std::from_chars(sDigits.data(), end, nValue);
    if (ec == std::errc::result_out_of_range && ptr == end)
        return NumberParse::OutOfRange;
    if (ec != std::errc() || ptr != end)
        return NumberParse::NotANumber;
    // "-0" passes as 0; "-3" has been read as 3 and is refused here.
    if (bNegative && nValue != 0)
        return NumberParse::OutOfRange;
    return NumberParse::Ok;
}

NumberParse ParseUnitFraction(std::string_view sText, double &dValue)
{
    if (!DropPlus(sText) || sText.empty())
        return NumberParse::NotANumber;
    const char *const end = sText.data() + sText.size();
    const auto [ptr, ec] = std::from_chars(sText.data(), end, dValue, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && ptr == end) {
        // Too small to tell from 0 ("1e-400") is 0, as the user meant; too large stays out of
        // range. strtod says which, and gives the rounded value of a tiny one.
        const std::string sCopy(sText);
        errno = 0;
        const double dRounded = std::strtod(sCopy.c_str(), nullptr);
        // strtod turns "1e400" into infinity, which is refused, and "1e-400" into 0, which goes on
        // to the range check.
        if (!(std::fabs(dRounded) <= DBL_MIN))
            return NumberParse::OutOfRange;
        dValue = dRounded;
    } else if (ec != std::errc() || ptr != end || std::isnan(dValue)) {
        return NumberParse::NotANumber;
    }
    // Also refuses "inf", which from_chars reads as a number.
    if (!(dValue >= 0.0 && dValue <= 1.0))
        return NumberParse::OutOfRange;
    return NumberParse::Ok;
}

int ParseDensity(std::string_view sCommand, const std::string &sText, double &dDensity)
{
    // dDensity is written before the range is checked: after "1.5" it holds 1.5 although a usage
    // error is returned.
    switch (ParseUnitFraction(sText, dDensity)) {
    case NumberParse::Ok:
        break;
    case NumberParse::NotANumber:
        return ReportUsageError(sCommand, "--density: " + Quoted(sText) + " is not a number");
    case NumberParse::OutOfRange:
        return ReportUsageError(
            sCommand, "--density: " + Quoted(sText) + " is out of range (0 to 1)");
    }
    return EXIT_DONE;
}

int ParseBlockSide(std::string_view sCommand, const std::string &sText, int nMax, int &nSide)
{
    std::int32_t nValue = 0;
    const NumberParse eParse = ParseInt32(sText, nValue);
    if (eParse == NumberParse::NotANumber)
        return ReportUsageError(sCommand, "--block: " + Quoted(sText) + " is not an integer");
    // The parse result is tested first, as nValue holds the number only when the parse succeeded.
    // nSide is set last, so a refused text leaves the caller's value alone.
    if (eParse == NumberParse::OutOfRange || nValue < 1 || nValue > nMax)
        return ReportUsageError(sCommand,
            "--block: " + Quoted(sText) + " is out of range (1 to " + std::to_string(nMax) + ")");
    nSide = nValue;
    return EXIT_DONE;
}

int ReportUsageError(std::string_view sCommand, const std::string &sMessage)
{
    // An empty command means that the error came before a command was known, so the hint names the
    // general help.
    const std::string sHelp = sCommand.empty()
        ? std::string(CLI_NAME) + " --help"
        : std::string(CLI_NAME) + " " + std::string(sCommand) + " --help";
    std::fprintf(stderr, "%s: %s\nTry '%s' for more information.\n", CLI_NAME, sMessage.c_str(),
        sHelp.c_str());
    // Returning the code lets a parser report and leave in one statement.
    return EXIT_USAGE;
}

void ReportError(const std::string &sMessage)
{
    std::fprintf(stderr, "%s: %s\n", CLI_NAME, sMessage.c_str());
}

std::string Quoted(std::string_view sText)
{
    std::string sOut = "'";
    for (const char c : sText) {
        // Plain char may be signed; without the cast a byte such as C3 would be negative and print
        // as FFFFFFC3.
        const auto u = static_cast<unsigned char>(c);
        // Control bytes and those from 7F up are written as hex, so a message stays on one line of
        // ASCII: a line feed becomes \x0A.
        if (u < 0x20 || u >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            sOut += hex;
        } else {
            sOut += c;
        }
    }
    sOut += '\'';
    return sOut;
}

int ParseStepLimit(std::string_view sCommand, const std::string &sText, std::int32_t &nSteps)
{
    const NumberParse eParse = ParseInt32(sText, nSteps);
    if (eParse == NumberParse::NotANumber)
        return ReportUsageError(sCommand, "--steps: " + Quoted(sText) + " is not an integer");
    // The upper limit needs no test of its own, since a larger number does not fit in 32 bits.
    // nSteps is parsed in place, so after "-5" it holds -5 beside the error.
    if (eParse == NumberParse::OutOfRange || nSteps < 0)
        return ReportUsageError(
            sCommand, "--steps: " + Quoted(sText) + " is out of range (0 to 2147483647)");
    return EXIT_DONE;
}

int ParseJobCount(std::string_view sCommand, const std::string &sText, int nMax, int &nJobs)
{
    std::int32_t nValue = 0;
    const NumberParse eParse = ParseInt32(sText, nValue);
    if (eParse == NumberParse::NotANumber)
        return ReportUsageError(sCommand, "--jobs: " + Quoted(sText) + " is not an integer");
    if (eParse == NumberParse::OutOfRange || nValue < 1 || nValue > nMax)
        return ReportUsageError(sCommand,
            "--jobs: " + Quoted(sText) + " is out of range (1 to " + std::to_string(nMax) + ")");
    // Reached only with a count from 1 to nMax; on an error nJobs keeps what the caller had.
    nJobs = nValue;
    return EXIT_DONE;
}
