// SPDX-License-Identifier: MIT

#include "colonyinput.h"

#include "colonyfile.h"
#include "commandline.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the runner's input, loads a colony from it and words the messages about what went wrong.
// HoldClosedStandardInput() has to run before any file is opened; it sets a flag that OpenInput()
// consults when it is given "-". LoadColony() ties the rest together: it opens the input, reads
// the grid, and sorts the outcome into a read error, which fails, or damage and a missing end
// mark, which only warn.
std::string Plural(std::int64_t n, const char *pWord)
{
    return std::to_string(n) + " " + pWord + (n == 1 ? "" : "s");
}

std::string DescribeDamage(const ColonyReadResult &result)
{
    std::string sWhat;
    if (result.eStop == ColonyStop::UnreadableText) {
        // An item that fills the kept length is taken as cut and gets dots.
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
    // The leading "; " relies on sWhat having text, so this is for damaged results only. With 2
    // records stored and 1 skipped it ends "; 3 records read (2 stored, 1 skipped)" and the cell
    // count.
    return sWhat + "; " + Plural(result.nStored + result.nSkipped, "record") + " read ("
        + std::to_string(result.nStored) + " stored, " + std::to_string(result.nSkipped)
        + " skipped), " + Plural(result.nCells, "distinct cell") + " kept";
}

} // namespace

std::string InputName(const std::string &sPath)
{
    return sPath == "-" ? "standard input" : Quoted(sPath);
}

namespace {

bool bStandardInputClosed = false;

} // namespace

void HoldClosedStandardInput()
{
    // F_GETFD fails with EBADF just when the descriptor is not open; otherwise there is nothing to
    // hold.
    if (::fcntl(STDIN_FILENO, F_GETFD) >= 0 || errno != EBADF)
        return;
    // The read end of a pipe without a writer: a file of its own, which no output can name.
    int ends[2];
    // pipe2() hands out the lowest free numbers, so the read end normally is descriptor 0 already
    // and needs no dup2().
    if (::pipe2(ends, O_CLOEXEC) == 0) {
        if (ends[0] != STDIN_FILENO) {
            ::dup2(ends[0], STDIN_FILENO);
            ::close(ends[0]);
        }
        if (ends[1] != STDIN_FILENO)
            ::close(ends[1]);
    }
    // Set even if the pipe could not be made, so "-" is refused either way.
    bStandardInputClosed = true;
}

std::unique_ptr<CDescriptorInput> OpenInput(const std::string &sPath)
{
    if (sPath == "-") {
        if (bStandardInputClosed) {
            ReportError("cannot read standard input: " + std::string(std::strerror(EBADF)));
            return nullptr;
        }
        return std::make_unique<CDescriptorInput>(STDIN_FILENO, false);
    }
    const int fd = ::open(sPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        ReportError("cannot open " + InputName(sPath) + ": " + std::strerror(errno));
        return nullptr;
    }
    // A folder opens for reading on Linux and fails only at the first read.
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        ReportError("cannot open " + InputName(sPath) + ": " + std::strerror(EISDIR));
        return nullptr;
    }
    return std::make_unique<CDescriptorInput>(fd, true);
}

void ReportReadError(const std::string &sPath, const CDescriptorInput &in)
{
    ReportError("cannot read " + InputName(sPath) + ": " + std::strerror(in.ReadError()));
}

int LoadColony(const std::string &sInput, CellGrid &grid, bool &bDamaged)
{
    bDamaged = false;
    // Cleared before the open, so an input that cannot be opened leaves an empty grid. After a
    // read error the grid may hold some cells: callers must go by the return value.
    ClearGrid(grid);
    const std::unique_ptr<CDescriptorInput> pIn = OpenInput(sInput);
    if (!pIn)
        return EXIT_FILE_ERROR;
    const ColonyReadResult result = ReadColony(*pIn, grid);
    // Nothing is run on the part of a colony that a read error left: the file is not that.
    if (pIn->ReadFailed()) {
        ReportReadError(sInput, *pIn);
        return EXIT_FILE_ERROR;
    }
    const std::string sName = InputName(sInput);
    // Damage still returns EXIT_DONE; bDamaged is the caller's only sign of it.
    bDamaged = result.IsDamaged();
    if (bDamaged)
        ReportError("warning: " + sName + " is damaged: " + DescribeDamage(result));
    else if (result.eStop == ColonyStop::EndOfFile)
        ReportError("warning: " + sName + " has no end mark (" + std::to_string(COLONY_END_MARK)
            + ") and may have been cut short; " + Plural(result.nStored, "record")
            + " read, all kept");
    return EXIT_DONE;
}
