// SPDX-License-Identifier: MIT

#include "colonyfile.h"

#include <algorithm>
#include <bit>
#include <istream>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t READ_BLOCK = 1 << 16;

// Same set as isspace() in the C locale, without the locale lookup.
inline bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads the stream as a sequence of numbers the way stream extraction of an integer does: white
// space skipped, an optional sign, then digits up to the first character that cannot continue
// the number, which is left for the next item. Works on blocks of READ_BLOCK bytes; an item may
// straddle two blocks.
class CColonyScanner
{
public:
    enum class Item { Number, End, Unreadable };

    explicit CColonyScanner(std::istream &in)
        : m_in(in)
        , m_block(new char[READ_BLOCK])
        , m_p(m_block.get())
        , m_end(m_block.get())
        , m_pItem(m_p)
    { }

    Item Next(std::int32_t &nValue);

    std::int64_t ItemOffset() const { return m_nItemOffset; }
    std::int64_t BytesRead() const { return m_nBlockOffset + (m_end - m_block.get()); }
    const std::string &UnreadableItem() const { return m_sItem; }
    bool StreamFailed() const { return m_in.bad(); }

private:
    bool Refill();
    // Refill in the middle of an item, keeping the start of its text for a message.
    bool RefillInItem();
    void KeepText(const char *from, const char *to);
    Item Unreadable();

    std::istream &m_in;
    std::unique_ptr<char[]> m_block;
    const char *m_p;
    const char *m_end;
    const char *m_pItem; // where the current item's text starts in this block
    std::int64_t m_nBlockOffset = 0; // stream offset of m_block[0]
    std::int64_t m_nItemOffset = 0;
    std::string m_sItem;
};

bool CColonyScanner::Refill()
{
    m_nBlockOffset += m_end - m_block.get();
    m_in.read(m_block.get(), READ_BLOCK);
    const std::streamsize nGot = m_in.gcount();
    m_p = m_block.get();
    m_end = m_p + std::max<std::streamsize>(nGot, 0);
    return nGot > 0;
}

bool CColonyScanner::RefillInItem()
{
    KeepText(m_pItem, m_p);
    const bool bMore = Refill();
    m_pItem = m_p;
    return bMore;
}

void CColonyScanner::KeepText(const char *from, const char *to)
{
    const std::size_t nRoom = ColonyReadResult::UNREADABLE_KEPT - m_sItem.size();
    m_sItem.append(from, std::min<std::size_t>(nRoom, to - from));
}

// Reading stops here: only a short excerpt of the item is taken, up to white space, so that an
// endless item (a device that never ends) costs no more than any other.
CColonyScanner::Item CColonyScanner::Unreadable()
{
    KeepText(m_pItem, m_p);
    m_pItem = m_p;
    while (m_sItem.size() < ColonyReadResult::UNREADABLE_KEPT) {
        if (m_p == m_end && !RefillInItem())
            break;
        if (IsSpace(*m_p))
            break;
        m_sItem += *m_p++;
        m_pItem = m_p;
    }
    return Item::Unreadable;
}

CColonyScanner::Item CColonyScanner::Next(std::int32_t &nValue)
{
    for (;;) {
        while (m_p < m_end && IsSpace(*m_p))
            ++m_p;
        if (m_p < m_end)
            break;
        if (!Refill())
            return Item::End;
    }
    m_nItemOffset = m_nBlockOffset + (m_p - m_block.get());
    m_sItem.clear();
    m_pItem = m_p;

    const bool bNegative = *m_p == '-';
    if (bNegative || *m_p == '+')
        ++m_p;
    const std::uint64_t nLimit = bNegative ? 2147483648u : 2147483647u;
    std::uint64_t nMagnitude = 0;
    int nDigits = 0;
    for (;;) {
        if (m_p == m_end && !RefillInItem())
            break;
        const unsigned nDigit = static_cast<unsigned char>(*m_p) - unsigned('0');
        if (nDigit >= 10)
            break;
        // No later digit can bring the value back into range, nor shorten the number.
        nMagnitude = nMagnitude * 10 + nDigit;
        if (nMagnitude > nLimit || ++nDigits > COLONY_MAX_DIGITS)
            return Unreadable();
        ++m_p;
    }
    if (nDigits == 0)
        return Unreadable();
    nValue = bNegative ? static_cast<std::int32_t>(0 - nMagnitude)
                       : static_cast<std::int32_t>(nMagnitude);
    return Item::Number;
}

// Which cells a read has stored, to count each once.
class CStoredCells
{
public:
    void Add(int nIndex) { m_bits[nIndex >> 6] |= std::uint64_t(1) << (nIndex & 63); }

    // Stored cells that the grid now holds occupied.
    std::int64_t CountOccupied(const CellGrid &grid) const
    {
        std::int64_t nCount = 0;
        for (std::size_t nWord = 0; nWord < m_bits.size(); ++nWord)
            for (std::uint64_t bits = m_bits[nWord]; bits != 0; bits &= bits - 1) {
                const int nIndex = int(nWord * 64) + std::countr_zero(bits);
                nCount += grid.cells[nIndex].nState != CELL_EMPTY;
            }
        return nCount;
    }

private:
    std::vector<std::uint64_t> m_bits = std::vector<std::uint64_t>((GRID_CELLS + 63) / 64);
};

} // namespace

namespace {

void ReadRecords(
    CColonyScanner &scanner, CellGrid &grid, ColonyReadResult &result, CStoredCells &stored)
{
    const auto stopAtEnd = [&](ColonyStop eAtEnd) {
        result.eStop = scanner.StreamFailed() ? ColonyStop::ReadError : eAtEnd;
        result.nStopOffset = scanner.BytesRead();
    };
    const auto stopUnreadable = [&] {
        result.eStop = ColonyStop::UnreadableText;
        result.nStopOffset = scanner.ItemOffset();
        result.sUnreadable = scanner.UnreadableItem();
    };

    for (;;) {
        std::int32_t field[5];
        CColonyScanner::Item item = scanner.Next(field[0]);
        if (item == CColonyScanner::Item::End) {
            stopAtEnd(ColonyStop::EndOfFile);
            return;
        }
        if (item == CColonyScanner::Item::Unreadable) {
            stopUnreadable();
            return;
        }
        if (field[0] == COLONY_END_MARK) {
            result.eStop = ColonyStop::EndMark;
            result.nStopOffset = scanner.ItemOffset();
            return;
        }
        const std::int64_t nRecordOffset = scanner.ItemOffset();
        for (int i = 1; i < 5; ++i) {
            item = scanner.Next(field[i]);
            if (item == CColonyScanner::Item::End) {
                stopAtEnd(ColonyStop::CutOffRecord);
                if (result.eStop == ColonyStop::CutOffRecord)
                    result.nStopOffset = nRecordOffset;
                return;
            }
            if (item == CColonyScanner::Item::Unreadable) {
                stopUnreadable();
                return;
            }
        }
        if (InGrid(field[0], field[1], field[2])) {
            const int nIndex = CellIndex(field[0], field[1], field[2]);
            grid.cells[nIndex] = Cell { field[3], field[4] };
            stored.Add(nIndex);
            ++result.nStored;
        } else {
            ++result.nSkipped;
        }
    }
}

} // namespace

ColonyReadResult ReadColony(std::istream &in, CellGrid &grid)
{
    ColonyReadResult result;
    CColonyScanner scanner(in);
    CStoredCells stored;
    ReadRecords(scanner, grid, result, stored);
    result.nCells = stored.CountOccupied(grid);
    return result;
}
