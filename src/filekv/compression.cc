/*
 * Turns a value into the bytes to store, choosing between a plain copy, streaming compression and
 * one-shot compression with a prepared dictionary. Each compressing call creates its own zstd
 * context and frees it on every return path, so calls share nothing but the dictionary. A zstd
 * failure comes back as a StoreError whose text joins a step-specific prefix with zstd's name for
 * the error code.
 */
#include "filekv/compression.h"

#include <zstd.h>
#include <zstd_errors.h>

#include <fmt/format.h>

namespace pellrun::filekv {

namespace {
struct CCtxDeleter {
  void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};
using CCtxPtr = std::unique_ptr<ZSTD_CCtx, CCtxDeleter>;

// `code` must be a zstd result that carries an error, since ZSTD_getErrorName maps that value to
// the text.
StoreError failure(std::string_view pattern_prefix, std::size_t code) {
  return StoreError::formatted(fmt::format("{}{}", pattern_prefix, ZSTD_getErrorName(code)));
}
}  // namespace

std::expected<std::shared_ptr<const PreparedDictionary>, std::string> PreparedDictionary::create(
    std::string_view dictionary, int level) {
  // zstd copies the dictionary bytes here, so the caller's buffer may go away afterwards.
  ZSTD_CDict* cdict = ZSTD_createCDict(dictionary.data(), dictionary.size(), level);
  if (cdict == nullptr) return std::unexpected(std::string("zstd could not prepare the dictionary"));
  // The constructor is private, which rules out make_shared. The new object takes ownership of
  // cdict and frees it in its destructor.
  return std::shared_ptr<const PreparedDictionary>(new PreparedDictionary(cdict));
}

PreparedDictionary::~PreparedDictionary() { ZSTD_freeCDict(cdict_); }

std::expected<std::string, StoreError> ValueCompressor::compress(std::string_view value) const {
  if (!enabled_) return std::string(value);
  return dictionary_ ? compress_with_dictionary(value) : compress_streaming(value);
}

std::expected<std::string, StoreError> ValueCompressor::compress_streaming(std::string_view value) const {
  static constexpr std::string_view kFailed = "zstd compression failed: ";
  CCtxPtr cctx(ZSTD_createCCtx());
  // ZSTD_createCCtx reports failure only as null, so an error code is built by hand: zstd encodes
  // errors as negated enum values cast to size_t.
  if (!cctx) return std::unexpected(failure(kFailed, static_cast<std::size_t>(-ZSTD_error_memory_allocation)));
  if (std::size_t rc = ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, kCompressionLevel);
      ZSTD_isError(rc)) {
    return std::unexpected(failure(kFailed, rc));
  }
  if (std::size_t rc = ZSTD_CCtx_loadDictionary(cctx.get(), nullptr, 0); ZSTD_isError(rc)) {
    return std::unexpected(failure(kFailed, rc));
  }
  std::string out;
  out.resize(ZSTD_CStreamOutSize());
  std::size_t produced = 0;
  // Keeps at least half of zstd's recommended output size free before each call, doubling the
  // buffer when less is left. With a recommended size of 100, 60 bytes produced leave 40, below
  // 50, so the buffer grows to 200. Resizing may move the storage, so the output pointer is taken
  // again after every grow.
  auto grow = [&] {
    if (out.size() - produced < ZSTD_CStreamOutSize() / 2) out.resize(out.size() * 2);
  };
  ZSTD_inBuffer in{value.data(), value.size(), 0};
  // One call may consume only part of the input; in.pos records how far it got. An empty value
  // skips this loop, and the next one still writes a valid empty frame.
  while (in.pos < in.size) {
    grow();
    ZSTD_outBuffer ob{out.data() + produced, out.size() - produced, 0};
    std::size_t rc = ZSTD_compressStream(cctx.get(), &ob, &in);
    if (ZSTD_isError(rc)) return std::unexpected(failure(kFailed, rc));
    produced += ob.pos;
  }
  // ZSTD_endStream returns the number of bytes it still has to flush, so the frame is complete
  // only at 0. Stopping earlier would truncate it.
  for (;;) {
    grow();
    ZSTD_outBuffer ob{out.data() + produced, out.size() - produced, 0};
    std::size_t remaining = ZSTD_endStream(cctx.get(), &ob);
    if (ZSTD_isError(remaining)) return std::unexpected(failure(kFailed, remaining));
    produced += ob.pos;
    if (remaining == 0) break;
  }
  out.resize(produced);
  return out;
}

std::expected<std::string, StoreError> ValueCompressor::compress_with_dictionary(std::string_view value) const {
  CCtxPtr cctx(ZSTD_createCCtx());
  if (!cctx) {
    return std::unexpected(failure("zstd dictionary compressor creation failed: ",
                                   static_cast<std::size_t>(-ZSTD_error_memory_allocation)));
  }
  // The context only references the dictionary, which dictionary_ keeps alive during the call. The
  // compression level comes from the prepared dictionary, so none is set here.
  if (std::size_t rc = ZSTD_CCtx_refCDict(cctx.get(), dictionary_->get()); ZSTD_isError(rc)) {
    return std::unexpected(failure("zstd dictionary compressor creation failed: ", rc));
  }
  std::string out;
  // With ZSTD_compressBound bytes available, compression cannot run out of room, so no growth loop
  // is needed.
  out.resize(ZSTD_compressBound(value.size()));
  std::size_t rc = ZSTD_compress2(cctx.get(), out.data(), out.size(), value.data(), value.size());
  if (ZSTD_isError(rc)) return std::unexpected(failure("zstd dictionary compression failed: ", rc));
  out.resize(rc);
  return out;
}

}  // namespace pellrun::filekv
