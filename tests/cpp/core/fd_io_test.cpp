/*
 * Checks on real descriptors that write_all and read_all return 0 on success and the errno value
 * on failure, with a round trip through a temporary file and calls on the wrong ends of a pipe.
 */
#include "core/fd_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace pellrun::core {
namespace {

TEST(FdIoTest, WritesAndReadsWholeBuffers) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const int fd = ::fileno(file);
  // Larger than one read chunk, with every byte value.
  std::string data;
  for (int i = 0; i < 200'000; ++i) data.push_back(static_cast<char>(i * 7));
  EXPECT_EQ(write_all(fd, data), 0);
  EXPECT_EQ(write_all(fd, ""), 0);
  // Writing leaves the shared offset at the end; without this rewind read_all would find no data.
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  std::string out = "kept:";
  EXPECT_EQ(read_all(fd, out), 0);
  EXPECT_EQ(out, "kept:" + data);
  std::fclose(file);
}

TEST(FdIoTest, FailuresReturnTheErrno) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  std::string out;
  EXPECT_EQ(write_all(pipe_fds[0], "x"), EBADF);  // the read end
  EXPECT_EQ(read_all(pipe_fds[1], out), EBADF);   // the write end
  EXPECT_TRUE(out.empty());
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
  EXPECT_EQ(write_all(-1, "x"), EBADF);
}

}  // namespace
}  // namespace pellrun::core
