// SPDX-License-Identifier: MIT

#include "trellumview.h"

#include "colonydialog.h"
#include "mainframe.h"

// The editor works on a copy; only OK puts the copy back. A running evolution goes on stepping
// the view's own grid while the editor is open, and OK then replaces that grid with the copy as
// it was taken, the counter keeping the count reached meanwhile.
void CTrellumView::OnCreateColony()
{
    CColonyDialog dlg(&m_frame);
    if (!dlg.m_pEditGrid)
        return;
    *dlg.m_pEditGrid = *m_pGrid;
    if (dlg.exec() == QDialog::Accepted)
        AcceptColony(*dlg.m_pEditGrid);
    dlg.m_pEditGrid.reset();
    UpdateCensus();
    // The picture stood still while the editor was open.
    Invalidate();
}
