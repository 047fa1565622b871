// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The message boxes of a test, answered through MessageBoxSeam at once and
// remembered, for as long as the log lives.
#include "platform/MessageBox.h"

#include <QList>
#include <QMessageBox>
#include <QStringList>

#include <functional>

namespace lumtaris::testing {

// Answers every box at once and remembers it. `answer` decides the button
// (OK when unset).
struct BoxLog {
    QList<BoxRequest> boxes;
    std::function<QMessageBox::StandardButton(const BoxRequest&)> answer;

    BoxLog() {
        MessageBoxSeam::setResponder([this](const BoxRequest& request) {
            boxes.append(request);
            return answer ? answer(request) : QMessageBox::Ok;
        });
    }
    ~BoxLog() { MessageBoxSeam::clear(); }
    BoxLog(const BoxLog&) = delete;
    BoxLog& operator=(const BoxLog&) = delete;

    QStringList texts() const {
        QStringList result;
        for (const BoxRequest& box : boxes)
            result << box.text;
        return result;
    }
};

} // namespace lumtaris::testing
