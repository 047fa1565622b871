// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// 128-bit helpers for the extended arithmetic. Where the compiler offers a
// native 128-bit integer it is used; the portable versions give the same
// results on every other compiler and are tested against the native ones.
// WebAssembly has no 128-bit multiply or divide: there clang makes calls of
// its runtime (__multi3, __udivti3) out of them, slower than the portable
// versions, so those serve the browser edition.

#include <bit>
#include <cstdint>

namespace lumtaris::wide {

struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

constexpr U128 MulPortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xffffffffu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffu)};
}

#if defined(__SIZEOF_INT128__) && !defined(__wasm__)
#define LUMTARIS_NATIVE_INT128 1
#endif

inline U128 Mul(std::uint64_t a, std::uint64_t b) {
#if defined(LUMTARIS_NATIVE_INT128)
    // __int128 is an extension of GCC and clang, kept for its speed where the
    // compiler offers it: __extension__ says so to -Wpedantic.
    __extension__ const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return MulPortable(a, b);
#endif
}

struct QuotientRemainder {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

// (hi:lo) / d for hi < d, so that the quotient fits 64 bits: long division
// in two 32-bit digits after shifting d's top bit to the top, each digit
// estimated from the divisor's upper half and corrected (Knuth's algorithm D
// for two digits).
constexpr QuotientRemainder DivPortable(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
    constexpr std::uint64_t kBase = 1ull << 32;
    const int s = std::countl_zero(d);
    d <<= s;
    const std::uint64_t dHi = d >> 32, dLo = d & 0xffffffffu;
    const std::uint64_t top = s == 0 ? hi : (hi << s) | (lo >> (64 - s));
    const std::uint64_t low = lo << s;
    const std::uint64_t lowHi = low >> 32, lowLo = low & 0xffffffffu;
    auto digit = [&](std::uint64_t dividend, std::uint64_t next) {
        std::uint64_t q = dividend / dHi;
        std::uint64_t rest = dividend - q * dHi;
        while (q >= kBase || q * dLo > kBase * rest + next) {
            --q;
            rest += dHi;
            if (rest >= kBase)
                break;
        }
        return q;
    };
    const std::uint64_t q1 = digit(top, lowHi);
    // Exact modulo 2^64: the partial remainder is below d.
    const std::uint64_t middle = top * kBase + lowHi - q1 * d;
    const std::uint64_t q0 = digit(middle, lowLo);
    return {q1 * kBase + q0, (middle * kBase + lowLo - q0 * d) >> s};
}

inline QuotientRemainder Div(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
#if defined(LUMTARIS_NATIVE_INT128)
    // As in Mul: a compiler extension, said so to -Wpedantic.
    __extension__ const unsigned __int128 n = (static_cast<unsigned __int128>(hi) << 64) | lo;
    return {static_cast<std::uint64_t>(n / d), static_cast<std::uint64_t>(n % d)};
#else
    return DivPortable(hi, lo, d);
#endif
}

// Shifts (hi:lo) right by n bits; every bit shifted out is ORed into the
// lowest bit ("jamming"), which keeps round-to-nearest decisions exact as
// long as at least two bits lie between the jammed bit and the rounding point.
constexpr U128 ShiftRightJam(U128 v, int n) {
    if (n <= 0)
        return v;
    if (n < 64) {
        const std::uint64_t lost = v.lo << (64 - n);
        return {v.hi >> n, (v.lo >> n) | (v.hi << (64 - n)) | (lost != 0 ? 1u : 0u)};
    }
    if (n == 64)
        return {0, v.hi | (v.lo != 0 ? 1u : 0u)};
    if (n < 128) {
        const std::uint64_t lost = (v.hi << (128 - n)) | v.lo;
        return {0, (v.hi >> (n - 64)) | (lost != 0 ? 1u : 0u)};
    }
    return {0, (v.hi | v.lo) != 0 ? 1u : 0u};
}

constexpr int CountLeadingZeros(std::uint64_t v) {
    return std::countl_zero(v);
}

} // namespace lumtaris::wide
