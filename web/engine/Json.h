// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Real48.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace lumtaris::web {

// JSON text of a UTF-8 string: only the quote, the backslash and control
// characters need escaping.
inline void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Millilitres as a plain number for drawing (never for a shown text): the
// views scale their pictures by it.
inline void AppendMl(std::string& out, Extended volume) {
    char number[40];
    std::snprintf(number, sizeof number, "%.17g", volume.toDouble() * 0.001);
    out += number;
}

// One JSON object written into `out` as its members are added; closed when
// it goes out of scope.
class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    ~JsonObject() { out_ += '}'; }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    std::string& Key(const char* name) {
        if (!first_)
            out_ += ',';
        first_ = false;
        AppendJsonString(out_, name);
        out_ += ':';
        return out_;
    }
    void Text(const char* name, const std::string& value) { AppendJsonString(Key(name), value); }
    void Int(const char* name, std::int64_t value) { Key(name) += std::to_string(value); }
    void Bool(const char* name, bool value) { Key(name) += value ? "true" : "false"; }
    void Ml(const char* name, Extended volume) { AppendMl(Key(name), volume); }

private:
    std::string& out_;
    bool first_ = true;
};

} // namespace lumtaris::web
