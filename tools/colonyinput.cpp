#include "colonyinput.h"

#include "colonyfile.h"
#include "commandline.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

std::string Plural(std::int64_t n, const char *pWord)
{
    return std::to_string(n) + " " + pWord + (n == 1 ? "" : "s");
}

std::string DescribeDamage(const ColonyReadResult &result)
{
    std::string sWhat;
    if (result.eStop == ColonyStop::UnreadableText) {
        const bool bTruncated = result.sUnreadable.size() >= ColonyReadResult::UNREADABLE_KEPT;
        sWhat = "unreadable item " + Quoted(result.sUnreadable) + (bTruncated ? "..." : "")
            + " at byte " + std::to_string(result.nStopOffset) + ", reading stopped there";
    } else if (result.eStop == ColonyStop::CutOffRecord) {
        sWhat = "the text ends inside the record that starts at byte "
            + std::to_string(result.nStopOffset) + ", which was not stored";
    }
    if (result.nSkipped > 0) {
        if (!sWhat.empty())
            sWhat += "; ";
        sWhat += Plural(result.nSkipped, "record") + " with a coordinate outside 0.."
            + std::to_string(GRID_SIDE - 1) + " skipped";
    }
    return sWhat + "; " + Plural(result.nStored + result.nSkipped, "record") + " read ("
        + std::to_string(result.nStored) + " stored, " + std::to_string(result.nSkipped)
        + " skipped), " + Plural(result.nCells, "distinct cell") + " kept";
}

} // namespace

std::string InputName(const std::string &sPath)
{
    return sPath == "-" ? "standard input" : Quoted(sPath);
}

std::istream *OpenInput(const std::string &sPath, std::ifstream &file)
{
    if (sPath == "-")
        return &std::cin;
    // A directory opens for reading on Linux and fails only at the first read.
    std::error_code error;
    if (std::filesystem::is_directory(sPath, error)) {
        ReportError("cannot open " + InputName(sPath) + ": " + std::strerror(EISDIR));
        return nullptr;
    }
    file.open(sPath, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        ReportError("cannot open " + InputName(sPath) + ": " + std::strerror(errno));
        return nullptr;
    }
    return &file;
}

int LoadColony(const std::string &sInput, CellGrid &grid, bool &bDamaged)
{
    bDamaged = false;
    ClearGrid(grid);
    std::ifstream file;
    std::istream *pIn = OpenInput(sInput, file);
    if (!pIn)
        return EXIT_FILE_ERROR;
    const std::string sName = InputName(sInput);
    const ColonyReadResult result = ReadColony(*pIn, grid);
    if (result.eStop == ColonyStop::ReadError) {
        ReportError("cannot read " + sName + ": read error after "
            + std::to_string(result.nStopOffset) + " bytes");
        return EXIT_FILE_ERROR;
    }
    bDamaged = result.IsDamaged();
    if (bDamaged)
        ReportError("warning: " + sName + " is damaged: " + DescribeDamage(result));
    else if (result.eStop == ColonyStop::EndOfFile)
        ReportError("warning: " + sName + " has no end mark (" + std::to_string(COLONY_END_MARK)
            + ") and may have been cut short; " + Plural(result.nStored, "record")
            + " read, all kept");
    return EXIT_DONE;
}
