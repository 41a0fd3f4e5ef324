// Files for tests: a fresh directory for one test, removed with everything in
// it afterwards, and whole-file reading and writing. Directories are made
// under $PELLRUN_TEST_TMPDIR when it is set (the build's tmp folder under
// ctest), else under the system's temporary directory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace pellrun::test_support {

class TempDir {
 public:
  // `prefix` starts the directory's name, so that a directory left behind by
  // a crashed test shows whose it was.
  explicit TempDir(std::string_view prefix = "pellrun") {
    const char* base = std::getenv("PELLRUN_TEST_TMPDIR");
    const std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    std::string pattern = (root / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed under " << root;
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The file's bytes; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& p) {
  std::string out;
  if (FILE* f = std::fopen(p.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

// Replaces the file's bytes with `text` (best effort: a test checks what it
// reads back).
inline void spit(const std::filesystem::path& p, std::string_view text) {
  if (FILE* f = std::fopen(p.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

}  // namespace pellrun::test_support
