// SPDX-License-Identifier: MIT

#include "fingerprint.h"

void CFingerprint::AddByte(unsigned char c)
{
    // FNV-1a takes the exclusive or before the multiplication; the product is meant to wrap at 64
    // bits.
    m_nHash ^= c;
    m_nHash *= 0x100000001b3u;
}

void CFingerprint::AddNumber(std::uint64_t nValue)
{
    for (int i = 0; i < 8; ++i)
        AddByte(static_cast<unsigned char>(nValue >> (8 * i)));
}

void CFingerprint::Add(std::string_view sText)
{
    AddNumber(sText.size());
    for (const char c : sText)
        AddByte(static_cast<unsigned char>(c));
}

std::string CFingerprint::Hex() const
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string sHex(16, '0');
    // The lowest four bits go to the last place, so leading zeros stay and the text is always 16
    // long.
    for (int i = 0; i < 16; ++i)
        sHex[static_cast<std::size_t>(15 - i)] = DIGITS[(m_nHash >> (4 * i)) & 0xf];
    return sHex;
}
