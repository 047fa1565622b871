// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/WideInt.h"

#include <array>
#include <compare>
#include <cstdint>

// The inline arithmetic is small enough to be worth inlining everywhere; some
// compilers would otherwise keep the addition out of line.
#if defined(__GNUC__)
#define LUMTARIS_ALWAYS_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define LUMTARIS_ALWAYS_INLINE __forceinline
#else
#define LUMTARIS_ALWAYS_INLINE inline
#endif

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

namespace detail {
// The complete operations, for every operand and result; the inline
// operators below take the common case of normal operands with a normal
// result themselves and give the same bits.
Extended AddGeneral(Extended a, Extended b);
Extended MulGeneral(Extended a, Extended b);
std::uint64_t StoreGeneral(Extended value); // the 48 bits of the 6-byte real

// The extended format: the explicit integer bit, the exponent bias, and the
// exponent of infinities and NaNs.
constexpr std::uint64_t kTop = 1ull << 63;
constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7fff;
// The 6-byte real: its exponent bias and its 39 stored fraction bits.
constexpr int kRealBias = 129;
constexpr std::uint64_t kFractionMask = (1ull << 39) - 1;

constexpr bool IsNormal(Extended x) {
    return x.biasedExponent() != 0 && x.biasedExponent() != kMaxExponent &&
           (x.significand() & kTop) != 0;
}

// sig (top bit set) with the 64 bits below it in extra, rounded to nearest,
// ties to even. The callers make sure that exp, and exp + 1 after a carry,
// lie in the normal range.
LUMTARIS_ALWAYS_INLINE Extended RoundNormal(bool negative, int exp, std::uint64_t sig,
                                            std::uint64_t extra) {
    if (extra > kTop || (extra == kTop && (sig & 1) != 0)) {
        if (++sig == 0) {
            sig = kTop;
            ++exp;
        }
    }
    return Extended::fromBits(negative, static_cast<std::uint16_t>(exp), sig);
}
} // namespace detail

LUMTARIS_ALWAYS_INLINE Extended operator+(Extended a, Extended b) {
    if (!detail::IsNormal(a) || !detail::IsNormal(b))
        return detail::AddGeneral(a, b);
    int ea = a.biasedExponent(), eb = b.biasedExponent();
    std::uint64_t sa = a.significand(), sb = b.significand();
    bool negative = a.negative();
    if (ea < eb || (ea == eb && sa < sb)) {
        std::swap(ea, eb);
        std::swap(sa, sb);
        negative = b.negative();
    }
    const int d = ea - eb;
    if (d >= 64)
        return detail::AddGeneral(a, b);
    // Within 64 bits the smaller operand keeps all its bits in the low word.
    const std::uint64_t smallHi = d == 0 ? sb : sb >> d;
    const std::uint64_t smallLo = d == 0 ? 0 : sb << (64 - d);
    if (a.negative() == b.negative()) {
        std::uint64_t hi = sa + smallHi;
        std::uint64_t lo = smallLo;
        int exp = ea;
        if (hi < sa) {
            lo = (lo >> 1) | (hi << 63) | (lo & 1);
            hi = (hi >> 1) | detail::kTop;
            ++exp;
        }
        if (exp > detail::kMaxExponent - 2)
            return detail::AddGeneral(a, b);
        return detail::RoundNormal(negative, exp, hi, lo);
    }
    std::uint64_t lo = 0 - smallLo;
    std::uint64_t hi = sa - smallHi - (smallLo != 0 ? 1 : 0);
    if (hi == 0)
        return detail::AddGeneral(a, b); // total cancellation of the high word
    const int shift = wide::CountLeadingZeros(hi);
    if (shift != 0) {
        hi = (hi << shift) | (lo >> (64 - shift));
        lo <<= shift;
    }
    const int exp = ea - shift;
    if (exp < 1)
        return detail::AddGeneral(a, b);
    return detail::RoundNormal(negative, exp, hi, lo);
}

LUMTARIS_ALWAYS_INLINE Extended operator-(Extended a, Extended b) {
    return a + -b;
}

LUMTARIS_ALWAYS_INLINE Extended operator*(Extended a, Extended b) {
    const int exp = a.biasedExponent() + b.biasedExponent() - detail::kBias + 1;
    if (!detail::IsNormal(a) || !detail::IsNormal(b) || exp < 2 || exp > detail::kMaxExponent - 2)
        return detail::MulGeneral(a, b);
    wide::U128 p = wide::Mul(a.significand(), b.significand());
    if ((p.hi & detail::kTop) == 0) {
        p.hi = (p.hi << 1) | (p.lo >> 63);
        p.lo <<= 1;
        return detail::RoundNormal(a.negative() != b.negative(), exp - 1, p.hi, p.lo);
    }
    return detail::RoundNormal(a.negative() != b.negative(), exp, p.hi, p.lo);
}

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
        for (std::size_t i = 0; i < bytes.size(); ++i)
            r.bits_ |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        return r;
    }

    operator Extended() const; // NOLINT(google-explicit-constructor): loading is exact
    Extended ext() const { return *this; }
    constexpr std::array<std::uint8_t, 6> bytes() const {
        std::array<std::uint8_t, 6> b{};
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<std::uint8_t>(bits_ >> (8 * i));
        return b;
    }
    double toDouble() const;
    constexpr bool isZero() const { return (bits_ & 0xff) == 0; }

private:
    // The six bytes in order from the lowest eight bits up: exponent byte,
    // then the fraction from its lowest byte, sign at bit 47.
    std::uint64_t bits_ = 0;
};

LUMTARIS_ALWAYS_INLINE Real48::Real48(Extended value) {
    // The exponent byte before rounding; the rounding may raise it by one.
    const int exp = value.biasedExponent() - detail::kBias + detail::kRealBias;
    if (!detail::IsNormal(value) || exp < 1 || exp > 254) {
        bits_ = detail::StoreGeneral(value);
        return;
    }
    const std::uint64_t sig = value.significand();
    std::uint64_t kept = (sig >> 24) + ((sig >> 23) & 1);
    std::uint64_t byte = static_cast<std::uint64_t>(exp);
    if ((kept >> 40) != 0) {
        kept >>= 1;
        ++byte;
    }
    bits_ = byte | ((kept & detail::kFractionMask) << 8) | (value.negative() ? 1ull << 47 : 0);
}

LUMTARIS_ALWAYS_INLINE Real48::operator Extended() const {
    const auto exp = static_cast<int>(bits_ & 0xff);
    if (exp == 0)
        return {};
    const std::uint64_t sig = (detail::kTop | (bits_ << 16)) & ~0xffffffull;
    return Extended::fromBits((bits_ >> 47) & 1,
                              static_cast<std::uint16_t>(exp - detail::kRealBias + detail::kBias),
                              sig);
}

namespace constants {
// Nearest extended values to pi, 0.0001 and 0.001; 1000 as the single-precision
// constant that turns ml into mm³.
inline constexpr Extended kPi = Extended::fromBits(false, 0x4000, 0xC90FDAA22168C235ull);
inline constexpr Extended kTenThousandth =
    Extended::fromBits(false, detail::kBias - 14, 0xD1B71758E219652Cull);
inline constexpr Extended kThousandth =
    Extended::fromBits(false, detail::kBias - 10, 0x83126E978D4FDF3Bull);
inline constexpr Extended kThousand =
    Extended::fromBits(false, detail::kBias + 9, 0xFA00000000000000ull);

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
