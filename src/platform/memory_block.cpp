// Movable, discardable memory blocks on the plain heap.
#include "platform/memory_block.h"

#include <cstdlib>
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
    return bytes_.get();
}

void MemoryBlock::Unlock() {
    if (lockCount_ > 0) --lockCount_;
}

bool MemoryBlock::Discard() {
    if (!(flags_ & kMemDiscardable) || lockCount_ > 0) return false;
    bytes_.reset();
    size_ = 0;
    discarded_ = true;
    return true;
}

void MemoryBlock::FreeBytes::operator()(uint8_t* bytes) const { std::free(bytes); }

bool MemoryBlock::ReAllocate(size_t Size) {
    // calloc, not new: a request that cannot be met gives nullptr instead of ending the program.
    // At least one byte, so that a locked block always has an address.
    auto* bytes = static_cast<uint8_t*>(std::calloc(Size == 0 ? 1 : Size, 1));
    if (!bytes) return false;
    bytes_.reset(bytes);
    size_ = Size;
    discarded_ = false;
    return true;
}

}  // namespace platform
