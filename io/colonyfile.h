#pragma once

#include "cellgrid.h"

#include <iosfwd>

// The colony file: plain text, five integers per occupied cell ("x y z state age ", each number
// followed by one space) in grid order, then the end mark, with no line break anywhere.

inline constexpr int COLONY_END_MARK = 555;

// Why reading stopped.
enum class ColonyStop {
    EndMark,         // the end mark where an x was expected
    EndOfFile,       // the text ran out between records (no end mark; not damage)
    UnreadableText,  // an item that is not a signed 32-bit integer
    CutOffRecord,    // the text ran out inside a record
};

// What the reader met; the caller turns it into a message.
struct ColonyReadResult {
    int nStored = 0;   // records stored into the grid (a later record for a cell counts again)
    int nSkipped = 0;  // records with a coordinate outside 0..GRID_SIDE-1, consumed and skipped
    ColonyStop eStop = ColonyStop::EndOfFile;

    bool SawEndMark() const { return eStop == ColonyStop::EndMark; }
    // Unreadable text, a cut-off record or skipped records; a missing end mark alone is not damage.
    bool IsDamaged() const
    {
        return eStop == ColonyStop::UnreadableText || eStop == ColonyStop::CutOffRecord || nSkipped > 0;
    }
};

// Writes every cell whose state is not CELL_EMPTY, in grid order, then the end mark.
void WriteColony(const CellGrid &grid, std::ostream &out);

// Stores every record up to the end mark into the grid, exactly as read. It does not clear the
// grid first: that is the caller's part of a load.
ColonyReadResult ReadColony(std::istream &in, CellGrid &grid);
