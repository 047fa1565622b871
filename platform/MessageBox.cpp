// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBox.h"

#include "platform/PlatformError.h"
#include "texts/desktop/DesktopText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>

namespace lumtaris {
namespace {

MessageBoxSeam::Responder& seam() {
    static MessageBoxSeam::Responder responder;
    return responder;
}

// Keeps nested boxes from stacking: a box asked for while another is open
// (a focus-out handler firing behind a box) is dropped.
bool& boxOpen() {
    static bool open = false;
    return open;
}

// Notes a box closed by its close box (or the window manager's close key):
// a close that comes before any of its buttons was clicked.
class CloseBoxWatch : public QObject {
public:
    explicit CloseBoxWatch(QMessageBox& box) {
        box.installEventFilter(this);
        connect(&box, &QMessageBox::buttonClicked, this, [this] { clicked_ = true; });
    }
    bool closedByCloseBox() const { return closed_ && !clicked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !clicked_)
            closed_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool clicked_ = false;
    bool closed_ = false;
};

// The text with every run of characters without a blank that is wider than
// the box may grow (a long file name) shortened in its middle: the box's
// label cannot wrap such a run, and would grow past the screen's edge.
QString FittedToScreen(const QString& text, const QMessageBox& box, QWidget* parent) {
    const QScreen* screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return text;
    // Qt's message box wraps its text at half the screen, at most 500 px.
    const int widest = qMin(screen->availableGeometry().width() / 2, 500) - 20;
    const QFontMetrics metrics = box.fontMetrics();
    QString fitted;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString run = text.sliced(at, end - at);
        fitted += metrics.horizontalAdvance(run) > widest
                      ? metrics.elidedText(run, Qt::ElideMiddle, widest)
                      : run;
        if (end < text.size())
            fitted += text.at(end++);
        at = end;
    }
    return fitted;
}

// `defaultButton`, where given, is the button Return presses; otherwise Qt's
// choice, the first of the buttons that accept.
QMessageBox::StandardButton
runBox(QWidget* parent, BoxKind kind, const QString& caption, const QString& text,
       QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    if (const auto& responder = seam())
        return responder(BoxRequest{kind, caption, text});
    if (boxOpen())
        return QMessageBox::NoButton;
    struct OpenGuard {
        OpenGuard() { boxOpen() = true; }
        ~OpenGuard() { boxOpen() = false; }
    } guard;
    QMessageBox box(parent);
    CloseBoxWatch closeBox(box);
    box.setWindowTitle(caption);
    box.setText(FittedToScreen(text, box, parent));
    switch (kind) {
    case BoxKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case BoxKind::Confirmation: {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(DesktopText("box.yes"));
        box.button(QMessageBox::No)->setText(DesktopText("box.no"));
        // Escape means "&Nein"; the close box is an answer of its own (see
        // below), which Qt would otherwise also take as the escape button.
        box.setEscapeButton(QMessageBox::No);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        break;
    }
    case BoxKind::ErrorQuestion:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(DesktopText("box.yes"));
        box.button(QMessageBox::No)->setText(DesktopText("box.no"));
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case BoxKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    return closeBox.closedByCloseBox() ? QMessageBox::Cancel : answer;
}

QString applicationTitle() {
    QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Lumtaris") : name;
}

} // namespace

void MessageBoxSeam::setResponder(Responder responder) {
    seam() = std::move(responder);
}
void MessageBoxSeam::clear() {
    seam() = nullptr;
}
const MessageBoxSeam::Responder& MessageBoxSeam::responder() {
    return seam();
}

void ShowErrorBox(QWidget* parent, const QString& text) {
    runBox(parent, BoxKind::Error, applicationTitle(), text);
}

void ShowInformation(QWidget* parent, const QString& text) {
    runBox(parent, BoxKind::Information, DesktopText("box.information"), text);
}

bool AskConfirmationNo(QWidget* parent, const QString& text) {
    // A question that could not be asked (another box was open) must not
    // count as a yes: "&Nein" leaves everything as it is.
    const auto answer = runBox(parent, BoxKind::Confirmation, DesktopText("box.confirm"), text);
    return answer == QMessageBox::No || answer == QMessageBox::NoButton;
}

bool AskErrorYes(QWidget* parent, const QString& text) {
    return runBox(parent, BoxKind::ErrorQuestion, applicationTitle(), text) == QMessageBox::Yes;
}

bool AskConfirmationYes(QWidget* parent, const QString& text) {
    return runBox(parent, BoxKind::Confirmation, DesktopText("box.confirm"), text,
                  QMessageBox::No) == QMessageBox::Yes;
}

void ShowPlainMessage(QWidget* parent, const QString& caption, const QString& text) {
    runBox(parent, BoxKind::Plain, caption, text);
}

bool RunGuarded(QWidget* parent, const std::function<void()>& operation) {
    try {
        operation();
        return true;
    } catch (const PlatformError& error) {
        ShowErrorBox(parent, error.message());
        return false;
    }
}

} // namespace lumtaris
