// SPDX-License-Identifier: GPL-3.0-or-later
// VolumeText on any 6-byte real (every exponent byte, both signs, any
// fraction) and any number of decimals: no crash, a short text without blanks,
// the same digits for both signs, and close to the value wherever it is written
// without an exponent.
#include "fuzz/FuzzCheck.h"
#include "simulation/core/Real48.h"
#include "simulation/core/TransferModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Digits(const std::string& text) {
    return text.starts_with('-') ? text.substr(1) : text;
}

void CheckText(const std::array<std::uint8_t, 6>& bytes, std::int32_t decimals) {
    const lumtaris::Real48 volume = lumtaris::Real48::fromBytes(bytes);
    const std::string text = lumtaris::VolumeText(volume, decimals);
    FUZZ_CHECK(!text.empty());
    FUZZ_CHECK(text.size() < 64);
    for (char c : text)
        FUZZ_CHECK(c > ' ' && c < 127 && c != '.');

    std::array<std::uint8_t, 6> negated = bytes;
    negated[5] ^= 0x80;
    FUZZ_CHECK(Digits(lumtaris::VolumeText(lumtaris::Real48::fromBytes(negated), decimals)) ==
               Digits(text));

    if (decimals < 0 || decimals > 2 || text.find_first_of("Ee") != std::string::npos)
        return;
    std::string plain = text;
    for (char& c : plain)
        if (c == ',')
            c = '.';
    char* end = nullptr;
    const double shown = std::strtod(plain.c_str(), &end);
    FUZZ_CHECK(*end == '\0');
    const double ml = volume.toDouble() * 0.001;
    // Rounded at the last decimal place or at the sixth significant digit,
    // whichever comes first.
    double step = std::pow(10.0, -decimals);
    if (ml != 0)
        step = std::max(step, std::pow(10.0, std::floor(std::log10(std::fabs(ml))) - 5));
    FUZZ_CHECK(std::fabs(shown - ml) <= 0.5 * step * (1 + 1e-9) + 1e-12 * std::fabs(ml));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6)
        return 0;
    std::array<std::uint8_t, 6> bytes;
    std::memcpy(bytes.data(), data, 6);
    for (std::int32_t decimals = 0; decimals <= 2; ++decimals)
        CheckText(bytes, decimals);
    if (size >= 7)
        CheckText(bytes, static_cast<std::int8_t>(data[6]));
    if (size >= 11) {
        std::int32_t decimals;
        std::memcpy(&decimals, data + 7, sizeof decimals);
        CheckText(bytes, decimals);
    }
    return 0;
}
