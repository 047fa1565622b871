// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/CompareWindow.h"

#include "lessons/RunSession.h"
#include "platform/FileWrite.h"
#include "platform/MessageBox.h"
#include "results/Export.h"
#include "results/TableExport.h"
#include "texts/desktop/DesktopText.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtMath>

namespace lumtaris {
namespace {

// Also the width from which the legend's size hint is worked out.
constexpr int kListWidth = 250;
// Wide enough for the legend of a full list in two columns beside the list,
// small enough for a projector's 1024 x 768.
constexpr QSize kWindowSize{960, 620};
constexpr int kSwatchSize = 12;
// Holds the run's id in each list item. Handlers find the run by it and not by the row, which
// shifts when runs are removed.
constexpr int kIdRole = Qt::UserRole;

QIcon Swatch(const QColor& colour) {
    QPixmap pixmap(kSwatchSize, kSwatchSize);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

CompareLegendView::CompareLegendView(QWidget* parent) : QWidget(parent) {
    // The legend's height follows from its width, since a narrower legend has fewer columns and
    // more rows. Layouts ask heightForWidth only when the policy says so.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CompareLegendView::SetEntries(std::vector<CompareLegendEntry> entries) {
    entries_ = std::move(entries);
    // Other entries can mean another number of rows at the same width, and then no resize of the
    // width would correct the height. The repaint is requested separately because the height may
    // also stay the same while the labels change.
    setFixedHeight(heightForWidth(width()));
    updateGeometry();
    update();
}

int CompareLegendView::heightForWidth(int width) const {
    // Rounded up, so that a height of 35.2 becomes 36 and the last row keeps its lower edge. The
    // font must be the one paintEvent uses.
    return qCeil(CompareLegendHeight(entries_, font(), width));
}

QSize CompareLegendView::sizeHint() const {
    return {kListWidth, heightForWidth(kListWidth)};
}

QSize CompareLegendView::minimumSizeHint() const {
    // Long labels therefore do not keep the user from making the window narrower.
    return {0, 0};
}

void CompareLegendView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintCompareLegend(painter, rect(), entries_, font());
}

void CompareLegendView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width can change the number of columns and so the height. Setting the height causes
    // another resize event, but at the same width the heights then agree and it ends there; the
    // comparison keeps this from repeating.
    const int height = heightForWidth(width());
    if (height != this->height())
        setFixedHeight(height);
}

CompareWindow::CompareWindow(RunSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), PictureDialog(std::make_unique<PictureSaveDialog>()),
      CsvDialog(std::make_unique<PictureSaveDialog>()),
      PrintDialog(std::make_unique<WindowPrintDialog>()), session_(session) {
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(DesktopText("compare.caption"));
    resize(kWindowSize);

    // The widgets are created without parents; installing the layouts further down hands them to
    // the window, which then deletes them.
    Laeufe_Lb = new QListWidget;
    Laeufe_Lb->setObjectName(QStringLiteral("Laeufe_Lb"));
    Laeufe_Lb->setFixedWidth(kListWidth);
    Laeufe_Lb->setWordWrap(true);
    Entfernen_Bt = new QPushButton(DesktopText("compare.remove"));
    Entfernen_Bt->setObjectName(QStringLiteral("Entfernen_Bt"));
    Gleichgewicht_Cb = new QCheckBox(DesktopText("compare.forecast"));
    Gleichgewicht_Cb->setObjectName(QStringLiteral("Gleichgewicht_Cb"));
    Diagramm_View = new QChartView;
    Diagramm_View->setObjectName(QStringLiteral("Diagramm_View"));
    Diagramm_View->setRenderHint(QPainter::Antialiasing);
    // The chart is filled anew on each redraw, and animated curves would grow in again every time.
    Diagramm_View->chart()->setAnimationOptions(QChart::NoAnimation);
    Legende_View = new CompareLegendView;
    Legende_View->setObjectName(QStringLiteral("Legende_View"));
    BildSpeichern_Bt = new QPushButton(DesktopText("compare.save-picture"));
    BildSpeichern_Bt->setObjectName(QStringLiteral("BildSpeichern_Bt"));
    CsvSpeichern_Bt = new QPushButton(DesktopText("compare.save-csv"));
    CsvSpeichern_Bt->setObjectName(QStringLiteral("CsvSpeichern_Bt"));
    Drucken_Bt = new QPushButton(DesktopText("compare.print"));
    Drucken_Bt->setObjectName(QStringLiteral("Drucken_Bt"));
    Schliessen_Bt = new QPushButton(DesktopText("compare.close"));
    Schliessen_Bt->setObjectName(QStringLiteral("Schliessen_Bt"));

    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel(
        DesktopText("compare.runs", {{"count", QString::number(RunSession::kCapacity)}}));
    listLabel->setBuddy(Laeufe_Lb);
    left->addWidget(listLabel);
    left->addWidget(Laeufe_Lb, 1);
    left->addWidget(Entfernen_Bt);
    left->addWidget(Gleichgewicht_Cb);
    auto* right = new QVBoxLayout;
    right->addWidget(Diagramm_View, 1);
    right->addWidget(Legende_View);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BildSpeichern_Bt);
    buttons->addWidget(CsvSpeichern_Bt);
    buttons->addWidget(Drucken_Bt);
    buttons->addStretch(1);
    buttons->addWidget(Schliessen_Bt);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // Reports any change of an item, including those fillList makes itself, which is why the
    // handler looks at filling_.
    connect(Laeufe_Lb, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { Laeufe_LbItemChanged(item); });
    connect(Laeufe_Lb, &QListWidget::currentRowChanged, this,
            [this](int row) { Entfernen_Bt->setEnabled(row >= 0); });
    connect(Entfernen_Bt, &QPushButton::clicked, this, [this] { Entfernen_BtClick(); });
    // `clicked` comes from the user's action only, not from a setChecked in code.
    connect(Gleichgewicht_Cb, &QCheckBox::clicked, this, [this] { Gleichgewicht_CbClick(); });
    connect(BildSpeichern_Bt, &QPushButton::clicked, this, [this] { BildSpeichern_BtClick(); });
    connect(CsvSpeichern_Bt, &QPushButton::clicked, this, [this] { CsvSpeichern_BtClick(); });
    connect(Drucken_Bt, &QPushButton::clicked, this, [this] { Drucken_BtClick(); });
    connect(Schliessen_Bt, &QPushButton::clicked, this, &QWidget::close);

    // Comes last, as it fills widgets that must all exist by now. It also sets the initial state
    // of the buttons.
    SessionChanged();
}

CompareWindow::~CompareWindow() = default;

QChart* CompareWindow::Chart() const {
    return Diagramm_View->chart();
}

CompareOptions CompareWindow::Options() const {
    // Read from the check box each time. The window, the saved picture and the print all go
    // through here, so they agree on the forecast lines.
    return CompareOptions{Gleichgewicht_Cb->isChecked()};
}

void CompareWindow::SessionChanged() {
    // List and chart are both rebuilt from the session, which alone decides what is shown; the
    // check marks only mirror it.
    fillList();
    redraw();
}

void CompareWindow::fillList() {
    // The items are in the list from their construction on, so setting flags, check mark and id
    // each emits itemChanged. Without this flag those signals would write half-built items back to
    // the session.
    filling_ = true;
    // The id has to be copied before clear() deletes the items. Without a current item it is an
    // invalid QVariant, which equals no run's id.
    const QVariant current =
        Laeufe_Lb->currentItem() ? Laeufe_Lb->currentItem()->data(kIdRole) : QVariant();
    Laeufe_Lb->clear();
    for (const EndedRun& run : session_.Runs()) {
        auto* item = new QListWidgetItem(Swatch(RunColour(run.colour)),
                                         QString::fromStdString(RunListText(run)), Laeufe_Lb);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(run.shown ? Qt::Checked : Qt::Unchecked);
        item->setData(kIdRole, QVariant::fromValue<qulonglong>(run.id));
        // Restores the selection by id, so it stays with the same run even if its row has changed.
        // If that run is gone, no item matches.
        if (item->data(kIdRole) == current)
            Laeufe_Lb->setCurrentItem(item);
    }
    Entfernen_Bt->setEnabled(Laeufe_Lb->currentItem() != nullptr);
    filling_ = false;
}

void CompareWindow::keyPressEvent(QKeyEvent* event) {
    // Only the plain key closes the window; Escape with a modifier goes on to the base class like
    // any other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CompareWindow::redraw() {
    // Chart and legend get the same list, so their order and colours agree.
    const std::vector<const EndedRun*> shown = session_.ShownRuns();
    FillCompareChart(*Chart(), shown, Options());
    Legende_View->SetEntries(CompareLegendEntries(shown));
    // With no run shown there is nothing to save or print. The handlers of the three buttons rely
    // on this and do not test for an empty list themselves.
    const bool any = !shown.empty();
    BildSpeichern_Bt->setEnabled(any);
    CsvSpeichern_Bt->setEnabled(any);
    Drucken_Bt->setEnabled(any);
}

void CompareWindow::Laeufe_LbItemChanged(QListWidgetItem* item) {
    // Changes made by fillList come from the session already and must not be sent back to it.
    if (filling_ || !item)
        return;
    // Changes the session only; nothing is redrawn here.
    session_.SetShown(item->data(kIdRole).toULongLong(), item->checkState() == Qt::Checked);
}

void CompareWindow::Entfernen_BtClick() {
    // Without a selected run nothing happens. The id is read before the call, so Remove does not
    // depend on the list item.
    if (QListWidgetItem* item = Laeufe_Lb->currentItem())
        session_.Remove(item->data(kIdRole).toULongLong());
}

void CompareWindow::Gleichgewicht_CbClick() {
    // The forecast is a setting of this window, not of the session, so the list need not be filled
    // again.
    redraw();
}

void CompareWindow::BildSpeichern_BtClick() {
    const std::optional<QString> chosen =
        ChooseSaveName(this, *PictureDialog, kPngExtension, kBmpExtension);
    if (!chosen)
        return;
    const QString& fileName = *chosen;
    // Drawn afresh at the fixed picture size rather than copied from the screen, so the window's
    // size has no influence on the file.
    const QImage picture = RenderCompareChart(session_.ShownRuns(), Options(), kComparePictureSize);
    // "Kurve.BMP" is written as BMP, and a name with any other ending as PNG. The format is passed
    // on explicitly because the writer gets only a device, which has no file name to derive it
    // from.
    const QByteArray format =
        fileName.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) ? "BMP" : "PNG";
    RunGuarded(this, [&] {
        WriteWholeFile(fileName, [&](QIODevice& file) {
            QImageWriter writer(&file, format);
            // Passes on whether the picture could be encoded and written, so that a failure
            // reaches WriteWholeFile.
            return writer.write(picture);
        });
    });
}

void CompareWindow::CsvSpeichern_BtClick() {
    const std::optional<QString> fileName = ChooseSaveName(this, *CsvDialog, kCsvExtension);
    if (!fileName)
        return;
    // The text is put together inside the guarded call, from the runs shown at that moment.
    RunGuarded(this, [&] { WriteTableFile(CompareCsvText(session_.ShownRuns()), *fileName); });
}

void CompareWindow::Drucken_BtClick() {
    QPrinter& printer = PrintDialog->printer();
    // Set before the dialog opens, so that it starts with the wide format that suits the picture
    // and the user can still change it. The choice is read back through the same printer.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!PrintDialog->Execute(this))
        return;
    printer.setDocName(windowTitle());
    PrintJob(this, printer, [this](QPagedPaintDevice& device) {
        QPainter painter;
        // Reports a failed start as false without drawing; end() at the bottom does the same for a
        // failure while finishing.
        if (!painter.begin(&device))
            return false;
        // The page is measured in the device's pixels. Only the target is fitted to it; the layout
        // stays at the default picture size, so texts and curves keep the proportions of the saved
        // picture at any printer resolution.
        const QSize page(device.width(), device.height());
        const QSize printed = PrintedSize(kComparePictureSize, page);
        PaintCompareChart(painter, QRectF(QPointF(0, 0), QSizeF(printed)), session_.ShownRuns(),
                          Options());
        return painter.end();
    });
}

} // namespace lumtaris
