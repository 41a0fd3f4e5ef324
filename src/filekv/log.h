// The file key-value store's log targets, on the process's log facade (lines
// may carry named fields, such as the segment id of a saved dense index).
#pragma once

#include <string_view>

#include "core/log.h"

namespace pellrun::filekv {
namespace log = pellrun::log;  // this area's code writes log::emit, log::Level, log::k...Target
}  // namespace pellrun::filekv

// The targets live beside the facade, so that log::k...Target reads like the
// rest of it.
namespace pellrun::log {

inline constexpr std::string_view kWriteEngineTarget = "brimsel_filekv::engine::write_engine";
inline constexpr std::string_view kCoalescerTarget = "brimsel_filekv::core::write_coalescer";
inline constexpr std::string_view kCacheTarget = "brimsel_filekv::cache";
inline constexpr std::string_view kL2CacheTarget = "brimsel_filekv::cache::l2_cache";

}  // namespace pellrun::log
