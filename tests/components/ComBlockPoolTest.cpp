#include "components/UVellComBlockPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

class ComBlockPoolTest : public ::testing::Test {
protected:
    void SetUp() override { TVellComBlockPool::Release(); }
    void TearDown() override { TVellComBlockPool::Release(); }
};

// A freed block serves the next component of about its size, newest first,
// and the whole asked size is usable; other sizes get blocks of their own.
TEST_F(ComBlockPoolTest, FreedBlockServesTheNextOfItsSize)
{
    void* first = TVellComBlockPool::Take(3000);
    void* second = TVellComBlockPool::Take(3000);
    TVellComBlockPool::Give(first, 3000);
    TVellComBlockPool::Give(second, 3000);
    EXPECT_EQ(TVellComBlockPool::HeldBlocks(), 2u);

    void* larger = TVellComBlockPool::Take(3900);
    EXPECT_NE(larger, first);
    EXPECT_NE(larger, second);
    void* again = TVellComBlockPool::Take(2990);
    EXPECT_EQ(again, second);
    std::memset(again, 0xAB, 2990);
    EXPECT_EQ(TVellComBlockPool::HeldBlocks(), 1u);

    TVellComBlockPool::Give(again, 2990);
    TVellComBlockPool::Give(larger, 3900);
    EXPECT_EQ(TVellComBlockPool::HeldBlocks(), 3u);
}

// Blocks beyond the largest kept size, and blocks beyond what a thread may
// keep, go back to the library at once.
TEST_F(ComBlockPoolTest, KeepsNoMoreThanItsLimits)
{
    void* huge = TVellComBlockPool::Take(TVellComBlockPool::LargestBlock + 1);
    TVellComBlockPool::Give(huge, TVellComBlockPool::LargestBlock + 1);
    EXPECT_EQ(TVellComBlockPool::HeldBlocks(), 0u);

    const std::size_t size = TVellComBlockPool::LargestBlock;
    const std::size_t fit = TVellComBlockPool::HeldLimit / size;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < fit + 3; ++i)
        blocks.push_back(TVellComBlockPool::Take(size));
    for (void* block : blocks)
        TVellComBlockPool::Give(block, size);
    EXPECT_EQ(TVellComBlockPool::HeldBlocks(), fit);
    EXPECT_EQ(TVellComBlockPool::HeldBytes(), fit * size);
}

// A page loaded on a worker thread is freed on the GUI thread: the freeing
// thread keeps the block, and a thread's blocks go with its end.
TEST_F(ComBlockPoolTest, BlocksCrossThreads)
{
    void* made = nullptr;
    std::thread worker([&] {
        made = TVellComBlockPool::Take(2500);
        void* kept = TVellComBlockPool::Take(2500);
        TVellComBlockPool::Give(kept, 2500);
        EXPECT_EQ(TVellComBlockPool::HeldBlocks(), 1u);
    });
    worker.join();
    EXPECT_EQ(TVellComBlockPool::HeldBlocks(), 0u);
    TVellComBlockPool::Give(made, 2500);
    EXPECT_EQ(TVellComBlockPool::HeldBlocks(), 1u);
    EXPECT_EQ(TVellComBlockPool::Take(2500), made);
    TVellComBlockPool::Give(made, 2500);
}

} // namespace
