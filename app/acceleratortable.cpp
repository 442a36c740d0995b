// SPDX-License-Identifier: MIT

#include "acceleratortable.h"

#include "physicalkey.h"

#include <QAction>
#include <QKeyEvent>

// Flattens a table of commands into a list of key combination and action pairs, which Translate
// searches from the front for each key press. A command with two combinations, such as undo, gives
// two entries that share one action, so either triggers it. Only pointers are kept, so the actions
// must outlive the table.
CAcceleratorTable::CAcceleratorTable(QObject &owner, QAction &open, QAction &save)
{
    const struct
    {
        const char *pszId;
        QList<QKeyCombination> keys;
        QAction *pAction;
    } table[] = {
        { "ID_FILE_NEW", { Qt::CTRL | Qt::Key_N }, nullptr },
        { "ID_FILE_OPEN", { Qt::CTRL | Qt::Key_O }, &open },
        { "ID_FILE_SAVE", { Qt::CTRL | Qt::Key_S }, &save },
        { "ID_EDIT_UNDO", { Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace }, nullptr },
        { "ID_EDIT_CUT", { Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete }, nullptr },
        { "ID_EDIT_COPY", { Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert }, nullptr },
        { "ID_EDIT_PASTE", { Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert }, nullptr },
        { "ID_NEXT_PANE", { QKeyCombination(Qt::Key_F6) }, nullptr },
        { "ID_PREV_PANE", { Qt::SHIFT | Qt::Key_F6 }, nullptr },
    };
    for (const auto &def : table) {
        QAction *pAction = def.pAction;
        // Null marks a command without an action of its own: a new one is made, with nothing
        // connected to it here, and its parent deletes it.
        if (!pAction) {
            pAction = new QAction(&owner);
            pAction->setObjectName(QString::fromLatin1(def.pszId));
        }
        for (const QKeyCombination keys : def.keys)
            m_accelerators.push_back({ keys, pAction });
    }
}

// The modifiers must be exactly those of the entry: Ctrl+Shift+S is no Ctrl+S. A key of the
// number pad counts as the same key elsewhere.
bool CAcceleratorTable::Translate(const QKeyEvent &event) const
{
    // Qt also flags number pad keys with KeypadModifier; left in, it would make the comparison
    // below fail for Ctrl+Insert pressed there.
    const Qt::KeyboardModifiers modifiers = event.modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QKeyCombination pressed(modifiers, Qt::Key(PhysicalKey(event)));
    // No combination is listed twice, so the order of the entries does not matter.
    for (const Accelerator &accelerator : m_accelerators) {
        if (accelerator.keys == pressed) {
            accelerator.pAction->trigger();
            return true;
        }
    }
    return false;
}
