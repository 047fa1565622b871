// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lessons/CompareChart.h"

#include <QStringView>
#include <QWidget>

#include <memory>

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

// The window "Verläufe vergleichen": the session's runs in a list, each with
// a tick, and one diagram of the ticked runs beside it. It is not modal: the
// main window stays usable, and the list follows the session as runs end.
class CompareWindow : public QWidget {
    Q_OBJECT
public:
    explicit CompareWindow(RunSession& session, QWidget* parent = nullptr);
    ~CompareWindow() override;

    QListWidget* Laeufe_Lb;
    QPushButton* Entfernen_Bt;
    QCheckBox* Gleichgewicht_Cb; // the predicted equilibrium lines
    QChartView* Diagramm_View;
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

private:
    void fillList();
    void redraw();

    RunSession& session_;
    bool filling_ = false;
};

// The comparison's picture is a PNG file, or a BMP file when its name says so.
inline constexpr QStringView kPngExtension = u".png";

} // namespace lumtaris
