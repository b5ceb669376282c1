// The folded CRC against zlib's, across the lengths where the wide, the
// narrow and the table-driven paths take over from each other.
#include "base/core/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

// Crc32 takes the running CRC as its first argument, as crc32_z does, so seed 0 starts a fresh sum
// and the other seed stands for a sum already under way.
TEST(Crc32, MatchesZlibAtEveryPathBoundaryAlignmentAndContinuation)
{
    std::mt19937 random(11);
    // The 64 spare bytes keep the longest case inside the buffer: offset 7 plus (1 << 20) + 3
    // bytes ends at (1 << 20) + 10.
    std::vector<unsigned char> bytes((1 << 20) + 64);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    const size_t lengths[] = {0,    1,    15,   16,   17,   63,   64,   65,   79,        80,         127,
                              128,  255,  256,  257,  1023, 1024, 1025, 1039, 1279, 4096 + 17, (1 << 20) + 3};
    for (size_t length : lengths)
        for (size_t offset : {0, 1, 7})
            for (uint32_t seed : {0u, 0x9e3779b9u}) {
                SCOPED_TRACE(testing::Message() << length << " bytes from " << offset << ", seed " << seed);
                const unsigned char* at = bytes.data() + offset;
                EXPECT_EQ(Crc32(seed, at, length), uint32_t(crc32_z(seed, at, length)));
            }
}

TEST(Crc32, KnownValueAndAnySplitGiveTheWholeCrc)
{
    EXPECT_EQ(Crc32(0, "123456789", 9), 0xCBF43926u);
    std::vector<unsigned char> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 31 + 7);
    const uint32_t whole = Crc32(0, bytes.data(), bytes.size());
    // The CRC of the first part seeds the second. Split 63 and 64 fall on either side of a 64-byte
    // block, and 4999 leaves a single byte for the second call.
    for (size_t split : {1, 63, 64, 1000, 4999})
        EXPECT_EQ(Crc32(Crc32(0, bytes.data(), split), bytes.data() + split, bytes.size() - split), whole) << split;
}

} // namespace
