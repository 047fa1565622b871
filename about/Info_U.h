// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "about/WireFigure.h"
#include "texts/desktop/DesktopText.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QElapsedTimer;
class QLabel;
class QPushButton;

namespace lumtaris {

// The program information window "Programminformation": a picture with the
// version over it and an OK button. A click on the window or a picture swaps
// the picture for the turning wire figure; the next click, or OK, brings the
// picture back. The main window's "Programminformation" command shows it
// with exec().
class TForm3 : public QDialog {
    Q_OBJECT
public:
    static constexpr DesktopString kCaption{"about.info.caption"}; // "Programminformation"
    // The caption while the figure turns.
    static constexpr DesktopString kCompanyLine{"about.info.company-line"};
    // One degree per frame at about the display's rate.
    static constexpr int kFramesPerSecond = 60;

    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Version_Lb;
    QLabel* Image2;
    QPushButton* BitBtn1;

    void FormCreate();
    void FormClick();
    void Image1Click() { FormClick(); }
    void Image2Click() { FormClick(); }
    void BitBtn1Click();

    void InitFigure();
    void ClearFigure();
    void LoadFigureVertices() { figure_.LoadFigureVertices(); }
    // The figure loop; returns when FigureRunning is false.
    void RunFigure();

    const WireFigure& figure() const { return figure_; }
    const QImage& figurePicture() const { return figurePicture_; }
    int framesDrawn() const { return framesDrawn_; }
    // Called after each frame of the loop has been drawn and shown, with the
    // frame's number from 1 at each start of the figure.
    std::function<void(int frame)> onFrame;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showFigurePicture();
    void waitForNextFrame(qint64 dueNanoseconds, const QElapsedTimer& clock);

    WireFigure figure_;
    QImage figurePicture_;
    int framesDrawn_ = 0;
    bool placed_ = false;
};

} // namespace lumtaris
