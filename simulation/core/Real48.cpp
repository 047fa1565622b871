// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/Real48.h"

#include "simulation/core/WideInt.h"

#include <limits>

namespace lumtaris {
namespace {

// std::bit_cast, which the C++ library of some toolchains (the browser
// edition's emscripten) does not have yet; GCC and clang build it in.
template <typename To, typename From> constexpr To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

using detail::kBias;
using detail::kFractionMask;
using detail::kMaxExponent;
using detail::kRealBias;
using detail::kTop;
using wide::U128;

// The x87 "real indefinite", the NaN that invalid operations produce.
constexpr Extended kIndefinite = Extended::fromBits(true, kMaxExponent, 0xC000000000000000ull);

// A finite non-zero value as sig x 2^(exp - kBias - 63) with the top bit of
// sig set; exp drops to 0 and below for denormals.
struct Unpacked {
    bool negative;
    int exp;
    std::uint64_t sig;
};

Unpacked Unpack(Extended x) {
    int exp = x.biasedExponent();
    std::uint64_t sig = x.significand();
    if (exp == 0)
        exp = 1; // denormals share the exponent of the smallest normal
    const int shift = wide::CountLeadingZeros(sig);
    return {x.negative(), exp - shift, sig << shift};
}

constexpr Extended Infinity(bool negative) {
    return Extended::fromBits(negative, kMaxExponent, kTop);
}

Extended Quiet(Extended nan) {
    return Extended::fromBits(nan.negative(), kMaxExponent, nan.significand() | (1ull << 62));
}

// Rounds sig (top bit set) with the 64 bits below it in extra (the lowest of
// them jammed) to nearest, ties to even, and packs the result.
Extended RoundPack(bool negative, int exp, std::uint64_t sig, std::uint64_t extra) {
    if (exp <= 0) {
        const U128 shifted = wide::ShiftRightJam({sig, extra}, 1 - exp);
        sig = shifted.hi;
        extra = shifted.lo;
        exp = 0;
    }
    if (extra > kTop || (extra == kTop && (sig & 1) != 0)) {
        ++sig;
        if (sig == 0) {
            sig = kTop;
            ++exp;
        } else if (exp == 0 && sig == kTop) {
            exp = 1; // a denormal rounded up into the normal range
        }
    }
    if (exp >= kMaxExponent)
        return Infinity(negative);
    return Extended::fromBits(negative, static_cast<std::uint16_t>(exp), sig);
}

bool MagnitudeLess(const Unpacked& a, const Unpacked& b) {
    return a.exp != b.exp ? a.exp < b.exp : a.sig < b.sig;
}

Extended Add(Extended a, Extended b) {
    if (!a.isFinite() || !b.isFinite()) {
        if (a.isNaN())
            return Quiet(a);
        if (b.isNaN())
            return Quiet(b);
        if (!a.isFinite() && !b.isFinite() && a.negative() != b.negative())
            return kIndefinite;
        return a.isFinite() ? b : a;
    }
    if (a.isZero() && b.isZero())
        return Extended::fromBits(a.negative() && b.negative(), 0, 0);
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;

    Unpacked x = Unpack(a);
    Unpacked y = Unpack(b);
    if (MagnitudeLess(x, y))
        std::swap(x, y);
    // Up to 64 bits apart the smaller operand keeps all its bits in the low
    // word; further apart it is jammed, and the result moves by at most one
    // bit, so two guard bits remain either way.
    const U128 small = wide::ShiftRightJam({y.sig, 0}, x.exp - y.exp);
    if (x.negative == y.negative) {
        std::uint64_t hi = x.sig + small.hi;
        std::uint64_t lo = small.lo;
        int exp = x.exp;
        if (hi < x.sig) {
            lo = (lo >> 1) | (hi << 63) | (lo & 1);
            hi = (hi >> 1) | kTop;
            ++exp;
        }
        return RoundPack(x.negative, exp, hi, lo);
    }
    std::uint64_t lo = 0 - small.lo;
    std::uint64_t hi = x.sig - small.hi - (small.lo != 0 ? 1 : 0);
    if (hi == 0 && lo == 0)
        return Extended(); // an exact cancellation gives +0 when rounding to nearest
    int exp = x.exp;
    if (hi == 0) {
        hi = lo;
        lo = 0;
        exp -= 64;
    }
    const int shift = wide::CountLeadingZeros(hi);
    if (shift != 0) {
        hi = (hi << shift) | (lo >> (64 - shift));
        lo <<= shift;
        exp -= shift;
    }
    return RoundPack(x.negative, exp, hi, lo);
}

} // namespace

Extended Extended::fromInt(std::int64_t value) {
    if (value == 0)
        return {};
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int shift = wide::CountLeadingZeros(magnitude);
    return fromBits(negative, static_cast<std::uint16_t>(kBias + 63 - shift), magnitude << shift);
}

Extended Extended::fromFloat(float value) {
    return fromDouble(value);
}

Extended Extended::fromDouble(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int exp = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((1ull << 52) - 1);
    if (exp == 0x7ff)
        return fromBits(negative, kMaxExponent,
                        fraction == 0 ? kTop : kTop | (1ull << 62) | (fraction << 11));
    if (exp == 0) {
        if (fraction == 0)
            return fromBits(negative, 0, 0);
        const int shift = wide::CountLeadingZeros(fraction);
        return fromBits(negative, static_cast<std::uint16_t>(kBias - 1074 + 63 - shift),
                        fraction << shift);
    }
    return fromBits(negative, static_cast<std::uint16_t>(exp - 1023 + kBias),
                    ((1ull << 52) | fraction) << 11);
}

double Extended::toDouble() const {
    const std::uint64_t sign = negative_ ? 1ull << 63 : 0;
    if (!isFinite()) {
        const std::uint64_t payload = isNaN() ? (1ull << 51) | ((significand_ << 1) >> 12) : 0;
        return BitCast<double>(sign | (0x7ffull << 52) | payload);
    }
    if (isZero())
        return BitCast<double>(sign);
    const Unpacked u = Unpack(*this);
    int exp = u.exp - kBias + 1023; // biased double exponent of the leading bit
    // Normal doubles keep 53 bits; below the normal range fewer.
    const int drop = exp >= 1 ? 11 : 11 + (1 - exp);
    const U128 kept = wide::ShiftRightJam({u.sig, 0}, drop);
    std::uint64_t m = kept.hi;
    if (kept.lo > kTop || (kept.lo == kTop && (m & 1) != 0))
        ++m;
    if (exp < 1)
        return BitCast<double>(sign | m); // a carry into bit 52 makes it the smallest normal
    if (m == (1ull << 53)) {
        m >>= 1;
        ++exp;
    }
    if (exp >= 0x7ff)
        return BitCast<double>(sign | (0x7ffull << 52));
    return BitCast<double>(sign | (static_cast<std::uint64_t>(exp) << 52) |
                           (m & ((1ull << 52) - 1)));
}

Extended detail::AddGeneral(Extended a, Extended b) {
    return Add(a, b);
}

Extended detail::MulGeneral(Extended a, Extended b) {
    const bool negative = a.negative() != b.negative();
    if (a.isNaN())
        return Quiet(a);
    if (b.isNaN())
        return Quiet(b);
    if (!a.isFinite() || !b.isFinite()) {
        if (a.isZero() || b.isZero())
            return kIndefinite;
        return Infinity(negative);
    }
    if (a.isZero() || b.isZero())
        return Extended::fromBits(negative, 0, 0);
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    U128 p = wide::Mul(x.sig, y.sig);
    int exp = x.exp + y.exp - kBias + 1;
    if ((p.hi & kTop) == 0) {
        p.hi = (p.hi << 1) | (p.lo >> 63);
        p.lo <<= 1;
        --exp;
    }
    return RoundPack(negative, exp, p.hi, p.lo);
}

Extended operator/(Extended a, Extended b) {
    const bool negative = a.negative() != b.negative();
    if (a.isNaN())
        return Quiet(a);
    if (b.isNaN())
        return Quiet(b);
    if (!a.isFinite())
        return b.isFinite() ? Infinity(negative) : kIndefinite;
    if (!b.isFinite())
        return Extended::fromBits(negative, 0, 0);
    if (b.isZero())
        return a.isZero() ? kIndefinite : Infinity(negative);
    if (a.isZero())
        return Extended::fromBits(negative, 0, 0);
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    int exp = x.exp - y.exp + kBias;
    // The quotient of the significands lies in [1, 2) or (1/2, 1); the
    // numerator is scaled so that it has 64 bits either way.
    wide::QuotientRemainder q;
    if (x.sig >= y.sig) {
        q = wide::Div(x.sig >> 1, x.sig << 63, y.sig);
    } else {
        q = wide::Div(x.sig, 0, y.sig);
        --exp;
    }
    const wide::QuotientRemainder fraction = wide::Div(q.remainder, 0, y.sig);
    const std::uint64_t extra = fraction.quotient | (fraction.remainder != 0 ? 1u : 0u);
    return RoundPack(negative, exp, q.quotient, extra);
}

bool operator==(Extended a, Extended b) {
    return (a <=> b) == 0;
}

std::partial_ordering operator<=>(Extended a, Extended b) {
    if (a.isNaN() || b.isNaN())
        return std::partial_ordering::unordered;
    if (a.isZero() && b.isZero())
        return std::partial_ordering::equivalent;
    if (a.negative() != b.negative())
        return a.negative() ? std::partial_ordering::less : std::partial_ordering::greater;
    // Same sign, at most one of them zero.
    auto magnitude = [](Extended x) {
        if (x.isZero())
            return Unpacked{false, std::numeric_limits<int>::min(), 0};
        if (!x.isFinite())
            return Unpacked{false, kMaxExponent, kTop};
        return Unpack(x);
    };
    const Unpacked x = magnitude(a);
    const Unpacked y = magnitude(b);
    std::partial_ordering order = std::partial_ordering::equivalent;
    if (MagnitudeLess(x, y))
        order = std::partial_ordering::less;
    else if (MagnitudeLess(y, x))
        order = std::partial_ordering::greater;
    if (a.negative())
        order = 0 <=> order;
    return order;
}

std::uint64_t detail::StoreGeneral(Extended value) {
    if (value.isZero() || value.isNaN())
        return 0;
    std::uint64_t kept;
    int exp;
    if (!value.isFinite()) {
        kept = (1ull << 40) - 1;
        exp = 255;
    } else {
        const Unpacked u = Unpack(value);
        exp = u.exp - kBias + kRealBias;
        kept = u.sig >> 24;
        if ((u.sig >> 23) & 1) {
            ++kept;
            if (kept >> 40) {
                kept >>= 1;
                ++exp;
            }
        }
        if (exp <= 0)
            return 0;
        if (exp > 255) {
            exp = 255;
            kept = (1ull << 40) - 1;
        }
    }
    return static_cast<std::uint64_t>(exp) | ((kept & kFractionMask) << 8) |
           (value.negative() ? 1ull << 47 : 0);
}

Real48 Real48::fromInt(std::int32_t value) {
    return Real48(Extended::fromInt(value));
}

double Real48::toDouble() const {
    return Extended(*this).toDouble();
}

} // namespace lumtaris
