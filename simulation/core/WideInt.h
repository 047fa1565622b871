// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// 128-bit helpers for the extended arithmetic. Where the compiler offers a
// native 128-bit integer it is used; the portable versions give the same
// results on every other compiler and are tested against the native ones.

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

inline U128 Mul(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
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

// (hi:lo) / d for hi < d, so that the quotient fits 64 bits.
constexpr QuotientRemainder DivPortable(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
    std::uint64_t q = 0;
    for (int i = 0; i < 64; ++i) {
        const bool carry = (hi >> 63) != 0;
        hi = (hi << 1) | (lo >> 63);
        lo <<= 1;
        q <<= 1;
        if (carry || hi >= d) {
            hi -= d;
            q |= 1;
        }
    }
    return {q, hi};
}

inline QuotientRemainder Div(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
#if defined(__SIZEOF_INT128__)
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
