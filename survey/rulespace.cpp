// SPDX-License-Identifier: MIT

#include "rulespace.h"

#include "rulenotation.h"

// Lists the rules of one mode by nested loops over birth count and survival range, after reserving
// the exact number: for 8 neighbours 45 ranges and the empty one make 46 per birth.
std::vector<RuleSettings> EnumerateRules(int nPlane)
{
    const int n = NeighbourhoodSize(nPlane);
    std::vector<RuleSettings> rules;
    rules.reserve(static_cast<std::size_t>(n * (1 + (n + 1) * (n + 2) / 2)));
    for (int nBirth = 1; nBirth <= n; ++nBirth) {
        rules.push_back({ nBirth, 0, 1, nPlane });
        for (int a = 0; a <= n; ++a)
            for (int b = a; b <= n; ++b)
                rules.push_back({ nBirth, a - 1, b + 1, nPlane });
    }
    return rules;
}
