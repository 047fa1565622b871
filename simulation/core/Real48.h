#pragma once

#include <array>
#include <compare>
#include <cstdint>

namespace lumtaris {

// An 80-bit extended-precision value (64-bit significand, round to nearest,
// ties to even after every operation). All arithmetic of the model runs in
// this format so that a run ends at the same step on every compiler and CPU.
class Extended {
public:
    constexpr Extended() = default;

    static Extended fromInt(std::int64_t value);
    static Extended fromFloat(float value);   // exact: every float is an extended
    static Extended fromDouble(double value); // exact: every double is an extended
    // Raw x87 layout: sign, 15-bit biased exponent (bias 16383), significand
    // with its explicit integer bit.
    static Extended fromBits(bool negative, std::uint16_t biasedExponent,
                             std::uint64_t significand);

    bool negative() const { return negative_; }
    std::uint16_t biasedExponent() const { return exponent_; }
    std::uint64_t significand() const { return significand_; }
    bool isZero() const { return significand_ == 0; }

    double toDouble() const; // rounded to nearest; for pixel maths and display only

    Extended operator-() const;

private:
    bool negative_ = false;
    std::uint16_t exponent_ = 0;
    std::uint64_t significand_ = 0;
};

Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);
bool operator==(Extended a, Extended b);
std::partial_ordering operator<=>(Extended a, Extended b);

// The 6-byte real in which every real field of a run is stored: exponent byte
// (bias 129, 0 means zero), 39-bit fraction with hidden leading one, sign in
// the top bit of the last byte. Storing an Extended keeps its top 40
// significand bits and adds one unit in the last place when the first dropped
// bit is set (half up in magnitude).
class Real48 {
public:
    constexpr Real48() = default;
    Real48(Extended value); // NOLINT(google-explicit-constructor): storing rounds, as in the model
    static Real48 fromInt(std::int32_t value);
    static Real48 fromBytes(const std::array<std::uint8_t, 6>& bytes);

    operator Extended() const; // NOLINT(google-explicit-constructor): loading is exact
    Extended ext() const { return *this; }
    const std::array<std::uint8_t, 6>& bytes() const { return bytes_; }
    double toDouble() const;
    bool isZero() const { return bytes_[0] == 0; }

private:
    std::array<std::uint8_t, 6> bytes_{};
};

inline bool operator==(Real48 a, Real48 b) { return Extended(a) == Extended(b); }
inline std::partial_ordering operator<=>(Real48 a, Real48 b) {
    return Extended(a) <=> Extended(b);
}

namespace constants {
Extended pi();            // nearest extended to pi
Extended tenThousandth(); // nearest extended to 0.0001
Extended thousandth();    // nearest extended to 0.001
Extended thousand();      // the single-precision 1000 used to turn ml into mm³
} // namespace constants

} // namespace lumtaris
