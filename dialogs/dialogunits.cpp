// SPDX-License-Identifier: MIT

#include "dialogunits.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

namespace {

const QString LATIN_LETTERS
    = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

} // namespace

// The base width is the mean advance of the 52 Latin letters, as the dialog system the layouts
// were drawn for measures it. The font's own average (QFontMetrics::averageCharWidth) is well
// below the width of Cyrillic text in most fonts (6 px against 7.4 px in 9-point DejaVu Sans),
// and the Russian labels would be cut off.
CDialogUnits::CDialogUnits(const QFont &font)
    : m_dBaseX(QFontMetricsF(font).horizontalAdvance(LATIN_LETTERS) / LATIN_LETTERS.size())
    , m_dBaseY(QFontMetrics(font).height())
{ }

int CDialogUnits::X(int nUnits) const
{
    return qRound(nUnits * m_dBaseX / 4);
}

int CDialogUnits::Y(int nUnits) const
{
    return qRound(nUnits * m_dBaseY / 8);
}

QRect CDialogUnits::Rect(int nLeft, int nTop, int nWidth, int nHeight) const
{
    return QRect(QPoint(X(nLeft), Y(nTop)), QPoint(X(nLeft + nWidth) - 1, Y(nTop + nHeight) - 1));
}
