// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lumtaris::web {

// A text the page shows with its negative numbers written with the minus
// sign U+2212, as the page writes every number ("−300 ml"); the engine's
// texts have the hyphen-minus, which the CSV and the desktop keep.
inline std::string WithMinusSign(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool beforeDigit = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
        if (text[i] == '-' && beforeDigit)
            out += "\u2212";
        else
            out += text[i];
    }
    return out;
}

} // namespace lumtaris::web
