#include "model/real48.h"
#include "model/transaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace sharetide {
namespace {

// Takes ints so that the tables need no casts. The list must not be longer than Bytes, as the
// index is not checked; the calls here pass six values.
Real48 R(std::initializer_list<int> bytes)
{
    Real48 r;
    int i = 0;
    for (int b : bytes)
        r.Bytes[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(b);
    return r;
}

TEST(Real48, EncodesKnownValues)
{
    struct Row {
        const char* name;
        long double value;
        Real48 bytes;
    };
    // Byte 0 is the exponent plus 129, byte 5 holds the sign in its top bit and the highest
    // fraction bits below it. For 12.5 = 1.5625 * 2^3 that gives 132 = 0x84 and 0.5625 * 128 = 72
    // = 0x48. The largest value has 40 one bits and exponent 126, so byte 0 is 255.
    const Row rows[] = {
        {"zero", 0.0L, R({0, 0, 0, 0, 0, 0})},
        {"negative zero is plain zero", -0.0L, R({0, 0, 0, 0, 0, 0})},
        {"one", 1.0L, R({0x81, 0, 0, 0, 0, 0})},
        {"minus one", -1.0L, R({0x81, 0, 0, 0, 0, 0x80})},
        {"dollar amount 1000", 1000.0L, R({0x8A, 0, 0, 0, 0, 0x7A})},
        {"share price 12.50", 12.5L, R({0x84, 0, 0, 0, 0, 0x48})},
        {"80 shares", 80.0L, R({0x87, 0, 0, 0, 0, 0x20})},
        {"one half", 0.5L, R({0x80, 0, 0, 0, 0, 0})},
        {"largest", std::ldexp(static_cast<long double>((std::uint64_t{1} << 40) - 1), 126 - 39),
         R({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"smallest", std::ldexp(1.0L, -128), R({0x01, 0, 0, 0, 0, 0})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Real48::FromValue(row.value), row.bytes);
        // Each value in the table fits in 40 significant bits, so reading it back has to be exact.
        EXPECT_EQ(row.bytes.ToDouble(), static_cast<double>(row.value));
    }
}

TEST(Real48, RoundsToFortyBitsByTheFirstDroppedBit)
{
    const long double one = 1.0L;
    const long double ulp = std::ldexp(1.0L, -39);  // the last kept bit at 1.0
    struct Row {
        const char* name;
        long double value;
        long double expected;
    };
    // The tie at 1 + ulp/2 is what tells this rule from round-half-to-even, which would go down to
    // 1. In the carry row, 2 - ulp/4 lies closer to 2 than to the last value below it, so the
    // fraction overflows and the exponent grows by one. 0.1 is 1.6 * 2^-4, which puts its last
    // kept bit at 2^-43.
    const Row rows[] = {
        {"below half an ulp goes down", one + ulp * 0.4999L, one},
        {"exact half goes away from zero", one + ulp / 2, one + ulp},
        {"exact half of a negative goes away from zero", -(one + ulp / 2), -(one + ulp)},
        {"exact half above an odd last bit still goes up", one + ulp + ulp / 2, one + 2 * ulp},
        {"above half goes up", one + ulp * 0.51L, one + ulp},
        {"carry into the exponent", std::ldexp(1.0L, 1) - ulp / 4, 2.0L},
        {"0.1 keeps 40 bits", 0.1L, std::ldexp(std::round(std::ldexp(0.1L, 43)), -43)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Round48(row.value), static_cast<double>(row.expected));
    }
}

TEST(Real48, TooSmallBecomesZeroTooLargeOverflows)
{
    EXPECT_EQ(Real48::FromValue(std::ldexp(1.0L, -140)), Real48{});
    // Its exponent byte would be -129 + 129 = 0, which is reserved for zero; the format has no
    // smaller values with a reduced fraction. The sign is dropped too, as the expected bytes are
    // all zero.
    EXPECT_EQ(Real48::FromValue(-std::ldexp(1.0L, -129)), Real48{});
    EXPECT_EQ(Real48::FromValue(1e-300L), Real48{});
    // Just below the smallest value rounds up to it.
    EXPECT_EQ(Real48::FromValue(std::ldexp(1.0L, -128) * (1 - 1e-15L)), R({0x01, 0, 0, 0, 0, 0}));

    // 2^127 would need an exponent byte of 256, one more than fits.
    EXPECT_THROW(Real48::FromValue(std::ldexp(1.0L, 127)), EOverflow);
    EXPECT_THROW(Real48::FromValue(-1e39L), EOverflow);
    EXPECT_THROW(Real48::FromValue(HUGE_VALL), EOverflow);
    EXPECT_THROW(Real48::FromValue(NAN), EInvalidOp);
    // The largest value plus half its last bit rounds out of range.
    const long double largest = std::ldexp(static_cast<long double>((std::uint64_t{1} << 40) - 1), 126 - 39);
    // The sum is a tie at the last kept bit. It rounds up, carries through all 40 one bits and
    // arrives at 2^127.
    EXPECT_THROW(Real48::FromValue(largest + std::ldexp(1.0L, 126 - 40)), EOverflow);
}

TEST(Real48, ZeroExponentReadsAsZeroWhateverTheOtherBytes)
{
    EXPECT_EQ(R({0, 0x12, 0x34, 0, 0, 0x80}).ToDouble(), 0.0);
    EXPECT_TRUE(R({0, 0x12, 0x34, 0, 0, 0x80}).IsZero());
}

TEST(Real48, EveryValueRoundTripsThroughItsDouble)
{
    // A fixed seed gives the same sequence on each run, so the index in the trace is enough to
    // find a failing value again.
    std::mt19937_64 random(48);
    for (int i = 0; i < 20000; ++i) {
        Real48 r;
        for (auto& b : r.Bytes)
            b = static_cast<std::uint8_t>(random());
        // Patterns with a zero exponent byte all read as zero and would come back as six zero
        // bytes, so they cannot round-trip.
        if (r.Bytes[0] == 0)
            r.Bytes[0] = 1;
        SCOPED_TRACE(i);
        // A double has more fraction bits and a wider exponent than the six-byte format, so
        // nothing is lost on the way.
        ASSERT_EQ(Real48::FromValue(r.ToDouble()), r);
    }
}

TEST(Real48, RoundingIsTheStoreReadBack)
{
    std::mt19937_64 random(41);
    for (int i = 0; i < 200000; ++i) {
        // Setting the top bit gives a full 64-bit significand, so the exponent chosen below alone
        // fixes the size of the value.
        std::uint64_t bits = random() | (std::uint64_t{1} << 63);
        // Of 64 bits the upper 40 are kept and 24 dropped. Clearing those 24 and setting bit 23
        // makes an exact tie, which random bits would hardly ever hit.
        if (i % 3 == 0)
            bits = (bits & ~((std::uint64_t{1} << 24) - 1)) | (std::uint64_t{1} << 23);
        // Runs from -140 to 129, past both ends of the format's -128 to 126, so that values
        // flushed to zero and overflows turn up as well.
        const int exponent = static_cast<int>(random() % 270) - 140;
        long double value = std::ldexp(static_cast<long double>(bits), exponent - 63);
        if (i % 2)
            value = -value;
        SCOPED_TRACE(i);
        // The store runs first and decides: if it overflows, Round48 has to throw the same
        // exception for that value.
        try {
            const double stored = Real48::FromValue(value).ToDouble();
            ASSERT_EQ(Round48(value), stored);
        } catch (const EOverflow&) {
            ASSERT_THROW(Round48(value), EOverflow);
        }
    }
    EXPECT_EQ(Round48(0.0L), 0.0);
    EXPECT_EQ(Round48(-0.0L), 0.0);
    EXPECT_THROW(Round48(std::numeric_limits<long double>::quiet_NaN()), EInvalidOp);
    EXPECT_THROW(Round48(-std::numeric_limits<long double>::infinity()), EOverflow);
}

TEST(Real48, TheFastAndThePortableConversionAgree)
{
    std::mt19937_64 random(40);
    for (int i = 0; i < 200000; ++i) {
        // Full 64-bit significands across the whole six-byte range, with
        // the bits just below the 40th set often, where rounding decides.
        std::uint64_t bits = random() | (std::uint64_t{1} << 63);
        if (i % 3 == 0)
            bits = (bits & ~((std::uint64_t{1} << 24) - 1)) | (std::uint64_t{1} << 23);
        const int exponent = static_cast<int>(random() % 256) - 130;
        long double value = std::ldexp(static_cast<long double>(bits), exponent - 63);
        if (i % 2)
            value = -value;
        SCOPED_TRACE(i);
        // Beyond the range both overflow; below it both give zero.
        try {
            // The portable conversion is the reference, so its result or its overflow is settled
            // before the fast one is asked.
            const Real48 portable = Real48::FromValuePortable(value);
            ASSERT_EQ(Real48::FromValue(value), portable);
        } catch (const EOverflow&) {
            ASSERT_THROW(Real48::FromValue(value), EOverflow);
        }
    }
    // The edges: the largest value, halves at the rounding bit, the
    // smallest, values that round up across a power of two.
    const long double edges[] = {0.0L, -0.0L, 1.0L, 0.5L, std::ldexp(1.0L, -129), std::ldexp(1.0L, -130),
                                 std::ldexp(1.0L, 126), std::ldexp(1.0L, 127) * (1 - std::ldexp(1.0L, -40)),
                                 1 + std::ldexp(1.0L, -40), 1 + std::ldexp(1.0L, -40) + std::ldexp(1.0L, -63),
                                 2 - std::ldexp(1.0L, -41), 0.1L, 1e38L, 2.9e-39L, 12.345L};
    // Both signs of each edge, since a tie has to move away from zero in either direction.
    for (const long double edge : edges) {
        for (const long double value : {edge, -edge}) {
            SCOPED_TRACE(static_cast<double>(value));
            ASSERT_EQ(Real48::FromValue(value), Real48::FromValuePortable(value));
        }
    }
    // Just below 2^127, but rounding up to it: beyond the largest six-byte value.
    for (const long double beyond : {std::ldexp(1.0L, 127) * (1 - std::ldexp(1.0L, -41)), std::ldexp(1.0L, 127),
                                     1e39L, std::numeric_limits<long double>::infinity()}) {
        EXPECT_THROW(Real48::FromValuePortable(beyond), EOverflow);
        EXPECT_THROW(Real48::FromValue(beyond), EOverflow);
    }
    EXPECT_THROW(Real48::FromValuePortable(std::numeric_limits<long double>::quiet_NaN()), EInvalidOp);
}

// The conversion to double read the bytes one by one; it now reads them at
// once. Each value is checked against its definition: sign, 39 fraction
// bits below a hidden one, exponent biased by 129.
TEST(Real48, EveryValueReadsAsItsDefinition)
{
    std::mt19937_64 random(39);
    for (int i = 0; i < 50000; ++i) {
        Real48 r;
        for (auto& b : r.Bytes)
            b = static_cast<std::uint8_t>(random());
        // The first 256 rounds step through each exponent byte; the later ones leave it random.
        if (i < 256)
            r.Bytes[0] = static_cast<std::uint8_t>(i);  // every exponent, zero among them
        SCOPED_TRACE(i);
        std::uint64_t fraction = 0;
        // Byte 5 is the most significant, so it is shifted in first and byte 1 ends up lowest.
        for (int k = 5; k >= 1; --k)
            fraction = (fraction << 8) | r.Bytes[static_cast<std::size_t>(k)];
        // Removes bit 39, which is the sign carried in the top bit of byte 5.
        fraction &= (std::uint64_t{1} << 39) - 1;
        long double expected = 0;
        if (r.Bytes[0] != 0) {
            // With bytes 0x84 and 0x48 at the two ends and zeros between, the fraction is 0.5625
            // and the result 1.5625 * 2^(132 - 129) = 12.5.
            expected = std::ldexp(1.0L + std::ldexp(static_cast<long double>(fraction), -39), r.Bytes[0] - 129);
            if (r.Bytes[5] & 0x80)
                expected = -expected;
        }
        const double got = r.ToDouble();
        ASSERT_EQ(static_cast<long double>(got), expected);
        // Equality treats 0.0 and -0.0 as the same, so the sign is checked separately: a zero
        // exponent has to read as plain zero even with the sign bit set.
        ASSERT_EQ(std::signbit(got), r.Bytes[0] != 0 && (r.Bytes[5] & 0x80) != 0);
        ASSERT_EQ(Real48::FromBytes(r.Bytes.data()), r);
    }
}

// The share count rounds its quotient straight into a double; it must give
// the bytes the store and read-back of the quotient gave, and overflow alike.
TEST(Real48, ShareCountsAreTheStoredQuotientsRounded)
{
    // The reference for CalcNumberShares: the quotient is first rounded to 40 bits, then to whole
    // thousandths, then stored. For 1000 / 13 = 76.92307... that is 76923 thousandths, or 76.923.
    // The first rounding cannot be left out, as it may move a quotient onto or across a half
    // thousandth.
    const auto stored = [](const Real48& amount, const Real48& price) {
        if (price.IsZero())
            return Real48{};
        const Real48 quotient = Real48::FromValue(static_cast<long double>(amount.ToDouble()) / price.ToDouble());
        const double thousandths = std::nearbyint(quotient.ToDouble() * 1000.0);
        return Real48::FromValue(static_cast<long double>(thousandths) / 1000);
    };
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 100000; ++i) {
        // Everyday amounts and prices in cents, then any magnitude at all.
        double amount = std::round(unit(random) * 1e6) / 100;
        double price = std::round(unit(random) * 1e5) / 100;
        // Each fourth round scales both numbers by powers of two from -100 to 99, so that
        // quotients can also leave the range at either end.
        if (i % 4 == 3) {
            amount = std::ldexp(unit(random) + 0.5, static_cast<int>(random() % 200) - 100);
            price = std::ldexp(unit(random) + 0.5, static_cast<int>(random() % 200) - 100);
        }
        if (i % 7 == 0)
            price = -price;
        SCOPED_TRACE(i);
        // Both inputs are stored first, because the share count works on six-byte amounts and not
        // on the exact doubles.
        const Real48 a = Real48::FromValue(amount);
        const Real48 p = Real48::FromValue(price);
        try {
            const Real48 expected = stored(a, p);
            ASSERT_EQ(CalcNumberShares(a, p), expected);
        } catch (const EOverflow&) {
            ASSERT_THROW(CalcNumberShares(a, p), EOverflow);
        }
    }
    // The greatest power of two in range, not the greatest value. Divided by the smallest value it
    // gives 2^254, which overflows; the other way round, 2^-254 becomes zero. A price of zero
    // gives zero shares in place of a division by zero.
    const Real48 largest = Real48::FromValue(std::ldexp(1.0L, 126));
    const Real48 smallest = Real48::FromValue(std::ldexp(1.0L, -128));
    EXPECT_THROW(CalcNumberShares(largest, smallest), EOverflow);
    EXPECT_EQ(CalcNumberShares(smallest, largest), Real48{});
    EXPECT_EQ(CalcNumberShares(largest, Real48{}), Real48{});
}

} // namespace
} // namespace sharetide
