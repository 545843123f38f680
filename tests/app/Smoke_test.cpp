// Starts the real kova program on a network file under a virtual X display, with --smoke-test:
// it must show the start-up window for that file, end by itself with success, and leave the
// file's directory in kova.cfg and no temporary directory behind. Skipped when xvfb-run or the kova program is missing.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kova {
namespace {

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string KovaPath() { return KOVA_PATH; }

TEST(KovaProgram, StartsOnANetworkFileAndEndsCleanly) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  if (!std::filesystem::exists(KovaPath())) GTEST_SKIP() << "kova is not built";
  test::ScratchDir scratch;
  std::filesystem::create_directories(scratch.File("nets"));
  const std::string nets = std::filesystem::canonical(scratch.File("nets")).string();
  std::filesystem::copy_file(test::DataPath("load/Trained.net"), nets + "/xor.net");
  const std::string out = scratch.File("out.txt");
  const std::string tmp = scratch.File("tmp");
  std::filesystem::create_directories(tmp);
  // Under the leak checker: the session bus library keeps a buffer to the end of the process.
  const std::string suppressions = scratch.File("lsan.supp");
  test::WriteFile(suppressions, "leak:libdbus-1.so\n");

  const std::string command = "cd / && timeout 60 xvfb-run -a env -u QT_QPA_PLATFORM" +
                              (" LSAN_OPTIONS=suppressions=" + suppressions) + (" TMPDIR=" + tmp) +
                              (" XDG_CONFIG_HOME=" + scratch.File("config")) +
                              (" " + KovaPath() + " --smoke-test " + nets + "/xor.net") +
                              (" >" + out + " 2>&1");
  const int status = std::system(command.c_str());
  const std::string output = test::ReadFile(out);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  // The caption names the file (shortened to "/.../xor.net" when the path is long).
  const size_t shown = output.find("kova: start-up window shown: Kova - /");
  ASSERT_NE(shown, std::string::npos) << output;
  EXPECT_NE(output.find("/xor.net\n", shown), std::string::npos) << output;
  // kova.cfg: the working directory first, then the network opened as the recent one.
  EXPECT_EQ(test::ReadFile(scratch.File("config") + "/kova/kova.cfg"),
            nets + "\nrecent " + nets + "/xor.net\n");
  // The private temporary directory went with the program (Qt may leave its runtime-root).
  for (const auto& entry : std::filesystem::directory_iterator(tmp)) {
    EXPECT_NE(entry.path().filename().string().rfind("kova-", 0), 0u) << entry.path();
  }
}

// SIGTERM ends the real program cleanly: kova.cfg written, the temporary directory removed, and
// both said on standard error.
TEST(KovaProgram, EndsCleanlyOnSigterm) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  if (!std::filesystem::exists(KovaPath())) GTEST_SKIP() << "kova is not built";
  test::ScratchDir scratch;
  std::filesystem::create_directories(scratch.File("nets"));
  const std::string nets = std::filesystem::canonical(scratch.File("nets")).string();
  std::filesystem::copy_file(test::DataPath("load/Trained.net"), nets + "/xor.net");
  const std::string out = scratch.File("out.txt");
  const std::string tmp = scratch.File("tmp");
  std::filesystem::create_directories(tmp);
  const std::string suppressions = scratch.File("lsan.supp");
  test::WriteFile(suppressions, "leak:libdbus-1.so\n");
  const std::string kova = "env -u QT_QPA_PLATFORM LSAN_OPTIONS=suppressions=" + suppressions +
                           " TMPDIR=" + tmp + " XDG_CONFIG_HOME=" + scratch.File("config") + " " +
                           KovaPath() + " " + nets + "/xor.net";
  const std::string command = "cd / && timeout 60 xvfb-run -a sh -c '" + kova +
                              " & pid=$!; sleep 2; kill -TERM $pid; wait $pid; echo status $?'" +
                              " >" + out + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string output = test::ReadFile(out);
  EXPECT_NE(output.find("status 143"), std::string::npos) << output;  // 128 + SIGTERM
  EXPECT_NE(output.find("kova: ending on signal 15"), std::string::npos) << output;
  EXPECT_NE(output.find("kova: wrote " + scratch.File("config") + "/kova/kova.cfg"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("kova: removed the temporary directory " + tmp + "/kova-"),
            std::string::npos)
      << output;
  // Ended during the splash: the network was not opened yet, so no recent network.
  EXPECT_EQ(test::ReadFile(scratch.File("config") + "/kova/kova.cfg"), nets + "\n");
  for (const auto& entry : std::filesystem::directory_iterator(tmp)) {
    EXPECT_NE(entry.path().filename().string().rfind("kova-", 0), 0u) << entry.path();
  }
}

}  // namespace
}  // namespace kova
