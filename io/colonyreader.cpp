#include "colonyfile.h"

#include <algorithm>
#include <istream>
#include <memory>

namespace {

constexpr std::size_t READ_BLOCK = 1 << 16;

// Same set as isspace() in the C locale, without the locale lookup.
inline bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Splits the stream into white-space separated items and reads each as a number. Works on
// blocks of READ_BLOCK bytes; an item may straddle two blocks and may be of any length (leading
// zeros), so the value is built digit by digit rather than from a copied token.
class CColonyScanner
{
public:
    enum class Item { Number, End, Unreadable };

    explicit CColonyScanner(std::istream &in)
        : m_in(in)
        , m_block(new char[READ_BLOCK])
        , m_p(m_block.get())
        , m_end(m_block.get())
    { }

    Item Next(std::int32_t &nValue);

    std::int64_t ItemOffset() const { return m_nItemOffset; }
    std::int64_t BytesRead() const { return m_nBlockOffset + (m_end - m_block.get()); }
    const std::string &UnreadableItem() const { return m_sItem; }
    bool StreamFailed() const { return m_in.bad(); }

private:
    bool Refill();
    void KeepText(const char *from, const char *to);

    std::istream &m_in;
    std::unique_ptr<char[]> m_block;
    const char *m_p;
    const char *m_end;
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

void CColonyScanner::KeepText(const char *from, const char *to)
{
    const std::size_t nRoom = ColonyReadResult::UNREADABLE_KEPT - m_sItem.size();
    m_sItem.append(from, std::min<std::size_t>(nRoom, to - from));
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

    bool bNegative = false;
    bool bDigits = false;
    bool bBad = false;
    // Kept below 2^33 once it is already out of range, so it can never overflow.
    std::uint64_t nMagnitude = 0;
    std::size_t nChar = 0;
    const char *pSegment = m_p;
    for (;;) {
        for (; m_p < m_end; ++m_p, ++nChar) {
            const char c = *m_p;
            const unsigned nDigit = static_cast<unsigned char>(c) - unsigned('0');
            if (nDigit < 10) {
                bDigits = true;
                if (nMagnitude <= 0xFFFFFFFFu)
                    nMagnitude = nMagnitude * 10 + nDigit;
            } else if (IsSpace(c)) {
                break;
            } else if (nChar == 0 && (c == '-' || c == '+')) {
                bNegative = c == '-';
            } else {
                bBad = true;
            }
        }
        if (m_p < m_end)
            break;
        // The block ends inside the item: keep its text now, the block is about to be reused.
        KeepText(pSegment, m_p);
        const bool bMore = Refill();
        pSegment = m_p;
        if (!bMore)
            break;
    }

    const std::uint64_t nLimit = bNegative ? 2147483648u : 2147483647u;
    if (bBad || !bDigits || nMagnitude > nLimit) {
        KeepText(pSegment, m_p);
        return Item::Unreadable;
    }
    nValue = bNegative ? static_cast<std::int32_t>(0 - nMagnitude)
                       : static_cast<std::int32_t>(nMagnitude);
    return Item::Number;
}

} // namespace

ColonyReadResult ReadColony(std::istream &in, CellGrid &grid)
{
    ColonyReadResult result;
    CColonyScanner scanner(in);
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
            return result;
        }
        if (item == CColonyScanner::Item::Unreadable) {
            stopUnreadable();
            return result;
        }
        if (field[0] == COLONY_END_MARK) {
            result.eStop = ColonyStop::EndMark;
            result.nStopOffset = scanner.ItemOffset();
            return result;
        }
        const std::int64_t nRecordOffset = scanner.ItemOffset();
        for (int i = 1; i < 5; ++i) {
            item = scanner.Next(field[i]);
            if (item == CColonyScanner::Item::End) {
                stopAtEnd(ColonyStop::CutOffRecord);
                if (result.eStop == ColonyStop::CutOffRecord)
                    result.nStopOffset = nRecordOffset;
                return result;
            }
            if (item == CColonyScanner::Item::Unreadable) {
                stopUnreadable();
                return result;
            }
        }
        if (InGrid(field[0], field[1], field[2])) {
            CellAt(grid, field[0], field[1], field[2]) = Cell { field[3], field[4] };
            ++result.nStored;
        } else {
            ++result.nSkipped;
        }
    }
}
