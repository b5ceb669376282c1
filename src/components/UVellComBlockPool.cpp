#include "components/UVellComBlockPool.h"

#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PLV_COM_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLV_COM_POOL_POISONS 1
#endif
#endif

#ifdef PLV_COM_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Sizes are kept in steps of this many bytes: the kinds' sizes differ by
// small amounts, and a block a little larger serves as well.
constexpr std::size_t ComPoolGrain = 64;
constexpr std::size_t ComPoolClasses = TVellComBlockPool::LargestBlock / ComPoolGrain;

// A held block's memory is off limits until it is taken again: the
// sanitised build reports a block used after it was given back.
void ComPoolHide(void* block, std::size_t size)
{
#ifdef PLV_COM_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(block, size);
#else
    (void)block;
    (void)size;
#endif
}

void ComPoolShow(void* block, std::size_t size)
{
#ifdef PLV_COM_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#else
    (void)block;
    (void)size;
#endif
}

std::size_t ComPoolClassOf(std::size_t size)
{
    return (size + ComPoolGrain - 1) / ComPoolGrain - 1;
}

std::size_t ComPoolClassSize(std::size_t sizeClass)
{
    return (sizeClass + 1) * ComPoolGrain;
}

// One thread's blocks, a stack per size class, newest on top (the block
// freed last is the likeliest still in the cache). The addresses are kept
// apart from the blocks: taking one reads nothing of a block gone cold.
struct TComPoolStacks {
    std::vector<void*> Held[ComPoolClasses];
    std::size_t Blocks = 0;
    std::size_t Bytes = 0;

    void FreeAll() noexcept
    {
        for (std::size_t sizeClass = 0; sizeClass < ComPoolClasses; ++sizeClass) {
            for (void* block : Held[sizeClass]) {
                ComPoolShow(block, ComPoolClassSize(sizeClass));
                std::free(block);
            }
            Held[sizeClass] = {};
        }
        Blocks = 0;
        Bytes = 0;
    }
    ~TComPoolStacks();
};

// Set once the thread's stacks are gone: components freed later in the
// thread's end (by other thread-local objects) go straight to the library.
thread_local bool ComPoolGone = false;
thread_local TComPoolStacks ComPoolOfThread;

TComPoolStacks::~TComPoolStacks()
{
    FreeAll();
    ComPoolGone = true;
}

} // namespace

void* TVellComBlockPool::Take(std::size_t size)
{
    if (size == 0)
        size = 1;
    if (size <= LargestBlock && !ComPoolGone) {
        const std::size_t sizeClass = ComPoolClassOf(size);
        const std::size_t classSize = ComPoolClassSize(sizeClass);
        TComPoolStacks& stacks = ComPoolOfThread;
        std::vector<void*>& held = stacks.Held[sizeClass];
        if (!held.empty()) {
            void* block = held.back();
            held.pop_back();
            --stacks.Blocks;
            stacks.Bytes -= classSize;
            ComPoolShow(block, classSize);
            return block;
        }
        size = classSize;
    }
    if (void* block = std::malloc(size))
        return block;
    throw std::bad_alloc();
}

void TVellComBlockPool::Give(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size == 0)
        size = 1;
    if (size > LargestBlock || ComPoolGone) {
        std::free(block);
        return;
    }
    const std::size_t sizeClass = ComPoolClassOf(size);
    const std::size_t classSize = ComPoolClassSize(sizeClass);
    TComPoolStacks& stacks = ComPoolOfThread;
    if (stacks.Bytes + classSize > HeldLimit) {
        std::free(block);
        return;
    }
    try {
        stacks.Held[sizeClass].push_back(block);
    } catch (const std::bad_alloc&) {
        std::free(block);
        return;
    }
    ++stacks.Blocks;
    stacks.Bytes += classSize;
    ComPoolHide(block, classSize);
}

std::size_t TVellComBlockPool::HeldBlocks()
{
    return ComPoolGone ? 0 : ComPoolOfThread.Blocks;
}

std::size_t TVellComBlockPool::HeldBytes()
{
    return ComPoolGone ? 0 : ComPoolOfThread.Bytes;
}

void TVellComBlockPool::Release() noexcept
{
    if (!ComPoolGone)
        ComPoolOfThread.FreeAll();
}
