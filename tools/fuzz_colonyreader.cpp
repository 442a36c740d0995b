// libFuzzer target for ReadColony; not part of the default build. Build and run with clang:
//
//   clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Iio -Isim \
//       tools/fuzz_colonyreader.cpp io/colonyreader.cpp io/colonywriter.cpp sim/cellgrid.cpp \
//       -o /tmp/fuzz_colonyreader
//   /tmp/fuzz_colonyreader -max_total_time=300 tests/data
//
// Each input is read by ReadColony and by a slow token-by-token reader written from the rules
// alone; the two must agree on every cell and on the stop. The loaded grid must also survive a
// write and a read unchanged.

#include "colonyfile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReferenceNumber(const std::string &sToken, std::int32_t &nValue)
{
    std::size_t i = (sToken[0] == '+' || sToken[0] == '-') ? 1 : 0;
    if (i == sToken.size())
        return false;
    long long nMagnitude = 0;
    for (; i < sToken.size(); ++i) {
        if (sToken[i] < '0' || sToken[i] > '9')
            return false;
        nMagnitude = nMagnitude * 10 + (sToken[i] - '0');
        if (nMagnitude > 2147483648LL)
            return false;
    }
    const long long n = sToken[0] == '-' ? -nMagnitude : nMagnitude;
    if (n > INT32_MAX)
        return false;
    nValue = static_cast<std::int32_t>(n);
    return true;
}

ColonyStop ReferenceRead(const std::string &sText, CellGrid &grid, std::int64_t &nStored,
    std::int64_t &nSkipped, std::string &sUnreadable)
{
    std::vector<std::string> tokens;
    std::string sToken;
    for (const char c : sText) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            if (!sToken.empty())
                tokens.push_back(sToken);
            sToken.clear();
        } else {
            sToken += c;
        }
    }
    if (!sToken.empty())
        tokens.push_back(sToken);

    std::size_t i = 0;
    for (;;) {
        std::int32_t field[5];
        for (int f = 0; f < 5; ++f, ++i) {
            if (i == tokens.size())
                return f == 0 ? ColonyStop::EndOfFile : ColonyStop::CutOffRecord;
            if (!ReferenceNumber(tokens[i], field[f])) {
                sUnreadable = tokens[i].substr(0, ColonyReadResult::UNREADABLE_KEPT);
                return ColonyStop::UnreadableText;
            }
            if (f == 0 && field[0] == COLONY_END_MARK)
                return ColonyStop::EndMark;
        }
        if (InGrid(field[0], field[1], field[2])) {
            CellAt(grid, field[0], field[1], field[2]) = Cell { field[3], field[4] };
            ++nStored;
        } else {
            ++nSkipped;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string sText(reinterpret_cast<const char *>(data), size);
    static const std::unique_ptr<CellGrid> grid = AllocateGrid();
    static const std::unique_ptr<CellGrid> expected = AllocateGrid();
    static const std::unique_ptr<CellGrid> again = AllocateGrid();
    ClearGrid(*grid);
    ClearGrid(*expected);
    ClearGrid(*again);

    std::istringstream in(sText);
    const ColonyReadResult result = ReadColony(in, *grid);
    std::int64_t nStored = 0, nSkipped = 0;
    std::string sUnreadable;
    const ColonyStop eStop = ReferenceRead(sText, *expected, nStored, nSkipped, sUnreadable);
    if (result.eStop != eStop || result.nStored != nStored || result.nSkipped != nSkipped
        || result.sUnreadable != sUnreadable
        || std::memcmp(grid.get(), expected.get(), sizeof(CellGrid)) != 0 || result.nStopOffset < 0
        || result.nStopOffset > static_cast<std::int64_t>(size))
        std::abort();

    // Cells stored with state 0 are not written; clear them before the round trip.
    for (Cell &cell : grid->cells)
        if (cell.nState == CELL_EMPTY)
            cell.nAge = 0;
    std::ostringstream out;
    WriteColony(*grid, out);
    std::istringstream back(out.str());
    const ColonyReadResult reread = ReadColony(back, *again);
    if (reread.eStop != ColonyStop::EndMark || reread.IsDamaged()
        || std::memcmp(grid.get(), again.get(), sizeof(CellGrid)) != 0)
        std::abort();
    return 0;
}
