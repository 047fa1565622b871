// SPDX-License-Identifier: GPL-3.0-or-later
// The integer-coded extended arithmetic against the x87 hardware, and the
// 6-byte real against an independent rounding of the same value.
#include "simulation/core/FloatText.h"
#include "simulation/core/Real48.h"
#include "simulation/core/Rounding.h"
#include "simulation/core/TransferModel.h"
#include "simulation/core/WideInt.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace lumtaris {
namespace {

// Software arithmetic on 64-bit significands is compared bit for bit with the processor's long
// double, and the 6-byte real with a separately written rounding. ToLong and FromLong carry values
// between the two forms, OperandSource draws operands rich in edge cases, and SameBits and Show
// compare and print them. Tests that need the hardware as reference skip themselves when this
// constant is false; those with fixed expected values run on every host. Further tests cover
// rounding to integers, conversions, wide multiplication and division, and decimal digits.
constexpr bool kHostIsX87 =
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
    true;
#else
    false;
#endif

long double ToLong(Extended e) {
    // A long double takes 12 or 16 bytes in memory but the format fills only 10; zeroing the array
    // gives the padding a defined value.
    unsigned char raw[sizeof(long double)] = {};
    const std::uint64_t sig = e.significand();
    // The sign sits in bit 15, above the 15-bit exponent. The value 1 gives 0x3fff here and a
    // significand of 0x8000000000000000.
    const std::uint16_t se =
        static_cast<std::uint16_t>(e.biasedExponent() | (e.negative() ? 0x8000 : 0));
    // Little-endian layout: the significand in bytes 0 to 7, sign and exponent in bytes 8 and 9.
    // Copying bytes instead of calculating lets denormals, infinities and NaN through unchanged.
    std::memcpy(raw, &sig, 8);
    std::memcpy(raw + 8, &se, 2);
    long double v;
    std::memcpy(&v, raw, sizeof v);
    return v;
}

Extended FromLong(long double v) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &v, sizeof v);
    std::uint64_t sig;
    std::uint16_t se;
    std::memcpy(&sig, raw, 8);
    std::memcpy(&se, raw + 8, 2);
    // Undoes ToLong; the padding beyond byte 9 is ignored because its content is arbitrary.
    return Extended::fromBits((se & 0x8000) != 0, se & 0x7fff, sig);
}

std::string Show(Extended e) {
    char buf[64];
    // Printed in hexadecimal so that a difference in the last bit shows in a failure message; 1
    // appears as +3fff:8000000000000000.
    std::snprintf(buf, sizeof buf, "%c%04x:%016llx", e.negative() ? '-' : '+', e.biasedExponent(),
                  static_cast<unsigned long long>(e.significand()));
    return buf;
}

bool SameBits(Extended a, Extended b) {
    // Any two NaNs count as the same, whatever their sign or payload. Everything else must agree
    // in every bit, so +0 and -0 differ here although they compare equal as numbers.
    if (a.isNaN() || b.isNaN())
        return a.isNaN() && b.isNaN();
    return a.negative() == b.negative() && a.biasedExponent() == b.biasedExponent() &&
           a.significand() == b.significand();
}

// Operands that make the interesting cases frequent: significands with few
// significant bits (exact ties), runs of ones (carries), neighbours of
// another operand (cancellation), and exponents near each other, near the
// ends of the 6-byte range and near the ends of the extended range.
class OperandSource {
public:
    // The generator gives the same numbers for the same seed, so a failing operand comes back when
    // the same build runs again.
    explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t bits() { return rng_(); }
    // Gives 0 to n - 1; n must be positive, since it is the divisor.
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    std::uint64_t significand() {
        std::uint64_t sig = bits();
        switch (below(5)) {
        case 0: // few significant bits
            // The shift is 0 to 63, because shifting a 64-bit value by 64 is undefined. A shift of
            // 60 leaves only the top four bits.
            sig &= ~0ull << below(64);
            break;
        case 1: // a run of ones at the bottom
            sig |= (1ull << below(64)) - 1;
            break;
        case 2: // all ones or the bare leading one
            // The zero turns into the bare leading one through the OR at the end.
            sig = below(2) ? ~0ull : 0;
            break;
        default:
            break;
        }
        // The extended format stores its leading one explicitly, and a normal number must have it
        // set.
        return sig | (1ull << 63);
    }

    int exponent() {
        switch (below(8)) {
        case 0: // anywhere in the normal range
            // 1 to 0x7ffe leaves out 0, used by zero and denormals, and 0x7fff, used by infinities
            // and NaN.
            return 1 + below(0x7ffe);
        case 1: // the ends of the 6-byte range
            // Within 3 either side of 126 and -128, the exponents of the largest and smallest
            // 6-byte values, so both overflow and underflow on storing occur.
            return 16383 + (below(2) ? 126 : -128) + below(7) - 3;
        case 2: // the ends of the extended range
            // 70 exponents at each end are more than the 64 bits of a significand, so results
            // reach through the whole denormal range and past the largest value.
            return below(2) ? 1 + below(70) : 0x7ffe - below(70);
        default: // the volumes, levels and radii of a run
            // Exponents from -40 to 39, drawn in five of eight cases.
            return 16383 - 40 + below(80);
        }
    }

    Extended any() {
        if (below(64) == 0)
            return Extended::fromBits(below(2) != 0, 0, 0);
        if (below(64) == 0) // a denormal
            return Extended::fromBits(below(2) != 0, 0, bits() >> (1 + below(63)));
        return Extended::fromBits(below(2) != 0, static_cast<std::uint16_t>(exponent()),
                                  significand());
    }

    // A second operand close to the first in exponent and often in value.
    Extended near(Extended a) {
        if (below(3) == 0)
            return any();
        // From 70 below to 69 above: wide enough that the smaller operand of a sum can lie wholly
        // beneath the 64 bits of the larger and act only through rounding.
        int exp = a.biasedExponent() + below(140) - 70;
        if (below(2))
            exp = a.biasedExponent() + below(5) - 2;
        // The first operand may be zero or lie at an end of the range. Without the clamp a
        // negative exponent would wrap in the cast to 16 bits.
        exp = std::clamp(exp, 1, 0x7ffe);
        std::uint64_t sig = significand();
        // Only the bits below the top one can differ from the first operand. With a shift of 60 it
        // is just the lowest four, so a subtraction cancels nearly everything.
        if (below(2))
            sig = a.significand() ^ (bits() >> (1 + below(63)));
        return Extended::fromBits(below(2) != 0, static_cast<std::uint16_t>(exp),
                                  sig | (1ull << 63));
    }

private:
    std::mt19937_64 rng_;
};

TEST(ExtendedArithmetic, MatchesX87OnRandomOperands) {
    if (!kHostIsX87)
        GTEST_SKIP() << "long double is not the x87 format here";
    OperandSource source(20240611);
    for (int i = 0; i < 400000; ++i) {
        const Extended a = source.any();
        const Extended b = source.near(a);
        // The volatile operands have to be loaded at run time, so the compiler cannot work out the
        // results beforehand and the processor does the arithmetic.
        const volatile long double la = ToLong(a);
        const volatile long double lb = ToLong(b);
        // ASSERT stops at the first mismatch; the message gives both operands exactly, enough to
        // repeat the case alone.
        ASSERT_TRUE(SameBits(a + b, FromLong(la + lb))) << Show(a) << " + " << Show(b);
        ASSERT_TRUE(SameBits(a - b, FromLong(la - lb))) << Show(a) << " - " << Show(b);
        ASSERT_TRUE(SameBits(a * b, FromLong(la * lb))) << Show(a) << " * " << Show(b);
        ASSERT_TRUE(SameBits(a / b, FromLong(la / lb))) << Show(a) << " / " << Show(b);
        ASSERT_EQ(a == b, la == lb) << Show(a) << " == " << Show(b);
        ASSERT_EQ(a < b, la < lb) << Show(a) << " < " << Show(b);
        ASSERT_EQ(a > b, la > lb) << Show(a) << " > " << Show(b);
    }
}

TEST(ExtendedArithmetic, SpecialOperands) {
    if (!kHostIsX87)
        GTEST_SKIP() << "long double is not the x87 format here";
    const Extended values[] = {
        Extended(),
        -Extended(),
        Extended::fromInt(1),
        Extended::fromInt(-3),
        Extended::fromBits(false, 0x7fff, 1ull << 63),            // +inf
        Extended::fromBits(true, 0x7fff, 1ull << 63),             // -inf
        Extended::fromBits(false, 0x7fff, 0xC000000000000000ull), // NaN
        Extended::fromBits(false, 0x7ffe, ~0ull),                 // largest
        Extended::fromBits(false, 1, 1ull << 63),                 // smallest normal
        Extended::fromBits(true, 0, 1),                           // smallest denormal
        Extended::fromBits(false, 0, 0x7fffffffffffffffull),      // largest denormal
    };
    // Every value meets every other and itself, 121 pairs, among them infinity minus infinity,
    // zero times infinity and zero by zero, whose results are NaN.
    for (Extended a : values) {
        for (Extended b : values) {
            const volatile long double la = ToLong(a);
            const volatile long double lb = ToLong(b);
            EXPECT_TRUE(SameBits(a + b, FromLong(la + lb))) << Show(a) << " + " << Show(b);
            EXPECT_TRUE(SameBits(a - b, FromLong(la - lb))) << Show(a) << " - " << Show(b);
            EXPECT_TRUE(SameBits(a * b, FromLong(la * lb))) << Show(a) << " * " << Show(b);
            EXPECT_TRUE(SameBits(a / b, FromLong(la / lb))) << Show(a) << " / " << Show(b);
            // NaN equals nothing, not even itself, while +0 equals -0; the comparison operators
            // have to follow both rules.
            EXPECT_EQ(a == b, la == lb) << Show(a) << " == " << Show(b);
            EXPECT_EQ(a < b, la < lb) << Show(a) << " < " << Show(b);
        }
    }
}

// Whole runs: every field after every phase equals the same arithmetic done
// by the x87, rounded the same way on each store.
TEST(ExtendedArithmetic, ModelPhasesMatchX87) {
    if (!kHostIsX87)
        GTEST_SKIP() << "long double is not the x87 format here";
    // Rounding to 40 bits happens only in store; load is exact. Each assignment to a field must
    // pass through store once, as a further or missing rounding would change the last bits.
    auto store = [](long double v) { return Real48(FromLong(v)); };
    auto load = [](Real48 r) { return ToLong(Extended(r)); };
    // The model's own constants are used, so a difference found here comes from the arithmetic;
    // their values are checked in a test of their own.
    const long double pi = ToLong(constants::pi());
    const long double tenThousandth = ToLong(constants::tenThousandth());
    std::mt19937_64 rng(1512);
    for (int run = 0; run < 100; ++run) {
        // 0 to 1000 ml, and radii from 5 to 50 below.
        const auto v1 = static_cast<std::int32_t>(rng() % 1001);
        const auto v2 = static_cast<std::int32_t>(rng() % 1001);
        const auto r1 = static_cast<std::int32_t>(5 + rng() % 46);
        const auto r2 = static_cast<std::int32_t>(5 + rng() % 46);
        SimulationState s;
        SetStartSituation(s, Real48::fromInt(v1), Real48::fromInt(v2), Real48::fromInt(r1),
                          Real48::fromInt(r2));
        const volatile long double thousand = 1000.0f;
        Real48 V1 = store(v1 * thousand), V2 = store(v2 * thousand);
        // Volume in mm³ times 0.0001 gives the level: 1000 ml are 1000000 mm³ and stand 100 high.
        Real48 H1 = store(load(V1) * tenThousandth), H2 = store(load(V2) * tenThousandth);
        Real48 VS1, VS2;
        auto dip = [&] {
            const volatile long double radius1 = r1, radius2 = r2;
            // The order of the factors matters, since each product is rounded to 64 bits: radius
            // squared, then pi, then the level. Radius 50 at level 100 gives about 785398 mm³.
            VS1 = store((radius1 * radius1 * pi) * load(H1));
            VS2 = store((radius2 * radius2 * pi) * load(H2));
        };
        dip();
        for (int phase = 1; phase <= 3 * 200; ++phase) {
            // The model moves first; its Phase then tells which of the three actions the reference
            // has to repeat.
            AdvanceModel(s);
            if (s.Phase == 1) {
                dip();
            } else if (s.Phase == 2) {
                // The contents are worked out again from the levels before the volumes change;
                // taking them after the subtraction would use levels that have already dropped.
                dip();
                V1 = store(load(V1) - load(VS1));
                V2 = store(load(V2) - load(VS2));
            } else {
                // Here the contents cross over: what was taken from tub 2 goes into tub 1 and the
                // reverse. They are then set to zero, as nothing is left to pour.
                V1 = store(load(V1) + load(VS2));
                V2 = store(load(V2) + load(VS1));
                VS1 = VS2 = Real48();
            }
            // Levels come last in every phase because they derive from the volumes just stored,
            // and the next dip reads them.
            H1 = store(load(V1) * tenThousandth);
            H2 = store(load(V2) * tenThousandth);
            ASSERT_EQ(s.V1.bytes(), V1.bytes())
                << v1 << "/" << v2 << " " << r1 << "/" << r2 << " phase " << phase;
            ASSERT_EQ(s.V2.bytes(), V2.bytes())
                << v1 << "/" << v2 << " " << r1 << "/" << r2 << " phase " << phase;
            ASSERT_EQ(s.VS1.bytes(), VS1.bytes()) << phase;
            ASSERT_EQ(s.VS2.bytes(), VS2.bytes()) << phase;
            ASSERT_EQ(s.H1.bytes(), H1.bytes()) << phase;
            ASSERT_EQ(s.H2.bytes(), H2.bytes()) << phase;
        }
    }
}

TEST(ExtendedArithmetic, ExactTiesRoundToEven) {
    // 2^63 + 1 needs all 64 bits; adding one half of its last place is a tie.
    const Extended odd = Extended::fromBits(false, 16383 + 63, 0x8000000000000001ull);
    const Extended half = Extended::fromDouble(0.5);
    // 2^63 + 1.5 lies midway between + 1 and + 2 and goes to + 2, whose last bit is 0. The next
    // line has 2^63 + 2.5, which goes down to + 2 by the same rule.
    EXPECT_EQ((odd + half).significand(), 0x8000000000000002ull);
    const Extended even = Extended::fromBits(false, 16383 + 63, 0x8000000000000002ull);
    EXPECT_EQ((even + half).significand(), 0x8000000000000002ull);
    EXPECT_EQ((even - half).significand(), 0x8000000000000002ull);
    EXPECT_EQ((odd - half).significand(), 0x8000000000000000ull);
    // (2^32 + 1)^2 = 2^64 + 2^33 + 1: the dropped bit is a tie above an even bit.
    const Extended root = Extended::fromInt((1ll << 32) + 1);
    // The product needs 65 bits, so its last place is worth 2 and the final 1 is half of it. The
    // kept part, 2^63 + 2^32, is even and stays.
    EXPECT_EQ((root * root).significand(), 0x8000000100000000ull);
}

TEST(NearestInt, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        std::int32_t nearest;
    };
    // The fractions of one half are exact in a double even near the ends of the range, so these
    // really are ties: 1000000000.5 goes down and 1000000001.5 goes up to 1000000002.
    const Case cases[] = {
        {0.0, 0},
        {0.49, 0},
        {0.5, 0},
        {0.75, 1},
        {1.5, 2},
        {2.5, 2},
        {430.0, 430},
        {525.5000001, 526},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {-3.7, -4},
        {1e9 + 0.5, 1000000000},
        {1e9 + 1.5, 1000000002},
        {2147483646.5, 2147483646},
        {2147483647.0, 2147483647},
        {-2147483646.5, -2147483646},
        {-2147483647.0, -2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestInt(Extended::fromDouble(c.value)), c.nearest) << c.value;
}

TEST(NearestInt, DecidesOnTheExtendedValueNotItsDouble) {
    // One unit in the last of the 64 places off 2.5 or 0.5: the nearest
    // double is the half itself.
    auto offBy = [](double value, int units) {
        const Extended e = Extended::fromDouble(value);
        // Units are added to the magnitude, so +1 moves -2.5 away from zero, to -3 when rounded.
        // One unit below 0.5 cannot be made this way, as it would clear the leading one; that
        // value is built directly at the end.
        return Extended::fromBits(e.negative(), e.biasedExponent(), e.significand() + units);
    };
    // Narrowing to 53 bits loses the extra unit. A rounding that went through double would see a
    // tie and give 2 where 3 is right.
    EXPECT_EQ(offBy(2.5, 1).toDouble(), 2.5);
    EXPECT_EQ(offBy(2.5, -1).toDouble(), 2.5);
    EXPECT_EQ(NearestInt(offBy(2.5, 1)), 3);
    EXPECT_EQ(NearestInt(offBy(2.5, -1)), 2);
    EXPECT_EQ(NearestInt(offBy(-2.5, 1)), -3);
    EXPECT_EQ(NearestInt(offBy(3.5, -1)), 3);
    EXPECT_EQ(NearestInt(offBy(0.5, 1)), 1);
    EXPECT_EQ(NearestInt(Extended::fromBits(false, 16383 - 2, ~0ull)), 0); // just below 0.5
}

TEST(NearestInt, IsHeldAtTheEndsOfTheRange) {
    constexpr std::int32_t kLimit = 2147483647;
    EXPECT_EQ(NearestInt(Extended::fromInt(1ll << 31)), kLimit);
    // The range is symmetric: -2147483648 would fit in 32 bits but is held at -2147483647.
    EXPECT_EQ(NearestInt(Extended::fromInt(-(1ll << 31))), -kLimit);
    EXPECT_EQ(NearestInt(Extended::fromInt(INT64_MAX)), kLimit);
    EXPECT_EQ(NearestInt(Extended::fromBits(true, 16383 + 64, 1ull << 63)), -kLimit); // -2^64
    EXPECT_EQ(NearestInt(Extended::fromBits(false, 0x7ffe, ~0ull)), kLimit);
    EXPECT_EQ(NearestInt(Extended::fromBits(false, 0x7fff, 1ull << 63)), kLimit); // +infinity
    EXPECT_EQ(NearestInt(Extended::fromBits(true, 0x7fff, 1ull << 63)), -kLimit);
    EXPECT_EQ(NearestInt(Extended::fromBits(false, 0x7fff, 3ull << 62)), 0); // NaN
    EXPECT_EQ(NearestInt(Extended::fromBits(true, 0, 0)), 0);
    EXPECT_EQ(NearestInt(Extended::fromBits(false, 0, 1)), 0); // the smallest denormal
    EXPECT_EQ(NearestInt(Extended::fromBits(false, 16383 - 70, 1ull << 63)), 0);
}

TEST(NearestInt, MatchesX87OnRandomValues) {
    if (!kHostIsX87)
        GTEST_SKIP() << "long double is not the x87 format here";
    OperandSource source(31);
    for (int i = 0; i < 400000; ++i) {
        const Extended e = source.any();
        const long double rounded = std::nearbyintl(ToLong(e)); // the default mode: ties to even
        // Held before the cast, because converting a value outside the target type's range is
        // undefined. The source draws no NaN, so the clamp has a number to work on.
        const long double held = std::clamp(rounded, -2147483647.0L, 2147483647.0L);
        ASSERT_EQ(NearestInt(e), static_cast<std::int32_t>(held)) << Show(e);
    }
}

TEST(ExtendedConversions, MatchX87) {
    if (!kHostIsX87)
        GTEST_SKIP() << "long double is not the x87 format here";
    OperandSource source(7);
    for (int i = 0; i < 100000; ++i) {
        // The random shift spreads the numbers over all bit lengths; unshifted 64-bit values would
        // almost all be huge.
        const auto n = static_cast<std::int64_t>(source.bits() >> source.below(64));
        const std::int64_t signedN = source.below(2) ? -n : n;
        ASSERT_TRUE(
            SameBits(Extended::fromInt(signedN), FromLong(static_cast<long double>(signedN))))
            << signedN;
        double d;
        // Any 64 bits are taken as a double, so subnormals, infinities and NaN can turn up too.
        const std::uint64_t raw = source.bits();
        std::memcpy(&d, &raw, sizeof d);
        ASSERT_TRUE(SameBits(Extended::fromDouble(d), FromLong(static_cast<long double>(d)))) << d;
        const Extended e = source.any();
        const double expected = static_cast<double>(ToLong(e));
        const double got = e.toDouble();
        // Comparing bytes tells +0 from -0, which == would not. NaNs are let through separately
        // because their payloads may differ.
        ASSERT_TRUE((std::isnan(got) && std::isnan(expected)) ||
                    std::memcmp(&got, &expected, sizeof got) == 0)
            << Show(e);
    }
    // Its magnitude, 2^63, has no positive counterpart in the type, so the conversion cannot
    // simply negate the signed number.
    EXPECT_TRUE(
        SameBits(Extended::fromInt(INT64_MIN), FromLong(static_cast<long double>(INT64_MIN))));
    for (int shift = -1080; shift < -1010; ++shift) { // the subnormal doubles and their edge
        // All ones lie just under the next power of two, so rounding carries. At shift -1023 the
        // result becomes 2^-1022, the smallest normal double; at -1076 it falls to zero.
        const Extended e =
            Extended::fromBits(false, static_cast<std::uint16_t>(16383 + shift), ~0ull);
        const double expected = static_cast<double>(ToLong(e));
        EXPECT_EQ(e.toDouble(), expected) << shift;
    }
}

TEST(ExtendedConstants, AreTheNearestValues) {
    // Only the comparison with long double literals depends on the host, so the rest of this test
    // runs everywhere.
    if (kHostIsX87) {
        EXPECT_TRUE(SameBits(constants::pi(), FromLong(3.14159265358979323846264338327950288L)));
        EXPECT_TRUE(SameBits(constants::tenThousandth(), FromLong(0.0001L)));
        EXPECT_TRUE(SameBits(constants::thousandth(), FromLong(0.001L)));
    }
    EXPECT_TRUE(SameBits(constants::thousand(), Extended::fromFloat(1000.0f)));
    // 0.001 as an extended lies just below 0.001, so 125 x 0.001 does too.
    EXPECT_LT(Extended::fromInt(125) * constants::thousandth(),
              Extended::fromInt(1) / Extended::fromInt(8));
}

TEST(WideInt, PortableMatchesNative) {
    std::mt19937_64 rng(99);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t a = rng() >> (rng() % 64), b = rng() >> (rng() % 64);
        const wide::U128 native = wide::Mul(a, b);
        const wide::U128 portable = wide::MulPortable(a, b);
        ASSERT_EQ(native.hi, portable.hi);
        ASSERT_EQ(native.lo, portable.lo);
        // Setting the lowest bit keeps the divisor from being zero.
        const std::uint64_t d = b | 1;
        // The high word must be smaller than the divisor, or the quotient would not fit in 64
        // bits. The remainder of a by d ensures that.
        const std::uint64_t hi = a % d;
        const wide::QuotientRemainder n = wide::Div(hi, b, d);
        const wide::QuotientRemainder p = wide::DivPortable(hi, b, d);
        ASSERT_EQ(n.quotient, p.quotient);
        ASSERT_EQ(n.remainder, p.remainder);
    }
}

// The divisions whose digit estimates need correcting, and divisors whose
// top bit is already set or lies at the bottom.
TEST(WideInt, PortableDivisionAtItsEdges) {
    constexpr std::uint64_t kMax = ~0ull;
    // Each entry keeps hi below d. In the third, the quotient is all ones, the largest possible,
    // with remainder d - 1.
    const struct {
        std::uint64_t hi, lo, d;
    } cases[] = {
        {0, 0, 1},
        {0, kMax, 1},
        {kMax - 1, kMax, kMax},
        {kMax - 1, 0, kMax},
        {(1ull << 63) - 1, kMax, 1ull << 63},
        {0x7fffffffffffffffull, 0x8000000000000000ull, 0x8000000000000001ull},
        {0xfffffffeull, kMax, 0xffffffffull},
        {0x80000000ull, 0, 0x80000001ull},
        {0x123456789abcdefull, 0xfedcba9876543210ull, 0x123456789abcdf0ull},
        {1, 0, 2},
        {0xffffffff00000000ull, 0x00000000ffffffffull, 0xffffffff00000001ull},
    };
    for (const auto& c : cases) {
        const wide::QuotientRemainder n = wide::Div(c.hi, c.lo, c.d);
        const wide::QuotientRemainder p = wide::DivPortable(c.hi, c.lo, c.d);
        EXPECT_EQ(n.quotient, p.quotient) << c.hi << ':' << c.lo << " / " << c.d;
        EXPECT_EQ(n.remainder, p.remainder) << c.hi << ':' << c.lo << " / " << c.d;
    }
}

// The rounding to 40 bits computed another way: scale the magnitude to
// [2^39, 2^40), add one half and cut (exact in long double).
std::array<std::uint8_t, 6> ReferenceBytes(long double v) {
    std::array<std::uint8_t, 6> bytes{};
    if (v == 0)
        return bytes;
    int exp;
    const long double m = std::frexp(std::fabs(v), &exp); // [0.5, 1)
    auto kept = static_cast<std::uint64_t>(std::floor(std::ldexp(m, 40) + 0.5L));
    // Rounding up a run of ones reaches 2^40, one bit too many; halving it and raising the
    // exponent keeps the value.
    if (kept == (1ull << 40)) {
        kept >>= 1;
        ++exp;
    }
    // frexp gives a fraction from one half up, so the exponent of the leading one is exp - 1; 129
    // is the bias. The value 1 has exp 1 and gets byte 129.
    int byte0 = exp - 1 + 129;
    // An exponent byte of 0 means zero in this format, so anything too small loses its sign and
    // digits as well.
    if (byte0 <= 0)
        return bytes;
    // The format has no infinity; values too large become the largest one, with their sign.
    if (byte0 > 255) {
        byte0 = 255;
        kept = (1ull << 40) - 1;
    }
    bytes[0] = static_cast<std::uint8_t>(byte0);
    for (int i = 1; i < 6; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kept >> (8 * (i - 1)));
    // The top bit of the 40 is 1 for every nonzero value and need not be stored, so the sign takes
    // its place.
    bytes[5] = static_cast<std::uint8_t>((bytes[5] & 0x7f) | (v < 0 ? 0x80 : 0));
    return bytes;
}

TEST(Real48Format, StoringRoundsHalfUpTo40Bits) {
    if (!kHostIsX87)
        GTEST_SKIP() << "the reference rounding needs the x87 long double";
    OperandSource source(48);
    for (int i = 0; i < 200000; ++i) {
        Extended e = source.any();
        if (!e.isFinite())
            continue;
        // Storing drops 24 bits. They are set to 0x7fffff, 0x800000 or 0x800001: just under half,
        // exactly half and just over, where rounding half up changes its decision.
        if (source.below(3) == 0) // exactly half a unit of the 40th bit, or next to it
            e = Extended::fromBits(e.negative(), e.biasedExponent(),
                                   (e.significand() & ~0xffffffull) |
                                       (0x800000ull - 1 + source.below(3)));
        const Real48 stored(e);
        ASSERT_EQ(stored.bytes(), ReferenceBytes(ToLong(e))) << Show(e);
        // Loading is exact, and storing a loaded value again changes nothing.
        ASSERT_EQ(Real48(Extended(stored)).bytes(), stored.bytes()) << Show(e);
        // Values cut to zero or held at the largest may be far from the original, so the error
        // bound applies only between them: half a unit of the 40th bit, at most 2^-40 of the
        // value.
        if (!stored.isZero() && stored.bytes()[0] != 255) {
            ASSERT_LE(std::fabs(ToLong(Extended(stored)) - ToLong(e)),
                      std::ldexp(std::fabs(ToLong(e)), -40));
        }
    }
}

TEST(Real48Format, RangeEnds) {
    const Extended largest = Extended::fromBits(false, 16383 + 126, ~0ull << 24);
    EXPECT_EQ(Real48(largest).bytes(),
              (std::array<std::uint8_t, 6>{255, 0xff, 0xff, 0xff, 0xff, 0x7f}));
    // Beyond the largest value, and a carry out of the top: the largest value.
    const Extended carry = Extended::fromBits(true, 16383 + 126, ~0ull);
    EXPECT_EQ(Real48(carry).bytes(),
              (std::array<std::uint8_t, 6>{255, 0xff, 0xff, 0xff, 0xff, 0xff}));
    EXPECT_EQ(Real48(Extended::fromBits(false, 0x7fff, 1ull << 63)).bytes()[0], 255);
    // 2^-128 is the smallest value; just below it rounds up to it, further down is 0.
    const Extended smallest = Extended::fromBits(false, 16383 - 128, 1ull << 63);
    EXPECT_EQ(Real48(smallest).bytes(), (std::array<std::uint8_t, 6>{1, 0, 0, 0, 0, 0}));
    // All ones at 2^-129 carry into 2^-128, which can be stored. In the next line the dropped bits
    // are 0x7fffff, just under half, so there is no carry and the result is zero.
    EXPECT_EQ(Real48(Extended::fromBits(false, 16383 - 129, ~0ull)).bytes()[0], 1);
    EXPECT_TRUE(Real48(Extended::fromBits(false, 16383 - 129, 0xFFFFFFFFFF7FFFFFull)).isZero());
    EXPECT_TRUE(Real48(Extended::fromBits(false, 0x7fff, 0xC000000000000000ull)).isZero());
}

TEST(Real48Format, ValuesOfARun) {
    // 1000 ml in mm³ is held exactly.
    const Real48 full = Extended::fromInt(1000) * constants::thousand();
    // 1000000 is 0xF4240 with its leading one at 2^19, so the first byte is 129 + 19 = 148. The
    // digits come lowest byte first, and 0xF4 becomes 0x74 because the positive sign replaces the
    // leading one.
    EXPECT_EQ(full.bytes(), (std::array<std::uint8_t, 6>{148, 0, 0, 0, 0x24, 0x74}));
    EXPECT_EQ(full.toDouble(), 1000000.0);
    // pi x 2500 x 100 mm³ is held as the nearest 40-bit value.
    const Extended exact =
        (Extended::fromInt(50) * Extended::fromInt(50) * constants::pi()) * Extended::fromInt(100);
    const Real48 content = exact;
    // Makes sure the value really needs rounding; otherwise the two bounds below would hold
    // trivially.
    EXPECT_NE(Extended(content), exact);
    // One unit in the 40th place: 39 binary places below the leading one.
    const Extended ulp = Extended::fromBits(false, exact.biasedExponent() - 39, 1ull << 63);
    EXPECT_LE(Extended(content) - exact, ulp / Extended::fromInt(2));
    EXPECT_GE(Extended(content) - exact, -(ulp / Extended::fromInt(2)));
    EXPECT_EQ(Real48::fromInt(-1).toDouble(), -1.0);
}

TEST(Decimal18, MatchesTheCLibraryOnRandomValues) {
    if (!kHostIsX87)
        GTEST_SKIP() << "the reference conversion needs the x87 long double";
    OperandSource source(18);
    for (int i = 0; i < 100000; ++i) {
        Extended e = source.any();
        if (!e.isFinite() || e.isZero())
            continue;
        // Mostly the decimal magnitudes of a run, where the fast path works,
        // and their wider surroundings; the exact path for the whole range is
        // slow at its ends, so only a few values go there.
        const int spread = i % 2 == 0 ? 70 : 400;
        // The exponent is replaced in 199 of 200 rounds, from -70 to 69 or from -400 to 399.
        // Setting the leading one keeps a former denormal valid under its new exponent.
        if (i % 200 != 0)
            e = Extended::fromBits(
                e.negative(), static_cast<std::uint16_t>(16383 - spread + source.below(2 * spread)),
                e.significand() | (1ull << 63));
        char buf[64];
        // One digit before the point and 17 after it make the 18 digits to compare.
        std::snprintf(buf, sizeof buf, "%.17Le", ToLong(e));
        const Decimal18 d = ToDecimal18(e);
        std::string digits(d.digits.begin(), d.digits.end());
        char expected[64];
        // Rebuilds the C library's layout: a sign and at least two digits in the exponent, so 5 is
        // written +05 and longer exponents keep all their digits.
        std::snprintf(expected, sizeof expected, "%s%c.%se%+03d", e.negative() ? "-" : "",
                      digits[0], digits.substr(1).c_str(), d.exponent);
        ASSERT_STREQ(buf, expected) << Show(e);
    }
}

} // namespace
} // namespace lumtaris
