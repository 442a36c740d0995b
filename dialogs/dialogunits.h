// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>

class QFont;

// Dialog-template units in pixels of one font: a horizontal unit is a quarter of the mean advance
// of the font's Latin letters, a vertical unit an eighth of its height. Positions are rounded to
// the nearest pixel; a rectangle has both its edges converted, so controls that meet in units
// meet in pixels.
class CDialogUnits
{
public:
    explicit CDialogUnits(const QFont &font);

    int X(int nUnits) const;
    int Y(int nUnits) const;
    QRect Rect(int nLeft, int nTop, int nWidth, int nHeight) const;

private:
    double m_dBaseX = 0; // pixels per 4 horizontal units
    double m_dBaseY = 0; // pixels per 8 vertical units
};
