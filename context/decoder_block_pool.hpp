// Memory for Brotli decoders that outlives them. A decoder made per request asks for its ring
// buffer and tables afresh, and memory the C library maps anew faults in every page again on
// every decode; blocks kept here for the next decoder on the same thread are already mapped.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace zolan {

class DecoderBlockPool {
  public:
    // Blocks are kept while their capacities add up to no more than `keep_at_most` bytes.
    explicit DecoderBlockPool(std::size_t keep_at_most) : keep_at_most_(keep_at_most) {}
    ~DecoderBlockPool() {
        for (Header* block : free_) std::free(block);
    }
    DecoderBlockPool(const DecoderBlockPool&) = delete;
    DecoderBlockPool& operator=(const DecoderBlockPool&) = delete;

    // The smallest free block that holds `size` bytes, else a new one; nullptr when none can be
    // had.
    void* allocate(std::size_t size) {
        auto fits = [size](const Header* block) { return block->capacity >= size; };
        auto best = free_.end();
        for (auto it = free_.begin(); it != free_.end(); ++it)
            if (fits(*it) && (best == free_.end() || (*it)->capacity < (*best)->capacity))
                best = it;
        if (best != free_.end()) {
            Header* block = *best;
            free_.erase(best);
            kept_ -= block->capacity;
            return block + 1;
        }
        if (size > static_cast<std::size_t>(-1) - sizeof(Header)) return nullptr;
        auto* block = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (!block) return nullptr;
        block->capacity = size;
        return block + 1;
    }

    // Keeps the block for the next request unless that would pass the bound.
    void release(void* address) {
        if (!address) return;
        Header* block = static_cast<Header*>(address) - 1;
        if (kept_ + block->capacity > keep_at_most_) {
            std::free(block);
            return;
        }
        try {
            free_.push_back(block);
        } catch (const std::bad_alloc&) {  // the decoder calls this from C: nothing may escape
            std::free(block);
            return;
        }
        kept_ += block->capacity;
    }

    // Bytes held by free blocks: what stays mapped between decodes.
    std::size_t bytes_kept() const { return kept_; }

    // The allocation functions a Brotli decoder takes, with the pool as their opaque pointer.
    static void* allocate_for(void* pool, std::size_t size) {
        return static_cast<DecoderBlockPool*>(pool)->allocate(size);
    }
    static void release_for(void* pool, void* address) {
        static_cast<DecoderBlockPool*>(pool)->release(address);
    }

  private:
    // Padded so that the memory after it is aligned as malloc's is.
    struct alignas(std::max_align_t) Header {
        std::size_t capacity;
    };

    std::size_t keep_at_most_;
    std::size_t kept_ = 0;
    std::vector<Header*> free_;
};

}  // namespace zolan
