// SPDX-License-Identifier: GPL-3.0-or-later
// The picture viewer "Diagrammvergleich": pages, load, release, return.
#include "platform/MessageBox.h"
#include "results/BMPBetrachter_U.h"
#include "tests/common/BoxLog.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <malloc.h>
#include <memory>
#include <sys/stat.h>

using namespace lumtaris;

namespace {

// The size is that of the viewer's picture box, 605 x 479, so an image from here is shown pixel
// for pixel and can be compared exactly.
QImage filled(QRgb colour) {
    QImage image(605, 479, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(1, 2, 3)); // a corner that stretching would smear
    return image;
}

// Bytes the heap hands out now, large blocks included.
qint64 HeapInUse() {
    // glibc counts blocks mapped on their own, as large pictures usually are, apart from the
    // normal heap. Without hblkhd a decoded picture could go unnoticed.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// QImage treats images of different formats as unequal, so the pixmap's image is brought to the
// format that filled uses.
QImage shown(QLabel* image) {
    return image->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Drives the form through its buttons, with the file name supplied by a seam, and reads the result
// from captions, labels and pixmaps. A few tests leave the seam out and work the real file dialog.
class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsEmptyOnPageOne();
    void loadChangesOnlyTheShownPage();
    void secondLoadReplacesPictureAndCaption();
    void releaseShowsNoticeAndNumber();
    void cancelChangesNothing();
    void refusedFileLeavesPageAsItWas_data();
    void refusedFileLeavesPageAsItWas();
    void pngAndJpegLoad();
    void reopeningShowsTheSameState();
    void fileDialogRemembersFolderAndName();
    void typedPathLeavesNoPopupAndOpensTheNextDialogInItsFolder();
    void largestPicturesOnAllPagesKeepOnlyWhatIsShown();

private:
    // Returns the full path. A failed save ends the whole program through qFatal, so callers need
    // not check the result.
    QString write(const QString& name, const QImage& image, const char* format = "BMP");
    // The page counts from 1, as on the tabs, while the tab widget counts from 0. The button loads
    // onto the current page, so the page must be chosen before the click.
    void loadOnto(int page, const QString& path);

    // Shared by all tests of the run and not emptied between them. A test that relies on a file
    // not being there needs a name that no other test writes.
    QTemporaryDir dir_;
    // Owned by this class: made in init and deleted in cleanup, so a picture, caption or seam of
    // one test does not reach the next.
    TForm6* form_ = nullptr;
    std::unique_ptr<testing::BoxLog> log_;
};

QString TestViewer::write(const QString& name, const QImage& image, const char* format) {
    const QString path = dir_.filePath(name);
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestViewer::loadOnto(int page, const QString& path) {
    form_->PageControl1->setCurrentIndex(page - 1);
    // path is captured by value because the form keeps the function after loadOnto has returned.
    form_->setOpenNameSeam([path] { return path; });
    form_->BMPLaden_Bt->click();
}

void TestViewer::init() {
    QVERIFY(dir_.isValid());
    form_ = new TForm6;
    log_ = std::make_unique<testing::BoxLog>();
}

void TestViewer::cleanup() {
    log_.reset();
    delete form_;
    form_ = nullptr;
}

void TestViewer::startsEmptyOnPageOne() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Diagrammvergleich"));
    QCOMPARE(form_->PageControl1->count(), 10);
    QCOMPARE(form_->PageControl1->currentIndex(), 0);
    for (int k = 1; k <= 10; ++k) {
        QCOMPARE(form_->PageControl1->tabText(k - 1), QString::number(k));
        // Pages other than the current one are hidden, so isVisible would be false for everything
        // on them. isVisibleTo asks whether the label would show if its own page did.
        QVERIFY(form_->NichtsGeladen_Lb(k)->isVisibleTo(form_->TabSheet(k)));
        QCOMPARE(form_->NichtsGeladen_Lb(k)->text(), QStringLiteral("Keine BMP-Datei geladen."));
        QLabel* notice = form_->NichtsGeladen_Lb(k);
        QCOMPARE(notice->pos(), QPoint(235, 220));
        QVERIFY(notice->width() >= notice->sizeHint().width()); // the whole text shows
        QVERIFY(notice->font().italic());
        QCOMPARE(notice->font().pixelSize(), 30);
        QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(!form_->Image(k)->isVisibleTo(form_->TabSheet(k)));
    }
    QCOMPARE(form_->BMPLaden_Bt->text(), QStringLiteral("BMP-Datei laden"));
    QCOMPARE(form_->Abbruch_Bt->toolTip(), QStringLiteral("BMP-Betrachter verlassen."));
    QCOMPARE(form_->BMPFreigeben_Bt->toolTip(),
             QStringLiteral("Entfernt BMP-Datei von Anzeigefläche."));
}

void TestViewer::loadChangesOnlyTheShownPage() {
    const QImage picture = filled(qRgb(0, 255, 0));
    // The ending is in capitals here and still has to disappear from the caption.
    loadOnto(3, write("lauf1.BMP", picture));
    QVERIFY(log_->boxes.isEmpty());
    QCOMPARE(form_->PageControl1->tabText(2), QStringLiteral("lauf1"));
    QVERIFY(form_->Image(3)->isVisibleTo(form_->TabSheet(3)));
    QVERIFY(!form_->NichtsGeladen_Lb(3)->isVisibleTo(form_->TabSheet(3)));
    QCOMPARE(form_->Image(3)->geometry(), QRect(95, 5, 605, 479));
    QCOMPARE(shown(form_->Image(3)), picture);
    // The neighbours of page 3 and the two ends must keep their number and notice, which would
    // reveal a load that went to the wrong index.
    for (int k : {1, 2, 4, 10}) {
        QCOMPARE(form_->PageControl1->tabText(k - 1), QString::number(k));
        QVERIFY(form_->NichtsGeladen_Lb(k)->isVisibleTo(form_->TabSheet(k)));
    }
}

// Loads onto a page that already holds a picture, without a release in between.
void TestViewer::secondLoadReplacesPictureAndCaption() {
    loadOnto(2, write("lauf1.bmp", filled(qRgb(0, 255, 0))));
    const QImage second = filled(qRgb(255, 0, 0));
    loadOnto(2, write("lauf2.bmp", second));
    QCOMPARE(form_->PageControl1->tabText(1), QStringLiteral("lauf2"));
    QCOMPARE(shown(form_->Image(2)), second);
}

void TestViewer::releaseShowsNoticeAndNumber() {
    // In a tab's text Qt takes a single ampersand as the mark of a shortcut key and does not show
    // it. The caption therefore has to double the one in the file name.
    loadOnto(5, write("a&b.bmp", filled(qRgb(0, 0, 255))));
    QCOMPARE(form_->PageControl1->tabText(4), QStringLiteral("a&&b")); // shown as "a&b"
    form_->BMPFreigeben_Bt->click();
    // After the release the caption is the page number again, not an empty text or the old name.
    QCOMPARE(form_->PageControl1->tabText(4), QStringLiteral("5"));
    QVERIFY(form_->NichtsGeladen_Lb(5)->isVisibleTo(form_->TabSheet(5)));
    QVERIFY(!form_->Image(5)->isVisibleTo(form_->TabSheet(5)));
}

void TestViewer::cancelChangesNothing() {
    form_->PageControl1->setCurrentIndex(0);
    // An empty name stands for a cancelled dialog. It must not be treated as a file that failed to
    // load, which would raise a box.
    form_->setOpenNameSeam([] { return QString(); });
    form_->BMPLaden_Bt->click();
    QVERIFY(log_->boxes.isEmpty());
    QVERIFY(form_->NichtsGeladen_Lb(1)->isVisibleTo(form_->TabSheet(1)));
    QCOMPARE(form_->PageControl1->tabText(0), QStringLiteral("1"));
}

void TestViewer::refusedFileLeavesPageAsItWas_data() {
    QTest::addColumn<QString>("name");
    // Usually the content of the file, but three values are orders to the test: "-" makes no file,
    // "fifo" makes a FIFO and "zero" a link to /dev/zero.
    QTest::addColumn<QByteArray>("bytes");
    QByteArray whole;
    {
        QBuffer buffer(&whole);
        buffer.open(QIODevice::WriteOnly);
        filled(qRgb(9, 9, 9)).save(&buffer, "BMP");
    }
    // 605 * 3 = 1815 bytes are missing at the end. The header is whole and promises the full size,
    // so the fault shows only while the pixels are read.
    QTest::addRow("truncated BMP") << "kurz.BMP" << whole.left(whole.size() - 605 * 3);
    QTest::addRow("garbage BMP") << "müll.bmp" << QByteArray(4000, '\x5a');
    QTest::addRow("empty BMP") << "leer.bmp" << QByteArray();
    QTest::addRow("text file") << "notiz.txt" << QByteArray("Hallo");
    QTest::addRow("no such file") << "fehlt.bmp" << QByteArray("-");
    // Neither may block the window or read without end.
    QTest::addRow("FIFO") << "fifo.png" << QByteArray("fifo");
    QTest::addRow("/dev/zero behind a symlink") << "zero.bmp" << QByteArray("zero");
}

void TestViewer::refusedFileLeavesPageAsItWas() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = dir_.filePath(name);
    if (bytes == "fifo") {
        // Opening a FIFO for reading normally waits until someone opens it for writing, which
        // nobody does here. The loader has to notice the kind of file first.
        QCOMPARE(::mkfifo(QFile::encodeName(path), 0644), 0);
    } else if (bytes == "zero") {
        // The link has a harmless name and ending, but reading its target never reaches an end.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (bytes != "-") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A page with a picture keeps it and its caption.
    const QImage before = filled(qRgb(0, 255, 0));
    // This load must succeed without a box, so the single box counted below belongs to the refused
    // file.
    loadOnto(4, write("lauf1.bmp", before));
    loadOnto(4, path);
    QCOMPARE(log_->boxes.size(), 1);
    QCOMPARE(log_->boxes.first().kind, BoxKind::Error);
    QCOMPARE(form_->PageControl1->tabText(3), QStringLiteral("lauf1"));
    QVERIFY(form_->Image(4)->isVisibleTo(form_->TabSheet(4)));
    QCOMPARE(shown(form_->Image(4)), before);

    // An empty page keeps its notice.
    loadOnto(6, path);
    // The log runs on through the test: one box from page 4 and one from page 6.
    QCOMPARE(log_->boxes.size(), 2);
    QVERIFY(form_->NichtsGeladen_Lb(6)->isVisibleTo(form_->TabSheet(6)));
    QVERIFY(!form_->Image(6)->isVisibleTo(form_->TabSheet(6)));
    QCOMPARE(form_->PageControl1->tabText(5), QStringLiteral("6"));
}

void TestViewer::pngAndJpegLoad() {
    // 121 is a fifth of 605, but 96 * 5 is 480 and not 479. The small picture therefore fills the
    // box exactly only if its proportions are given up.
    const QImage small = filled(qRgb(200, 100, 50)).scaled(121, 96);
    loadOnto(7, write("klein.png", small, "PNG"));
    loadOnto(8, write("foto.jpg", small, "JPEG"));
    // For the JPEG only the caption and the lack of a box are checked, as its compression changes
    // colours. The exact colour is checked on the PNG.
    QVERIFY(log_->boxes.isEmpty());
    QCOMPARE(form_->PageControl1->tabText(6), QStringLiteral("klein"));
    QCOMPARE(form_->PageControl1->tabText(7), QStringLiteral("foto"));
    // Stretched to the full box without keeping proportions.
    form_->show();
    form_->PageControl1->setCurrentIndex(6);
    const QImage grabbed = form_->Image(7)->grab().toImage();
    QCOMPARE(grabbed.size(), QSize(605, 479));
    // This point lies near the lower right corner, far outside 121 x 96. It has the picture's
    // colour only if the picture was stretched.
    QCOMPARE(QColor(grabbed.pixel(600, 470)), QColor(200, 100, 50));
}

// Closing the viewer with the return button must only hide it. The chosen page, the captions and
// the pictures are still there at the next opening.
void TestViewer::reopeningShowsTheSameState() {
    QWidget owner;
    owner.show();
    loadOnto(9, write("lauf9.bmp", filled(qRgb(0, 0, 255))));
    loadOnto(2, write("lauf2.bmp", filled(qRgb(255, 0, 0))));
    form_->PageControl1->setCurrentIndex(8);

    for (int opening = 0; opening < 2; ++opening) {
        bool returned = false;
        // exec returns only when the dialog closes, so the click has to be queued beforehand. The
        // timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, form_, [&] {
            QVERIFY(form_->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), form_);
            form_->Abbruch_Bt->click();
        });
        form_->exec();
        returned = true;
        QVERIFY(returned);
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->PageControl1->currentIndex(), 8);
        QCOMPARE(form_->PageControl1->tabText(8), QStringLiteral("lauf9"));
        QCOMPARE(form_->PageControl1->tabText(1), QStringLiteral("lauf2"));
        QCOMPARE(shown(form_->Image(2)), filled(qRgb(255, 0, 0)));
    }
}

// No seam is set, so the button opens the real QFileDialog. Qt's own dialog is required, because a
// native one could not be reached as a widget or searched for its name field.
void TestViewer::fileDialogRemembersFolderAndName() {
    const QString path = write("lauf3.BMP", filled(qRgb(1, 1, 1)));
    QVERIFY(form_->OpenDialogBMP()->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(form_->OpenDialogBMP()->nameFilters().isEmpty() ||
            form_->OpenDialogBMP()->nameFilters() == QStringList{QStringLiteral("All Files (*)")});

    // The click below does not return while the dialog is open, so the user's part is queued first
    // and runs in the dialog's event loop.
    QTimer::singleShot(0, form_, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setDirectory(dir_.path());
        dialog->selectFile(path);
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
        // QFileDialog's own version still runs and takes over the selected file.
        static_cast<QDialog*>(dialog)->accept();
    });
    form_->PageControl1->setCurrentIndex(0);
    form_->BMPLaden_Bt->click();
    QCOMPARE(form_->PageControl1->tabText(0), QStringLiteral("lauf3"));

    QString folder, name;
    // The second opening only looks: it notes the folder and the name offered, then cancels. The
    // caption must survive that cancel.
    QTimer::singleShot(0, form_, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        folder = dialog->directory().absolutePath();
        // The name field has no public access in QFileDialog, so it is found by the object name Qt
        // gives it.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name = edit->text();
        dialog->reject();
    });
    form_->BMPLaden_Bt->click();
    QCOMPARE(folder, QDir(dir_.path()).absolutePath());
    QCOMPARE(name, QStringLiteral("lauf3.BMP"));
    QCOMPARE(form_->PageControl1->tabText(0), QStringLiteral("lauf3"));
}

// A completion list is a top-level window of type Qt::Popup, so it is found here even though the
// test holds no pointer to it.
QList<QWidget*> VisiblePopups() {
    QList<QWidget*> popups;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() == Qt::Popup)
            popups << widget;
    return popups;
}

// Opens the dialog three times: to let it read the folder, to type a path with the completion list
// open, and to see where it starts next.
void TestViewer::typedPathLeavesNoPopupAndOpensTheNextDialogInItsFolder() {
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("vorher")));
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("laeufe")));
    const QString path = write(QStringLiteral("laeufe/lauf5.BMP"), filled(qRgb(1, 1, 1)));
    write(QStringLiteral("laeufe/lauf6.BMP"), filled(qRgb(2, 2, 2)));
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QFileDialog* open = form_->OpenDialogBMP();
    open->setDirectory(dir_.filePath(QStringLiteral("laeufe")));
    QTimer::singleShot(0, form_, [open] {
        // The folder is read in the background, so the dialog stays open for a moment before it is
        // cancelled.
        QTest::qWait(300);
        open->reject();
    });
    QTest::mouseClick(form_->BMPLaden_Bt, Qt::LeftButton);
    // Moves the dialog away from the folder of the typed path. Otherwise the last check would pass
    // even if the dialog had not followed the path.
    open->setDirectory(dir_.filePath(QStringLiteral("vorher")));

    bool popupShown = false;
    QTimer::singleShot(0, form_, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // A failed check returns from the function it stands in. The inner lambda limits that to
        // the typing, so the lines after it still close the dialog and the click that opened it
        // can return.
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setFocus(Qt::TabFocusReason);
            // The folder was read at the opening before, so the completion
            // list opens while the path is typed.
            QTest::keyClicks(edit, path);
            QTRY_VERIFY_WITH_TIMEOUT(!VisiblePopups().isEmpty(), 5000);
            popupShown = true;
            // Return is pressed while the list is open, so the dialog closes with its popup still
            // showing.
            QTest::keyClick(edit, Qt::Key_Return);
        }();
        if (dialog->isVisible()) // a failed check above: the test goes on, failed
            dialog->reject();
    });
    form_->PageControl1->setCurrentIndex(0);
    QTest::mouseClick(form_->BMPLaden_Bt, Qt::LeftButton);
    // Without this, the check for leftover popups would also pass when no list had ever opened.
    QVERIFY(popupShown);
    QCOMPARE(form_->PageControl1->tabText(0), QStringLiteral("lauf5"));
    QTest::qWait(200); // a popup left behind shows itself again once its folder is read
    QCOMPARE(VisiblePopups(), QList<QWidget*>());

    QString folder;
    QTimer::singleShot(0, form_, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    QTest::mouseClick(form_->BMPLaden_Bt, Qt::LeftButton);
    QCOMPARE(folder, QFileInfo(path).absolutePath());
}

// Loads the same huge picture onto the ten pages and measures the heap: a page may keep the scaled
// picture but not the decoded original.
void TestViewer::largestPicturesOnAllPagesKeepOnlyWhatIsShown() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's allocator is no measure of the program's heap");
#endif
    // The largest picture accepted: 5792 x 5792, 128 MiB when decoded, a
    // small file. Its left and right thirds differ, to see it stretched.
    QString path;
    {
        // 5792 * 5792 * 4 is 134,189,056 bytes, just below 128 MiB (134,217,728).
        QImage big(5792, 5792, QImage::Format_RGB32);
        big.fill(qRgb(0, 0, 255));
        for (int y = 0; y < big.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(big.scanLine(y));
            // 1930 of 5792 columns are yellow, a third of the width, and the rest stays blue.
            std::fill(row, row + 1930, qRgb(255, 255, 0));
        }
        path = write(QStringLiteral("riesig.png"), big, "PNG");
    }
    // Measured after the block above has freed the big image, which would otherwise raise the
    // baseline and hide what the pages hold.
    const qint64 idle = HeapInUse();
    for (int page = 1; page <= TForm6::kPageCount; ++page)
        loadOnto(page, path);
    QVERIFY(log_->boxes.isEmpty());
    const qint64 loaded = HeapInUse() - idle;
    qInfo("ten pages hold %.1f MB", loaded / 1e6);
    // Ten pictures of 605 x 479 at four bytes a pixel take about 11.6 MB. A single original kept
    // would add 134 MB and break the limit.
    QVERIFY2(loaded < 100'000'000, qPrintable(QString::number(loaded)));
    const QImage page = shown(form_->Image(10));
    QCOMPARE(page.size(), QSize(605, 479));
    // The picture is shrunk by about 9.6, so column 20 comes from about column 191, in the yellow
    // part, and column 580 from about 5553, in the blue.
    QCOMPARE(QColor(page.pixel(20, 240)), QColor(255, 255, 0));
    QCOMPARE(QColor(page.pixel(580, 240)), QColor(0, 0, 255));

    for (int k = 1; k <= TForm6::kPageCount; ++k) {
        form_->PageControl1->setCurrentIndex(k - 1);
        form_->BMPFreigeben_Bt->click();
        // Hiding the label would be enough for the eye, but the pixmap has to go for the memory to
        // come back.
        QVERIFY(form_->Image(k)->pixmap().isNull());
    }
    // An exact return to the baseline is not required, as the heap may keep small things from the
    // loading. Three quarters of the growth must be gone.
    QVERIFY(HeapInUse() - idle < loaded / 4);
}

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
