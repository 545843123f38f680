// The cli tests' common ground: the real kova-cli binary run and its output captured, the
// scratch directory every test runs it in, the records of the small fixture networks, and the
// text helpers the tests read its output with.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kova::test {

struct CliResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;  // standard output
  std::string err;  // standard error
};

// In a forked child: sets a 60 s alarm (kept across exec) and replaces the child by kova-cli
// with args; never returns (exit 127 when kova-cli cannot be started).
[[noreturn]] void ExecKovaCli(const std::vector<std::string>& args);

// Runs kova-cli with args in directory cwd, standard input empty; env holds extra "NAME=value"
// settings. Output is collected through files in a scratch directory of its own.
// A child still running after 60 s is killed (SIGALRM): a test of a blocking input never
// hangs the test run.
CliResult RunKovaCli(const std::vector<std::string>& args, const std::string& cwd,
                     const std::vector<std::string>& env = {});
// The same, sending signal sig to the child afterMs milliseconds after it started; elapsedMs
// (optional) receives how long the child ran in all.
CliResult RunKovaCliSignalled(const std::vector<std::string>& args, const std::string& cwd,
                              const std::vector<std::string>& env, int sig, int afterMs,
                              int* elapsedMs = nullptr);

// The 12 records of the small fixture networks, three columns with four decimals each: record i
// holds x = i / 11, y = (5i mod 12) / 11 and the target (i mod 3) / 2.
std::string SmallData();

// The lines of a text, without their line feeds.
std::vector<std::string> Lines(const std::string& text);
// The tab- or blank-separated fields of a line.
std::vector<std::string> Fields(const std::string& line, char separator);
bool Contains(const std::string& text, const std::string& part);
// How often part occurs in text (overlapping occurrences counted).
size_t Count(const std::string& text, const std::string& part);

// A scratch directory for the test's files with an empty directory tmp in it, which is TMPDIR
// of every Run (so a test can see that kova-cli leaves no temporary files behind).
class CliTest : public testing::Test {
 protected:
  CliTest();
  // Writes net.net and data.dat into the scratch directory.
  void WriteFixture(const std::string& net, const std::string& data);
  std::string Tmp() const { return dir.File("tmp"); }
  bool TmpEmpty() const;
  // What Run adds to the environment: TMPDIR=Tmp().
  std::vector<std::string> Env() const { return {"TMPDIR=" + Tmp()}; }
  // kova-cli with args in the scratch directory; env holds further "NAME=value" settings (a
  // TMPDIR among them wins over Tmp()).
  CliResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  // Runs a bash command line in the scratch directory, TMPDIR=Tmp() and kova-cli's path in $K;
  // its exit status, or -1 when it did not exit.
  int Shell(const std::string& line);

  ScratchDir dir;
};

}  // namespace kova::test
