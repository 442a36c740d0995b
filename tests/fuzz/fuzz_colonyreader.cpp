// SPDX-License-Identifier: MIT

// libFuzzer target for ReadColony (built by the "fuzz" preset; scripts/fuzz.sh runs it).
//
// Each input is read by ReadColony and by a slow reference built on stream extraction of an
// int32, token by token, as the format's reading is defined; the two must agree on every cell,
// the counts, the kind of stop, its byte offset and the excerpt of an unreadable item. The loaded
// grid must also survive a write and a read unchanged.

#include "colonyfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

struct Reference
{
    std::int64_t nStored = 0;
    std::int64_t nSkipped = 0;
    std::int64_t nCells = 0;
    ColonyStop eStop = ColonyStop::EndOfFile;
    std::int64_t nStopOffset = 0;
    std::string sUnreadable;
    std::set<int> stored; // indices of the cells stored
};

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

Reference ReferenceRead(const std::string &sText, CellGrid &grid)
{
    Reference ref;
    std::set<int> &stored = ref.stored;
    std::istringstream in(sText);
    const auto size = static_cast<std::int64_t>(sText.size());
    const auto finish = [&](ColonyStop eStop, std::int64_t nOffset) {
        ref.eStop = eStop;
        ref.nStopOffset = nOffset;
        for (const int nIndex : stored)
            ref.nCells += grid.cells[nIndex].nState != CELL_EMPTY;
        return ref;
    };
    for (;;) {
        std::int32_t field[5];
        std::int64_t nRecord = 0;
        for (int f = 0; f < 5; ++f) {
            in >> std::ws;
            if (in.eof())
                return f == 0 ? finish(ColonyStop::EndOfFile, size)
                              : finish(ColonyStop::CutOffRecord, nRecord);
            const std::int64_t nItem = in.tellg();
            if (f == 0)
                nRecord = nItem;
            in >> field[f];
            bool bRead = !in.fail();
            if (bRead) {
                const std::int64_t nEnd = in.eof() ? size : std::int64_t(in.tellg());
                const bool bSign = sText[nItem] == '-' || sText[nItem] == '+';
                bRead = nEnd - nItem - bSign <= COLONY_MAX_DIGITS;
            }
            if (!bRead) {
                for (std::int64_t i = nItem; i < size && !IsSpace(sText[i])
                     && ref.sUnreadable.size() < ColonyReadResult::UNREADABLE_KEPT;
                     ++i)
                    ref.sUnreadable += sText[i];
                return finish(ColonyStop::UnreadableText, nItem);
            }
            if (f == 0 && field[0] == COLONY_END_MARK)
                return finish(ColonyStop::EndMark, nItem);
        }
        if (InGrid(field[0], field[1], field[2])) {
            const int nIndex = CellIndex(field[0], field[1], field[2]);
            grid.cells[nIndex] = Cell { field[3], field[4] };
            stored.insert(nIndex);
            ++ref.nStored;
        } else {
            ++ref.nSkipped;
        }
    }
}

[[noreturn]] void Fail(const char *pWhat)
{
    std::fprintf(stderr, "fuzz_colonyreader: %s\n", pWhat);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The grids stay empty between inputs: each input clears the cells it stored, and a cell
    // stored anywhere else would show in the round trip below.
    static const std::unique_ptr<CellGrid> grid = AllocateGrid();
    static const std::unique_ptr<CellGrid> expected = AllocateGrid();
    static const std::unique_ptr<CellGrid> again = AllocateGrid();
    const std::string sText(reinterpret_cast<const char *>(data), size);

    std::istringstream in(sText);
    const ColonyReadResult result = ReadColony(in, *grid);
    const Reference ref = ReferenceRead(sText, *expected);
    if (result.eStop != ref.eStop)
        Fail("the stop differs");
    if (result.nStopOffset != ref.nStopOffset)
        Fail("the stop offset differs");
    if (result.nStored != ref.nStored || result.nSkipped != ref.nSkipped
        || result.nCells != ref.nCells)
        Fail("the counts differ");
    if (result.sUnreadable != ref.sUnreadable)
        Fail("the excerpt differs");
    for (const int nIndex : ref.stored)
        if (std::memcmp(&grid->cells[nIndex], &expected->cells[nIndex], sizeof(Cell)) != 0)
            Fail("the grids differ");

    // Write and read back: the same occupied cells, and no other (an empty cell's age is not
    // written, so it is cleared first). Writing walks the whole grid, so only one input in
    // eight, chosen by its content, takes the round trip; a cell stored where it should not be
    // stays in the grid until one does.
    const bool bRoundTrip = std::hash<std::string_view>()(sText) % 8 == 0;
    for (const int nIndex : ref.stored)
        if (grid->cells[nIndex].nState == CELL_EMPTY)
            grid->cells[nIndex].nAge = 0;
    if (bRoundTrip) {
        std::ostringstream out;
        WriteColony(*grid, out);
        std::istringstream back(out.str());
        const ColonyReadResult reread = ReadColony(back, *again);
        if (reread.eStop != ColonyStop::EndMark || reread.IsDamaged()
            || reread.nStored != ref.nCells)
            Fail("the round trip changed the number of cells");
        for (const int nIndex : ref.stored)
            if (std::memcmp(&grid->cells[nIndex], &again->cells[nIndex], sizeof(Cell)) != 0)
                Fail("the round trip changed a cell");
    }

    for (const int nIndex : ref.stored)
        grid->cells[nIndex] = expected->cells[nIndex] = again->cells[nIndex] = Cell { 0, 0 };
    return 0;
}
