// SPDX-License-Identifier: MIT

#include "trellumview.h"

#include "mainframe.h"
#include "parametersdialog.h"

// The dialog edits copies; only OK writes them back. Nothing else is touched: the step reads
// the thresholds and the plane at each generation, the renderer smoothing and size at each
// frame, and the evolution timer its period when it is next started. A running timer goes on
// with its old period, and on stepping while the dialog is open.
void CTrellumView::OnChangeParameters()
{
    CParametersDialog dlg(&m_frame);
    dlg.m_nBirthCount = m_nBirth;
    dlg.m_nLowLimit = m_nDeathLow;
    dlg.m_nHighLimit = m_nDeathHigh;
    if (m_nPlane != PLANE_3D) {
        dlg.m_bOnePlane = true;
        dlg.m_nPlaneIndex = m_nPlane - 1;
    }
    dlg.m_nPeriod = m_nInterval;
    dlg.m_bSmoothing = m_bSmooth;
    dlg.m_nElementSize = m_nPointSize;
    if (dlg.exec() != QDialog::Accepted)
        return;

    m_nBirth = dlg.m_nBirthCount;
    m_nDeathLow = dlg.m_nLowLimit;
    m_nDeathHigh = dlg.m_nHighLimit;
    // An index of -1 (the list closed with nothing chosen) gives PLANE_3D even with the box on.
    m_nPlane = dlg.m_bOnePlane ? dlg.m_nPlaneIndex + 1 : PLANE_3D;
    m_nInterval = dlg.m_nPeriod;
    m_bSmooth = dlg.m_bSmoothing;
    m_nPointSize = dlg.m_nElementSize;
    Invalidate();
}
