// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"

#include <cstdint>
#include <iosfwd>
#include <string>

// The colony file: plain text, five integers per occupied cell ("x y z state age ", each number
// followed by one space) in grid order, then the end mark, with no line break anywhere.
//
// How text is read, as stream extraction of an integer reads it: white space (space, tab, CR, LF,
// VT, FF) is skipped, so CRLF files and one record per line read like the written form; then a
// number is an optional sign ('+' or '-') and one or more decimal digits, and it ends at the
// first character that cannot continue it, which begins the next item ("5x" is 5, then "x";
// "1.5" is 1, then ".5"). Leading zeros are decimal ("007" is 7, never octal). An item that does
// not begin a number ("x", "--5", a lone "-"), a value beyond the signed 32-bit range, or a
// number of more than COLONY_MAX_DIGITS digits is unreadable, and reading stops on it: no item,
// however long, is read past the point where it can no longer be a number.

inline constexpr int COLONY_END_MARK = 555;
// Far more than any value needs; it bounds an endless run of zeros.
inline constexpr int COLONY_MAX_DIGITS = 64;

// Why reading stopped.
enum class ColonyStop {
    EndMark, // the end mark where an x was expected
    EndOfFile, // the text ran out between records (no end mark; not damage)
    UnreadableText, // an item that is not a signed 32-bit integer
    CutOffRecord, // the text ran out inside a record
    ReadError, // the stream failed (bad()) before the text ran out
};

// What the reader met; the caller turns it into a message.
struct ColonyReadResult
{
    // 64-bit: a file may repeat records far beyond the grid's size.
    std::int64_t nStored = 0; // records stored (a later record for a cell counts again)
    std::int64_t nCells = 0; // distinct cells stored that hold a cell (a state other than 0)
    std::int64_t nSkipped = 0; // records with a coordinate outside 0..GRID_SIDE-1, skipped
    ColonyStop eStop = ColonyStop::EndOfFile;
    // Byte offset, counted from where reading began, of the end mark, the unreadable item or the
    // first number of the cut-off record; for EndOfFile and ReadError the number of bytes read.
    std::int64_t nStopOffset = 0;
    // The unreadable item's first characters up to white space (at most UNREADABLE_KEPT), raw;
    // empty otherwise.
    std::string sUnreadable;

    static constexpr std::size_t UNREADABLE_KEPT = 24;

    bool SawEndMark() const { return eStop == ColonyStop::EndMark; }
    // Unreadable text, a cut-off record, a read error or skipped records; a missing end mark
    // alone is not damage.
    bool IsDamaged() const
    {
        return eStop == ColonyStop::UnreadableText || eStop == ColonyStop::CutOffRecord
            || eStop == ColonyStop::ReadError || nSkipped > 0;
    }
};

// Writes every cell whose state is not CELL_EMPTY, in grid order, then the end mark. Write errors
// show in the stream's state, which the caller checks.
void WriteColony(const CellGrid &grid, std::ostream &out);

// Stores every record up to the end mark into the grid, exactly as read. It does not clear the
// grid first: that is the caller's part of a load. A record cut off by the end of the text or by
// an unreadable item is not stored. The stream is read in large blocks, so it may be consumed
// beyond the end mark.
ColonyReadResult ReadColony(std::istream &in, CellGrid &grid);
