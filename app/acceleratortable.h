// SPDX-License-Identifier: MIT

#pragma once

#include <QKeyCombination>

#include <vector>

class QAction;
class QKeyEvent;
class QObject;

// The main window's accelerators. A key press is matched by the place of its key on the keyboard
// (PhysicalKey), so Ctrl with the key of S saves whatever the layout, and a matched press is
// consumed: it never reaches the view. Only Open and Save do something; the other combinations
// are bound so that their keys stop here (Ctrl+X must not turn the colony). Each has an action
// named after its command, which the owner of the table keeps.
class CAcceleratorTable
{
public:
    CAcceleratorTable(QObject &owner, QAction &open, QAction &save);

    // Triggers the action bound to the press, if any; true when the press is consumed.
    bool Translate(const QKeyEvent &event) const;

private:
    struct Accelerator
    {
        QKeyCombination keys;
        QAction *pAction;
    };
    std::vector<Accelerator> m_accelerators;
};
