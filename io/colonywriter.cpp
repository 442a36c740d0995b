// SPDX-License-Identifier: MIT

#include "colonyfile.h"

#include <charconv>
#include <memory>
#include <ostream>

namespace {

constexpr std::size_t WRITE_BLOCK = 1 << 16;
// Three coordinates of at most 2 digits and two values of at most 11 characters, each with its
// space, with room to spare.
constexpr std::size_t MAX_RECORD = 3 * 3 + 2 * 12;

char *PutNumber(char *p, std::int32_t nValue)
{
    // The buffer always has MAX_RECORD bytes free, so to_chars cannot run short.
    p = std::to_chars(p, p + 11, nValue).ptr;
    *p++ = ' ';
    return p;
}

} // namespace

void WriteColony(const CellGrid &grid, std::ostream &out)
{
    const std::unique_ptr<char[]> block(new char[WRITE_BLOCK]);
    char *const begin = block.get();
    char *const limit = begin + WRITE_BLOCK - MAX_RECORD;
    char *p = begin;

    const Cell *cell = grid.cells;
    for (int x = 0; x < GRID_SIDE; ++x)
        for (int y = 0; y < GRID_SIDE; ++y)
            for (int z = 0; z < GRID_SIDE; ++z, ++cell) {
                if (cell->nState == CELL_EMPTY)
                    continue;
                p = PutNumber(p, x);
                p = PutNumber(p, y);
                p = PutNumber(p, z);
                p = PutNumber(p, cell->nState);
                p = PutNumber(p, cell->nAge);
                if (p > limit) {
                    out.write(begin, p - begin);
                    p = begin;
                }
            }
    p = std::to_chars(p, p + 11, COLONY_END_MARK).ptr;
    out.write(begin, p - begin);
}
