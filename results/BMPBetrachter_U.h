// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QFileDialog;
class QLabel;
class QPushButton;
class QTabWidget;

namespace lumtaris {

// The picture viewer "Diagrammvergleich": ten pages onto which saved diagram
// pictures are loaded side by side. It lives for the whole program and is
// only hidden when closed, so pictures, tab captions and the page shown are
// there again at the next opening. The main window's "Bild-Betrachter"
// command shows it with exec().
class TForm6 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPageCount = 10;

    explicit TForm6(QWidget* parent = nullptr);

    // Test seam for OpenDialogBMP: while set, the load asks it for the chosen
    // file instead of running the dialog; an empty name means "cancelled".
    using OpenNameSeam = std::function<QString()>;
    void setOpenNameSeam(OpenNameSeam seam) { openNameSeam_ = std::move(seam); }

    // Page k = 1..10.
    QWidget* TabSheet(int k) const { return tabSheets_[k - 1]; }
    QLabel* Image(int k) const { return images_[k - 1]; }
    QLabel* NichtsGeladen_Lb(int k) const { return notices_[k - 1]; }

    QTabWidget* PageControl1;
    QPushButton* BMPLaden_Bt;
    QPushButton* Abbruch_Bt;
    QPushButton* BMPFreigeben_Bt;
    // Made at the first load and kept for the whole program, so that its
    // folder and file name persist from one load to the next.
    QFileDialog* OpenDialogBMP();

    void BMPLaden_BtClick();
    void BMPFreigeben_BtClick();
    void Abbruch_BtClick();

    // Steps 2 to 5 of the load for an already chosen file; false when the
    // file was refused (the error box has been shown, the page is unchanged).
    bool LoadOntoShownPage(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString chooseFile();

    std::array<QWidget*, kPageCount> tabSheets_{};
    std::array<QLabel*, kPageCount> images_{};
    std::array<QLabel*, kPageCount> notices_{};
    OpenNameSeam openNameSeam_;
    QFileDialog* openDialog_ = nullptr;
    bool placed_ = false;
};

} // namespace lumtaris
