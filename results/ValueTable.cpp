// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ValueTable.h"

#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/ScrollBar.h"
#include "simulation/core/Disturbance.h"
#include "simulation/core/TransferModel.h"
#include "texts/desktop/DesktopText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

namespace lumtaris {
namespace {

// Shows the steps of a run and its two volumes as three one-column views over one shared model,
// moved together by a separate scroll bar. A fill rebuilds the rows, numbers the steps, places the
// disturbance marks and writes the starting volumes; each later add works out its row from StepNo
// and the disturbances before it. The views are made on first request, so until then the model,
// the bar and currentRow_ hold the state that showCurrentRow carries into them. Bar moves come
// back through valueChanged into setCurrentRow. A fill has to precede the adds, because it sets
// the row count and rows outside it are ignored.
constexpr int kTableTop = 0;
// Header and 23 rows of 20 pixels each, without the grid line below the last: 24 x 20 - 1 = 479.
constexpr int kTableHeight = 479;
constexpr int kColumnWidth = 53;
// Row height without the grid line below it; a row takes one pixel more.
constexpr int kRowHeight = 19;
constexpr int kGridLineWidth = 1;
// Counted with the header, so the model starts with 29 data rows.
constexpr int kRowsBeforeFirstFill = 30;

struct GridLook {
    const char* name;
    int left;
    int width;
    bool bold;
    QColor colour;
    DesktopString header;
};
// Indexed by model column, so the order must stay step, V1, V2.
const GridLook kGrids[ValueTableModel::kColumns] = {
    {"StringGrid1", 608, 49, true, colours::clFuchsia, "table.step"},
    {"StringGrid2", 658, 55, false, colours::clLime, "table.v1"},
    {"StringGrid3", 714, 56, false, colours::clRed, "table.v2"},
};
// One pixel is left free between neighbours: the third grid ends at 714 + 56 = 770.
constexpr int kScrollBarLeft = 771;
constexpr int kScrollBarWidth = 16;

QString blanks(int count) {
    return QString(count, QLatin1Char(' '));
}

} // namespace

std::optional<QString> StepField(std::int32_t step) {
    if (step < 0 || step > 999)
        return std::nullopt;
    const QString digits = QString::number(step);
    // Indexed by the number of digits; the range check above keeps that at 1 to 3, so entry 0 only
    // fills the place. Two blanks stand in for each missing digit: 7 gets 8, 12 gets 6.
    static const int kBlanks[] = {0, 8, 6, 4};
    return blanks(kBlanks[digits.size()]) + digits;
}

std::optional<QString> TableField(Real48 volume, std::int32_t decimals) {
    const QString text = QString::fromStdString(VolumeText(volume, decimals));
    // How far the text falls short of the longest length that fits. With 2 decimals that length is
    // 7, so a text of 5 characters is 2 short and gets 4 blanks. A longer text gives a negative
    // number and is refused, as is one more than 4 short.
    const qsizetype shortBy = static_cast<qsizetype>(decimals) + 5 - text.size();
    static const int kBlanks[] = {0, 2, 4, 7, 9};
    if (shortBy < 0 || shortBy > 4)
        return std::nullopt;
    return blanks(kBlanks[shortBy]) + text;
}

ValueTableModel::ValueTableModel(QObject* parent) : QAbstractTableModel(parent) {
    // rows_ and marks_ run in parallel and must keep the same length, since data() uses one row
    // index for both.
    rows_.resize(kRowsBeforeFirstFill - 1);
    marks_.resize(kRowsBeforeFirstFill - 1);
}

int ValueTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ValueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant ValueTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // A row without a mark falls through to the empty answer below, and the view then uses its
    // palette's text colour.
    if (role == Qt::ForegroundRole && index.column() == 0 && marks_[index.row()].isValid())
        return marks_[index.row()];
    if (role != Qt::DisplayRole)
        return {};
    return rows_[index.row()][index.column()];
}

QVariant ValueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return QString(kGrids[section].header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void ValueTableModel::resetRows(int dataRows) {
    // The reset also drops the current index of every attached view, which is why a fill sets the
    // current row again afterwards.
    beginResetModel();
    rows_.clear();
    rows_.resize(dataRows);
    marks_.clear();
    marks_.resize(dataRows);
    // Plain numbering without disturbances. Steps above 999 have no field text and leave the cell
    // blank.
    for (int r = 0; r < dataRows; ++r)
        rows_[r][0] = StepField(r).value_or(QString());
    endResetModel();
}

void ValueTableModel::setCell(int dataRow, int column, const QString& text) {
    // Callers derive the row from StepNo without checking it, so a row beyond the last fill is
    // dropped here.
    if (dataRow < 0 || dataRow >= rows_.size() || column < 0 || column >= kColumns)
        return;
    rows_[dataRow][column] = text;
    const QModelIndex changed = index(dataRow, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void ValueTableModel::setMark(int dataRow, const QString& text, const QColor& colour) {
    if (dataRow < 0 || dataRow >= rows_.size())
        return;
    // Replaces the step number that resetRows put there; text and colour stay until the next
    // reset.
    rows_[dataRow][0] = text;
    marks_[dataRow] = colour;
    const QModelIndex changed = index(dataRow, 0);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::ForegroundRole});
}

QString DisturbanceMark(std::int32_t step, std::int32_t ml) {
    return QString::number(step) + QLatin1Char(' ') +
           QString::fromStdString(DisturbanceAmountText(ml));
}

QColor DisturbanceMarkColour(bool schwarzAufWeiss) {
    return schwarzAufWeiss ? colours::clBlue : colours::clYellow;
}

QString ValueTableModel::cell(int dataRow, int column) const {
    if (dataRow < 0 || dataRow >= rows_.size() || column < 0 || column >= kColumns)
        return {};
    return rows_[dataRow][column];
}

// Makes only the model and the bar. The bar gets its range and value before its signal is
// connected, so setting it up does not reach setCurrentRow and currentRow_ stays 0.
ValueTable::ValueTable(QWidget* page)
    : QObject(page), page_(page), model_(new ValueTableModel(this)), background_(colours::clBlack) {
    scrollBar_ = new ScrollBar(Qt::Vertical, page);
    scrollBar_->setObjectName(QStringLiteral("ScrollBar1"));
    scrollBar_->setGeometry(kScrollBarLeft, kTableTop, kScrollBarWidth, kTableHeight);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->setRange(1, kRowsBeforeFirstFill);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(1);
    scrollBar_->setValue(0); // raised to the minimum
    // valueChanged comes after every move of the bar, so the grids always end
    // at the bar's final position, during a thumb drag too.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this] { ScrollBar1Scroll(); });
}

const std::array<QTableView*, 3>& ValueTable::grids() const {
    // The first pointer stands for all three, as they are made in one go.
    if (grids_[0])
        return grids_;
    for (int column = 0; column < ValueTableModel::kColumns; ++column)
        grids_[column] = makeGrid(column);
    // Has to wait for the whole loop, because it selects the row in each of the three views.
    showCurrentRow();
    // Children made after their page was shown do not show with it.
    if (page_->isVisible()) {
        for (QTableView* grid : grids_)
            grid->show();
    }
    return grids_;
}

QTableView* ValueTable::makeGrid(int column) const {
    const GridLook& look = kGrids[column];
    auto* grid = new QTableView(page_);
    grid->setObjectName(QLatin1String(look.name));
    grid->setGeometry(look.left, kTableTop, look.width, kTableHeight);
    grid->setModel(model_);
    // Each view sees the whole model; hiding the other two columns leaves it with its own.
    for (int other = 0; other < ValueTableModel::kColumns; ++other)
        grid->setColumnHidden(other, other != column);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling by whole rows keeps a complete row at the top edge.
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid->setFocusPolicy(Qt::ClickFocus);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->setCornerButtonEnabled(false);
    grid->setFont(FontInPoints(kDialogFace, 6, look.bold));

    QHeaderView* rows = grid->verticalHeader();
    rows->hide();
    // Without this a style's larger minimum could override the fixed row height.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight + kGridLineWidth);

    QHeaderView* header = grid->horizontalHeader();
    header->setMinimumSectionSize(1);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultSectionSize(kColumnWidth);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setFixedHeight(kRowHeight + kGridLineWidth);
    header->setFont(FontInPoints(kDialogFace, 6, look.bold));

    // The font colours are the same in both background schemes.
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Text, look.colour);
    grid->setPalette(palette);
    setGridBackground(grid);
    QPalette headerPalette = header->palette();
    // Set under both roles, so the text keeps the column's colour whichever of them the style
    // draws with.
    headerPalette.setColor(QPalette::ButtonText, look.colour);
    headerPalette.setColor(QPalette::WindowText, look.colour);
    header->setPalette(headerPalette);
    // Wheel events arrive at the viewport, not at the view itself. The cast is needed because the
    // grids are made from const methods.
    grid->viewport()->installEventFilter(const_cast<ValueTable*>(this));
    return grid;
}

void ValueTable::setGridBackground(QTableView* grid) const {
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, background_);
    grid->setPalette(palette);
}

// The grids scroll only through ScrollBar1: a wheel turn over any of them is
// the bar's, so all three move together.
bool ValueTable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        // Delivered at once: the bar moves and its valueChanged sets the row. Returning true keeps
        // the view from scrolling by itself as well.
        QCoreApplication::sendEvent(scrollBar_, event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ValueTable::FillValueTable(const SimulationState& state, const ProgramOptions& options) {
    background_ = options.SchwarzAufWeiss ? colours::clWhite : colours::clBlack;
    // Grids not made yet take background_ in makeGrid.
    if (grids_[0]) {
        for (QTableView* grid : grids_)
            setGridBackground(grid);
    }
    // The hook is optional, and calling an empty std::function would throw.
    if (windowFontHook_)
        windowFontHook_();

    const int plannedSteps = state.PlannedSteps < 0 ? 0 : state.PlannedSteps;
    // The bound is one past the last step so that disturbances at the last step count too. With 20
    // planned steps and one disturbance at step 16 the table gets 20 + 1 + 1 = 22 data rows.
    const int disturbances = DisturbancesBefore(state, plannedSteps + 1);
    model_->resetRows(plannedSteps + 1 + disturbances);
    if (disturbances > 0) {
        // Every disturbance's row moves the steps after it down by one.
        for (std::int32_t step = 0; step <= plannedSteps; ++step)
            model_->setCell(step + DisturbancesBefore(state, step), 0,
                            StepField(step).value_or(QString()));
        const QColor colour = DisturbanceMarkColour(options.SchwarzAufWeiss);
        for (std::int32_t i = 0; i < state.DisturbanceCount; ++i) {
            const Disturbance& d = state.Disturbances[static_cast<std::size_t>(i)];
            // The mark goes directly below its step. For a single disturbance at step 16, step 16
            // keeps data row 16, the mark takes row 17 and step 17 moves to row 18. Row 17 still
            // holds the number from resetRows until the mark replaces it.
            if (d.Step > 0 && d.Step <= plannedSteps)
                model_->setMark(d.Step + DisturbancesBefore(state, d.Step) + 1,
                                DisturbanceMark(d.Step, d.Ml), colour);
        }
    }
    const int startRow = state.StepNo; // model row of grid row StepNo + 1
    if (auto v1 = TableField(state.V1, options.Nachkommastellen))
        model_->setCell(startRow, 1, *v1);
    if (auto v2 = TableField(state.V2, options.Nachkommastellen))
        model_->setCell(startRow, 2, *v2);

    // Set directly, because the bar sends no signal when it already stands at 1.
    setCurrentRow(1);
    // Equals the number of data rows, so a bar value is a grid row.
    scrollBar_->setMaximum(plannedSteps + 1 + disturbances);
    scrollBar_->setValue(0); // raised to the minimum 1
}

void ValueTable::TableAddStep(const SimulationState& state, const ProgramOptions& options) {
    // Step 17 after one disturbance at step 16 gives grid row 17 + 1 + 1 = 19, which is data row
    // 18, where the fill put its number.
    writeVolumes(state.StepNo + DisturbancesBefore(state, state.StepNo) + 1, state, options);
}

void ValueTable::TableAddDisturbance(const SimulationState& state, const ProgramOptions& options) {
    // One row further than the step itself: a first disturbance at step 16 writes to grid row 18,
    // the data row 17 that carries its mark.
    writeVolumes(state.StepNo + DisturbancesBefore(state, state.StepNo) + 2, state, options);
}

void ValueTable::writeVolumes(int row, const SimulationState& state,
                              const ProgramOptions& options) {
    // The bar's signal repeats this call when its value changes, but an unchanged value sends
    // none.
    setCurrentRow(row);
    scrollBar_->setValue(row);
    if (auto v1 = TableField(state.V1, options.Nachkommastellen))
        model_->setCell(row - 1, 1, *v1);
    if (auto v2 = TableField(state.V2, options.Nachkommastellen))
        model_->setCell(row - 1, 2, *v2);
}

void ValueTable::ScrollBar1Scroll() {
    setCurrentRow(scrollBar_->value());
}

void ValueTable::setCurrentRow(int row) {
    const int dataRow = row - 1;
    // A row outside the table leaves the current row as it was.
    if (dataRow < 0 || dataRow >= model_->rowCount())
        return;
    currentRow_ = row;
    if (grids_[0])
        showCurrentRow();
}

// The current row only ever moves down within a fill (steps, disturbances)
// or back to row 1 with a new one, so scrolling it into view from the top
// leaves the grids where the step-by-step scrolling would have.
void ValueTable::showCurrentRow() const {
    // currentRow_ is 0 before the first fill, which gives -1 here and selects nothing.
    const int dataRow = currentRow_ - 1;
    if (dataRow < 0 || dataRow >= model_->rowCount())
        return;
    for (int column = 0; column < ValueTableModel::kColumns; ++column) {
        QTableView* grid = grids_[column];
        const QModelIndex index = model_->index(dataRow, column);
        grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        grid->scrollTo(index, QAbstractItemView::EnsureVisible);
    }
}

int ValueTable::RowCount() const {
    return model_->rowCount() + 1;
}

int ValueTable::CurrentRow(int gridNumber) const {
    const QModelIndex current = StringGrid(gridNumber)->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int ValueTable::TopRow(int gridNumber) const {
    // rowAt gives -1 when no row lies at the top edge, so the result is then 0.
    return StringGrid(gridNumber)->rowAt(0) + 1;
}

bool ValueTable::RowVisible(int gridNumber, int row) const {
    QTableView* grid = StringGrid(gridNumber);
    // The header, row 0, and rows past the end have no model index; their rectangle is empty and
    // the answer is false.
    const QRect cell = grid->visualRect(model_->index(row - 1, gridNumber - 1));
    return cell.isValid() && cell.top() >= 0 && cell.bottom() < grid->viewport()->height();
}

QString ValueTable::Cell(int gridNumber, int row) const {
    if (row == 0)
        return model_->headerData(gridNumber - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    return model_->cell(row - 1, gridNumber - 1);
}

} // namespace lumtaris
