// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowFrame.h"

#include "platform/WindowPosition.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace lumtaris {
namespace {

// The Motif window manager hints (_MOTIF_WM_HINTS): flags, functions,
// decorations, input mode, status.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationTitle = 1u << 3;

// Waits for the server's answer, a full round trip. The 0 argument lets the server create an atom
// that does not exist yet. A failed request gives a null reply and so XCB_ATOM_NONE; the reply
// belongs to the caller, and free accepts null.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

void RequestTitleBarWithoutButtons(QWidget& window) {
    // The offscreen platform offers the X11 interface too, without a server.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.windowHandle())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t hints = InternAtom(connection, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE)
        return;
    // The flags word 3 declares both the functions and the decorations field valid. Functions is
    // 4, move alone; decorations is 2 + 8 = 10, border and title. Input mode and status stay 0,
    // and their flag bits are not set.
    const std::array<std::uint32_t, 5> value{kHintsFunctions | kHintsDecorations, kFunctionMove,
                                             kDecorationBorder | kDecorationTitle, 0, 0};
    // The atom serves as both property name and type. With format 32 the length counts 32-bit
    // items, five here, not bytes.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.windowHandle()->winId()), hints, hints, 32,
                        static_cast<std::uint32_t>(value.size()), value.data());
    // xcb buffers requests, so without the flush this one could reach the server late.
    xcb_flush(connection);
}

void OuterSizeKeeper::Apply(QWidget& window) {
    if (!window.isVisible())
        return;
    const QRect outer = window.frameGeometry();
    const QRect client = window.geometry();
    // right() and bottom() of a QRect lie one pixel inside its true edge, but this holds for both
    // rectangles and cancels out in the differences.
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(),
                         outer.right() - client.right(), outer.bottom() - client.bottom());
    // The initial margins of -1 match no real frame, so even a window with a frame of zero width
    // is sized once.
    if (frame == frame_)
        return;
    // Stored before the resize and move, whose events may call Apply again; the comparison above
    // then ends that call.
    frame_ = frame;
    // resize() takes the client size: an outer 800 x 600 with a frame of 4 left, 4 right, 30 top
    // and 4 bottom leaves 792 x 566.
    window.resize(outer_.width() - frame.left() - frame.right(),
                  outer_.height() - frame.top() - frame.bottom());
    CentreOnScreen(window);
}

namespace {

void RestoreMinimisedModalWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isModal() && window->isMinimized()) {
            window->showNormal();
            window->raise();
            window->activateWindow();
        }
    }
}

// A window blocked by a modal one never sees its activation as a Qt event,
// so the X server's focus change is watched instead.
class ActivationWatch : public QAbstractNativeEventFilter {
public:
    // Only observes: false on every path lets Qt process the event as usual.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client; it is masked out so that those count
        // too.
        if ((event->response_type & ~0x80) != XCB_FOCUS_IN)
            return false;
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        // Focus events caused by a keyboard grab or its release, or reported for the window under
        // the pointer, are not activations.
        if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB ||
            focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        // After Qt has taken in the window states the same events bring.
        QMetaObject::invokeMethod(qApp, &RestoreMinimisedModalWindows, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void RestoreMinimisedModalWindowsOnActivation() {
    // Static because Qt keeps only a pointer to the filter. The initialiser below runs once, so
    // repeated calls install nothing more; the application object must exist at the first call.
    static ActivationWatch watch;
    static const bool installed = [] {
        qApp->installNativeEventFilter(&watch);
        return true;
    }();
    (void)installed;
}

} // namespace lumtaris
