// SPDX-License-Identifier: MIT

#pragma once

#include <QComboBox>

// A combo box that tells when its drop-down list closes, however it closes: an item chosen, Esc,
// or a click elsewhere. Choosing with the arrow keys while the list is closed is no close-up.
class CCloseUpComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void hidePopup() override;

    // The item the text in the box names (letter case aside), or -1 when text typed into an
    // editable box names none.
    int SelectedItem() const;

signals:
    // Queued: it arrives once an item chosen in the list has become the current one.
    void closedUp();
};
