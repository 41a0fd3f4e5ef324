#include "core/out_of_memory.h"

#include <gtest/gtest.h>

#include <expected>
#include <new>
#include <stdexcept>
#include <string>

namespace pellrun::core {
namespace {

using Result = std::expected<int, std::string>;

TEST(OutOfMemoryTest, AllocationFailureBecomesTheError) {
  const auto error = [] { return std::string(kOutOfMemoryText); };
  EXPECT_EQ(out_of_memory_as_error([]() -> Result { return 7; }, error), Result(7));
  EXPECT_EQ(out_of_memory_as_error([]() -> Result { return std::unexpected("no"); }, error),
            Result(std::unexpected("no")));
  EXPECT_EQ(out_of_memory_as_error([]() -> Result { throw std::bad_alloc(); }, error),
            Result(std::unexpected("out of memory")));
  // Anything else is an internal fault and passes through.
  EXPECT_THROW(out_of_memory_as_error([]() -> Result { throw std::logic_error("fault"); }, error), std::logic_error);
}

}  // namespace
}  // namespace pellrun::core
