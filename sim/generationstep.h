// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "census.h"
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

    // The new generation's census and the cells that appeared and vanished on the way.
    GenerationCensus Advance(CellGrid &grid, const RuleSettings &rules);

private:
    struct Scratch;
    std::unique_ptr<Scratch> m_pScratch;
};
