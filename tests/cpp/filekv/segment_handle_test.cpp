// Segment handles and the reader cache: a complete segment holds no write
// file, at most the cache's capacity of readers stay open however many
// segments there are, and a reader let go is reopened when read again.
#include "filekv/segment/segment_handle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "filekv/segment/segment_format.h"
#include "filekv/segment/segment_reader_cache.h"
#include "test_support.h"

namespace pellrun::filekv {
namespace {

using testing::FaultPlan;
using testing::FaultyStorage;
using testing::TempDir;

// Counts this process's open descriptors through /proc, so it needs Linux. The directory being
// listed has a descriptor of its own that is counted too. It is there in each call, so compare two
// results rather than trusting one as a total.
std::size_t open_descriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Member order matters: storage is built from plan, so plan has to be declared first, and dir
// comes before both so that the directory is removed last. Tests declare the fixture before their
// handles, so those close before it goes away.
struct Fixture {
  TempDir dir;
  std::shared_ptr<FaultPlan> plan = std::make_shared<FaultPlan>();
  std::shared_ptr<StorageBackend> storage = std::make_shared<FaultyStorage>(plan);

  // Writes a header followed by body as it stands. The body need not be well-formed entries, since
  // the handle tests compare raw bytes and lengths only.
  Path segment(std::uint64_t id, std::string_view body = "") {
    const Path p = dir.path() / fmt::format("segment_{}.log", id);
    test_support::spit(p, segment_header() + std::string(body));
    return p;
  }
  std::shared_ptr<SegmentHandle> open(std::uint64_t id, const std::shared_ptr<SegmentReaderCache>& readers,
                                      std::string_view body = "") {
    auto h = SegmentHandle::open(storage, id, segment(id, body), 0, SegmentHandle::Settings{}, readers);
    // A failed EXPECT does not stop the test, so a null handle is returned and callers assert on
    // it before use.
    EXPECT_TRUE(h.has_value()) << (h ? "" : h.error().display());
    return h ? *h : nullptr;
  }
};

TEST(SegmentHandle, ACompleteSegmentHoldsNoWriteFileAndStillReads) {
  Fixture f;
  auto readers = std::make_shared<SegmentReaderCache>(4);
  auto h = f.open(7, readers, "entries");
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->holds_write_file());
  ASSERT_TRUE(h->refresh().has_value());
  ASSERT_TRUE(h->release_write_file().has_value());
  EXPECT_FALSE(h->holds_write_file());
  ASSERT_TRUE(h->release_write_file().has_value());  // a second release does nothing
  ASSERT_TRUE(h->refresh().has_value());            // nor does a refresh need the write file
  auto reader = h->reader();
  ASSERT_TRUE(reader.has_value());
  // Default settings map the file, so the whole content can be compared through the mapping.
  ASSERT_NE((*reader)->mapping(), nullptr);
  EXPECT_EQ((*reader)->mapping()->bytes(), segment_header() + "entries");
}

TEST(SegmentHandle, OpenFilesStayWithinTheCacheHoweverManySegments) {
  constexpr std::size_t kCapacity = 4;
  // Far more segments than the cache holds, so a descriptor leaked per segment would break the
  // bound below at once.
  constexpr std::uint64_t kSegments = 300;
  Fixture f;
  auto readers = std::make_shared<SegmentReaderCache>(kCapacity);
  const std::size_t before = open_descriptors();
  std::vector<std::shared_ptr<SegmentHandle>> handles;
  for (std::uint64_t id = 0; id < kSegments; ++id) {
    handles.push_back(f.open(id, readers, fmt::format("body {}", id)));
    ASSERT_TRUE(handles.back());
    // Without this, each handle would keep its write file open and the count would grow with the
    // number of segments.
    ASSERT_TRUE(handles.back()->release_write_file().has_value());
  }
  // No reader has been asked for yet, so opening a handle already puts its reader in the cache,
  // and 296 of the 300 have been pushed out by now.
  EXPECT_EQ(readers->size(), kCapacity);
  EXPECT_LE(open_descriptors(), before + kCapacity);
  // Every segment reads back, the evicted ones through a fresh reader.
  for (std::uint64_t id = 0; id < kSegments; ++id) {
    // The reader is dropped at the end of each pass. Holding them all would keep evicted files
    // open and defeat the count after the loop.
    auto reader = handles[id]->reader();
    ASSERT_TRUE(reader.has_value()) << id;
    EXPECT_EQ((*reader)->mapping()->bytes(), segment_header() + fmt::format("body {}", id)) << id;
  }
  EXPECT_LE(open_descriptors(), before + kCapacity);
  handles.clear();  // a released handle takes its reader out of the cache
  EXPECT_EQ(readers->size(), 0u);
  EXPECT_EQ(open_descriptors(), before);
}

TEST(SegmentHandle, RefreshReplacesTheCachedReaderAfterTheFileGrew) {
  Fixture f;
  auto readers = std::make_shared<SegmentReaderCache>(2);
  auto h = f.open(1, readers);
  ASSERT_TRUE(h);
  // Kept to the end of the test on purpose, so the old reader can be compared with the one that
  // refresh puts in its place.
  auto before = h->reader();
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ((*before)->length(), kSegmentHeaderBytes);
  // No file was written for segment 2, so open creates it. With 20 as the fourth argument the file
  // ends up 20 bytes long, which both the handle and its reader report.
  auto padded = SegmentHandle::open(f.storage, 2, f.dir.path() / "segment_2.log", 20, SegmentHandle::Settings{},
                                    readers);
  ASSERT_TRUE(padded.has_value());
  EXPECT_EQ((*padded)->file_size(), 20u);
  EXPECT_EQ((*padded.value()->reader())->length(), 20u);
  // The file grows behind the handle's back, not through its write file, so the new length has to
  // come from the file when refresh looks again.
  test_support::spit(f.dir.path() / "segment_1.log", segment_header() + "grown");
  ASSERT_TRUE(h->refresh().has_value());
  // The header plus the five bytes of "grown".
  EXPECT_EQ((*h->reader())->length(), kSegmentHeaderBytes + 5);
  EXPECT_EQ((*before)->length(), kSegmentHeaderBytes);  // a held reader is not changed under its holder
}

TEST(SegmentHandle, WithoutMappingTheReaderHoldsTheFileOnly) {
  Fixture f;
  auto readers = std::make_shared<SegmentReaderCache>(1);
  auto h = SegmentHandle::open(f.storage, 3, f.segment(3, "x"), 0, SegmentHandle::Settings{.use_mmap = false},
                               readers);
  ASSERT_TRUE(h.has_value());
  auto reader = (*h)->reader();
  ASSERT_TRUE(reader.has_value());
  // A null mapping is a normal state here, so code using a reader must check for it before calling
  // bytes().
  EXPECT_EQ((*reader)->mapping(), nullptr);
  EXPECT_EQ((*reader)->length(), kSegmentHeaderBytes + 1);
}

TEST(SegmentReaderCache, KeepsTheMostRecentlyUsedAndReopensTheRest) {
  Fixture f;
  const Path path = f.segment(0, "shared");
  int opens = 0;
  // Called by the cache only when it has no reader for the id, so opens counts the misses. All ids
  // share one file, as only the caching is under test.
  auto opener = [&] {
    ++opens;
    return SegmentReader::open(*f.storage, path, true);
  };
  struct Case {
    const char* name;
    std::size_t capacity;
    std::vector<std::uint64_t> reads;
    int opens;
    std::size_t cached;
  };
  // In the third case, with capacity 2, reads 1 and 2 open two readers. Reading 1 again makes 2
  // the oldest, so 3 evicts 2. Then 1 still hits, and 2 has to be opened again, which makes four
  // opens. With capacity 0 each get still returns a reader but keeps none, so both reads open.
  for (const Case& c : {
           Case{"repeat reads hit", 2, {1, 1, 1}, 1, 1},
           Case{"within capacity", 2, {1, 2, 1, 2}, 2, 2},
           Case{"least recent goes first", 2, {1, 2, 1, 3, 1, 2}, 4, 2},
           Case{"capacity zero keeps none", 0, {1, 1}, 2, 0},
       }) {
    opens = 0;
    SegmentReaderCache cache(c.capacity);
    for (std::uint64_t id : c.reads) ASSERT_TRUE(cache.get(id, opener).has_value()) << c.name;
    EXPECT_EQ(opens, c.opens) << c.name;
    EXPECT_EQ(cache.size(), c.cached) << c.name;
  }
}

TEST(SegmentReaderCache, AFailedOpenIsReturnedAndNothingCached) {
  Fixture f;
  SegmentReaderCache cache(2);
  auto missing = cache.get(9, [&] { return SegmentReader::open(*f.storage, f.dir.path() / "absent.log", true); });
  ASSERT_FALSE(missing.has_value());
  // The error from the opener comes back with the path in its text, so the caller can tell which
  // file failed.
  EXPECT_NE(missing.error().display().find("absent.log"), std::string::npos);
  EXPECT_EQ(cache.size(), 0u);
}

TEST(SegmentReaderCache, AnEvictedReaderStaysUsableWhileHeld) {
  Fixture f;
  SegmentReaderCache cache(1);
  const Path a = f.segment(0, "first");
  const Path b = f.segment(1, "second");
  auto held = cache.get(0, [&] { return SegmentReader::open(*f.storage, a, true); });
  ASSERT_TRUE(held.has_value());
  // With room for one reader, this get evicts segment 0's while held still refers to it.
  ASSERT_TRUE(cache.get(1, [&] { return SegmentReader::open(*f.storage, b, true); }).has_value());
  EXPECT_EQ(cache.size(), 1u);
  // Eviction drops only the cache's share. The mapping lasts as long as the reader does, so its
  // bytes stay readable through held.
  EXPECT_EQ((*held)->mapping()->bytes(), segment_header() + "first");
}

}  // namespace
}  // namespace pellrun::filekv
