// kova-cli's progress line: its text, its redraw rate and erasure, and the real binary with
// standard error on a pseudo-terminal.
#include "cli/ProgressLine.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

using cli::ProgressLine;
using cli::ProgressText;

TEST(ProgressTextTest, ShowsIterationPercentTimeLeftAndErrors) {
  struct Case {
    int32_t iteration, limit;
    double left;
    // figures gates both errors: the third row has test set but figures clear, and shows neither.
    bool figures, test;
    const char* text;
  } cases[] = {
      {1200, 3000, 12, true, true, "  1200/3000  40%  0:00:12 left  rms 0.0712  test 0.0934"},
      {7, 3000, 3725.4, true, false, "     7/3000  0%  1:02:05 left  rms 0.0712"},
      {0, 500, -1, false, true, "    0/500  0%  -:--:-- left"},
      {500, 500, 0, true, true, "  500/500  100%  0:00:00 left  rms 0.0712  test 0.0934"},
      {0, 0, 0, false, false, "  0/0  100%  0:00:00 left"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressText(c.iteration, c.limit, c.left, c.figures, 0.07123f, c.test, 0.09341f),
              c.text);
}

class ProgressLineTest : public testing::Test {
 protected:
  void SetUp() override {
    file = std::fopen(dir.File("err").c_str(), "w+");
    net.MaxIterations = 100;
    // Without test patterns the line has no test column; a test that wants one sets this itself.
    net.testPats = 0;
  }
  void TearDown() override { std::fclose(file); }
  std::string Written() {
    // ReadFile opens the file by name, so text still in the stdio buffer of file would be missed
    // without the flush.
    std::fflush(file);
    return ReadFile(dir.File("err"));
  }

  ScratchDir dir;
  std::FILE* file = nullptr;
  NetRecord net;
};

TEST_F(ProgressLineTest, RedrawsAtMostEveryTenthOfASecondAndErasesWithBlanks) {
  {
    // The inner scope makes the destructor run before Written() reads the file, so its erasure is
    // part of the expected text.
    ProgressLine line(file, true);
    net.Iteration = 0;
    line.Update(net, 1000);  // drawn at once
    net.Iteration = 10, net.RmsTrain = 0.5f;
    line.Update(net, 1099);  // too soon
    line.Update(net, 1100);  // 10 iterations in 0.1 s: 90 left take 0.9 s
    EXPECT_TRUE(line.Shown());
    line.Clear();
    EXPECT_FALSE(line.Shown());
    line.Clear();            // nothing more to erase
    // Clear does not restart the redraw clock: the last drawing was at 1100, so 1150 is only 50 ms
    // later, while 1200 below is exactly due. A drawing here would add a line to the expected
    // text.
    line.Update(net, 1150);  // erased, but not yet due
    net.Iteration = 100;
    line.Update(net, 1200);
  }  // the destructor erases the line
  const std::string first = "\r    0/100  0%  -:--:-- left";
  const std::string second = "\r   10/100  10%  0:00:01 left  rms 0.5000";
  const std::string third = "\r  100/100  100%  0:00:00 left  rms 0.5000";
  // An erasure is a carriage return, blanks over the text and another return. The size is reduced
  // by 1 because the leading return in each string takes up no column.
  EXPECT_EQ(Written(), first + second + "\r" + std::string(second.size() - 1, ' ') + "\r" + third +
                           "\r" + std::string(third.size() - 1, ' ') + "\r");
}

TEST_F(ProgressLineTest, ALongerLineBeforeIsCoveredByBlanks) {
  ProgressLine line(file, true);
  net.Iteration = 5, net.RmsTrain = 0.25f, net.testPats = 3, net.RmsTest = 0.5f;
  line.Update(net, 0);
  // Dropping the test set shortens the next line by "  test 0.5000", which is 13 characters.
  net.testPats = 0;
  line.Update(net, 200);
  const std::string text = Written();
  const std::string shorter = "    5/100  5%  -:--:-- left  rms 0.2500";
  // The tail is the shorter line twice, 13 blanks and two carriage returns. The text is written
  // again after the blanks so that the cursor ends right behind it.
  EXPECT_EQ(text.substr(text.size() - 2 * shorter.size() - 13 - 2),
            "\r" + shorter + std::string(13, ' ') + "\r" + shorter)
      << text;
}

TEST_F(ProgressLineTest, DisabledWritesNothingAndFilesAreNoTerminal) {
  {
    ProgressLine line(file, false);
    line.Update(net, 0);
    line.Clear();
  }
  EXPECT_EQ(Written(), "");
  EXPECT_FALSE(ProgressLine::Wanted(file, false));
}

// Runs kova-cli with standard error on a pseudo-terminal and standard output into a file.
CliResult RunOnTerminal(const std::vector<std::string>& args, const std::string& cwd) {
  // The capture lives in its own directory, so the run's working directory gets no extra file.
  ScratchDir capture;
  const std::string outPath = capture.File("stdout");
  CliResult result;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and stdio buffers that the child inherited from the test
    // process.
    if (out < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(slave, 2);
    close(master);
    ExecKovaCli(args);
  }
  // The parent has to give up its own slave end: while any copy is open, the read below would
  // block instead of ending once the child has exited.
  close(slave);
  char buffer[4096];
  // Reading comes before waitpid because a child that fills the terminal's buffer would block and
  // never exit. On Linux the read fails with EIO once the last slave end is closed, so a negative
  // result is the normal end here.
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) result.err.append(buffer, n);
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal is reported as a shell does, for example 128 + 9 = 137 for SIGKILL.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(outPath);
  return result;
}

// A 2-3-1 network over 8 records, 2 of them held out as the test set.
constexpr const char* kNet =
    "KOVAV2.1\nprogress fixture\n3\n2 3 1 0 0 \n"
    "0.000000 0.300000 0.001000 0.500000 0.800000 0.100000\n"
    "2000\n100 100\n0 0\ndata.dat\n1\n1 1\ndata.dat\n3\n1 3\n"
    "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n";

class ProgressCliTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir.File("net.net"), kNet);
    std::string data;
    for (int i = 0; i < 8; ++i) {
      char line[64];
      // The target is the product of the two inputs, all within 0 to 1. Record i = 2 has 3 * 2 % 8
      // = 6, which gives 0.286 0.857 0.245.
      std::snprintf(line, sizeof line, "%.3f %.3f %.3f\n", i / 7.0, (i * 3 % 8) / 7.0,
                    i * ((i * 3 % 8)) / 49.0);
      data += line;
    }
    WriteFile(dir.File("data.dat"), data);
  }
  ScratchDir dir;
};

TEST_F(ProgressCliTest, TrainKeepsTheLineOnATerminalAndErasesItAtTheEnd) {
  // Both runs use the same seed, so their output can be compared; this one has no terminal and
  // must leave standard error empty.
  const CliResult plain =
      RunKovaCli({"train", "net.net", "--seed", "7", "--save", "plain.net"}, dir.Path());
  const CliResult r =
      RunOnTerminal({"train", "net.net", "--seed", "7", "--save", "t.net"}, dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(plain.err, "");
  // Standard output is the same as without a terminal: the figures and the panel (up to the
  // speed, which is measured).
  const auto untimed = [](const std::string& out) {
    return out.substr(0, out.find("Training Speed"));
  };
  EXPECT_EQ(untimed(r.out), untimed(plain.out));
  // This has to be an ASSERT: the size arithmetic below needs a non-empty standard error.
  ASSERT_NE(r.err.find("\r     0/2000  0%  -:--:-- left"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("/2000  "), std::string::npos);
  // The last thing written erases the line: blanks between two carriage returns.
  const size_t last = r.err.find_last_not_of(' ', r.err.size() - 2);
  EXPECT_EQ(r.err.back(), '\r');
  // The search starts before the final return and walks back over the blanks, so last is the
  // return that opens the erasure. More than 20 characters from there rules out two bare returns.
  EXPECT_EQ(r.err[last], '\r');
  EXPECT_GT(r.err.size() - last, 20u);
}

TEST_F(ProgressCliTest, QuietDropsTheLineAndTheFigures) {
  const CliResult plain =
      RunKovaCli({"train", "net.net", "--seed", "7", "--save", "plain.net"}, dir.Path());
  const CliResult r =
      RunOnTerminal({"train", "net.net", "--quiet", "--seed", "7", "--save", "q.net"}, dir.Path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Only the panel is left: the figures lines and their column names are gone.
  EXPECT_EQ(r.out.find("iteration rms_train"), std::string::npos) << r.out;
  // Without this check a missing title would give npos + 1 = 0, and the whole output would pass
  // for the panel.
  ASSERT_NE(plain.out.find("\nprogress fixture\n"), std::string::npos);
  // The + 1 drops the newline before the title, so the quiet output has to begin with the title
  // itself.
  const std::string panel = plain.out.substr(plain.out.find("\nprogress fixture\n") + 1);
  EXPECT_EQ(r.out.substr(0, r.out.find("Training Speed")),
            panel.substr(0, panel.find("Training Speed")));
  // With equal seeds the saved networks match byte for byte, so neither --quiet nor the terminal
  // affects the training.
  EXPECT_EQ(ReadFile(dir.File("q.net")), ReadFile(dir.File("plain.net")));
  for (const char* kind : {"statistics", "information"}) {
    const CliResult report =
        RunOnTerminal({"report", kind, "net.net", "--quiet", "--seed", "7"}, dir.Path());
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.err, "");
    // The same report without --quiet does draw the line, which shows that the empty standard
    // error above comes from the option.
    const CliResult shown = RunOnTerminal({"report", kind, "net.net", "--seed", "7"}, dir.Path());
    if (std::string(kind) == "statistics") {
      EXPECT_EQ(shown.out, report.out);
    }
    EXPECT_NE(shown.err.find("/2000"), std::string::npos);
  }
  const CliResult graph = RunOnTerminal(
      {"graph", "rms", "net.net", "--quiet", "--seed", "7", "--out", "g.txt"}, dir.Path());
  EXPECT_EQ(graph.status, 0) << graph.err;
  EXPECT_EQ(RunKovaCli({"recall", "net.net", "--quiet"}, dir.Path()).err,
            "kova-cli: --quiet is for train, report and graph\nTry 'kova-cli recall --help'.\n");
}

}  // namespace
}  // namespace kova::test
