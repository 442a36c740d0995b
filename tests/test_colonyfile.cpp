// SPDX-License-Identifier: MIT

#include "colonyfile.h"
#include "griddifference.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the colony text format in both directions: the exact bytes written for a grid, and what
// reading a text stores, counts and reports about where it stopped. Table-driven cases build the
// expected grid from a short list of cells and compare whole grids, so a stray write anywhere in
// the grid fails a case as surely as a missing one. Separate tests feed the reader from stream
// buffers that never end or that fail, and from texts long enough to cross its read blocks. A last
// test writes a large random grid, reads it into a fresh one and writes it again, which ties the
// two directions together.
struct PlacedCell
{
    int x, y, z;
    std::int32_t nState, nAge;
};

std::unique_ptr<CellGrid> GridWith(const std::vector<PlacedCell> &cells)
{
    std::unique_ptr<CellGrid> grid = AllocateGrid();
    // The order of the list matters only when two entries name the same place; then the later one
    // wins. Places not listed stay as AllocateGrid leaves them.
    for (const PlacedCell &c : cells)
        CellAt(*grid, c.x, c.y, c.z) = Cell { c.nState, c.nAge };
    return grid;
}

std::string Written(const CellGrid &grid)
{
    std::ostringstream out;
    WriteColony(grid, out);
    // Calling str() on an rvalue stream hands over its buffer instead of copying it, which counts
    // for the text of a nearly full grid.
    return std::move(out).str();
}

// ---- Writer -------------------------------------------------------------------------------

struct WriteCase
{
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // characters that are valid in an identifier.
    const char *pName;
    std::vector<PlacedCell> cells;
    std::string sExpected;
};

// GoogleTest finds this overload by argument-dependent lookup. Without it a parameter would be
// shown as a dump of the struct's raw bytes.
void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.pName;
}

class ColonyWriter : public testing::TestWithParam<WriteCase>
{
};

TEST_P(ColonyWriter, WritesExactBytes)
{
    // The temporary grid lives until the end of the full expression, so the reference passed to
    // Written stays valid while the text is made.
    EXPECT_EQ(Written(*GridWith(GetParam().cells)), GetParam().sExpected);
}

// A record is x, y, z, state and age, each followed by one space, and the text ends in 555 with
// nothing after it. TwoCells lists z 5 before z 3 and still expects the z 3 record first: the
// grid's order decides, not the order of placing.
INSTANTIATE_TEST_SUITE_P(Cases, ColonyWriter,
    testing::Values(WriteCase { "EmptyGrid", {}, "555" },
        WriteCase {
            "TwoCells", { { 1, 2, 5, 1, 0 }, { 1, 2, 3, 1, 4 } }, "1 2 3 1 4 1 2 5 1 0 555" },
        WriteCase { "NegativeAndExtremeValues",
            { { 0, 0, 0, -1, INT32_MIN }, { 69, 69, 69, INT32_MAX, -7 } },
            "0 0 0 -1 -2147483648 69 69 69 2147483647 -7 555" },
        // Placed in reverse; written x outermost, z innermost.
        WriteCase { "GridOrder",
            { { 69, 0, 0, 1, 4 }, { 0, 69, 0, 1, 3 }, { 0, 0, 69, 1, 2 }, { 0, 0, 0, 1, 1 } },
            "0 0 0 1 1 0 0 69 1 2 0 69 0 1 3 69 0 0 1 4 555" },
        // An empty slot keeps its age in the grid but has no record.
        WriteCase { "EmptyCellWithAgeNotWritten", { { 3, 3, 3, 0, 9 } }, "555" }),
    [](const testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.pName); });

// ---- Reader -------------------------------------------------------------------------------

constexpr std::size_t AT_END = SIZE_MAX; // stop offset: the length of the text

// One text and everything the reader must report about it. A case that leaves out sUnreadable
// expects it to be empty.
struct ReadCase
{
    const char *pName;
    std::string sText;
    std::vector<PlacedCell> cells; // every cell the grid holds afterwards
    // Counts records, not cells: LaterRecordWins names one cell twice and expects 2.
    std::int64_t nStored;
    // Complete records whose position lies outside the grid. A record that is both outside and
    // incomplete, such as "80 1" at the end of SkippedRecordCutOff, is not counted here.
    std::int64_t nSkipped;
    ColonyStop eStop;
    // The byte where the deciding item begins: the end mark, the unreadable item or, for a cut-off
    // record, the first number of that record. In CutOffRecord the first line takes 9 characters
    // and a newline, so "4 4" gives 10, not the end of the text.
    std::size_t nStopOffset;
    // The offending item from its first bad character up to the next white space or the end of the
    // text, shortened to UNREADABLE_KEPT characters. "1.5" gives ".5", since the 1 has already
    // been read as a number.
    std::string sUnreadable = {};
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.pName;
}

class ColonyReader : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ColonyReader, StoresRecordsAndReportsTheStop)
{
    const ReadCase &c = GetParam();
    std::istringstream in(c.sText);
    const std::unique_ptr<CellGrid> grid = AllocateGrid();
    const ColonyReadResult result = ReadColony(in, *grid);

    // GridWith fills a new grid, so leftovers of a refused or incomplete record would show up here
    // as a difference.
    EXPECT_EQ(Difference(*grid, *GridWith(c.cells)), "");
    EXPECT_EQ(result.nStored, c.nStored);
    EXPECT_EQ(result.nSkipped, c.nSkipped);
    EXPECT_EQ(result.eStop, c.eStop);
    EXPECT_EQ(result.nStopOffset,
        static_cast<std::int64_t>(c.nStopOffset == AT_END ? c.sText.size() : c.nStopOffset));
    EXPECT_EQ(result.sUnreadable, c.sUnreadable);
    EXPECT_EQ(result.SawEndMark(), c.eStop == ColonyStop::EndMark);
    // Skipped records count as damage even when the end mark is found. A text that merely ends
    // between records without the mark does not. ReadError is left out because no string stream in
    // this table produces it; ReadErrorIsDamage covers it.
    const bool bDamaged = c.eStop == ColonyStop::UnreadableText
        || c.eStop == ColonyStop::CutOffRecord || c.nSkipped > 0;
    EXPECT_EQ(result.IsDamaged(), bDamaged);
}

// Shared by the cases that spell the same two records with spaces, tabs or CRLF line ends; only
// the stop offset differs, 20, 21 and 22.
const std::vector<PlacedCell> TWO_CELLS = { { 1, 2, 3, 1, 4 }, { 1, 2, 5, 1, 0 } };

// Offsets are counted by hand in bytes. In UnreadableInsideRecord the first record and its space
// take 10 and "2 2 " takes 4, so x is at 14: a bad item is reported where it stands, while a
// cut-off record is reported at its start. In SignAfterDigit, 3 completes the first record and -4
// opens another at 9; 555 is then its y, not an end mark, and the text runs out. The NulByte text
// needs its explicit length of 15, or the string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(Cases, ColonyReader,
    testing::Values(ReadCase { "WrittenForm", "1 2 3 1 4 1 2 5 1 0 555", TWO_CELLS, 2, 0,
                        ColonyStop::EndMark, 20 },
        ReadCase {
            "Tabs", "1\t2\t3\t1\t4\t\t1 2 5 1 0\t555", TWO_CELLS, 2, 0, ColonyStop::EndMark, 21 },
        ReadCase { "CrlfLines", "1 2 3 1 4\r\n1 2 5 1 0\r\n555\r\n", TWO_CELLS, 2, 0,
            ColonyStop::EndMark, 22 },
        ReadCase { "LaterRecordWins", "0 0 0 1 5\n0 0 0 1 7\n555", { { 0, 0, 0, 1, 7 } }, 2, 0,
            ColonyStop::EndMark, 20 },
        ReadCase { "TextAfterEndMark", "1 1 1 1 0\n555\n2 2 2 1 0 junk", { { 1, 1, 1, 1, 0 } }, 1,
            0, ColonyStop::EndMark, 10 },
        ReadCase { "CutOffRecord", "3 3 3 1 2\n4 4", { { 3, 3, 3, 1, 2 } }, 1, 0,
            ColonyStop::CutOffRecord, 10 },
        ReadCase { "XOutsideSkipped", "5 5 5 1 0 70 0 0 1 0 6 6 6 1 0 555",
            { { 5, 5, 5, 1, 0 }, { 6, 6, 6, 1, 0 } }, 2, 1, ColonyStop::EndMark, 31 },
        // Stored blindly, (1, -1, 5) would land on (0, 69, 5) and (2, 3, 70) on (2, 4, 0).
        ReadCase {
            "YAndZOutsideSkipped", "1 -1 5 1 9 2 3 70 1 1 555", {}, 0, 2, ColonyStop::EndMark, 22 },
        ReadCase { "SkippedRecordCutOff", "4 4 4 1 1 80 1", { { 4, 4, 4, 1, 1 } }, 1, 0,
            ColonyStop::CutOffRecord, 10 },
        ReadCase { "UnreadableWhereXExpected", "1 1 1 1 0 abc 2 2 2 1 0 555", { { 1, 1, 1, 1, 0 } },
            1, 0, ColonyStop::UnreadableText, 10, "abc" },
        ReadCase { "UnreadableAtEndOfText", "1 1 1 1 0 abc", { { 1, 1, 1, 1, 0 } }, 1, 0,
            ColonyStop::UnreadableText, 10, "abc" },
        ReadCase { "UnreadableInsideRecord", "1 1 1 1 0 2 2 x 1 0 555", { { 1, 1, 1, 1, 0 } }, 1, 0,
            ColonyStop::UnreadableText, 14, "x" },
        ReadCase { "Int32Extremes", "1 1 1 -2147483648 2147483647 555",
            { { 1, 1, 1, INT32_MIN, INT32_MAX } }, 1, 0, ColonyStop::EndMark, 29 },
        ReadCase { "AboveInt32", "1 1 1 1 2147483648 555", {}, 0, 0, ColonyStop::UnreadableText, 8,
            "2147483648" },
        ReadCase { "BelowInt32", "1 1 1 -2147483649 0 555", {}, 0, 0, ColonyStop::UnreadableText, 6,
            "-2147483649" },
        ReadCase { "FarBeyondInt32", "99999999999999999999999 0 0 1 0", {}, 0, 0,
            ColonyStop::UnreadableText, 0, "99999999999999999999999" },
        ReadCase {
            "NoEndMark", "4 4 4 1 1 ", { { 4, 4, 4, 1, 1 } }, 1, 0, ColonyStop::EndOfFile, AT_END },
        ReadCase { "EndMarkAsStateAndAge", "3 3 3 555 555 555", { { 3, 3, 3, 555, 555 } }, 1, 0,
            ColonyStop::EndMark, 14 },
        // 555 as y is an ordinary value, outside the grid.
        ReadCase { "EndMarkAsY", "5 5 5 1 0 5 555 5 1 0 555", { { 5, 5, 5, 1, 0 } }, 1, 1,
            ColonyStop::EndMark, 22 },
        ReadCase { "EmptyInput", "", {}, 0, 0, ColonyStop::EndOfFile, 0 },
        ReadCase { "WhiteSpaceOnly", " \r\n\t\v\f ", {}, 0, 0, ColonyStop::EndOfFile, AT_END },
        ReadCase { "EndMarkAlone", "555", {}, 0, 0, ColonyStop::EndMark, 0 },
        ReadCase { "StateZeroStored", "2 2 2 0 6 555", { { 2, 2, 2, 0, 6 } }, 1, 0,
            ColonyStop::EndMark, 10 },
        // Unusual spellings of numbers, which the program never writes.
        ReadCase {
            "PlusSign", "+1 2 3 +1 +4 555", { { 1, 2, 3, 1, 4 } }, 1, 0, ColonyStop::EndMark, 13 },
        ReadCase { "LeadingZerosAreDecimal", "007 02 03 01 010 555", { { 7, 2, 3, 1, 10 } }, 1, 0,
            ColonyStop::EndMark, 17 },
        ReadCase {
            "MinusZero", "-0 0 0 1 1 555", { { 0, 0, 0, 1, 1 } }, 1, 0, ColonyStop::EndMark, 11 },
        ReadCase { "EndMarkWithLeadingZero", "0555 1 1 1 1 0", {}, 0, 0, ColonyStop::EndMark, 0 },
        // A number ends at the first character that cannot continue it; that one begins the
        // next item.
        ReadCase { "HexPrefix", "0x10 1 1 1 0", {}, 0, 0, ColonyStop::UnreadableText, 1, "x10" },
        ReadCase { "DigitsThenLetters", "1 1 1 1 5x 555", { { 1, 1, 1, 1, 5 } }, 1, 0,
            ColonyStop::UnreadableText, 9, "x" },
        ReadCase { "Decimal", "1 1 1 1.5 0 555", {}, 0, 0, ColonyStop::UnreadableText, 7, ".5" },
        ReadCase { "DoubleSign", "--5 1 1 1 0", {}, 0, 0, ColonyStop::UnreadableText, 0, "--5" },
        ReadCase { "LoneMinus", "1 1 1 1 - 0", {}, 0, 0, ColonyStop::UnreadableText, 8, "-" },
        ReadCase { "SignAfterDigit", "1 1 1 1 3-4 555", { { 1, 1, 1, 1, 3 } }, 1, 0,
            ColonyStop::CutOffRecord, 9 },
        ReadCase { "MostDigits", std::string(COLONY_MAX_DIGITS - 1, '0') + "1 2 3 1 4 555",
            { { 1, 2, 3, 1, 4 } }, 1, 0, ColonyStop::EndMark, COLONY_MAX_DIGITS + 9 },
        ReadCase { "TooManyDigits", "1 2 3 1 4 " + std::string(COLONY_MAX_DIGITS, '0') + "1",
            { { 1, 2, 3, 1, 4 } }, 1, 0, ColonyStop::UnreadableText, 10,
            std::string(ColonyReadResult::UNREADABLE_KEPT, '0') },
        ReadCase { "NulByte", std::string("1 1 1 1 0 \0 555", 15), { { 1, 1, 1, 1, 0 } }, 1, 0,
            ColonyStop::UnreadableText, 10, std::string(1, '\0') },
        ReadCase { "LongItemKeptShort", "1 1 1 1 0 " + std::string(100, 'a'), { { 1, 1, 1, 1, 0 } },
            1, 0, ColonyStop::UnreadableText, 10,
            std::string(ColonyReadResult::UNREADABLE_KEPT, 'a') }),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.pName); });

// The reader only overwrites the places its records name: (9, 9, 9) keeps its cell and (1, 2, 3)
// goes from age 99 to 4. A caller that wants just the file's cells must pass an empty grid.
TEST(ColonyReaderGrid, DoesNotClearTheGrid)
{
    const std::unique_ptr<CellGrid> grid = GridWith({ { 9, 9, 9, 1, 3 }, { 1, 2, 3, 1, 99 } });
    std::istringstream in("1 2 3 1 4 555");
    ReadColony(in, *grid);
    EXPECT_EQ(Difference(*grid, *GridWith({ { 9, 9, 9, 1, 3 }, { 1, 2, 3, 1, 4 } })), "");
}

// The reader works on blocks of 64 KiB; items across a block's end must read the same.
TEST(ColonyReaderGrid, ItemsAcrossAReadBlock)
{
    const std::unique_ptr<CellGrid> grid = AllocateGrid();
    // Leaves 20 bytes in the first block, so what follows starts in one block and ends in the
    // next.
    const std::string sPadding(65536 - 20, ' ');
    // The number is 40 zeros and a 1. The first block ends after 20 of the zeros, so the digits
    // seen so far must carry over for x to come out as 1.
    std::istringstream zeros(sPadding + std::string(40, '0') + "1 2 3 1 4 555");
    ColonyReadResult result = ReadColony(zeros, *grid);
    EXPECT_EQ(result.eStop, ColonyStop::EndMark);
    EXPECT_EQ(Difference(*grid, *GridWith({ { 1, 2, 3, 1, 4 } })), "");

    // The record fills 10 of the 20 bytes left, so the block ends after 10 of the 17 dashes. The
    // reported item must be joined from both parts.
    std::istringstream split(sPadding + "1 2 3 1 4 " + std::string(17, '-') + "more");
    result = ReadColony(split, *grid);
    EXPECT_EQ(result.eStop, ColonyStop::UnreadableText);
    EXPECT_EQ(result.sUnreadable, std::string(17, '-') + "more");

    // Starting at offset 10, the nines reach beyond three whole blocks. The offset must still be
    // that of the item's first byte, and the kept text its beginning rather than a piece from a
    // later block.
    const std::string sNines(200000, '9');
    std::istringstream nines("1 2 3 1 4 " + sNines + " 0 0 1 0 555");
    result = ReadColony(nines, *grid);
    EXPECT_EQ(result.eStop, ColonyStop::UnreadableText);
    EXPECT_EQ(result.nStopOffset, 10);
    EXPECT_EQ(result.sUnreadable, sNines.substr(0, ColonyReadResult::UNREADABLE_KEPT));
    // The grid still holds this cell from the reads above, but the count belongs to this call
    // alone.
    EXPECT_EQ(result.nStored, 1);
}

// A source that never ends, like /dev/zero or an endless pipe: one record, then sText forever.
class CEndlessBuffer : public std::streambuf
{
public:
    explicit CEndlessBuffer(char c)
        : m_block(1 << 12, c)
    { }

protected:
    // Called whenever the get area is used up. The first call serves the record; each later one
    // sets the pointers back to the start of the same block, so end of file is never reported.
    int_type underflow() override
    {
        if (!m_bServedRecord) {
            m_bServedRecord = true;
            // The size less one leaves out the array's terminating NUL, which would otherwise be
            // read as an item of its own.
            setg(m_record, m_record, m_record + sizeof m_record - 1);
        } else {
            setg(m_block.data(), m_block.data(), m_block.data() + m_block.size());
        }
        // Converting through to_int_type keeps a character with a negative value from being taken
        // for end of file.
        return traits_type::to_int_type(*gptr());
    }

private:
    // Ten characters and the terminating NUL. The trailing space ends the age, so an endless run
    // of digits starts a new number at offset 10 instead of lengthening the 4.
    char m_record[11] = "1 2 3 1 4 ";
    bool m_bServedRecord = false;
    std::string m_block;
};

// Reading must stop soon, where the endless item can no longer be a number; without that a
// read of /dev/zero never returns.
TEST(ColonyReaderGrid, EndlessItemsStop)
{
    // NUL and 'a' cannot begin a number, and a second '-' rules one out. Digits are harder: a run
    // of ones soon exceeds 32 bits, but a run of zeros keeps the value 0, so only the limit on the
    // number of digits can end it.
    for (const char c : { '\0', '1', '0', 'a', '-' }) {
        // Traced as a number, because NUL has no visible form.
        SCOPED_TRACE(int(c));
        CEndlessBuffer buffer(c);
        std::istream in(&buffer);
        const std::unique_ptr<CellGrid> grid = AllocateGrid();
        const ColonyReadResult result = ReadColony(in, *grid);
        EXPECT_EQ(result.eStop, ColonyStop::UnreadableText);
        EXPECT_EQ(result.nStopOffset, 10);
        EXPECT_EQ(result.sUnreadable, std::string(ColonyReadResult::UNREADABLE_KEPT, c));
        EXPECT_EQ(Difference(*grid, *GridWith({ { 1, 2, 3, 1, 4 } })), "");
    }
}

// Cells read: each cell once, however often a record names it, and only if it holds a cell.
TEST(ColonyReaderGrid, CountsDistinctCellsStored)
{
    // States other than 1 count as cells too: the last case stores -1 and 2, skips the record at x
    // 70 and stops at the x, and still expects 2 stored and 2 cells. The second case stores three
    // records for two places.
    const struct
    {
        const char *pText;
        std::int64_t nStored, nCells;
    } cases[] = {
        { "1 1 1 1 0 1 1 1 1 0 1 1 1 1 0 1 1 1 1 0 555", 4, 1 },
        { "1 1 1 1 0 2 2 2 1 0 1 1 1 1 9 555", 3, 2 },
        { "1 1 1 1 0 1 1 1 0 0 555", 2, 0 }, // emptied by a later record
        { "3 3 3 0 5 555", 1, 0 },
        { "69 69 69 -1 0 0 0 0 2 0 70 0 0 1 0 x", 2, 2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pText);
        std::istringstream in(c.pText);
        const std::unique_ptr<CellGrid> grid = AllocateGrid();
        const ColonyReadResult result = ReadColony(in, *grid);
        EXPECT_EQ(result.nStored, c.nStored);
        EXPECT_EQ(result.nCells, c.nCells);
    }
}

// A stream whose source fails after the first bytes, like a file on a failing disk.
class CFailingBuffer : public std::streambuf
{
protected:
    // The first call serves one whole record and the second throws. The standard input functions
    // of istream catch such an exception and set badbit, which is what tells a failed read from a
    // normal end of file.
    int_type underflow() override
    {
        if (m_bServed)
            throw std::ios_base::failure("read error");
        m_bServed = true;
        setg(m_text, m_text, m_text + sizeof m_text - 1);
        return traits_type::to_int_type(m_text[0]);
    }

private:
    char m_text[11] = "1 2 3 1 4 ";
    bool m_bServed = false;
};

TEST(ColonyReaderGrid, ReadErrorIsDamage)
{
    CFailingBuffer buffer;
    std::istream in(&buffer);
    const std::unique_ptr<CellGrid> grid = AllocateGrid();
    const ColonyReadResult result = ReadColony(in, *grid);
    // The data breaks off exactly between two records, where a plain end of file would not be
    // damage. Only the stream's error state can make the difference.
    EXPECT_EQ(result.eStop, ColonyStop::ReadError);
    EXPECT_TRUE(result.IsDamaged());
    EXPECT_FALSE(result.SawEndMark());
}

// ---- Round trip ---------------------------------------------------------------------------

TEST(ColonyRoundTrip, RandomFullishGridReadsBackUnchanged)
{
    // A fixed seed gives the same grid on each run. The engine's raw output is used with % because
    // the standard fixes its sequence, whereas the results of distributions vary between
    // libraries.
    std::mt19937 random(20240611);
    // Zero is absent, so each cell given one of these states is occupied and nOccupied stays
    // right. 1 is listed three times to make it the commonest. 555 appears as a state and as an
    // age to show that the end mark counts only where an x is expected.
    const std::int32_t oddStates[] = { 1, 1, 1, -1, 2, 7, 555, INT32_MIN, INT32_MAX };
    const std::int32_t oddAges[] = { 0, 1, 555, -1, 100000, INT32_MIN, INT32_MAX };
    const std::unique_ptr<CellGrid> original = AllocateGrid();
    int nOccupied = 0;
    for (Cell &cell : original->cells) {
        if (random() % 4 == 0) {
            cell.nAge
                = static_cast<std::int32_t>(random() % 1000); // an empty slot's age is not saved
            continue;
        }
        cell.nState = oddStates[random() % std::size(oddStates)];
        // Half of the ages come from the list of special values, the others from the full 32-bit
        // range, negative values included.
        cell.nAge = random() % 2 ? oddAges[random() % std::size(oddAges)]
                                 : static_cast<std::int32_t>(random());
        ++nOccupied;
    }

    const std::string sText = Written(*original);
    // Rules out line breaks, tabs and plus signs, which the reader accepts but the writer must not
    // produce.
    EXPECT_EQ(sText.find_first_not_of("0123456789- "), std::string::npos);
    // Taking the last four characters needs at least one record before the mark; an empty grid
    // would give only three.
    EXPECT_EQ(sText.substr(sText.size() - 4), " 555");

    const std::unique_ptr<CellGrid> loaded = AllocateGrid();
    std::istringstream in(sText);
    const ColonyReadResult result = ReadColony(in, *loaded);
    // Each occupied cell is written exactly once, so records stored and cells occupied agree here.
    EXPECT_EQ(result.nStored, nOccupied);
    EXPECT_EQ(result.eStop, ColonyStop::EndMark);
    EXPECT_FALSE(result.IsDamaged());

    // Empty slots were given random ages above, and these have no record. They are set to 0, the
    // age such slots have in the freshly loaded grid, before the two are compared.
    for (Cell &cell : original->cells)
        if (cell.nState == CELL_EMPTY)
            cell.nAge = 0;
    EXPECT_EQ(Difference(*loaded, *original), "");
    // Writing the loaded grid must give the same bytes, so saving a file that was just opened does
    // not alter it.
    EXPECT_EQ(Written(*loaded), sText);
}

} // namespace
