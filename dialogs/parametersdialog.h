// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>

class CCloseUpComboBox;
class QCheckBox;
class QLineEdit;
class QSlider;

// The rule and display settings, edited as copies in the members below. The caller fills the
// members, runs exec() and, on Accepted, copies them back; Cancel and Esc discard every change.
// Members and controls meet only at WriteControls() and ReadControls(): the controls are read
// only by OK, and written when the dialog is shown, after a slider release, by Default and by
// the plane box.
//
// Object names: the dialog "IDD_PARAMETERS", the buttons "IDOK", "IDCANCEL" and "1014", the
// other controls their numbers ("1008" for the birth slider, ..., "1022" for the period).
class CParametersDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CParametersDialog(QWidget *parent = nullptr);

    // OK: reads the controls and ends the dialog only if every field holds an allowed value.
    void accept() override;

    int m_nPlaneIndex = 0; // 0 "XY", 1 "XZ", 2 "ZY"; -1 when the list closed with nothing chosen
    CCloseUpComboBox *m_comboPlane = nullptr;
    QSlider *m_sliderHigh = nullptr;
    QSlider *m_sliderLow = nullptr;
    QSlider *m_sliderBirth = nullptr;
    int m_nLowLimit = 0;
    int m_nHighLimit = 0;
    int m_nBirthCount = 0;
    bool m_bOnePlane = false;
    bool m_bSmoothing = false;
    int m_nElementSize = 0; // pixels, 1..100
    int m_nPeriod = 0; // tenths of a second, 4..100

protected:
    void showEvent(QShowEvent *pEvent) override;
    bool eventFilter(QObject *pObject, QEvent *pEvent) override;

private:
    void OnInitDialog();
    void OnBirthReleased();
    void OnLowReleased();
    void OnHighReleased();
    void OnDefaults();
    void OnOnePlane();
    void OnPlaneCloseUp();

    void WriteControls();
    // False at the first field that holds no allowed value: the user has been told, the field
    // has the focus, and the members read before it have taken their controls' values.
    bool ReadControls();
    bool ReadNumber(QLineEdit *pEdit, int &nMember, int nMin, int nMax);

    QLineEdit *m_pBirthCountEdit = nullptr;
    QLineEdit *m_pLowLimitEdit = nullptr;
    QLineEdit *m_pHighLimitEdit = nullptr;
    QCheckBox *m_pOnePlaneCheck = nullptr;
    QCheckBox *m_pSmoothingCheck = nullptr;
    QLineEdit *m_pElementSizeEdit = nullptr;
    QLineEdit *m_pPeriodEdit = nullptr;
};
