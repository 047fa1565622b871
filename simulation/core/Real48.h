#pragma once

#include <array>
#include <compare>
#include <cstdint>

namespace lumtaris {

// An 80-bit extended-precision value in the x87 layout (sign, 15-bit exponent
// with bias 16383, 64-bit significand with an explicit integer bit). Every
// operation rounds to nearest, ties to even, and is computed in integer code,
// so a run ends at the same step on every compiler and processor. Results
// above the range are infinite, results below it gradual (denormal) as on the
// x87; the model's values stay far inside the range.
class Extended {
public:
    constexpr Extended() = default;

    static Extended fromInt(std::int64_t value); // exact
    static Extended fromFloat(float value);      // exact: every float is an extended
    static Extended fromDouble(double value);    // exact: every double is an extended
    static constexpr Extended fromBits(bool negative, std::uint16_t biasedExponent,
                                       std::uint64_t significand) {
        Extended e;
        e.negative_ = negative;
        e.exponent_ = biasedExponent & 0x7fff;
        e.significand_ = significand;
        return e;
    }

    constexpr bool negative() const { return negative_; }
    constexpr std::uint16_t biasedExponent() const { return exponent_; }
    constexpr std::uint64_t significand() const { return significand_; }
    constexpr bool isZero() const { return significand_ == 0 && exponent_ != 0x7fff; }
    constexpr bool isFinite() const { return exponent_ != 0x7fff; }
    constexpr bool isNaN() const { return exponent_ == 0x7fff && (significand_ << 1) != 0; }

    double toDouble() const; // rounded to nearest, ties to even

    constexpr Extended operator-() const { return fromBits(!negative_, exponent_, significand_); }

private:
    bool negative_ = false;
    std::uint16_t exponent_ = 0;
    std::uint64_t significand_ = 0;
};

Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);
// Exact comparisons; +0 equals -0, a NaN is unordered.
bool operator==(Extended a, Extended b);
std::partial_ordering operator<=>(Extended a, Extended b);

// The 6-byte real in which every real field of a run is stored: exponent byte
// (bias 129, 0 means zero), 39-bit fraction with hidden leading one, sign in
// the top bit of the last byte. Storing an Extended keeps its top 40
// significand bits and adds one unit in the last place when the first dropped
// bit is set (half up in magnitude). The format has no infinity or NaN: a
// value below its range is stored as 0, one above it as the largest value of
// its sign, a NaN as 0.
class Real48 {
public:
    constexpr Real48() = default;
    Real48(Extended value); // NOLINT(google-explicit-constructor): storing rounds, as in the model
    static Real48 fromInt(std::int32_t value);
    static constexpr Real48 fromBytes(const std::array<std::uint8_t, 6>& bytes) {
        Real48 r;
        r.bytes_ = bytes;
        return r;
    }

    operator Extended() const; // NOLINT(google-explicit-constructor): loading is exact
    Extended ext() const { return *this; }
    constexpr const std::array<std::uint8_t, 6>& bytes() const { return bytes_; }
    double toDouble() const;
    constexpr bool isZero() const { return bytes_[0] == 0; }

private:
    std::array<std::uint8_t, 6> bytes_{};
};

namespace constants {
// Nearest extended values to pi, 0.0001 and 0.001; 1000 as the single-precision
// constant that turns ml into mm³.
inline constexpr Extended kPi = Extended::fromBits(false, 0x4000, 0xC90FDAA22168C235ull);
inline constexpr Extended kTenThousandth =
    Extended::fromBits(false, 16383 - 14, 0xD1B71758E219652Cull);
inline constexpr Extended kThousandth =
    Extended::fromBits(false, 16383 - 10, 0x83126E978D4FDF3Bull);
inline constexpr Extended kThousand = Extended::fromBits(false, 16383 + 9, 0xFA00000000000000ull);

constexpr Extended pi() {
    return kPi;
}
constexpr Extended tenThousandth() {
    return kTenThousandth;
}
constexpr Extended thousandth() {
    return kThousandth;
}
constexpr Extended thousand() {
    return kThousand;
}
} // namespace constants

} // namespace lumtaris
