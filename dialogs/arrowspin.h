// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A horizontal spin control: two arrow buttons side by side (left steps down, right steps up)
// that drive a separate number field, its buddy. The position stays within its range and never
// wraps around. Every change of position is written into the buddy as a decimal number, so the
// buddy's textChanged signal tells of it. The arrow keys step the position while the buddy has
// the focus; a click on an arrow gives the buddy the focus. The control itself takes no focus.
class CArrowSpin : public QWidget
{
    Q_OBJECT
public:
    explicit CArrowSpin(QWidget *parent = nullptr);

    void SetBuddy(QLineEdit *pBuddy);
    // The position is clamped into the new range.
    void SetRange(int nLower, int nUpper);
    // Clamped into the range, then written into the buddy.
    void SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    // Moves by nDelta, stopping at either end of the range.
    void StepBy(int nDelta);

    QToolButton *LeftArrow() const { return m_pLeft; }
    QToolButton *RightArrow() const { return m_pRight; }

protected:
    bool eventFilter(QObject *pObject, QEvent *pEvent) override;
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    QToolButton *MakeArrow(Qt::ArrowType eArrow, int nDelta);

    QToolButton *m_pLeft = nullptr;
    QToolButton *m_pRight = nullptr;
    QLineEdit *m_pBuddy = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
};
