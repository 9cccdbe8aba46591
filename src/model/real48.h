#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace sharetide {

// Raised when a result is too large for the six-byte real.
class EOverflow : public std::overflow_error {
public:
    EOverflow() : std::overflow_error("Floating point overflow") {}
};

// Raised when NaN would be stored: the six-byte real has no such value.
class EInvalidOp : public std::domain_error {
public:
    EInvalidOp() : std::domain_error("Invalid floating point operation") {}
};

// The six-byte real every amount, price and share count is held in.
// Byte 0 is the exponent biased by 129 (0 means zero); bytes 1..5 hold the
// 39 fraction bits, least significant first; the top bit of byte 5 is the sign.
// The raw bytes are kept as read so that a file writes back unchanged.
struct Real48 {
    std::array<std::uint8_t, 6> Bytes{};

    // Rounds to 40 significant bits by the first dropped bit (a half away
    // from zero); too small becomes zero; too large throws EOverflow.
    static Real48 FromValue(long double value);
    // The same rounding through frexp and ldexp, for any long double format.
    // FromValue takes the x87 extended format apart directly where it has
    // it, and uses this elsewhere.
    static Real48 FromValuePortable(long double value);
    static Real48 FromBytes(const std::uint8_t* bytes)
    {
        Real48 r;
        std::memcpy(r.Bytes.data(), bytes, r.Bytes.size());
        return r;
    }

    // Exact: every six-byte value has a double. Inline: the ledger and the
    // reading of a file convert every figure of every record.
    double ToDouble() const
    {
        if (Bytes[0] == 0)
            return 0.0;
        std::uint64_t raw = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&raw, Bytes.data(), Bytes.size());
        } else {
            for (std::size_t i = 0; i < Bytes.size(); ++i)
                raw |= std::uint64_t{Bytes[i]} << (8 * i);
        }
        // Every six-byte value is a normal double: same significand, wider
        // exponent.
        const std::uint64_t fraction = (raw >> 8) & ((std::uint64_t{1} << 39) - 1);
        const std::uint64_t sign = (raw >> 47) << 63;
        const auto exponent = static_cast<std::uint64_t>(int{Bytes[0]} - 129 + 1023);
        return std::bit_cast<double>(sign | (exponent << 52) | (fraction << 13));
    }
    bool IsZero() const { return Bytes[0] == 0; }

    bool operator==(const Real48&) const = default;
};

// The value a store into a six-byte real leaves: Real48::FromValue(v).ToDouble().
double Round48(long double value);

// One step of a running figure: the sum or the difference, worked out in
// the wider type and stored as a six-byte real, as every total is.
inline double Add48(double a, double b)
{
    return Round48(static_cast<long double>(a) + b);
}
inline double Subtract48(double a, double b)
{
    return Round48(static_cast<long double>(a) - b);
}

} // namespace sharetide
