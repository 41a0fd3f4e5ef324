// What the store makes durable, and in which order: a document is synced
// before it is renamed into place and its directory after; a new branch is
// renamed into place only once its whole tree is synced.
//
// This binary replaces the C library's fsync, fdatasync and rename calls
// with ones that make the same system calls and, while a test records, note
// which file each one touched.
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/file_io.h"
#include "context/log.h"
#include "context/parallel/manager.h"
#include "support/temp_dir.h"

namespace {

std::mutex g_events_mutex;
bool g_recording = false;
std::vector<std::string> g_events;

std::string fd_path(int fd) {
  char buf[4096];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("?");
}

void note(std::string event) {
  std::lock_guard lock(g_events_mutex);
  if (g_recording) g_events.push_back(std::move(event));
}

}  // namespace

extern "C" int fsync(int fd) {
  note("sync " + fd_path(fd));
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd) {
  note("sync " + fd_path(fd));
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int rename(const char* from, const char* to) {
  note(std::string("rename ") + from + " -> " + to);
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  note(std::string("rename ") + from + " -> " + to);
  return static_cast<int>(::syscall(SYS_renameat2, from_dir, from, to_dir, to, 0));
}

extern "C" int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
  note(std::string("rename ") + from + " -> " + to);
  return static_cast<int>(::syscall(SYS_renameat2, from_dir, from, to_dir, to, flags));
}

namespace pellrun::context {
namespace {

namespace fs = std::filesystem;
using test_support::spit;
using test_support::TempDir;

// Records the calls made while it lives.
class Recording {
 public:
  Recording() {
    std::lock_guard lock(g_events_mutex);
    g_events.clear();
    g_recording = true;
  }
  ~Recording() { stop(); }
  std::vector<std::string> stop() {
    std::lock_guard lock(g_events_mutex);
    g_recording = false;
    return g_events;
  }
};

// The position of the first event equal to `event`, or -1.
long position(const std::vector<std::string>& events, const std::string& event) {
  auto it = std::find(events.begin(), events.end(), event);
  return it == events.end() ? -1 : static_cast<long>(it - events.begin());
}

// The one rename whose target is `to`; its source is returned in `from`.
long rename_to(const std::vector<std::string>& events, const fs::path& to, std::string& from) {
  const std::string tail = " -> " + to.string();
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].starts_with("rename ") && events[i].ends_with(tail)) {
      from = events[i].substr(7, events[i].size() - 7 - tail.size());
      return static_cast<long>(i);
    }
  }
  return -1;
}

std::string joined(const std::vector<std::string>& events) {
  std::string out;
  for (const std::string& e : events) out += e + "\n";
  return out;
}

TEST(DurableWriteTest, DocumentIsSyncedBeforeItsRenameAndItsDirectoryAfter) {
  TempDir tmp;
  const fs::path doc = fs::canonical(tmp.path()) / "doc.json";
  spit(tmp.path() / "source", "copied");
  struct Case {
    const char* what;
    std::function<bool()> write;
  };
  const Case cases[] = {
      {"replace_file", [&] { return replace_file(doc, "new").has_value(); }},
      {"copy_file_replacing", [&] { return copy_file_replacing(tmp.path() / "source", doc).has_value(); }},
  };
  for (const Case& c : cases) {
    Recording rec;
    ASSERT_TRUE(c.write()) << c.what;
    const std::vector<std::string> events = rec.stop();
    std::string temp;
    const long renamed = rename_to(events, doc, temp);
    ASSERT_GE(renamed, 0) << c.what << "\n" << joined(events);
    const long file_synced = position(events, "sync " + temp);
    EXPECT_GE(file_synced, 0) << c.what << ": the new file is never synced\n" << joined(events);
    EXPECT_LT(file_synced, renamed) << c.what;
    const long dir_synced = position(events, "sync " + doc.parent_path().string());
    EXPECT_GT(dir_synced, renamed) << c.what << ": the directory is not synced after the rename\n" << joined(events);
  }
}

TEST(DurableWriteTest, BranchIsRenamedIntoPlaceOnceItsTreeIsSynced) {
  TempDir tmp;
  const fs::path root = fs::canonical(tmp.path());
  log::set_sink([](const log::Record&) {});
  ParallelContextConfig c;
  c.storage_root = root;
  auto m = ParallelContextManager::open(c);
  ASSERT_TRUE(m.has_value());
  auto parent = m->create_branch("p", "main");
  ASSERT_TRUE(parent.has_value());
  const std::string parent_id = (*parent)->branch_id;
  fs::create_directories((*parent)->short_term_dir / "d");
  spit((*parent)->short_term_dir / "d" / "c", "C");

  Recording rec;
  auto child = m->create_branch("c", parent_id);
  const std::vector<std::string> events = rec.stop();
  log::set_sink({});
  ASSERT_TRUE(child.has_value()) << child.error().text();
  const fs::path final_dir = (*child)->branch_dir;

  std::string staged;
  const long published = rename_to(events, final_dir, staged);
  ASSERT_GE(published, 0) << "the branch is not published by one rename\n" << joined(events);
  // Every file and every directory with entries; the empty layers are made
  // durable by the sync of the branch directory that holds them.
  for (const char* part : {"", "/short-term", "/short-term/d", "/branch.json", "/hash_chain.json"}) {
    const long synced = position(events, "sync " + staged + part);
    EXPECT_GE(synced, 0) << part << " is not synced\n" << joined(events);
    EXPECT_LT(synced, published) << part;
  }
  EXPECT_GT(position(events, "sync " + (root / "branches").string()), published) << joined(events);
  std::string graph_temp;
  const long graph_renamed = rename_to(events, root / "graph" / "graph.json", graph_temp);
  EXPECT_GT(graph_renamed, published) << "the graph names the branch before it exists\n" << joined(events);
}

}  // namespace
}  // namespace pellrun::context
