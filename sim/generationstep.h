// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "census.h"
#include "gridbox.h"
#include "liverows.h"
#include "rulesettings.h"

#include <memory>

// Advances a grid by one generation, synchronously and in place. The scratch planes it needs are
// obtained once, by the constructor; Advance itself allocates nothing.

class CGenerationStep
{
public:
    // Which build of the vector code to run. Fastest takes the AVX2 build where the processor has
    // it; Portable always takes the baseline build (the tests run both).
    enum class Code { Fastest, Portable };

    explicit CGenerationStep(Code code = Code::Fastest);
    ~CGenerationStep();
    CGenerationStep(const CGenerationStep &) = delete;
    CGenerationStep &operator=(const CGenerationStep &) = delete;

    // The new generation's census and the cells that appeared and vanished on the way. The
    // whole world is read and written.
    GenerationCensus Advance(CellGrid &grid, const RuleSettings &rules);
    // The same generation, computed only on the rows of box grown by the neighbourhood's reach
    // (the whole world under a birth count of 0). box must hold every cell whose state is not
    // empty (a larger box costs more and gives the same result); afterwards it is the smallest box
    // of rows that holds every such cell of the new generation (empty when there is none). pLive,
    // when given, receives the masks of the live cells (state > 0) of every row of the new box,
    // and for each of its planes how many live cells they hold; the rest is left as it is.
    GenerationCensus Advance(
        CellGrid &grid, GridBox &box, const RuleSettings &rules, LiveRows *pLive = nullptr);

private:
    struct Scratch;
    std::unique_ptr<Scratch> m_pScratch;
};
