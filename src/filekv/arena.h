// Arena: bump allocation from large blocks, freed all at once.
//
// The MemTable keeps its keys and values here, so an insert costs no heap
// allocation of its own and releasing a flushed table frees a few blocks
// instead of one allocation per entry. Memory handed out stays valid until
// the arena (or the arena that adopted its blocks) is destroyed.
//
// Not thread-safe: the owner serialises every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace pellrun::filekv {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  // Moving keeps every handed-out pointer valid; the source is left empty.
  Arena(Arena&& other) noexcept { *this = std::move(other); }
  Arena& operator=(Arena&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    other.blocks_.clear();
    next_ = std::exchange(other.next_, nullptr);
    remaining_ = std::exchange(other.remaining_, 0);
    bytes_reserved_ = std::exchange(other.bytes_reserved_, 0);
    return *this;
  }

  // `bytes` bytes aligned to 8; never null (a zero-byte request still
  // returns a distinct valid pointer).
  char* allocate(std::size_t bytes) {
    bytes = (bytes + 7) & ~std::size_t{7};
    if (bytes == 0) bytes = 8;
    if (bytes > remaining_) return allocate_fallback(bytes);
    char* p = next_;
    next_ += bytes;
    remaining_ -= bytes;
    return p;
  }

  // Takes over every block of `other`, which is left empty; what `other`
  // handed out stays valid for this arena's lifetime.
  void adopt(Arena& other) {
    for (auto& b : other.blocks_) blocks_.push_back(std::move(b));
    bytes_reserved_ += other.bytes_reserved_;
    other.blocks_.clear();
    other.next_ = nullptr;
    other.remaining_ = 0;
    other.bytes_reserved_ = 0;
  }

  // Bytes taken from the system for blocks.
  std::size_t bytes_reserved() const { return bytes_reserved_; }

 private:
  // Blocks are this large; a request over a quarter of it gets a block of
  // its own so that the current block's rest is not wasted.
  static constexpr std::size_t kBlockBytes = 1 << 20;

  char* allocate_fallback(std::size_t bytes) {
    if (bytes > kBlockBytes / 4) return new_block(bytes);
    char* block = new_block(kBlockBytes);
    next_ = block + bytes;
    remaining_ = kBlockBytes - bytes;
    return block;
  }
  char* new_block(std::size_t bytes) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
    bytes_reserved_ += bytes;
    return blocks_.back().get();
  }

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t remaining_ = 0;
  std::size_t bytes_reserved_ = 0;
};

}  // namespace pellrun::filekv
