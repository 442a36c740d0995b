// SPDX-License-Identifier: MIT

#pragma once

#include "cellgrid.h"
#include "dialogunits.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class CArrowSpin;
class QComboBox;
class QLineEdit;

// The colony editor. It works on a copy of the whole world and shows one layer of it at a time
// as a board of 70 x 70 cells, the layers cut across the Z, Y or X axis. A left press sets a cell
// alive, a right press empties it; a layer can be cleared, copied and pasted. Only states are
// edited, never ages.
//
// Use: construct; if m_pEditGrid is null the copy could not be allocated, the user has been told
// and the dialog must not be run. Otherwise fill m_pEditGrid, exec(), read m_pEditGrid back when
// the result is Accepted, and release it.
class CColonyDialog : public QDialog
{
    Q_OBJECT
public:
    using GridAllocator = std::unique_ptr<CellGrid> (*)();

    explicit CColonyDialog(QWidget *parent = nullptr, GridAllocator pAllocate = s_pAllocateGrid);
    ~CColonyDialog() override;

    // How a dialog constructed without an allocator of its own obtains its working copy; a test
    // swaps it to see the command cope with a failed allocation.
    static GridAllocator s_pAllocateGrid;

    // The board, in client pixels whatever the font: board cell (c, r) is the box from
    // (7 + 7c, 7 + 7r), 7 pixels square; the grid lines run from 7 to 497, end excluded.
    static constexpr int BOARD_ORIGIN = 7;
    static constexpr int CELL_PIXELS = 7;
    static QRect CellBox(int c, int r);
    static QRect BoardRect();
    // The layer the editor opens on: the layer field and m_nLayer both start there.
    static constexpr int START_LAYER = 35;

    std::unique_ptr<CellGrid> m_pEditGrid;
    bool m_bInitialized = false;
    std::int32_t m_nLayerBuffer[GRID_SIDE][GRID_SIDE] = {}; // [column][row]: states from Copy
    int m_nProjection = 0; // 0: layers across Z, 1: across Y, 2: across X (the list's index)
    int m_nLayer = START_LAYER;
    CArrowSpin *m_spinLayer = nullptr;
    QComboBox *m_comboProjection = nullptr;

protected:
    void showEvent(QShowEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    bool eventFilter(QObject *pObject, QEvent *pEvent) override;

private:
    void OnInitDialog();
    void OnLayerChanged();
    void OnProjectionChanged();
    void OnClearLayer();
    void OnCopyLayer();
    void OnPasteLayer();
    void OnPaint();
    void OnLButtonDown(int x, int y);
    void OnRButtonDown(int x, int y);
    void SetCellAt(int x, int y, std::int32_t nState);
    // The grid cell that board cell (c, r) of the current layer shows under the projection.
    Cell &MappedCell(int c, int r);
    // Where a control right of the board goes: its rectangle moved out with a grown frame.
    QRect ControlRect(int nLeft, int nTop, int nWidth, int nHeight) const;

    QLineEdit *m_pLayerField = nullptr;
    CDialogUnits m_units; // of the font the dialog was built with
    int m_nGrowX = 0; // pixels the frame and the dialog were widened by to hold the board
    int m_nGrowY = 0; // ... heightened by
};
