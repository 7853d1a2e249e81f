// Movable, discardable memory blocks.
#include <gtest/gtest.h>

#include "platform/memory_block.h"

namespace {

using namespace platform;

TEST(MemoryBlock, LockGivesZeroedBytesUntilUnlocked) {
    // Allocate gives zeroed bytes; each Lock adds one to LockCount, and the data stays in place
    // across unlocks.
    auto block = MemoryBlock::Allocate(100, kMemMoveable);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Size(), 100u);
    uint8_t* p = block->Lock();
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
    p[99] = 7;
    EXPECT_EQ(block->Lock(), p) << "a second lock gives the same address";
    EXPECT_EQ(block->LockCount(), 2);
    block->Unlock();
    block->Unlock();
    block->Unlock();  // never below zero
    EXPECT_EQ(block->LockCount(), 0);
    EXPECT_EQ(block->Lock()[99], 7);
}

TEST(MemoryBlock, DiscardablePlaceholderReadsAsDiscarded) {
    // Discard drops the contents: Size reads 0 and Lock gives null without counting, until
    // ReAllocate gives the block bytes again.
    auto block = MemoryBlock::Allocate(8, kMemMoveable | kMemDiscardable);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->Discarded());
    EXPECT_TRUE(block->Discard());
    EXPECT_TRUE(block->Discarded());
    EXPECT_EQ(block->Size(), 0u);
    EXPECT_EQ(block->Lock(), nullptr);
    EXPECT_EQ(block->LockCount(), 0);
    ASSERT_TRUE(block->ReAllocate(16));
    EXPECT_FALSE(block->Discarded());
    EXPECT_NE(block->Lock(), nullptr);
}

TEST(MemoryBlock, OnlyUnlockedDiscardableBlocksCanBeDiscarded) {
    auto fixed = MemoryBlock::Allocate(8, kMemMoveable);
    // A block allocated without kMemDiscardable cannot be discarded.
    EXPECT_FALSE(fixed->Discard());
    // kMemDiscardable alone is enough to discard; while the block is locked Discard refuses, and
    // after it is unlocked Discard succeeds.
    auto locked = MemoryBlock::Allocate(8, kMemDiscardable);
    locked->Lock();
    EXPECT_FALSE(locked->Discard());
    locked->Unlock();
    EXPECT_TRUE(locked->Discard());
}

TEST(MemoryBlock, EmptyBlockStillHasAnAddressAndHugeOnesFail) {
    auto empty = MemoryBlock::Allocate(0, kMemMoveable);
    ASSERT_NE(empty, nullptr);
    // A block of size 0 still locks to a non-null address.
    EXPECT_NE(empty->Lock(), nullptr);
#if !defined(__SANITIZE_ADDRESS__)  // the address sanitizer stops at an impossible allocation
    // An allocation that cannot be met returns null rather than throwing.
    EXPECT_EQ(MemoryBlock::Allocate(SIZE_MAX / 2, kMemMoveable), nullptr);
#endif
}

}  // namespace
