/*
 * Pins the exact wording of the context errors and of the path text that goes into them.
 * ContextError wraps other errors in two ways: a WAL error's text follows a prefix, while an error
 * chain contributes only its outermost message. The path helpers differ in how they show bytes
 * that are not valid UTF-8.
 */
#include "context/error.h"

#include <gtest/gtest.h>

#include "context/path_text.h"

namespace pellrun::context {
namespace {

TEST(ContextErrorTest, Texts) {
  const struct {
    ContextError e;
    const char* text;
  } cases[] = {
      {ContextError::branch_not_found("b"), "Branch not found: b"},
      {ContextError::branch_already_exists("main"), "Branch already exists: main"},
      {ContextError::invalid_state_transition("a", "b"), "Invalid branch state transition: a (current state: b)"},
      {ContextError::parent_not_found("p"), "Parent branch does not exist: p"},
      {ContextError::merge_conflict("x"), "Merge conflict detected: x"},
      {ContextError::merge_failed("x"), "Merge failed: x"},
      {ContextError::checkpoint_not_found("x"), "Checkpoint not found: x"},
      {ContextError::hash_chain_not_found("x"), "Hash chain not found for branch: x"},
      {ContextError::hash_chain_disabled(), "Hash chain is not enabled"},
      {ContextError::item_not_found("x"), "Item not found: x"},
      {ContextError::content_not_found("x"), "Content not found: x"},
      {ContextError::io(std::make_error_code(std::errc::no_such_file_or_directory)),
       "I/O error: No such file or directory (os error 2)"},
      {ContextError::serialization("bad"), "Serialization error: bad"},
      {ContextError::invalid_configuration("x"), "Invalid configuration: x"},
      {ContextError::invalid_state("x"), "Invalid state: x"},
      {ContextError::operation_failed("x"), "Operation failed: x"},
      {ContextError::internal(ErrorChain::from_io(std::make_error_code(std::errc::permission_denied))
                                  .context("Failed to create branches directory: \"/r/branches\"")),
       "Internal error: Failed to create branches directory: \"/r/branches\""},
      {ContextError::wal(WalError::lock_poisoned()), "WAL error: WAL lock poisoned"},
      {ContextError::wal(WalError::corrupted(7, "short")), "WAL error: WAL file corrupted at entry 7: short"},
  };
  // The internal case starts from permission_denied, but its text shows only the added context.
  // The I/O case appends the raw errno, 2 for a missing file.
  for (const auto& c : cases) EXPECT_EQ(c.e.text(), c.text);
  EXPECT_EQ(WalError::checksum_mismatch(3).text(), "WAL entry checksum mismatch at entry 3");
  EXPECT_EQ(WalError::not_found("/w").text(), "WAL file not found: /w");
  EXPECT_EQ(WalError::rotation_failed("r").text(), "WAL rotation failed: r");
  EXPECT_EQ(WalError::replay_failed("r").text(), "WAL replay failed: r");
}

// Each context() call changes the chain in place and returns it, so the calls can be strung
// together and e itself ends at "outer". The first message stays reachable through cause().
TEST(ErrorChainTest, OutermostMessageOnly) {
  ErrorChain e("cause");
  EXPECT_EQ(e.text(), "cause");
  e.context("inner").context("outer");
  EXPECT_EQ(e.text(), "outer");
  EXPECT_EQ(e.cause(), "cause");
}

TEST(PathTextTest, QuotedAndPlain) {
  EXPECT_EQ(quoted_text("/a\"b\\c\nd\te"), "\"/a\\\"b\\\\c\\nd\\te\"");
  EXPECT_EQ(quoted_text("x\x01y"), "\"x\\u{1}y\"");
  // Valid UTF-8 is kept as it is, and the stray byte 0xff becomes the visible escape \xff.
  EXPECT_EQ(quoted_text("caf\xc3\xa9\xff"), "\"caf\xc3\xa9\\xff\"");
  // The unquoted form replaces the bad byte with U+FFFD, so the original byte cannot be recovered
  // from it. The literals are split because b is a hex digit and would otherwise join the escape.
  EXPECT_EQ(plain_path(std::filesystem::path(std::string("a\xff" "b"))), "a\xef\xbf\xbd" "b");
}

}  // namespace
}  // namespace pellrun::context
