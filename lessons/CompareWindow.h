// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lessons/CompareChart.h"

#include <QStringView>
#include <QWidget>

#include <memory>
#include <vector>

class QChart;
class QChartView;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace lumtaris {

class PictureSaveDialog;
class RunSession;
class WindowPrintDialog;

// The legend under the window's chart, drawn as the saved picture draws it,
// as high as its rows need for its width.
class CompareLegendView : public QWidget {
public:
    explicit CompareLegendView(QWidget* parent = nullptr);
    void SetEntries(std::vector<CompareLegendEntry> entries);
    const std::vector<CompareLegendEntry>& Entries() const { return entries_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<CompareLegendEntry> entries_;
};

// The window "Verläufe vergleichen": the session's runs in a list, each with
// a tick, and one diagram of the ticked runs beside it. It is not modal: the
// main window stays usable, and the list follows the session as runs end.
// Escape closes it, as it closes the program's dialogs.
class CompareWindow : public QWidget {
    Q_OBJECT
public:
    explicit CompareWindow(RunSession& session, QWidget* parent = nullptr);
    ~CompareWindow() override;

    QListWidget* Laeufe_Lb;
    QPushButton* Entfernen_Bt;
    QCheckBox* Gleichgewicht_Cb; // the predicted equilibrium lines
    QChartView* Diagramm_View;
    CompareLegendView* Legende_View;
    QPushButton* BildSpeichern_Bt;
    QPushButton* CsvSpeichern_Bt;
    QPushButton* Drucken_Bt;
    QPushButton* Schliessen_Bt;

    std::unique_ptr<PictureSaveDialog> PictureDialog;
    std::unique_ptr<PictureSaveDialog> CsvDialog;
    std::unique_ptr<WindowPrintDialog> PrintDialog;

    QChart* Chart() const;
    CompareOptions Options() const;

    // Handlers.
    void Laeufe_LbItemChanged(QListWidgetItem* item);
    void Entfernen_BtClick();
    void Gleichgewicht_CbClick();
    void BildSpeichern_BtClick();
    void CsvSpeichern_BtClick();
    void Drucken_BtClick();

    // Rebuilds the list from the session and redraws the diagram.
    void SessionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillList();
    void redraw();

    RunSession& session_;
    bool filling_ = false;
};

// The comparison's picture is a PNG file, or a BMP file when its name says so.
inline constexpr QStringView kPngExtension = u".png";

} // namespace lumtaris
