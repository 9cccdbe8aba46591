#include "real48.h"

#include <cmath>
#include <cstring>

namespace sharetide {

Real48 Real48::FromValue(long double value)
{
    if (std::isnan(value))
        throw EInvalidOp();
    if (std::isinf(value))
        throw EOverflow();
    Real48 r;
    if (value == 0)
        return r;

    const bool negative = std::signbit(value);
    int exp = 0;
    // |value| = frac * 2^exp with frac in [0.5, 1); the significand holds 40
    // bits, so scale to [2^39, 2^40). The long double keeps every input bit,
    // and adding 0.5 below 2^40 is exact, so the floor rounds half away.
    const long double frac = std::frexp(std::fabs(value), &exp);
    auto mantissa = static_cast<std::uint64_t>(std::floor(std::ldexp(frac, 40) + 0.5L));
    if (mantissa == (std::uint64_t{1} << 40)) {
        mantissa >>= 1;
        ++exp;
    }
    // value = mantissa * 2^(exp - 40) = (mantissa / 2^39) * 2^(exp - 1),
    // so the biased exponent is exp - 1 + 129.
    const int biased = exp + 128;
    if (biased > 255)
        throw EOverflow();
    if (biased < 1)
        return r;

    r.Bytes[0] = static_cast<std::uint8_t>(biased);
    const std::uint64_t fraction = mantissa & ((std::uint64_t{1} << 39) - 1);
    for (int i = 0; i < 5; ++i)
        r.Bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    if (negative)
        r.Bytes[5] |= 0x80;
    return r;
}

Real48 Real48::FromBytes(const std::uint8_t* bytes)
{
    Real48 r;
    std::memcpy(r.Bytes.data(), bytes, 6);
    return r;
}

double Real48::ToDouble() const
{
    if (Bytes[0] == 0)
        return 0.0;
    std::uint64_t fraction = 0;
    for (int i = 0; i < 5; ++i)
        fraction |= std::uint64_t{Bytes[1 + i]} << (8 * i);
    fraction &= (std::uint64_t{1} << 39) - 1;
    const std::uint64_t mantissa = (std::uint64_t{1} << 39) | fraction;
    const double magnitude = std::ldexp(static_cast<double>(mantissa), int{Bytes[0]} - 129 - 39);
    return (Bytes[5] & 0x80) ? -magnitude : magnitude;
}

double Round48(long double value)
{
    return Real48::FromValue(value).ToDouble();
}

} // namespace sharetide
