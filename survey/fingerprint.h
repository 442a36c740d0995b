// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A digest of a run's definition that is the same on every machine and in every build: FNV-1a
// over 64 bits. It tells the parts of one run from those of another, not a forger from anyone.
class CFingerprint
{
public:
    // Each piece goes in with its length first, so that "ab","c" and "a","bc" differ.
    void Add(std::string_view sText);
    // Little-endian, whatever the machine.
    void AddNumber(std::uint64_t nValue);

    std::uint64_t Value() const { return m_nHash; }
    // Sixteen lower-case hexadecimal digits.
    std::string Hex() const;

private:
    void AddByte(unsigned char c);

    std::uint64_t m_nHash = 0xcbf29ce484222325u;
};
