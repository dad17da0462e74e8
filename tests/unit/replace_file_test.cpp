// The replace-file routine on real files in a temporary folder: what each
// kind of path becomes, links followed to their end, hard links kept, the
// mode and owner kept, names at the length limit, a cancelled commit.

#include "platform/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace varnel {
namespace {

namespace fs = std::filesystem;

class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "varnel-replace-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string path(const std::string& name) const { return dir_ + name; }
  static void write(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> entries(const std::string& where) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(where)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Writes text to path through the routine; 0 or the errno of the step that failed.
  static int replace(const std::string& path, const std::string& text, int stream_fd = -1) {
    const ReplacePlan plan = plan_replacement(path, stream_fd);
    FileReplacement::Options options;
    options.stream_fd = stream_fd;
    options.wait_for_reader = false;
    int error = 0;
    std::unique_ptr<FileReplacement> file = FileReplacement::begin(plan, options, error);
    if (!file) return error;
    if (const int failed = file->write(text); failed != 0) return failed;
    return file->commit();
  }

  std::string dir_;
};

TEST_F(ReplaceFile, WhatEachPathBecomes) {
  write(path("plain"), "old");
  write(path("shared"), "old");
  fs::create_hard_link(path("shared"), path("shared-too"));
  fs::create_symlink("plain", path("to-plain"));
  fs::create_symlink("to-plain", path("to-to-plain"));
  fs::create_symlink("missing/new", path("dangling"));
  fs::create_symlink("loop", path("loop"));
  fs::create_directory(path("folder"));
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", path("to-null"));
  const int stream = open(path("stream").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(stream, 0);
  const std::string stream_by_fd = "/proc/self/fd/" + std::to_string(stream);
  fs::create_symlink(stream_by_fd, path("to-stream"));

  const struct {
    std::string path;
    ReplaceKind kind;
    std::string target;
    int error;
  } cases[] = {
      {path("plain"), ReplaceKind::kRename, path("plain"), 0},
      {path("new"), ReplaceKind::kRename, path("new"), 0},
      {"bare-name", ReplaceKind::kRename, "bare-name", 0},
      {path("to-to-plain"), ReplaceKind::kRename, path("plain"), 0},
      {path("dangling"), ReplaceKind::kRename, path("missing/new"), 0},
      {path("loop"), ReplaceKind::kRename, path("loop"), ELOOP},
      {path("folder"), ReplaceKind::kRename, path("folder"), EISDIR},
      {path("shared"), ReplaceKind::kInPlace, path("shared"), 0},
      {path("fifo"), ReplaceKind::kDirect, path("fifo"), 0},
      {path("to-null"), ReplaceKind::kDirect, path("to-null"), 0},
      // The stream's own file, by its name, through /proc or a link to /proc.
      {path("stream"), ReplaceKind::kStream, path("stream"), 0},
      {stream_by_fd, ReplaceKind::kStream, stream_by_fd, 0},
      {path("to-stream"), ReplaceKind::kStream, path("to-stream"), 0},
  };
  for (const auto& c : cases) {
    const ReplacePlan plan = plan_replacement(c.path, stream);
    EXPECT_EQ(plan.kind, c.kind) << c.path;
    EXPECT_EQ(plan.target, c.target) << c.path;
    EXPECT_EQ(plan.error, c.error) << c.path;
  }
  // Another open file reached through /proc (as /dev/stderr is), and one
  // whose name is gone from its folder, are written where the link leads,
  // never renamed over.
  const int other = open(path("other").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  fs::create_symlink("/proc/self/fd/" + std::to_string(other), path("to-other"));
  for (const std::string& name : {"/proc/self/fd/" + std::to_string(other), path("to-other")}) {
    EXPECT_EQ(plan_replacement(name, stream).kind, ReplaceKind::kDirect) << name;
  }
  close(other);
  const int unnamed = open(path("unnamed").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(unnamed, 0);
  ASSERT_EQ(unlink(path("unnamed").c_str()), 0);
  EXPECT_EQ(plan_replacement("/proc/self/fd/" + std::to_string(unnamed), stream).kind,
            ReplaceKind::kDirect);
  close(unnamed);
  close(stream);
}

TEST_F(ReplaceFile, LinksStayAndTheirLastTargetIsReplaced) {
  fs::create_directory(path("sites"));
  write(path("sites/real"), "old");
  fs::create_symlink("sites/real", path("first"));
  fs::create_symlink(path("first"), path("second"));
  fs::create_symlink("sites/made", path("dangling"));
  ASSERT_EQ(replace(path("second"), "new"), 0);
  ASSERT_EQ(replace(path("dangling"), "made"), 0);
  EXPECT_TRUE(fs::is_symlink(path("first")));
  EXPECT_TRUE(fs::is_symlink(path("second")));
  EXPECT_TRUE(fs::is_symlink(path("dangling")));
  EXPECT_EQ(read(path("sites/real")), "new");
  EXPECT_EQ(read(path("sites/made")), "made");
  EXPECT_EQ(entries(path("sites")), (std::set<std::string>{"made", "real"}));

  fs::create_symlink("loop", path("loop"));
  EXPECT_EQ(replace(path("loop"), "x"), ELOOP);
  EXPECT_TRUE(fs::is_symlink(path("loop")));
}

// All names of a file with other hard links see the new text, whether it
// was gathered in memory or, past a megabyte, in a temporary file.
TEST_F(ReplaceFile, HardLinksKeepSharingTheFile) {
  const std::string small(100, 's');
  const std::string large(3 * 1024 * 1024 + 7, 'L');
  for (const std::string* text : {&small, &large, &small}) {
    write(path("one"), std::string(2 * 1024 * 1024, 'o'));
    if (!fs::exists(path("two"))) fs::create_hard_link(path("one"), path("two"));
    ASSERT_EQ(replace(path("one"), *text), 0);
    EXPECT_EQ(fs::hard_link_count(path("one")), 2u);
    EXPECT_EQ(read(path("two")), *text) << text->size();
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"one", "two"}));
  }
}

TEST_F(ReplaceFile, ModeAndOwnerAreKept) {
  write(path("file"), "old");
  ASSERT_EQ(chmod(path("file").c_str(), 0604), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(path("file").c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(replace(path("file"), "new"), 0);
  struct stat info {};
  ASSERT_EQ(stat(path("file").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  if (root) {
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
  }
  // A new file gets 0666 less the umask.
  const mode_t mask = umask(027);
  const int made = replace(path("fresh"), "x");
  umask(mask);
  ASSERT_EQ(made, 0);
  ASSERT_EQ(stat(path("fresh").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Another user's file in a folder this user may write: the owner cannot be
// given, the mode is kept (without set-id bits, which belong to the owner).
TEST_F(ReplaceFile, AnotherUsersFileKeepsItsMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  write(path("theirs"), "old");
  ASSERT_EQ(chmod(path("theirs").c_str(), 02644), 0);
  const std::string file = path("theirs");
  EXPECT_EXIT(
      {
        if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(2);
        if (replace(file, "new") != 0) std::_Exit(3);
        struct stat info {};
        if (stat(file.c_str(), &info) != 0) std::_Exit(4);
        std::_Exit(info.st_uid == 65534 && (info.st_mode & 07777) == 0644 ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read(file), "new");
}

// Names up to the folder's limit have temporary names that fit; the sweep
// finds what a killed process left for such a name and keeps what a running
// one is writing.
TEST_F(ReplaceFile, LongNamesAndTheirLeftovers) {
  const pid_t gone = fork();
  if (gone == 0) std::_Exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  for (const std::size_t length : {1ul, 230ul, 235ul, 236ul, 237ul, 248ul, 250ul, 255ul}) {
    const std::string name(length, 'n');
    ASSERT_EQ(replace(path(name), "first"), 0) << length;
    EXPECT_EQ(entries(dir_), std::set<std::string>{name}) << length;
    // The temporary name of this process: begun and not committed.
    std::string left;
    {
      int error = 0;
      auto file = FileReplacement::begin(plan_replacement(path(name), -1), {}, error);
      ASSERT_TRUE(file) << length;
      for (const std::string& entry : entries(dir_)) {
        if (entry != name) left = entry;
      }
    }
    ASSERT_FALSE(left.empty());
    EXPECT_LE(left.size(), static_cast<std::size_t>(NAME_MAX)) << length;
    EXPECT_EQ(left.front(), '.');
    const std::string own_pid = std::to_string(getpid());
    const std::string stale = left.substr(0, left.rfind(own_pid)) + std::to_string(gone) + "-0";
    const std::string alive =
        left.substr(0, left.rfind(own_pid)) + std::to_string(getppid()) + "-0";
    write(path(stale), "x");
    write(path(alive), "x");
    ASSERT_EQ(replace(path(name), "third"), 0);
    EXPECT_EQ(entries(dir_), (std::set<std::string>{name, alive})) << length;
    EXPECT_EQ(read(path(name)), "third");
    fs::remove(path(alive));
    fs::remove(path(name));
  }
}

// cancelled is asked just before the file would change: saying yes keeps
// the old file (and its other names) and leaves no temporary file.
TEST_F(ReplaceFile, CancelledCommitChangesNothing) {
  write(path("single"), "old");
  write(path("linked"), "old");
  fs::create_hard_link(path("linked"), path("linked-too"));
  for (const char* name : {"single", "linked", "new"}) {
    int error = 0;
    auto file = FileReplacement::begin(plan_replacement(path(name), -1), {}, error);
    ASSERT_TRUE(file) << name;
    file->write(std::string(200000, 'n'));
    bool asked = false;
    EXPECT_EQ(file->commit([&] { return asked = true; }), ECANCELED) << name;
    EXPECT_TRUE(asked) << name;
  }
  EXPECT_EQ(read(path("single")), "old");
  EXPECT_EQ(read(path("linked-too")), "old");
  EXPECT_EQ(entries(dir_), (std::set<std::string>{"single", "linked", "linked-too"}));
}

// The stream is written through its descriptor, at its place in the file
// (nothing truncated, nothing renamed); a FIFO is written where it is.
TEST_F(ReplaceFile, StreamsAndFifosAreWrittenWhereTheyAre) {
  const int stream = open(path("log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ASSERT_GE(stream, 0);
  ASSERT_EQ(::write(stream, "before\n", 7), 7);
  ASSERT_EQ(replace("/proc/self/fd/" + std::to_string(stream), "after\n", stream), 0);
  close(stream);
  EXPECT_EQ(read(path("log")), "before\nafter\n");

  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  EXPECT_EQ(replace(path("fifo"), "x"), ENXIO) << "no reader, and not told to wait";
  const int reader = open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(replace(path("fifo"), "through the pipe"), 0);
  char got[64] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 16);
  EXPECT_STREQ(got, "through the pipe");
  close(reader);
  struct stat info {};
  ASSERT_EQ(lstat(path("fifo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(entries(dir_), (std::set<std::string>{"log", "fifo"}));
}

}  // namespace
}  // namespace varnel
