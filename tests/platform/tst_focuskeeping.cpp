// SPDX-License-Identifier: GPL-3.0-or-later
// A form keeps the focus itself when its focused control is disabled or
// hidden: the next control of the chain is never entered behind the user's
// back, not even when the form is activated again, and Tab still works.
#include "platform/FocusKeeping.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumtaris;

namespace {

class Form : public QWidget {
public:
    QPushButton* leaving = new QPushButton(QStringLiteral("Abbruch"), this);
    QLineEdit* input = new QLineEdit(this);
    int inputEntered = 0;

    Form() {
        leaving->setGeometry(10, 10, 100, 25);
        input->setGeometry(10, 50, 100, 25);
        setTabOrder(leaving, input);
        input->installEventFilter(this);
        resize(200, 100);
    }

protected:
    bool focusNextPrevChild(bool next) override {
        return KeepFocusWithForm(*this) || QWidget::focusNextPrevChild(next);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == input && event->type() == QEvent::FocusIn)
            ++inputEntered;
        return QWidget::eventFilter(watched, event);
    }
};

void Activate(QWidget& window) {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TestFocusKeeping : public QObject {
    Q_OBJECT
private slots:
    void formKeepsTheFocus_data() {
        QTest::addColumn<bool>("hide");
        QTest::addRow("focused control disabled") << false;
        QTest::addRow("focused control hidden") << true;
    }

    void formKeepsTheFocus() {
        QFETCH(bool, hide);
        Form form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::mouseClick(form.leaving, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.leaving);

        hide ? form.leaving->hide() : form.leaving->setEnabled(false);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&form));

        // Another window in between: activated again, the form holds the
        // focus as before instead of handing it to the first control.
        QWidget other;
        other.show();
        Activate(other);
        Activate(form);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&form));
        QCOMPARE(form.inputEntered, 0);

        QTest::keyClick(&form, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.input);
    }
};

QTEST_MAIN(TestFocusKeeping)
#include "tst_focuskeeping.moc"
