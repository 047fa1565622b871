// SPDX-License-Identifier: GPL-3.0-or-later
// On a system whose only faces are the Liberation ones (this test's
// FONTCONFIG_FILE), where fontconfig answers "sans-serif" with Liberation
// Mono, every control of the main window and of the continuation dialog, the
// menu bar and its menus included, shows a proportional face; only the
// readouts laid out in "Courier New" are fixed-pitch.
#include "MainWindowFixture.h"
#include "dialogs/Dialog_U.h"
#include "platform/Fonts.h"
#include "platform/PageControl.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

QStringList FixedPitchControls(QWidget* window) {
    QStringList found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        // As before it is first shown.
        widget->ensurePolished();
        if (widget->font().family() == FontInPixels(kTypewriterFace, 1).family())
            continue;
        const QFontInfo shown(widget->font());
        if (shown.fixedPitch())
            found << QStringLiteral("%1 (%2): %3")
                         .arg(widget->objectName(), widget->metaObject()->className(),
                              shown.family());
    }
    return found;
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        PrepareApplication(*qApp);
        QVERIFY2(QFontInfo(QFont(QStringLiteral("sans-serif"))).fixedPitch(),
                 "run with the Liberation faces alone");
    }
    void init() { RemoveSettingsFile(); }

    void everyControlShowsAProportionalFace() {
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // The value table's fill has set the window's own font to 6 points.
        form.findChild<lumtaris::PageControl*>("PageControl1")->setCurrentIndex(2);
        QApplication::processEvents();

        QStringList fixed = FixedPitchControls(&form);
        for (QMenu* menu : form.menuBar()->findChildren<QMenu*>())
            fixed << FixedPitchControls(menu);
        fixed << FixedPitchControls(&windows->ContinuationDialog());
        // A context menu, made when the user asks for it.
        std::unique_ptr<QMenu> contextMenu(
            form.findChild<QLineEdit*>("V1_Me")->createStandardContextMenu());
        fixed << FixedPitchControls(contextMenu.get());
        QVERIFY2(fixed.isEmpty(), qPrintable(fixed.join(QStringLiteral("; "))));
        QCOMPARE(QFontInfo(form.menuBar()->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(form.menuBar()->font().pointSize(), 8);
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
