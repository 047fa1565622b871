// SPDX-License-Identifier: GPL-3.0-or-later
// Without HOME and XDG_CONFIG_HOME the program keeps its settings in memory
// only, and Qt's own state (the file dialog's folder and history) with them.
#include "mainwindow/ProgramStart.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumtaris;

class TestSettingsInMemory : public QObject {
    Q_OBJECT

private slots:
    void fileDialogWritesNothing() {
        QVERIFY(SettingsFilePath().isEmpty());
        QTemporaryDir dir;
        {
            // As the program's save dialogs are: Qt's own, with its history.
            QFileDialog dialog(nullptr);
            dialog.setOptions(QFileDialog::DontUseNativeDialog);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDirectory(dir.path());
            dialog.selectFile(QStringLiteral("lauf1.csv"));
            QTimer::singleShot(0, &dialog, &QDialog::accept);
            dialog.exec();
        }
        const QString qtState =
            QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        QVERIFY2(!QFileInfo::exists(qtState), qPrintable(qtState));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/.config/QtProject.conf")));
    }
};

int main(int argc, char** argv) {
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    QApplication app(argc, argv);
    PrepareApplication(app);
    TestSettingsInMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsinmemory.moc"
