// Process-wide paths: the private temporary directory, network-file detection, the working
// directory that follows a file, and safe replacement of files.
#include "model/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "support/TestSupport.h"

namespace kova {
namespace {

namespace fs = std::filesystem;
using test::FileExists;
using test::ReadFile;
using test::WriteFile;

size_t EntryCount(const std::string& dir) {
  return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

fs::perms Mode(const std::string& path) { return fs::status(path).permissions(); }

TEST(Paths, TemporaryFilesLiveInAPrivateDirectory) {
  const std::string dir = TempDir();
  const char* env = std::getenv("TMPDIR");
  const std::string base = env && *env ? fs::path(env).lexically_normal().string() : "/tmp";
  EXPECT_EQ(fs::path(dir).parent_path(), fs::path(base).lexically_normal());
  EXPECT_EQ(fs::path(dir).filename().string().rfind("kova-", 0), 0u);
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(Mode(dir), fs::perms::owner_all);
  EXPECT_EQ(TempFilePath("~kova.wts"), dir + "/~kova.wts");

  const std::string a = MakeUniqueTempFile("Kova"), b = MakeUniqueTempFile("Kova");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path(), fs::path(dir));
  EXPECT_EQ(fs::path(a).filename().string().rfind("Kova", 0), 0u);
  EXPECT_EQ(ReadFile(a), "");

  RemovePrivateTempDir();
  EXPECT_FALSE(FileExists(dir));
  EXPECT_FALSE(FileExists(a));
  EXPECT_TRUE(fs::is_directory(TempDir()));  // made again on the next use
}

TEST(Paths, NetworkFilesAreRecognisedByTheirFirstLine) {
  test::ScratchDir dir;
  const std::pair<const char*, bool> cases[] = {
      {"KOVAV2.1\nrest\n", true}, {"KOVA", true},    {"KOV\n", false},
      {"xKOVAV2.1\n", false},     {"kova\n", false}, {"", false},
  };
  for (const auto& [text, expected] : cases) {
    WriteFile(dir.File("f"), text);
    EXPECT_EQ(IsNetworkFile(dir.File("f")), expected) << text;
  }
  EXPECT_FALSE(IsNetworkFile(dir.File("missing")));
  EXPECT_FALSE(IsNetworkFile(dir.Path()));
}

TEST(Paths, WorkingDirectoryFollowsThePath) {
  const fs::path start = fs::current_path();
  test::ScratchDir dir;
  const std::string real = fs::canonical(dir.Path()).string();
  fs::create_directory(real + "/sub");
  WriteFile(real + "/sub/a.net", "KOVAV2.1\n");
  WriteFile(real + "/plain", "x");
  struct Case {
    std::string path, expectedCwd;
  };
  const Case cases[] = {
      {real + "/sub", real + "/sub"},        // a directory becomes current
      {real + "/sub/a.net", real + "/sub"},  // a file: its directory
      {real + "/nodir/a.net", real},         // cannot be inspected: no change
      {real + "/plain/a.net", real},         // a file in the way: no change
      {"a-name-only", real},                 // no directory part: no change
  };
  for (const Case& c : cases) {
    fs::current_path(real);
    EXPECT_TRUE(SetDirectoryFromPath(c.path)) << c.path;
    EXPECT_EQ(fs::current_path().string(), c.expectedCwd) << c.path;
  }
  fs::current_path(start);
}

TEST(Paths, RecoveryFileSitsBesideTheNetworkUnderItsOwnName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/ann/iris.net", "/home/ann/iris.recovered.net"},
      {"/home/ann/.config/kova/untitled.ne_", "/home/ann/.config/kova/untitled.recovered.net"},
      {"/nets.d/plain", "/nets.d/plain.recovered.net"},  // a dot in a directory only
      {"/a/.net", "/a/.net.recovered.net"},              // a name that starts with its dot
      {"/a/x.recovered.net", "/a/x.recovered.recovered.net"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(RecoveryFileName(path), expected) << path;
}

TEST(SafeFileWriter, ReplacesTheFileKeepingItsModeAndLinks) {
  test::ScratchDir dir;
  const std::string path = dir.File("net.net");
  WriteFile(path, "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    SafeFileWriter writer(path);
    std::FILE* f = writer.Open();
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    EXPECT_EQ(ReadFile(path), "old");  // untouched until the commit
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(Mode(path), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntryCount(dir.Path()), 1u);

  // A new file gets the mode any new file gets (0666 less the umask).
  const mode_t oldMask = ::umask(022);
  {
    SafeFileWriter writer(dir.File("fresh"));
    ASSERT_NE(writer.Open(), nullptr);
    ASSERT_TRUE(writer.Commit());
  }
  ::umask(oldMask);
  EXPECT_EQ(Mode(dir.File("fresh")), fs::perms(0644));

  // Through a link the linked file is replaced and the link stays.
  fs::create_directory(dir.File("real"));
  WriteFile(dir.File("real/target.net"), "old");
  fs::create_symlink("real/target.net", dir.File("link.net"));
  {
    SafeFileWriter writer(dir.File("link.net"));
    std::FILE* f = writer.Open();
    ASSERT_NE(f, nullptr);
    std::fputs("through link", f);
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_TRUE(fs::is_symlink(dir.File("link.net")));
  EXPECT_EQ(ReadFile(dir.File("real/target.net")), "through link");
  EXPECT_EQ(EntryCount(dir.File("real")), 1u);
}

// A file without write permission is not replaced (nor is it by root: no write bit at all);
// the reason is EACCES and nothing is left beside it.
TEST(SafeFileWriter, AReadOnlyFileIsNotReplaced) {
  test::ScratchDir dir;
  const std::string path = dir.File("net.net");
  WriteFile(path, "old");
  ::chmod(path.c_str(), 0444);
  {
    SafeFileWriter writer(path);
    errno = 0;
    EXPECT_EQ(writer.Open(), nullptr);
    EXPECT_EQ(errno, EACCES);
  }
  EXPECT_FALSE(WriteFileSafely(path, "new", 3));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(EntryCount(dir.Path()), 1u);
  ::chmod(path.c_str(), 0644);
  EXPECT_TRUE(WriteFileSafely(path, "new", 3));
  EXPECT_EQ(ReadFile(path), "new");
}

// Owner and group of the replaced file stay where this user may set them (root may set any).
TEST(SafeFileWriter, ReplacedFileKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  test::ScratchDir dir;
  const std::string path = dir.File("net.net");
  WriteFile(path, "old");
  ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
  {
    SafeFileWriter writer(path);
    ASSERT_NE(writer.Open(), nullptr);
    ASSERT_TRUE(writer.Commit());
  }
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 8765u);
}

// Devices and FIFOs are written in place, never replaced by a regular file; an open descriptor
// named as /dev/fd/N is appended to.
TEST(SafeFileWriter, SpecialFilesAreWrittenInPlace) {
  test::ScratchDir dir;
  {
    SafeFileWriter writer("/dev/null");
    std::FILE* f = writer.Open();
    ASSERT_NE(f, nullptr);
    std::fputs("gone", f);
    ASSERT_TRUE(writer.Commit());
  }
  struct stat st;
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  const std::string path = dir.File("log");
  std::FILE* held = std::fopen(path.c_str(), "w");
  ASSERT_NE(held, nullptr);
  std::fputs("first\n", held);
  std::fflush(held);
  {
    SafeFileWriter writer("/dev/fd/" + std::to_string(::fileno(held)));
    std::FILE* f = writer.Open();
    ASSERT_NE(f, nullptr);
    std::fputs("second\n", f);
    ASSERT_TRUE(writer.Commit());
  }
  std::fclose(held);
  EXPECT_EQ(ReadFile(path), "first\nsecond\n");
  EXPECT_EQ(EntryCount(dir.Path()), 1u);
  // Reading: a FIFO is refused at once, a regular file opens.
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_EQ(OpenUnlessSpecial(dir.File("fifo"), "r"), nullptr);
  EXPECT_EQ(OpenUnlessSpecial("/dev/urandom", "r"), nullptr);
  EXPECT_TRUE(IsSpecialFile(dir.File("fifo")));
  std::FILE* plain = OpenUnlessSpecial(path, "r");
  ASSERT_NE(plain, nullptr);
  std::fclose(plain);
  EXPECT_TRUE(SameFile(path, dir.Path() + "/./log"));
  EXPECT_FALSE(SameFile(path, dir.File("fifo")));
}

TEST(SafeFileWriter, FailuresLeaveTheOldFileAndNoLeftovers) {
  test::ScratchDir dir;
  const std::string path = dir.File("net.net");
  WriteFile(path, "old");
  {
    SafeFileWriter abandoned(path);  // no commit: as when the writer reports a failure
    std::FILE* f = abandoned.Open();
    ASSERT_NE(f, nullptr);
    std::fputs("partial", f);
  }
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(EntryCount(dir.Path()), 1u);

  SafeFileWriter noDir(dir.File("nodir/net.net"));
  EXPECT_EQ(noDir.Open(), nullptr);
  EXPECT_FALSE(noDir.Commit());

  // The rename cannot replace a directory.
  fs::create_directory(dir.File("adir"));
  WriteFile(dir.File("adir/keep"), "k");
  {
    SafeFileWriter onDir(dir.File("adir"));
    ASSERT_NE(onDir.Open(), nullptr);
    EXPECT_FALSE(onDir.Commit());
  }
  EXPECT_EQ(ReadFile(dir.File("adir/keep")), "k");
  EXPECT_EQ(EntryCount(dir.Path()), 2u);
}

}  // namespace
}  // namespace kova
