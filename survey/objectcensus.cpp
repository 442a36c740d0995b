// SPDX-License-Identifier: MIT

#include "objectcensus.h"

#include <algorithm>

namespace {

// Tallies the objects of soups by name in an ordered map and keeps the seeds of unsettled and wall
// soups in ascending lists. AddSoup counts a soup's end through AddEnd before its objects, while a
// census read back goes through AddEntry and AddEnd, with SetTotals after them because it
// overwrites the totals AddEnd has raised. Sorted hands out pointers into the map, good only while
// the census keeps its entries.
void InsertSorted(std::vector<std::uint64_t> &seeds, std::uint64_t nSeed)
{
    seeds.insert(std::upper_bound(seeds.begin(), seeds.end(), nSeed), nSeed);
}

} // namespace

bool CObjectCensus::AddSoup(std::uint64_t nSeed, SoupEnd eEnd,
    const std::vector<ObjectIdentity> &objects, const ObjectIdentity **pNewest)
{
    AddEnd(nSeed, eEnd);
    if (eEnd == SoupEnd::Wall)
        return false;
    bool bNew = false;
    for (const ObjectIdentity &identity : objects) {
        // A new entry starts with a count of 0, so the increment below serves new and known names
        // alike. A name that comes twice in one soup counts twice.
        auto [at, bInserted] = m_entries.try_emplace(identity.sName, Entry { identity, 0, nSeed });
        ++at->second.nCount;
        at->second.nFirstSoup = std::min(at->second.nFirstSoup, nSeed);
        ++m_nObjects;
        if (bInserted) {
            bNew = true;
            // Map entries stay put when others are inserted, so the pointer outlives this call.
            // With nothing new, *pNewest keeps its old value.
            if (pNewest)
                *pNewest = &at->second.identity;
        }
    }
    return bNew;
}

void CObjectCensus::AddEntry(const Entry &entry)
{
    auto [at, bInserted] = m_entries.try_emplace(entry.identity.sName, entry);
    if (!bInserted) {
        at->second.nCount += entry.nCount;
        at->second.nFirstSoup = std::min(at->second.nFirstSoup, entry.nFirstSoup);
    }
    m_nObjects += entry.nCount;
}

void CObjectCensus::AddEnd(std::uint64_t nSeed, SoupEnd eEnd)
{
    ++m_nSoups;
    switch (eEnd) {
    case SoupEnd::Settled:
        ++m_nSettled;
        break;
    case SoupEnd::Unsettled:
        InsertSorted(m_unsettled, nSeed);
        break;
    case SoupEnd::Wall:
        InsertSorted(m_wall, nSeed);
        break;
    }
}

void CObjectCensus::SetTotals(std::uint64_t nSoups, std::uint64_t nSettled)
{
    m_nSoups = nSoups;
    m_nSettled = nSettled;
}

std::vector<const CObjectCensus::Entry *> CObjectCensus::Sorted() const
{
    std::vector<const Entry *> sorted;
    sorted.reserve(m_entries.size());
    for (const auto &[sName, entry] : m_entries)
        sorted.push_back(&entry);
    // The map holds the names in byte order already; a stable sort keeps it among equal counts.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Entry *pA, const Entry *pB) { return pA->nCount > pB->nCount; });
    return sorted;
}
