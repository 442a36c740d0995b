#pragma once

#include "cellgrid.h"
#include "rulesettings.h"

#include <cstdint>
#include <memory>

// Advances a grid by one generation, synchronously and in place. The scratch planes it needs are
// obtained once, by the constructor; Advance itself allocates nothing.
class CGenerationStep {
public:
    CGenerationStep();
    ~CGenerationStep();
    CGenerationStep(const CGenerationStep &) = delete;
    CGenerationStep &operator=(const CGenerationStep &) = delete;

    void Advance(CellGrid &grid, const RuleSettings &rules);

private:
    struct Scratch;
    std::unique_ptr<Scratch> m_pScratch;
};
