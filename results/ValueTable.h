// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/Real48.h"
#include "simulation/core/SimulationState.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QObject>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QScrollBar;
class QTableView;
class QWidget;

namespace lumtaris {

// Cell texts of the value table; std::nullopt leaves the cell unwritten.
// The cells are drawn left-aligned, so leading blanks right-align the numbers.

// The step column: 8, 6 or 4 blanks before a number of 1, 2 or 3 digits;
// nullopt for four digits and more (and for negative numbers).
std::optional<QString> StepField(std::int32_t step);
// A volume column: VolumeText of the volume (mm³) with 0, 2, 4, 7 or 9 blanks
// before it for a length of D + 5, D + 4, D + 3, D + 2 or D + 1.
std::optional<QString> TableField(Real48 volume, std::int32_t decimals);

// The cells of the three grids in one model: column 0 the step, 1 V1, 2 V2.
// The fixed header row of the grids is the model's horizontal header, so
// model row k is grid row k + 1 (row 1 = step 0).
class ValueTableModel : public QAbstractTableModel {
public:
    static constexpr int kColumns = 3;

    explicit ValueTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // `dataRows` rows, step cells as StepField(row), volume cells empty.
    void resetRows(int dataRows);
    void setCell(int dataRow, int column, const QString& text);
    // The step cell of a disturbance's row: its text in the mark's colour.
    void setMark(int dataRow, const QString& text, const QColor& colour);
    QString cell(int dataRow, int column) const;

private:
    QVector<std::array<QString, kColumns>> rows_;
    QVector<QColor> marks_; // step-cell colour of a disturbance's row; invalid: none
};

// The step cell of a disturbance's row: the step and the amount, "16 +100 ml".
QString DisturbanceMark(std::int32_t step, std::int32_t ml);
// The mark's colour, apart from the grids' own on either background.
QColor DisturbanceMarkColour(bool schwarzAufWeiss);

// The table on the third page: StringGrid1 (step), StringGrid2 (V1),
// StringGrid3 (V2), each a one-column view without scroll bars of its own,
// and ScrollBar1, which scrolls all three. Rows are counted as the grids
// count them: row 0 is the fixed header, row r belongs to step r - 1.
//
// Entry points (user-interface thread):
//   FillValueTable  run preparation, the rebuild at the first step of a run,
//                   start-up; StepNo is 0 at every call
//   TableAddStep    phase 3 of the phase sequence, StepNo = completed step
//   ScrollBar1Scroll the scroll bar's own signal; not called from outside
// Step 2 of the fill sets the main window's font to 6 points: the window
// owns its font, so it passes that change in as setWindowFontHook.
//
// The three grids are made when first needed (their page shown, or asked for
// through StringGrid and the row queries): until then the model, the scroll
// bar and the current row carry everything the grids show, so grids made
// late show what grids made at start would.
class ValueTable : public QObject {
public:
    explicit ValueTable(QWidget* page);

    void setWindowFontHook(std::function<void()> hook) { windowFontHook_ = std::move(hook); }

    void FillValueTable(const SimulationState& state, const ProgramOptions& options);
    void TableAddStep(const SimulationState& state, const ProgramOptions& options);
    // After a disturbance recorded at StepNo: its own row, below the step's,
    // gets the volumes after it. A run with disturbances has a row for each.
    void TableAddDisturbance(const SimulationState& state, const ProgramOptions& options);
    void ScrollBar1Scroll();

    QTableView* StringGrid(int number) const { return grids().at(number - 1); } // 1..3
    QScrollBar* ScrollBar1() const { return scrollBar_; }
    ValueTableModel* model() const { return model_; }

    int RowCount() const;                 // header included
    int CurrentRow(int gridNumber) const; // grid row; 0 when none
    int TopRow(int gridNumber) const;     // first grid row in view below the header
    bool RowVisible(int gridNumber, int row) const;
    QString Cell(int gridNumber, int row) const;

    // Makes the grids if they are not there yet; called when the page shows.
    void EnsureGrids() const { grids(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const std::array<QTableView*, 3>& grids() const;
    QTableView* makeGrid(int column) const;
    void setGridBackground(QTableView* grid) const;
    void setCurrentRow(int row);
    void showCurrentRow() const;
    void writeVolumes(int row, const SimulationState& state, const ProgramOptions& options);

    QWidget* page_;
    ValueTableModel* model_;
    mutable std::array<QTableView*, 3> grids_{}; // all null until made
    QScrollBar* scrollBar_;
    QColor background_;
    int currentRow_ = 0; // grid row; 0 before the first fill
    std::function<void()> windowFontHook_;
};

} // namespace lumtaris
