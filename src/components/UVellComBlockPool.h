#pragma once
// The memory components are made in. A component takes one block of a few
// kilobytes, beyond what the C library keeps at hand per thread, so every
// make and free went through its slow paths (searching and merging free
// chunks). Opening, closing and undoing pages make and free components in
// their thousands, of a dozen sizes: each thread keeps the blocks it freed,
// by size, for the next component of that size.
#include <cstddef>

class TVellComBlockPool {
public:
    // A block of at least size bytes, aligned as malloc aligns; raises
    // std::bad_alloc when there is no memory.
    static void* Take(std::size_t size);
    // Takes back a block Take gave for the same size, on any thread.
    static void Give(void* block, std::size_t size) noexcept;
    // What the calling thread keeps, in blocks and bytes.
    static std::size_t HeldBlocks();
    static std::size_t HeldBytes();
    // Frees what the calling thread keeps (as its end does).
    static void Release() noexcept;
    // Blocks larger than this come from the C library each time, and a
    // thread keeps no more than HeldLimit bytes.
    static constexpr std::size_t LargestBlock = 16384;
    static constexpr std::size_t HeldLimit = std::size_t(48) << 20;
};
