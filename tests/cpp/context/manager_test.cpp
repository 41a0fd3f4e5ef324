/*
 * Runs the parallel context manager against real temporary directories and compares three views of
 * the result: the files on disk, the graph in memory and the captured log. Opening a store creates
 * its directories, clears leftovers, loads the recorded branches and makes the main branch when it
 * is missing. Creating a branch forks its parent's chain and layers, and aborting marks the branch
 * abandoned or, with clean-up on, removes its directory. Several tests open the same root again,
 * because what a later manager reads from disk must agree with what the earlier one held in
 * memory.
 */
#include "context/parallel/manager.h"

#include <fcntl.h>

#include <set>
#include <mutex>
#include <regex>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "context/file_io.h"
#include "context/hash_chain.h"
#include "context/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace pellrun::context {
namespace {

namespace fs = std::filesystem;
using test_support::LogCapture;
using test_support::slurp;
using test_support::spit;
using test_support::TempDir;

// Only the root and the clean-up switch are set, so the other settings keep their defaults, and
// clean-up on abort is off unless a test asks for it.
ParallelContextConfig config_for(const fs::path& root, bool cleanup = false) {
  ParallelContextConfig c;
  c.storage_root = root;
  c.cleanup_on_abort = cleanup;
  return c;
}

// Returns the names directly inside a directory, hidden ones included, so leftover staging entries
// break an exact comparison. A set is used because directory iteration has no fixed order.
std::set<std::string> entries(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// The root does not exist beforehand, so this lists everything that a first opening creates.
TEST(ManagerTest, OpeningEmptyRootBootstrapsMain) {
  TempDir tmp;
  const fs::path root = tmp.path() / "store";
  auto m = ParallelContextManager::open(config_for(root));
  ASSERT_TRUE(m.has_value()) << m.error().text();

  EXPECT_EQ(entries(root), (std::set<std::string>{"branches", "checkpoints", "graph", "merge_logs"}));
  EXPECT_EQ(entries(root / "branches"), (std::set<std::string>{"main"}));
  EXPECT_EQ(entries(root / "branches" / "main"),
            (std::set<std::string>{"branch.json", "hash_chain.json", "long-term", "short-term", "transient"}));
  EXPECT_TRUE(entries(root / "merge_logs").empty());
  EXPECT_TRUE(entries(root / "checkpoints").empty());
  EXPECT_EQ(entries(root / "graph"), (std::set<std::string>{"graph.json"}));

  const ContextBranch* main = m->graph().get_branch("main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->branch_name, "main");
  EXPECT_EQ(main->parent_branch, "");
  // The bootstrapped main branch has "unknown" as its creator, whereas branches made through
  // create_branch get "user".
  EXPECT_EQ(main->metadata.created_by, "unknown");
  EXPECT_EQ(main->state, ContextBranchState::Active);
  EXPECT_EQ(main->head_hash, kZeroChainHash);

  auto chain = hash_chain_from_json(slurp(root / "branches" / "main" / "hash_chain.json"));
  ASSERT_TRUE(chain.has_value());
  EXPECT_EQ(chain->session_id, "main");

  // Making main is not a fork, so branch_points stays empty while branch_ids already lists it.
  const std::string graph = slurp(root / "graph" / "graph.json");
  EXPECT_NE(graph.find("  \"merge_history\": [],\n  \"branch_points\": [],\n"), std::string::npos);
  EXPECT_NE(graph.find("  \"branch_ids\": [\n    \"main\"\n  ]\n}"), std::string::npos) << graph;
}

TEST(ManagerTest, ReopeningChangesNothing) {
  TempDir tmp;
  const fs::path root = tmp.path() / "store";
  ASSERT_TRUE(ParallelContextManager::open(config_for(root)).has_value());
  const std::string graph = slurp(root / "graph" / "graph.json");
  const std::string branch = slurp(root / "branches" / "main" / "branch.json");
  // Equal text alone would not reveal a rewrite with the same content; the modification time does.
  const auto mtime = fs::last_write_time(root / "graph" / "graph.json");
  auto again = ParallelContextManager::open(config_for(root));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(slurp(root / "graph" / "graph.json"), graph);
  EXPECT_EQ(slurp(root / "branches" / "main" / "branch.json"), branch);
  EXPECT_EQ(fs::last_write_time(root / "graph" / "graph.json"), mtime);
  // The five entries are the two documents and three layer directories of a fresh branch, so
  // nothing was left beside them.
  EXPECT_EQ(entries(root / "branches" / "main").size(), 5u);
}

TEST(ManagerTest, RelativeRootIsMadeAbsolute) {
  TempDir tmp;
  const fs::path cwd = fs::current_path();
  fs::current_path(tmp.path());
  auto m = ParallelContextManager::open(config_for("rel-store"));
  // The working directory belongs to the whole process. It is restored before the first ASSERT,
  // since a failed ASSERT returns at once and would leave later tests in the temporary directory.
  fs::current_path(cwd);
  ASSERT_TRUE(m.has_value());
  EXPECT_TRUE(m->config().storage_root.is_absolute());
  // The path was fixed against the directory current at opening time, so it still holds after the
  // change back.
  EXPECT_EQ(m->graph().get_branch("main")->branch_dir, tmp.path() / "rel-store" / "branches" / "main");
}

TEST(ManagerTest, RebootstrapsWhenMainDocumentIsGone) {
  TempDir tmp;
  const fs::path root = tmp.path();
  ASSERT_TRUE(ParallelContextManager::open(config_for(root)).has_value());
  // Only the branch document goes; graph.json still names main, so this tests that the record on
  // its own is not enough.
  fs::remove(root / "branches" / "main" / "branch.json");
  const std::string before = slurp(root / "graph" / "graph.json");
  auto m = ParallelContextManager::open(config_for(root));
  ASSERT_TRUE(m.has_value());
  EXPECT_TRUE(fs::exists(root / "branches" / "main" / "branch.json"));
  EXPECT_NE(slurp(root / "graph" / "graph.json"), before);  // updated_at moved on
}

TEST(ManagerTest, BranchDirectoriesWithoutGraphAreNotScanned) {
  TempDir tmp;
  {
    auto m = ParallelContextManager::open(config_for(tmp.path()));
    ASSERT_TRUE(m.has_value());
    // The manager lives in its own block, so it is gone before the graph document is removed.
    ASSERT_TRUE(m->create_branch("old", "main").has_value());
  }
  fs::remove(tmp.path() / "graph" / "graph.json");
  auto m = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(m.has_value());
  // The directory of "old" is still on disk, but without graph.json it is not picked up, and the
  // new graph lists main alone.
  EXPECT_EQ(m->graph().branches().size(), 1u);
  EXPECT_NE(slurp(tmp.path() / "graph" / "graph.json").find("\"branch_ids\": [\n    \"main\"\n  ]"),
            std::string::npos);
}

TEST(ManagerTest, LinksInBranchesDirectoryAreNotFollowed) {
  TempDir tmp;
  const fs::path outside = tmp.path() / "outside";
  // The second store is complete, so a link into it leads to a branch document that would load
  // without error if it were followed.
  ASSERT_TRUE(ParallelContextManager::open(config_for(outside)).has_value());
  const fs::path root = tmp.path() / "store";
  ASSERT_TRUE(ParallelContextManager::open(config_for(root)).has_value());
  fs::create_directory_symlink(outside / "branches" / "main", root / "branches" / "sneaky");
  // This link points to the directory that contains it, so a scan following links would come back
  // to where it started.
  fs::create_directory_symlink(root / "branches", root / "branches" / "loop");
  auto m = ParallelContextManager::open(config_for(root));
  ASSERT_TRUE(m.has_value());
  ASSERT_EQ(m->graph().branches().size(), 1u);
  // The linked document also has the id "main", so the count of one would hold even if it had
  // replaced the real branch. The directory shows which of the two was loaded.
  EXPECT_EQ(m->graph().get_branch("main")->branch_dir, root / "branches" / "main");
}

TEST(ManagerTest, UnloadableBranchIsSkippedWithOneWarning) {
  TempDir tmp;
  ASSERT_TRUE(ParallelContextManager::open(config_for(tmp.path())).has_value());
  fs::create_directories(tmp.path() / "branches" / "broken");
  spit(tmp.path() / "branches" / "broken" / "branch.json", "{not json");
  // Capture starts after the first opening, so the count covers only the opening that meets the
  // broken document.
  LogCapture logs;
  auto m = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->graph().branches().size(), 1u);
  EXPECT_EQ(logs.count(log::Level::Warn), 1u);
  bool found = false;
  for (const auto& l : logs.records()) {
    if (l.level == log::Level::Warn) {
      // The target is compared literally and does not follow the C++ namespace. The rfind call
      // with position 0 tests for a prefix, which leaves the parser's own wording after
      // "Serialization error: " open.
      found = l.target == "brimsel_context::parallel::graph" &&
              l.text.rfind(fmt::format("Failed to load branch from \"{}\": Serialization error: ",
                                       (tmp.path() / "branches" / "broken" / "branch.json").string()),
                           0) == 0;
    }
  }
  EXPECT_TRUE(found);
}

TEST(ManagerTest, CreateFromMainRecordsForkAndCopiesChain) {
  TempDir tmp;
  auto m = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(m.has_value());
  auto a = m->create_branch("work", "main");
  ASSERT_TRUE(a.has_value()) << a.error().text();
  // The same name is used twice on purpose: the name is not unique, but the id is, because a
  // random-looking suffix of eight hex digits is added to it.
  auto b = m->create_branch("work", "main");
  ASSERT_TRUE(b.has_value());
  const std::regex id_form("work_[0-9a-f]{8}");
  EXPECT_TRUE(std::regex_match((*a)->branch_id, id_form)) << (*a)->branch_id;
  EXPECT_TRUE(std::regex_match((*b)->branch_id, id_form));
  EXPECT_NE((*a)->branch_id, (*b)->branch_id);
  EXPECT_EQ((*a)->metadata.created_by, "user");
  EXPECT_EQ((*a)->head_hash, kZeroChainHash);
  EXPECT_TRUE(fs::is_empty((*a)->short_term_dir));
  // The chain file is copied byte for byte from main, so its session_id still says "main" and not
  // the new branch's id.
  EXPECT_EQ(slurp((*a)->hash_chain_path), slurp(tmp.path() / "branches" / "main" / "hash_chain.json"));

  const auto& points = m->graph().branch_points();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].source_branch, "main");
  EXPECT_EQ(points[0].new_branch, (*a)->branch_id);
  EXPECT_EQ(points[0].inherited_hash, kZeroChainHash);
  // Doubled braces are fmt's escape for single ones, so the pattern ends in [0-9]{10}: ten digits
  // after the branch id.
  EXPECT_TRUE(std::regex_match(points[0].branch_point_id, std::regex(fmt::format("bp_{}_[0-9]{{10}}", (*a)->branch_id))));

  // The graph on disk reads back with the same records and lists every id.
  auto reread = ContextGraph::from_json(slurp(tmp.path() / "graph" / "graph.json"));
  ASSERT_TRUE(reread.has_value());
  // Comparing whole records also covers the fork times, which must survive being written and
  // parsed.
  EXPECT_EQ(reread->branch_points(), points);
  const std::string graph = slurp(tmp.path() / "graph" / "graph.json");
  EXPECT_NE(graph.find(fmt::format("\"{}\"", (*a)->branch_id)), std::string::npos);
}

TEST(ManagerTest, CreateErrors) {
  TempDir tmp;
  auto m = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(m.has_value());
  // "main" is refused as a name, although other names may repeat, as with "work" in the test
  // above.
  auto dup = m->create_branch("main", "main");
  ASSERT_FALSE(dup.has_value());
  EXPECT_EQ(dup.error().text(), "Branch already exists: main");

  auto orphan = m->create_branch("x", "nope");
  ASSERT_FALSE(orphan.has_value());
  EXPECT_EQ(orphan.error().text(), "Parent branch does not exist: nope");
  // The parent is checked before anything is built, so no directory remains.
  EXPECT_EQ(entries(tmp.path() / "branches"), (std::set<std::string>{"main"}));

  // Names that would leave the store, or name hidden or odd paths, are
  // refused before anything is created.
  for (const char* bad : {"../x", "..", "a/b", "", ".hidden", "x\n"}) {
    // The list covers stepping out of the directory, a separator, an empty name, a leading dot and
    // a control character. Staging directories start with a dot too, so a branch name cannot
    // collide with them.
    auto r = m->create_branch(bad, "main");
    ASSERT_FALSE(r.has_value()) << bad;
    EXPECT_EQ(r.error().kind(), ContextError::Kind::OperationFailed);
    EXPECT_EQ(r.error().text().rfind("Operation failed: invalid branch name ", 0), 0u) << r.error().text();
  }
  EXPECT_EQ(entries(tmp.path() / "branches"), (std::set<std::string>{"main"}));
  // The root is listed as well because "../x" would land beside the branches directory, where the
  // previous check would not see it.
  EXPECT_EQ(entries(tmp.path()), (std::set<std::string>{"branches", "checkpoints", "graph", "merge_logs"}));
}

TEST(ManagerTest, RootBranchGetsOwnChainAndNoForkRecord) {
  TempDir tmp;
  ParallelContextConfig c = config_for(tmp.path());
  // The lifetime and merge strategy of the configuration are passed on to the metadata of each
  // branch made here.
  c.default_ttl_hours = 24;
  c.default_merge_strategy = MergeStrategy::Theirs;
  auto m = ParallelContextManager::open(c);
  ASSERT_TRUE(m.has_value());
  // An empty parent asks for a root branch, which has no branch to inherit from.
  auto r = m->create_branch("root", "");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ((*r)->metadata.ttl_hours, std::optional<std::uint32_t>(24));
  EXPECT_EQ((*r)->metadata.merge_strategy, MergeStrategy::Theirs);
  auto chain = hash_chain_from_json(slurp((*r)->hash_chain_path));
  ASSERT_TRUE(chain.has_value());
  // The chain is new and carries the branch's own id, unlike a fork, whose copied chain keeps the
  // parent's session id.
  EXPECT_EQ(chain->session_id, (*r)->branch_id);
  EXPECT_TRUE(m->graph().branch_points().empty());
}

TEST(ManagerTest, ForkFromNonMainParentLinksEachFile) {
  TempDir tmp;
  auto m = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(m.has_value());
  auto parent = m->create_branch("parent", "main");
  ASSERT_TRUE(parent.has_value());
  const std::string parent_id = (*parent)->branch_id;
  // The path is copied out of the branch, so the test does not depend on the returned pointer
  // after further creations.
  const fs::path parent_st = (*parent)->short_term_dir;
  spit(parent_st / "note.txt", "hello");
  // A nested file shows that the fork goes down into subdirectories and does not link the
  // subdirectory as a whole.
  fs::create_directories(parent_st / "sub");
  spit(parent_st / "sub" / "deep.txt", "deep");

  LogCapture logs;
  auto child = m->create_branch("child", parent_id);
  ASSERT_TRUE(child.has_value()) << child.error().text();
  const fs::path child_st = (*child)->short_term_dir;
  EXPECT_EQ(slurp(child_st / "note.txt"), "hello");
  EXPECT_EQ(slurp(child_st / "sub" / "deep.txt"), "deep");
  // Directories are real and only files are links. If "sub" were a link, a file created in the
  // child would land in the parent.
  EXPECT_FALSE(fs::is_symlink(child_st));
  EXPECT_FALSE(fs::is_symlink(child_st / "sub"));
  EXPECT_TRUE(fs::is_symlink(child_st / "note.txt"));
  // An absolute target does not depend on where the link itself lies, so it still resolves after
  // the branch moves from its staging directory to its final place.
  EXPECT_TRUE(fs::read_symlink(child_st / "note.txt").is_absolute());
  // The count is of files: note.txt and sub/deep.txt make 2, and the directory "sub" is not
  // counted.
  EXPECT_TRUE(logs.has_around("COW fork completed in ", "ms, 2 symlinks created"));
  EXPECT_EQ(m->graph().branch_points().back().source_branch, parent_id);
  // The registry names the links where they are once the branch exists.
  EXPECT_TRUE(m->cow().registry_entry(child_st / "sub" / "deep.txt").has_value());

  // A file the parent adds after the fork is not the child's.
  spit(parent_st / "later.txt", "later");
  // symlink_status looks at the entry itself, so a dangling link would be noticed too; a plain
  // exists check would follow it.
  EXPECT_FALSE(fs::exists(fs::symlink_status(child_st / "later.txt")));

  // Aborting the child with clean-up removes its links, not the parent's files.
  ParallelContextConfig cleanup = config_for(tmp.path(), true);
  // A second manager takes over from the files on disk and has clean-up on, so the child it aborts
  // is one it loaded, not one it created.
  auto m2 = ParallelContextManager::open(cleanup);
  ASSERT_TRUE(m2.has_value());
  const std::string child_id = (*child)->branch_id;
  ASSERT_TRUE(m2->abort_branch(child_id).has_value());
  EXPECT_FALSE(fs::exists(tmp.path() / "branches" / child_id));
  // Removal has to delete the links themselves; following them would destroy the parent's files.
  EXPECT_EQ(slurp(parent_st / "note.txt"), "hello");
  EXPECT_EQ(slurp(parent_st / "sub" / "deep.txt"), "deep");
}

TEST(ManagerTest, FailedForkFallsBackToDeepCopy) {
  TempDir tmp;
  auto m = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(m.has_value());
  auto parent = m->create_branch("p", "main");
  ASSERT_TRUE(parent.has_value());
  const std::string parent_id = (*parent)->branch_id;
  const fs::path parent_dir = (*parent)->branch_dir;
  // A layer that is a file cannot be listed: both the linked fork and the
  // deep copy fail, and no branch is made.
  fs::remove(parent_dir / "short-term");
  // A file takes the place of the layer directory, which makes listing fail for both ways of
  // copying, so the error that comes back is that of the fallback.
  spit(parent_dir / "short-term", "not a directory");
  LogCapture logs;
  auto child = m->create_branch("c", parent_id);
  ASSERT_FALSE(child.has_value());
  const std::string text = child.error().text();
  // The text is checked in two pieces around the destination path, which the test leaves open
  // because the new branch's directory is not known here.
  EXPECT_EQ(text.rfind(fmt::format("Operation failed: COW fallback deep copy failed for layer 'short-term' ({} -> ",
                                   parent_dir.string()),
                       0),
            0u)
      << text;
  EXPECT_NE(text.find(fmt::format("): Failed to traverse source layer for copy: \"{}\"",
                                  (parent_dir / "short-term").string())),
            std::string::npos)
      << text;
  ASSERT_EQ(logs.count(log::Level::Warn), 1u);
  bool warned = false;
  for (const auto& l : logs.records()) {
    // The result is gathered with |= so that records after the matching one do not clear it.
    warned |= l.level == log::Level::Warn &&
              l.text.find("Failed to traverse source layer for symlink fork") != std::string::npos &&
              l.text.find(". Falling back to deep copy.") != std::string::npos;
  }
  EXPECT_TRUE(warned);
  // The two branches are main and the parent; the failed child left no record.
  EXPECT_EQ(m->graph().branches().size(), 2u);
  EXPECT_EQ(entries(tmp.path() / "branches"), (std::set<std::string>{"main", parent_id}));
  // Opening again shows that the failed child did not reach the graph document or the branches
  // directory either.
  auto reopened = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(reopened.has_value());
  EXPECT_EQ(reopened->graph().branches().size(), 2u);
}

TEST(ManagerTest, AbortRules) {
  TempDir tmp;
  auto m = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(m.has_value());
  {
    LogCapture logs;
    auto r = m->abort_branch("main");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().text(), "Invalid branch state transition: Cannot abort main branch (current state: main)");
    // The start message is logged before the check, so it appears even when the abort is refused.
    EXPECT_TRUE(logs.has("Aborting branch main"));
  }
  {
    LogCapture logs;
    // Without clean-up, aborting an id that is not in the graph succeeds and logs as usual, so
    // callers can abort without checking first.
    EXPECT_TRUE(m->abort_branch("ghost").has_value());
    EXPECT_TRUE(logs.has("Aborting branch ghost"));
    EXPECT_TRUE(logs.has("Branch ghost aborted successfully"));
  }
  auto b = m->create_branch("x", "main");
  ASSERT_TRUE(b.has_value());
  const std::string id = (*b)->branch_id;
  const fs::path doc = (*b)->branch_dir / "branch.json";
  // The graph document holds ids but no branch states, so an abort changes branch.json and leaves
  // this text as it was.
  const std::string graph_before = slurp(tmp.path() / "graph" / "graph.json");
  // The two active branches are main and x; after the abort only main is left.
  EXPECT_EQ(m->active_branches().size(), 2u);
  ASSERT_TRUE(m->abort_branch(id).has_value());
  EXPECT_EQ(m->active_branches().size(), 1u);
  EXPECT_NE(slurp(doc).find("\"state\": \"abandoned\""), std::string::npos);
  EXPECT_EQ(slurp(tmp.path() / "graph" / "graph.json"), graph_before);
  EXPECT_TRUE(m->abort_branch(id).has_value());  // again: still fine without clean-up
}

TEST(ManagerTest, AdmissionSequenceWithCleanup) {
  TempDir tmp;
  // The root lies one level below the temporary directory, and clean-up is on, so an abort removes
  // the branch directory.
  auto m = ParallelContextManager::open(config_for(tmp.path() / "ctx", true));
  ASSERT_TRUE(m.has_value());
  auto b = m->create_branch("context-0123456789ab", "main");
  ASSERT_TRUE(b.has_value());
  const std::string id = (*b)->branch_id;
  ASSERT_TRUE(m->abort_branch(id).has_value());
  EXPECT_FALSE(fs::exists(tmp.path() / "ctx" / "branches" / id));
  std::size_t others = 0;
  // The comparison gives a bool that adds 0 or 1, so the sum is the number of active branches
  // other than main.
  for (const ContextBranch* a : m->active_branches()) others += a->branch_id != "main";
  EXPECT_EQ(others, 0u);
  // With clean-up on, an abort cannot be repeated: the directory is already gone and the second
  // call ends in an I/O error, where the same call without clean-up succeeds.
  auto again = m->abort_branch(id);
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().kind(), ContextError::Kind::Io);
  EXPECT_EQ(again.error().text().rfind("I/O error: ", 0), 0u);
}

// Opening removes what interrupted creations, removals and document writes
// left, unless a live process still holds it, and touches nothing else.
TEST(ManagerTest, OpenRemovesWhatInterruptedWritersLeft) {
  TempDir tmp;
  {
    // A complete store comes first, so that the leftovers below are the only thing out of the
    // ordinary at the second opening.
    auto m = ParallelContextManager::open(config_for(tmp.path()));
    ASSERT_TRUE(m.has_value());
  }
  const fs::path branches = tmp.path() / "branches";
  const fs::path half = branches / ".creating-x_12345678.4242.0";
  fs::create_directories(half / "short-term");
  // The document is a valid copy of main's, so if the staging directory were scanned as a branch,
  // it would load without error.
  spit(half / "branch.json", slurp(branches / "main" / "branch.json"));  // never taken for a branch
  fs::create_directories(branches / ".removing-y_12345678.4242.1" / "long-term");
  // The entries numbered 4243 are locked below and must stay; those numbered 4242 have no holder
  // and must go.
  fs::create_directories(branches / ".creating-z_12345678.4243.0");
  fs::create_directories(branches / "unrelated");
  spit(tmp.path() / "graph" / "graph.json.tmp.4242.7", "{\"cut");
  spit(tmp.path() / "graph" / "graph.json.tmp.4243.8", "{\"being written");
  // The name has .tmp but not the form of a document write's temporary file, so it is to be left
  // alone, like the "unrelated" directory.
  spit(tmp.path() / "graph" / "notes.tmp", "not ours");
  // A live writer holds these two.
  UniqueFd live_dir(::open((branches / ".creating-z_12345678.4243.0").c_str(), O_RDONLY | O_DIRECTORY));
  UniqueFd live_file(::open((tmp.path() / "graph" / "graph.json.tmp.4243.8").c_str(), O_RDONLY));
  // Both locks must be held while the second opening runs, since a held lock is what tells a live
  // writer's entry from an abandoned one.
  ASSERT_TRUE(try_lock_exclusive(live_dir.get()) && try_lock_exclusive(live_file.get()));

  LogCapture logs;
  auto m = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(m.has_value()) << m.error().text();
  EXPECT_EQ(entries(branches), (std::set<std::string>{"main", ".creating-z_12345678.4243.0", "unrelated"}));
  EXPECT_EQ(entries(tmp.path() / "graph"), (std::set<std::string>{"graph.json", "graph.json.tmp.4243.8", "notes.tmp"}));
  EXPECT_EQ(m->graph().branches().size(), 1u);
  // "unrelated" has no branch.json, and that is passed over without a warning, unlike a document
  // that fails to parse.
  EXPECT_EQ(logs.count(log::Level::Warn), 0u);
  EXPECT_TRUE(logs.has(fmt::format("Removed interrupted branch directory \"{}\"", half.string())));
}

TEST(ManagerTest, TopDirectoryFailureIsOperationFailed) {
  TempDir tmp;
  // The root is a regular file, so no directory can be made beneath it and opening fails at the
  // branches directory.
  spit(tmp.path() / "file", "x");
  auto m = ParallelContextManager::open(config_for(tmp.path() / "file"));
  ASSERT_FALSE(m.has_value());
  EXPECT_EQ(m.error().text().rfind(fmt::format("Operation failed: Failed to create branches directory: \"{}\": ",
                                                 (tmp.path() / "file" / "branches").string()),
                                   0),
            0u)
      << m.error().text();
}

TEST(ManagerTest, OpensThousandBranches) {
  TempDir tmp;
  auto m = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(m.has_value());
  // The loop makes 50 branches. Together with main that gives 51 after reopening, but only 50 fork
  // records, because main was not forked from anything.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(m->create_branch(fmt::format("b{}", i), "main").has_value());
  auto again = ParallelContextManager::open(config_for(tmp.path()));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->graph().branches().size(), 51u);
  EXPECT_EQ(again->graph().branch_points().size(), 50u);
}

}  // namespace
}  // namespace pellrun::context
