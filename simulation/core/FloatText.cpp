// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/FloatText.h"

#include "simulation/core/WideInt.h"
#include "texts/engine/EngineText.h"

#include <algorithm>
#include <vector>

namespace lumtaris {
namespace {

constexpr int kBias = 16383;
constexpr int kDigits = 18;
constexpr std::uint64_t kTenPow18 = 1000000000000000000ull;

// Ends at 10^19, the largest power of ten that fits 64 bits.
constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// Fills from the last digit to the first, with leading zeros for a short value. The value must be
// below 10^18, or its top digits are lost.
void WriteDigits(std::uint64_t value, Decimal18& out) {
    for (int i = kDigits - 1; i >= 0; --i) {
        out.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Exact decimal digits of an arbitrary finite value through a big integer:
// sig x 2^e2 is sig << e2 for e2 >= 0 and (sig x 5^-e2) x 10^e2 below. Only
// values far outside the volumes of a run come here.
void ExactDigits(std::uint64_t sig, int e2, Decimal18& out) {
    // Limbs of 32 bits, least significant first, so a carry out of the top limb is simply
    // appended.
    std::vector<std::uint32_t> n{static_cast<std::uint32_t>(sig),
                                 static_cast<std::uint32_t>(sig >> 32)};
    auto multiply = [&n](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : n) {
            const std::uint64_t p = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry != 0)
            n.push_back(static_cast<std::uint32_t>(carry));
    };
    int decimalShift = 0;
    if (e2 >= 0) {
        // At most 31 bits at a time, because the factor is a 32-bit value: an exponent of 70
        // multiplies by 2^31, 2^31 and 2^8.
        for (int e = e2; e > 0; e -= std::min(e, 31))
            multiply(1u << std::min(e, 31));
    } else {
        // The largest power of five that fits 32 bits; the remaining factor is then at most 5^12.
        constexpr std::uint32_t kFivePow13 = 1220703125u;
        int e = -e2;
        for (; e >= 13; e -= 13)
            multiply(kFivePow13);
        std::uint32_t rest = 1;
        for (; e > 0; --e)
            rest *= 5;
        multiply(rest);
        // The integer now stands for the value times 10^-e2, which the decimal exponent takes back
        // below.
        decimalShift = e2;
    }
    // Groups of nine digits, least significant first.
    std::vector<std::uint32_t> groups;
    // Long division by 10^9 from the top limb down. The remainder stays below 10^9, so each
    // quotient fits its limb again. Emptied top limbs are dropped, but one is kept for the loop
    // test to find the final zero.
    while (!(n.size() == 1 && n[0] == 0)) {
        std::uint64_t remainder = 0;
        for (auto it = n.rbegin(); it != n.rend(); ++it) {
            const std::uint64_t cur = (remainder << 32) | *it;
            *it = static_cast<std::uint32_t>(cur / 1000000000u);
            remainder = cur % 1000000000u;
        }
        groups.push_back(static_cast<std::uint32_t>(remainder));
        while (n.size() > 1 && n.back() == 0)
            n.pop_back();
    }
    std::string all = std::to_string(groups.back());
    for (auto it = groups.rbegin() + 1; it != groups.rend(); ++it) {
        const std::string group = std::to_string(*it);
        // Only the leading group goes without padding: the groups 1 and 5 must read 1000000005,
        // not 15.
        all.append(9 - group.size(), '0');
        all += group;
    }
    // sig >= 2^63 has at least nineteen digits.
    int exponent = static_cast<int>(all.size()) - 1 + decimalShift;
    std::uint64_t q = 0;
    for (int i = 0; i < kDigits; ++i)
        q = q * 10 + static_cast<std::uint64_t>(all[static_cast<std::size_t>(i)] - '0');
    const char next = all[kDigits];
    const bool beyond = all.find_first_not_of('0', kDigits + 1) != std::string::npos;
    // The nineteenth digit decides, and the digits after it tell a real tie from a value above the
    // half. On a tie an odd last digit goes up and an even one stays.
    if (next > '5' || (next == '5' && (beyond || (q & 1) != 0)))
        ++q;
    // Eighteen nines rounded up have nineteen digits; the surplus zero moves into the exponent.
    if (q == kTenPow18) {
        q /= 10;
        ++exponent;
    }
    WriteDigits(q, out);
    out.exponent = exponent;
}

} // namespace

Decimal18 ToDecimal18(Extended value) {
    Decimal18 out;
    out.negative = value.negative();
    out.digits.fill('0');
    // Zero leaves with the default flag and exponent. Infinite and NaN values would look like zero
    // too, so callers must sort them out first, as FixedText does.
    if (value.isZero() || !value.isFinite())
        return out;
    out.zero = false;
    // A biased exponent of 0 has the same scale as 1 in the extended format.
    int exp = value.biasedExponent() == 0 ? 1 : value.biasedExponent();
    std::uint64_t sig = value.significand();
    // Shifts the top bit of the significand into place and lowers the exponent by as much, so the
    // value is unchanged and the binary exponent below is its true magnitude.
    const int normalise = wide::CountLeadingZeros(sig);
    sig <<= normalise;
    exp -= normalise;
    const int binary = exp - kBias; // 2^binary <= value < 2^(binary + 1)
    const int s = 63 - binary;      // value = sig / 2^s
    // floor(binary x log10 2), exact for the binary exponents tried here.
    const int estimate = static_cast<int>((static_cast<std::int64_t>(binary) * 78913) >> 18);
    // The estimate can be one too low within a binary range: for 8 to below 16 it is 0 and k is
    // 17, so 8 gives 18 digits but 12 gives 19.
    const int k = 17 - estimate; // value x 10^k has 18 or 19 integer digits
    // The bounds keep the shifts defined and k inside the table. Together they admit values from
    // 1/64 to below 2^60; the rest take the slower exact path.
    if (s >= 1 && s <= 127 && k >= 0 && k <= 19) {
        const wide::U128 p = wide::Mul(sig, kPowersOfTen[static_cast<std::size_t>(k)]);
        // q = floor(p / 2^s), fraction = the remainder bits, left-aligned.
        std::uint64_t q;
        std::uint64_t fractionHi;
        bool fractionLow;
        // Three cases, because shifting a 64-bit word by 64 is undefined in C++. The fraction
        // keeps its top 64 bits and one flag for anything below them, which is enough to recognise
        // an exact half.
        if (s < 64) {
            q = (p.hi << (64 - s)) | (p.lo >> s);
            fractionHi = p.lo << (64 - s);
            fractionLow = false;
        } else if (s == 64) {
            q = p.hi;
            fractionHi = p.lo;
            fractionLow = false;
        } else {
            q = p.hi >> (s - 64);
            fractionHi = (p.hi << (128 - s)) | (p.lo >> (s - 64));
            fractionLow = (p.lo << (128 - s)) != 0;
        }
        int exponent = estimate;
        bool up;
        if (q >= kTenPow18) {
            // Nineteen digits: drop the last one, which decides with the fraction.
            const std::uint64_t last = q % 10;
            q /= 10;
            ++exponent;
            const bool rest = fractionHi != 0 || fractionLow;
            // A dropped 5 is a tie only when no fraction follows it; with one, the value lies
            // above the half.
            up = last > 5 || (last == 5 && (rest || (q & 1) != 0));
        } else {
            constexpr std::uint64_t kHalf = 1ull << 63;
            up = fractionHi > kHalf || (fractionHi == kHalf && (fractionLow || (q & 1) != 0));
        }
        // The increment happens inside the condition, and only when rounding up.
        if (up && ++q == kTenPow18) {
            q /= 10;
            ++exponent;
        }
        WriteDigits(q, out);
        out.exponent = exponent;
        return out;
    }
    // The exponent passed is -s, as the significand is already normalised.
    ExactDigits(sig, exp - kBias - 63, out);
    return out;
}

std::string FixedText(Extended value, std::int32_t decimals) {
    if (value.isNaN())
        return "NAN";
    if (!value.isFinite())
        return value.negative() ? "-INF" : "INF";
    const int places = std::clamp<std::int32_t>(decimals, 0, kDigits);
    const Decimal18 d = ToDecimal18(value);

    // The digits kept after the second rounding, most significant first, and
    // the number of them that stand before the comma.
    std::array<char, 8> kept{};
    int length = 0;
    // Can be zero or negative: 250.5 has three digits before the comma, 0.05 gives -1.
    int point = d.exponent + 1;
    if (!d.zero) {
        // Six significant digits at most: 1234567 without decimals keeps 123457 and is written as
        // 1234570. A negative count means the value lies too far below the last place to round up
        // to it.
        const int keep = std::min(point + places, 6);
        if (keep >= 0) {
            for (int i = 0; i < keep; ++i)
                kept[static_cast<std::size_t>(i)] = d.digits[static_cast<std::size_t>(i)];
            length = keep;
            // Looks at one digit of the 18-digit string only. Keeping no digit can still round up:
            // 0.06 with one decimal becomes 0,1.
            if (d.digits[static_cast<std::size_t>(keep)] >= '5') {
                // Carries through trailing nines: 9.996 with two decimals turns 999 into 000, then
                // takes a leading 1 and moves the comma, giving 10,00.
                int i = keep - 1;
                while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
                    kept[static_cast<std::size_t>(i--)] = '0';
                if (i >= 0) {
                    ++kept[static_cast<std::size_t>(i)];
                } else {
                    // All nines (or nothing kept): the value rounds up to the
                    // next power of ten.
                    for (int j = length; j > 0; --j)
                        kept[static_cast<std::size_t>(j)] = kept[static_cast<std::size_t>(j - 1)];
                    kept[0] = '1';
                    ++length;
                    ++point;
                }
            }
        }
    }
    // Positions outside the kept digits read as 0. That supplies the zeros after the comma in 0,05
    // as well as those past the sixth digit.
    auto digitAt = [&](int index) {
        return index >= 0 && index < length ? kept[static_cast<std::size_t>(index)] : '0';
    };
    std::string text;
    // Judged after rounding, so -0.004 with two decimals is written as 0,00.
    const bool allZero =
        std::all_of(kept.begin(), kept.begin() + length, [](char c) { return c == '0'; });
    if (d.negative && !allZero)
        text += '-';
    if (point <= 0) {
        text += '0';
    } else {
        for (int i = 0; i < point; ++i)
            text += digitAt(i);
    }
    if (places > 0) {
        text += DecimalSeparator();
        for (int i = 0; i < places; ++i)
            text += digitAt(point + i);
    }
    return text;
}

} // namespace lumtaris
