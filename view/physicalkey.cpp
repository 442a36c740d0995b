// SPDX-License-Identifier: MIT

#include "physicalkey.h"

#include <QChar>
#include <QKeyEvent>

namespace {

// X keycodes (Linux input codes + 8) of the letter block, the same on X11 and Wayland for every
// keyboard: the native scan code of a key press on both.
struct Place
{
    quint32 nScanCode;
    int nLatin;
};

constexpr Place LETTER_PLACES[] = {
    { 24, Qt::Key_Q },
    { 25, Qt::Key_W },
    { 26, Qt::Key_E },
    { 27, Qt::Key_R },
    { 28, Qt::Key_T },
    { 29, Qt::Key_Y },
    { 30, Qt::Key_U },
    { 31, Qt::Key_I },
    { 32, Qt::Key_O },
    { 33, Qt::Key_P },
    { 38, Qt::Key_A },
    { 39, Qt::Key_S },
    { 40, Qt::Key_D },
    { 41, Qt::Key_F },
    { 42, Qt::Key_G },
    { 43, Qt::Key_H },
    { 44, Qt::Key_J },
    { 45, Qt::Key_K },
    { 46, Qt::Key_L },
    { 52, Qt::Key_Z },
    { 53, Qt::Key_X },
    { 54, Qt::Key_C },
    { 55, Qt::Key_V },
    { 56, Qt::Key_B },
    { 57, Qt::Key_N },
    { 58, Qt::Key_M },
};

// The Russian layout's letters on the keys of the Latin ones, for a press that carries no scan
// code (an input method, a synthesised event).
struct Twin
{
    char16_t cyrillic;
    int nLatin;
};

constexpr Twin RUSSIAN_TWINS[] = {
    { u'Й', Qt::Key_Q },
    { u'Ц', Qt::Key_W },
    { u'У', Qt::Key_E },
    { u'К', Qt::Key_R },
    { u'Е', Qt::Key_T },
    { u'Н', Qt::Key_Y },
    { u'Г', Qt::Key_U },
    { u'Ш', Qt::Key_I },
    { u'Щ', Qt::Key_O },
    { u'З', Qt::Key_P },
    { u'Ф', Qt::Key_A },
    { u'Ы', Qt::Key_S },
    { u'В', Qt::Key_D },
    { u'А', Qt::Key_F },
    { u'П', Qt::Key_G },
    { u'Р', Qt::Key_H },
    { u'О', Qt::Key_J },
    { u'Л', Qt::Key_K },
    { u'Д', Qt::Key_L },
    { u'Я', Qt::Key_Z },
    { u'Ч', Qt::Key_X },
    { u'С', Qt::Key_C },
    { u'М', Qt::Key_V },
    { u'И', Qt::Key_B },
    { u'Т', Qt::Key_N },
    { u'Ь', Qt::Key_M },
};

} // namespace

int PhysicalKey(const QKeyEvent &event)
{
    const int nKey = event.key();
    if ((nKey >= Qt::Key_A && nKey <= Qt::Key_Z) || nKey <= 0 || nKey > 0x10FFFF)
        return nKey;
    // Only letters: a layout that puts punctuation on a letter's place (Dvorak) keeps it.
    const char32_t ch = static_cast<char32_t>(nKey);
    if (!QChar::isLetter(ch))
        return nKey;
    for (const Place &place : LETTER_PLACES)
        if (event.nativeScanCode() == place.nScanCode)
            return place.nLatin;
    const char32_t upper = QChar::toUpper(ch);
    for (const Twin &twin : RUSSIAN_TWINS)
        if (upper == twin.cyrillic)
            return twin.nLatin;
    return nKey;
}
