// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/desktop/DesktopText.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <cstdint>
#include <vector>

class QLabel;

namespace lumtaris {

class ThreadedTimer;

// The splash window shown once, right after start, for four seconds in front
// of the main window. It has no close button; a click or a key on it, the
// window manager's close, or a click or key in the main window closes it at
// once (the main window's click or key then does what it does), else the
// main window's splash timer closes it through CloseSplash.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    static constexpr DesktopString kCaption{"about.splash.caption"}; // the maker's name
    static constexpr std::uint16_t kShowMilliseconds = 4000;

    explicit TForm4(QWidget* parent = nullptr);

    QLabel* Image1;

    void FormCreate();
    // Redraws the picture with these pictures of the main window's three
    // pages in place of the drawn miniatures (for instance page->grab()).
    void SetPagePictures(const std::vector<QImage>& pages);
    // The picture as shown: the drawn miniatures until SetPagePictures.
    const QImage& picture() const;

    bool WasShown() const { return wasShown_; }

    // ShowSplash, the main window's FormActivate action: on the first call
    // only, sets the timer to four seconds, enables it and shows the splash
    // in front of `mainWindow`; returns at once. Later calls show nothing, so
    // activations after a dialog or message box has closed show nothing.
    void ShowSplash(ThreadedTimer& timer3, QWidget* mainWindow = nullptr);
    // CloseSplash, the main window's ThreadedTimer3Timer action: closes the
    // splash, brings the main window to the front and disables the timer.
    void CloseSplash(ThreadedTimer& timer3, QWidget* mainWindow);

public slots:
    // Every way of closing it ends here: the timer is stopped and the main
    // window comes to the front.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPicture(QImage picture) const;

    // Drawn when first shown or asked for, not with the window: the picture
    // costs the program's start a noticeable part of its time, and the main
    // window draws it anew with its own pages before showing the splash.
    mutable QImage picture_;
    bool wasShown_ = false;
    ThreadedTimer* timer3_ = nullptr;
    QPointer<QWidget> mainWindow_;
    bool placed_ = false;
};

} // namespace lumtaris
