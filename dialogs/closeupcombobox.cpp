// SPDX-License-Identifier: MIT

#include "closeupcombobox.h"

#include <QAbstractItemView>

void CCloseUpComboBox::hidePopup()
{
    // QComboBox calls this on its own too, for instance when it is disabled, with no list shown.
    const bool bWasShown = view()->isVisible();
    QComboBox::hidePopup();
    // QComboBox makes the chosen item current only after the list is hidden.
    if (bWasShown)
        QMetaObject::invokeMethod(this, &CCloseUpComboBox::closedUp, Qt::QueuedConnection);
}

int CCloseUpComboBox::SelectedItem() const
{
    return findText(currentText(), Qt::MatchFixedString);
}
