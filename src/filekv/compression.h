// ValueCompressor: zstd compression of values written to segment files.
//
// Without a dictionary a value becomes one zstd frame made by streaming
// compression at level 3; with a prepared dictionary, one-shot compression
// into a buffer of the worst-case size. A compression context lives for one
// call. Thread-safe: no state is kept between calls, the dictionary is only
// read.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "filekv/errors.h"

typedef struct ZSTD_CDict_s ZSTD_CDict;

namespace pellrun::filekv {

// zstd's frame magic number (28 B5 2F FD in file order). With compression on,
// a stored value is compressed exactly when it starts with these bytes.
inline constexpr std::string_view kZstdMagic{"\x28\xB5\x2F\xFD", 4};
inline constexpr int kCompressionLevel = 3;

// A zstd dictionary digested for compression; shared read-only.
class PreparedDictionary {
 public:
  // Digests `dictionary` at `level`; an error text when zstd refuses it.
  static std::expected<std::shared_ptr<const PreparedDictionary>, std::string> create(
      std::string_view dictionary, int level = kCompressionLevel);
  ~PreparedDictionary();
  PreparedDictionary(const PreparedDictionary&) = delete;
  PreparedDictionary& operator=(const PreparedDictionary&) = delete;
  const ZSTD_CDict* get() const { return cdict_; }

 private:
  explicit PreparedDictionary(ZSTD_CDict* cdict) : cdict_(cdict) {}
  ZSTD_CDict* cdict_;
};

class ValueCompressor {
 public:
  explicit ValueCompressor(bool enabled, std::shared_ptr<const PreparedDictionary> dictionary = nullptr)
      : enabled_(enabled), dictionary_(std::move(dictionary)) {}
  virtual ~ValueCompressor() = default;

  // The bytes to store: a copy of `value` when disabled, else one zstd frame.
  // Errors: "zstd compression failed: {}", "zstd dictionary compressor
  // creation failed: {}", "zstd dictionary compression failed: {}".
  virtual std::expected<std::string, StoreError> compress(std::string_view value) const;

  bool enabled() const { return enabled_; }

 private:
  std::expected<std::string, StoreError> compress_streaming(std::string_view value) const;
  std::expected<std::string, StoreError> compress_with_dictionary(std::string_view value) const;

  bool enabled_;
  std::shared_ptr<const PreparedDictionary> dictionary_;
};

}  // namespace pellrun::filekv
