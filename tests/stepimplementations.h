#pragma once

// What the step tests share: every implementation of the step.

#include "cellgrid.h"
#include "generationstep.h"
#include "griddifference.h"
#include "literalstep.h"
#include "rulesettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct NamedStep
{
    std::string name;
    std::function<void(CellGrid &, const RuleSettings &)> advance;
};

// The fast step in both builds of its vector code (the same one where the processor lacks AVX2),
// and the literal reference.
inline std::vector<NamedStep> AllSteps()
{
    auto fastest = std::make_shared<CGenerationStep>(CGenerationStep::Code::Fastest);
    auto portable = std::make_shared<CGenerationStep>(CGenerationStep::Code::Portable);
    return {
        { "fastest",
            [fastest](
                CellGrid &grid, const RuleSettings &rules) { fastest->Advance(grid, rules); } },
        { "portable",
            [portable](
                CellGrid &grid, const RuleSettings &rules) { portable->Advance(grid, rules); } },
        { "literal", LiteralStep },
    };
}
