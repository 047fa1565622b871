// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBox.h"

#include "platform/PlatformError.h"

#include <QApplication>
#include <QPushButton>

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

QMessageBox::StandardButton runBox(QWidget* parent, BoxKind kind, const QString& caption,
                                   const QString& text) {
    if (const auto& responder = seam())
        return responder(BoxRequest{kind, caption, text});
    if (boxOpen())
        return QMessageBox::NoButton;
    struct OpenGuard {
        OpenGuard() { boxOpen() = true; }
        ~OpenGuard() { boxOpen() = false; }
    } guard;
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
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
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
        // The close box is an answer of its own, not "&Nein" (Qt's default):
        // only an explicit "&Nein" keeps the run going.
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
        box.button(QMessageBox::Cancel)->hide();
        break;
    }
    case BoxKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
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
    runBox(parent, BoxKind::Information, QStringLiteral("Information"), text);
}

bool AskConfirmationNo(QWidget* parent, const QString& text) {
    // A question that could not be asked (another box was open) must not
    // count as a yes: "&Nein" leaves everything as it is.
    const auto answer = runBox(parent, BoxKind::Confirmation, QStringLiteral("Bestätigen"), text);
    return answer == QMessageBox::No || answer == QMessageBox::NoButton;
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
