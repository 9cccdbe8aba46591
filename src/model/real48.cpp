#include "real48.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace sharetide {

namespace {

// The six-byte form of a sign, a 40-bit significand (top bit set) and a
// biased exponent; zero when too small, EOverflow when too large.
Real48 Pack(bool negative, std::uint64_t mantissa, int biased)
{
    Real48 r;
    if (biased > 255)
        throw EOverflow();
    if (biased < 1)
        return r;
    r.Bytes[0] = static_cast<std::uint8_t>(biased);
    const std::uint64_t fraction = (mantissa & ((std::uint64_t{1} << 39) - 1))
                                   | (negative ? std::uint64_t{1} << 39 : 0);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(r.Bytes.data() + 1, &fraction, 5);
    } else {
        for (int i = 0; i < 5; ++i)
            r.Bytes[static_cast<std::size_t>(1 + i)] = static_cast<std::uint8_t>(fraction >> (8 * i));
    }
    return r;
}

// Rounds a significand of `bits` bits (top bit set) to 40 bits, a half away
// from zero; a carry out of the top doubles the exponent.
std::uint64_t RoundTo40(std::uint64_t mantissa, int bits, int& exponentCarry)
{
    const int drop = bits - 40;
    std::uint64_t r = (mantissa >> drop) + ((mantissa >> (drop - 1)) & 1);
    exponentCarry = 0;
    if (r == (std::uint64_t{1} << 40)) {
        r >>= 1;
        exponentCarry = 1;
    }
    return r;
}

// NaN and the infinities, which both conversions refuse alike. Kept out of
// line: every store of the program passes here and almost never throws.
[[gnu::noinline, gnu::cold]] void RefuseNotFinite(long double value)
{
    if (std::isnan(value))
        throw EInvalidOp();
    throw EOverflow();
}

// A finite x87 extended value rounded to 40 significant bits: the sign, the
// significand with its top bit, and the six-byte exponent (bias 129), which
// may lie outside 1 to 255. Every store runs through here, so the format is
// taken apart directly: a 64-bit significand with its leading bit, a 15-bit
// exponent biased by 16383.
struct TRounded {
    bool Zero = true;  // zero, or far below the six-byte range
    bool Negative = false;
    std::uint64_t Mantissa = 0;
    int Biased = 0;
};

TRounded RoundExtended(long double value)
{
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &value, sizeof raw);
    std::uint64_t mantissa;
    std::memcpy(&mantissa, raw, 8);
    const int signExponent = raw[8] | (raw[9] << 8);
    const int exponent = signExponent & 0x7FFF;
    // The exponent field tells the infinities and NaN (all ones) apart
    // without a classification of the value; a missing leading bit (an
    // encoding no arithmetic makes) goes the classifying way as well.
    if (exponent == 0x7FFF || (exponent != 0 && !(mantissa >> 63))) [[unlikely]] {
        if (!std::isfinite(value))
            RefuseNotFinite(value);
        return {};
    }
    if (exponent == 0)
        return {};
    int carry = 0;
    const std::uint64_t rounded = RoundTo40(mantissa, 64, carry);
    // value = 1.f * 2^(exponent - 16383) and the six-byte bias is 129.
    return {false, (signExponent & 0x8000) != 0, rounded, exponent - 16383 + 129 + carry};
}

} // namespace

Real48 Real48::FromValue(long double value)
{
    if constexpr (std::numeric_limits<long double>::digits == 64 && std::endian::native == std::endian::little) {
        const TRounded r = RoundExtended(value);
        return r.Zero ? Real48{} : Pack(r.Negative, r.Mantissa, r.Biased);
    } else {
        return FromValuePortable(value);
    }
}

Real48 Real48::FromValuePortable(long double value)
{
    if (!std::isfinite(value))
        RefuseNotFinite(value);
    if (value == 0)
        return Real48{};
    int exp = 0;
    // |value| = frac * 2^exp with frac in [0.5, 1); scaled to [2^39, 2^40)
    // the fraction is exact, and adding 0.5 below 2^40 is exact too.
    const long double frac = std::frexp(std::fabs(value), &exp);
    auto mantissa = static_cast<std::uint64_t>(std::floor(std::ldexp(frac, 40) + 0.5L));
    if (mantissa == (std::uint64_t{1} << 40)) {
        mantissa >>= 1;
        ++exp;
    }
    return Pack(std::signbit(value), mantissa, exp + 128);
}

double Round48(long double value)
{
    if constexpr (std::numeric_limits<long double>::digits == 64 && std::endian::native == std::endian::little) {
        // The program's hottest arithmetic: every stored sum and product
        // passes here. The same rounding as FromValue, straight into the
        // double, without the six bytes between.
        const TRounded r = RoundExtended(value);
        if (r.Zero || r.Biased < 1)
            return 0.0;
        if (r.Biased > 255)
            throw EOverflow();
        const std::uint64_t sign = r.Negative ? std::uint64_t{1} << 63 : 0;
        const auto doubleExponent = static_cast<std::uint64_t>(r.Biased - 129 + 1023);
        const std::uint64_t fraction = r.Mantissa & ((std::uint64_t{1} << 39) - 1);
        return std::bit_cast<double>(sign | (doubleExponent << 52) | (fraction << 13));
    } else {
        return Real48::FromValue(value).ToDouble();
    }
}

} // namespace sharetide
