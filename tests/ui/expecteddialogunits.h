// SPDX-License-Identifier: MIT

#pragma once

// What the dialogs promise for their dialog-unit layouts, computed independently of the code
// under test: x in quarters of the mean advance of the 52 Latin letters of the font, y in eighths
// of the font's height, both edges of a rectangle rounded to the nearest pixel.

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtMath>

inline double ExpectedLetterWidth(const QFont &font)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
}

inline QRect ExpectedDialogRect(const QFont &font, int nLeft, int nTop, int nWidth, int nHeight)
{
    const double dUnitX = ExpectedLetterWidth(font) / 4;
    const double dUnitY = QFontMetrics(font).height() / 8.0;
    return QRect(QPoint(qRound(nLeft * dUnitX), qRound(nTop * dUnitY)),
        QPoint(qRound((nLeft + nWidth) * dUnitX) - 1, qRound((nTop + nHeight) * dUnitY) - 1));
}
