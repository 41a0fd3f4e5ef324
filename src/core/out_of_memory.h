// Allocation failure as an error value. Native code lets std::bad_alloc
// travel inside an operation and turns it into that operation's error at
// its public edge, so no exception crosses a module boundary.
#pragma once

#include <expected>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace pellrun::core {

// The text every area uses for a failed allocation (alone or after a
// prefix naming what was being done).
inline constexpr std::string_view kOutOfMemoryText = "out of memory";

// Runs `body`, which returns a std::expected<T, E>; when it throws
// std::bad_alloc, returns std::unexpected(on_out_of_memory()) instead. Any
// other exception passes through (it would be an internal fault).
template <class Body, class OnOutOfMemory>
auto out_of_memory_as_error(Body&& body, OnOutOfMemory&& on_out_of_memory) -> std::invoke_result_t<Body> {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    return std::unexpected(std::forward<OnOutOfMemory>(on_out_of_memory)());
  }
}

}  // namespace pellrun::core
