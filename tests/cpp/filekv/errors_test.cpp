/*
 * Pins how the store's errors print and how a wrapped error is reached again. One test compares
 * display texts variant by variant. The other walks from an outer error to what it holds, through
 * the typed accessors and source(), and checks the quoted debug form.
 */
#include "filekv/errors.h"

#include <gtest/gtest.h>

namespace pellrun::filekv {
namespace {

TEST(StoreErrors, DisplayTextsPerVariant) {
  // The one I/O error is reused below so the prefix each wrapper adds shows up: storage and index
  // errors add different ones, and a StoreError holding it directly adds none.
  const IoError io(IoError::Kind::Os, 5, "write wal.log: Input/output error (os error 5)");
  struct Case {
    std::string display;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {StorageError::corruption("bad").display(), "Data corruption detected: bad"},
      {StorageError::io(io).display(), "Unrecoverable I/O error: write wal.log: Input/output error (os error 5)"},
      {StorageError::wal_corrupted("torn").display(), "WAL corrupted: torn"},
      {IndexError::io(io).display(), "I/O error: write wal.log: Input/output error (os error 5)"},
      {IndexError::not_found("7").display(), "Index not found: 7"},
      {IndexError::serialization("key must be a string").display(), "Serialization error: key must be a string"},
      {StoreError(io).display(), io.display()},
      {StoreError::message(std::string(kBackpressureText)).display(), "Backpressure: MemTable memory limit exceeded"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.display, c.expected);
}

TEST(StoreErrors, SourcesAndTypedAccess) {
  const IoError io(IoError::Kind::Os, 5, "eio");
  StoreError held(StorageError::io(io));
  ASSERT_NE(held.storage_error(), nullptr);
  EXPECT_TRUE(held.storage_error()->is_io());
  // source() reaches the I/O error itself, not the storage error around it, whose text would carry
  // a prefix before "eio".
  ASSERT_NE(held.source(), nullptr);
  EXPECT_EQ(held.source()->display(), "eio");
  EXPECT_EQ(held.index_error(), nullptr);

  EXPECT_EQ(StoreError::message(std::string(kBackpressureText)).source(), nullptr);
  EXPECT_EQ(StoreError(io).source(), nullptr);
  EXPECT_EQ(StorageError::corruption("x").debug(), "Corruption(\"x\")");
  // Quotes and the newline come out escaped, so debug text stays on one line.
  EXPECT_EQ(StorageError::corruption("a \"b\"\n").debug(), R"(Corruption("a \"b\"\n"))");
  EXPECT_TRUE(StorageError::io(io).debug().starts_with("Io("));
}

}  // namespace
}  // namespace pellrun::filekv
