// SPDX-License-Identifier: MIT

#include "arrowspin.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

CArrowSpin::CArrowSpin(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_pLeft = MakeArrow(Qt::LeftArrow, -1);
    m_pRight = MakeArrow(Qt::RightArrow, +1);
}

QToolButton *CArrowSpin::MakeArrow(Qt::ArrowType eArrow, int nDelta)
{
    auto *pButton = new QToolButton(this);
    pButton->setArrowType(eArrow);
    pButton->setFocusPolicy(Qt::NoFocus);
    // Held down, an arrow keeps stepping.
    pButton->setAutoRepeat(true);
    connect(pButton, &QToolButton::pressed, this, [this] {
        if (m_pBuddy)
            m_pBuddy->setFocus(Qt::MouseFocusReason);
    });
    connect(pButton, &QToolButton::clicked, this, [this, nDelta] { StepBy(nDelta); });
    return pButton;
}

void CArrowSpin::SetBuddy(QLineEdit *pBuddy)
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = pBuddy;
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
}

void CArrowSpin::SetRange(int nLower, int nUpper)
{
    m_nLower = std::min(nLower, nUpper);
    m_nUpper = std::max(nLower, nUpper);
    SetPos(m_nPos);
}

void CArrowSpin::SetPos(int nPos)
{
    m_nPos = std::clamp(nPos, m_nLower, m_nUpper);
    if (m_pBuddy)
        m_pBuddy->setText(QString::number(m_nPos));
}

void CArrowSpin::StepBy(int nDelta)
{
    // Computed in 64 bits: a range near the ends of int must not overflow.
    const long long nWanted = static_cast<long long>(m_nPos) + nDelta;
    const int nPos = static_cast<int>(std::clamp<long long>(nWanted, m_nLower, m_nUpper));
    if (nPos != m_nPos)
        SetPos(nPos);
}

// Up and Right step up, Down and Left step down; the buddy never sees those keys. The buddy
// is a read-only number, so Left and Right would only move an invisible caret there.
bool CArrowSpin::eventFilter(QObject *pObject, QEvent *pEvent)
{
    if (pObject == m_pBuddy && pEvent->type() == QEvent::KeyPress) {
        const auto *pKey = static_cast<QKeyEvent *>(pEvent);
        if (pKey->modifiers() & ~Qt::KeypadModifier)
            return QWidget::eventFilter(pObject, pEvent);
        switch (pKey->key()) {
        case Qt::Key_Up:
        case Qt::Key_Right:
            StepBy(+1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Left:
            StepBy(-1);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(pObject, pEvent);
}

void CArrowSpin::resizeEvent(QResizeEvent *)
{
    const int nHalf = width() / 2;
    m_pLeft->setGeometry(0, 0, nHalf, height());
    m_pRight->setGeometry(nHalf, 0, width() - nHalf, height());
}
