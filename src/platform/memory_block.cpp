// Movable, discardable memory blocks on the plain heap.
#include "platform/memory_block.h"

#include <new>

namespace platform {

std::unique_ptr<MemoryBlock> MemoryBlock::Allocate(size_t Size, unsigned Flags) {
    std::unique_ptr<MemoryBlock> block(new (std::nothrow) MemoryBlock);
    if (!block) return nullptr;
    block->flags_ = Flags;
    if (!block->ReAllocate(Size)) return nullptr;
    return block;
}

uint8_t* MemoryBlock::Lock() {
    if (discarded_) return nullptr;
    ++lockCount_;
    return bytes_.data();
}

void MemoryBlock::Unlock() {
    if (lockCount_ > 0) --lockCount_;
}

bool MemoryBlock::Discard() {
    if (!(flags_ & kMemDiscardable) || lockCount_ > 0) return false;
    std::vector<uint8_t>().swap(bytes_);
    discarded_ = true;
    return true;
}

bool MemoryBlock::ReAllocate(size_t Size) {
    try {
        // At least one byte, so that a locked block always has an address.
        std::vector<uint8_t> bytes(Size == 0 ? 1 : Size);
        bytes.resize(Size);
        bytes_ = std::move(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    discarded_ = false;
    return true;
}

}  // namespace platform
