// The file key-value store's log targets, on the process's log facade (lines
// may carry named fields, such as the segment id of a saved dense index).
#pragma once

#include <string_view>

#include "core/log.h"

namespace pellrun::filekv::log {

// The facade's names, so that this area's code writes log::emit, log::Level
// and log::kTarget alike.
using pellrun::log::enabled;
using pellrun::log::emit;
using pellrun::log::Fields;
using pellrun::log::Level;
using pellrun::log::line;
using pellrun::log::Record;
using pellrun::log::set_sink;
using pellrun::log::Sink;
using pellrun::log::Span;

inline constexpr std::string_view kWriteEngineTarget = "brimsel_filekv::engine::write_engine";
inline constexpr std::string_view kCoalescerTarget = "brimsel_filekv::core::write_coalescer";
inline constexpr std::string_view kCacheTarget = "brimsel_filekv::cache";
inline constexpr std::string_view kL2CacheTarget = "brimsel_filekv::cache::l2_cache";

}  // namespace pellrun::filekv::log
