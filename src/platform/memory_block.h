// Movable, discardable memory blocks with lock and unlock, on the plain heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

enum MemoryFlags : unsigned {
    kMemFixed = 0,
    kMemMoveable = 1,
    kMemDiscardable = 2,
    kMemZeroInit = 4,
    kMemShare = 8,
};

// A block of bytes that is used between Lock and Unlock. A discardable block can be discarded:
// it then holds no bytes, reads as discarded and Lock gives nullptr until it is reallocated.
class MemoryBlock {
  public:
    // A new block of Size bytes (contents zero); nullptr when the memory cannot be had.
    static std::unique_ptr<MemoryBlock> Allocate(size_t Size, unsigned Flags);

    // The address of the bytes, counting one more lock; nullptr when discarded.
    uint8_t* Lock();
    // Counts one lock less (never below 0).
    void Unlock();
    int LockCount() const { return lockCount_; }

    // Drops the bytes of a discardable block that is not locked; false otherwise.
    bool Discard();
    bool Discarded() const { return discarded_; }
    // Gives a discarded block Size bytes again (contents zero); false when out of memory.
    bool ReAllocate(size_t Size);

    // The size the block was allocated with (0 when discarded).
    size_t Size() const { return discarded_ ? 0 : size_; }
    unsigned Flags() const { return flags_; }

  private:
    MemoryBlock() = default;
    struct FreeBytes {
        void operator()(uint8_t* bytes) const;
    };
    std::unique_ptr<uint8_t, FreeBytes> bytes_;
    size_t size_ = 0;
    unsigned flags_ = 0;
    int lockCount_ = 0;
    bool discarded_ = false;
};

}  // namespace platform
