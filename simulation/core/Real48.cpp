// Interim arithmetic on the host's x87 long double; to be replaced by the
// exact portable implementation.
#include "simulation/core/Real48.h"

#include <cmath>
#include <cstring>

namespace lumtaris {
namespace {

long double toLong(Extended e) {
    unsigned char raw[16] = {};
    std::uint64_t sig = e.significand();
    std::memcpy(raw, &sig, 8);
    std::uint16_t se = e.biasedExponent() | (e.negative() ? 0x8000 : 0);
    std::memcpy(raw + 8, &se, 2);
    long double v;
    std::memcpy(&v, raw, sizeof v);
    return v;
}

Extended fromLong(long double v) {
    unsigned char raw[16] = {};
    std::memcpy(raw, &v, sizeof v);
    std::uint64_t sig;
    std::uint16_t se;
    std::memcpy(&sig, raw, 8);
    std::memcpy(&se, raw + 8, 2);
    return Extended::fromBits(se & 0x8000, se & 0x7fff, sig);
}

} // namespace

Extended Extended::fromInt(std::int64_t value) { return fromLong(static_cast<long double>(value)); }
Extended Extended::fromFloat(float value) { return fromLong(value); }
Extended Extended::fromDouble(double value) { return fromLong(value); }
Extended Extended::fromBits(bool negative, std::uint16_t biasedExponent,
                            std::uint64_t significand) {
    Extended e;
    e.negative_ = negative;
    e.exponent_ = biasedExponent;
    e.significand_ = significand;
    return e;
}
double Extended::toDouble() const { return static_cast<double>(toLong(*this)); }
Extended Extended::operator-() const { return fromBits(!negative_, exponent_, significand_); }

Extended operator+(Extended a, Extended b) { return fromLong(toLong(a) + toLong(b)); }
Extended operator-(Extended a, Extended b) { return fromLong(toLong(a) - toLong(b)); }
Extended operator*(Extended a, Extended b) { return fromLong(toLong(a) * toLong(b)); }
Extended operator/(Extended a, Extended b) { return fromLong(toLong(a) / toLong(b)); }
bool operator==(Extended a, Extended b) { return toLong(a) == toLong(b); }
std::partial_ordering operator<=>(Extended a, Extended b) { return toLong(a) <=> toLong(b); }

Real48::Real48(Extended value) {
    if (value.isZero())
        return;
    std::uint64_t sig = value.significand();
    int exp = value.biasedExponent() - 16383 + 129;
    std::uint64_t kept = sig >> 24;
    if (sig & (1ull << 23)) {
        ++kept;
        if (kept >> 40) {
            kept >>= 1;
            ++exp;
        }
    }
    if (exp <= 0)
        return;
    if (exp > 255) {
        exp = 255;
        kept = (1ull << 40) - 1;
    }
    std::uint64_t fraction = kept & ((1ull << 39) - 1);
    bytes_[0] = static_cast<std::uint8_t>(exp);
    for (int i = 1; i < 6; ++i)
        bytes_[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
    if (value.negative())
        bytes_[5] |= 0x80;
}

Real48 Real48::fromInt(std::int32_t value) { return Real48(Extended::fromInt(value)); }
Real48 Real48::fromBytes(const std::array<std::uint8_t, 6>& bytes) {
    Real48 r;
    r.bytes_ = bytes;
    return r;
}

Real48::operator Extended() const {
    if (bytes_[0] == 0)
        return {};
    std::uint64_t fraction = 0;
    for (int i = 1; i < 6; ++i)
        fraction |= static_cast<std::uint64_t>(bytes_[i]) << (8 * (i - 1));
    bool negative = fraction & (1ull << 39);
    fraction &= (1ull << 39) - 1;
    std::uint64_t sig = ((1ull << 39) | fraction) << 24;
    return Extended::fromBits(negative, static_cast<std::uint16_t>(bytes_[0] - 129 + 16383), sig);
}

double Real48::toDouble() const { return Extended(*this).toDouble(); }

namespace constants {
Extended pi() { return Extended::fromBits(false, 0x4000, 0xC90FDAA22168C235ull); }
Extended tenThousandth() { return fromLong(0.0001L); }
Extended thousandth() { return fromLong(0.001L); }
Extended thousand() { return Extended::fromFloat(1000.0f); }
} // namespace constants

} // namespace lumtaris
