// SPDX-License-Identifier: MIT

#pragma once

#include "objectname.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// How a soup of a search ended.
enum class SoupEnd {
    Settled, // its live cells repeated a generation of the last 64, moved or not, or died out
    Unsettled, // the step limit came first
    Wall, // its cells reached the wall other than as a spaceship taken out before it
};

// The objects of a search counted by name, with the soups that did not settle or touched the wall.
class CObjectCensus
{
public:
    struct Entry
    {
        ObjectIdentity identity;
        std::uint64_t nCount = 0;
        std::uint64_t nFirstSoup = 0; // the smallest seed it was found in
    };

    // Counts one soup: its end and, unless it touched the wall, its objects. True when an object
    // was new to the census; pNewest then names the last new one.
    bool AddSoup(std::uint64_t nSeed, SoupEnd eEnd, const std::vector<ObjectIdentity> &objects,
        const ObjectIdentity **pNewest = nullptr);

    // Adds one entry as a census file holds it (its count, its first soup), for reading one back.
    void AddEntry(const Entry &entry);
    void AddEnd(std::uint64_t nSeed, SoupEnd eEnd);
    // The soup count for a census read back, whose settled soups are known only by number.
    void SetTotals(std::uint64_t nSoups, std::uint64_t nSettled);

    // Commonest first, then by name in byte order.
    std::vector<const Entry *> Sorted() const;
    const std::map<std::string, Entry> &Entries() const { return m_entries; }

    const std::vector<std::uint64_t> &Unsettled() const { return m_unsettled; } // ascending
    const std::vector<std::uint64_t> &Wall() const { return m_wall; } // ascending
    std::uint64_t Soups() const { return m_nSoups; }
    std::uint64_t Settled() const { return m_nSettled; }
    std::uint64_t Objects() const { return m_nObjects; }

private:
    std::map<std::string, Entry> m_entries;
    std::vector<std::uint64_t> m_unsettled;
    std::vector<std::uint64_t> m_wall;
    std::uint64_t m_nSoups = 0;
    std::uint64_t m_nSettled = 0;
    std::uint64_t m_nObjects = 0;
};
