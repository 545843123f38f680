// Runs kova-cli as a child process with its output sent to files.
#include "cli/CliRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/TestSupport.h"

namespace kova::test {

namespace {

// The child: environment additions, output files, directory, then the program.
[[noreturn]] void ExecChild(const std::vector<std::string>& args, const std::string& cwd,
                            const std::vector<std::string>& env, const std::string& outPath,
                            const std::string& errPath) {
  // putenv keeps the pointer it is given instead of copying, which works because the strings in
  // env live until the exec. A later entry replaces an earlier one of the same name.
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int none = open("/dev/null", O_RDONLY);
  // The files are opened before chdir, so a relative output path would still count from the test's
  // own directory. _exit skips the exit handlers and the stdio buffers copied from the parent,
  // which would otherwise be flushed twice.
  if (out < 0 || err < 0 || none < 0 || chdir(cwd.c_str()) != 0) _exit(127);
  dup2(none, 0);
  dup2(out, 1);
  dup2(err, 2);
  ExecKovaCli(args);
}

}  // namespace

void ExecKovaCli(const std::vector<std::string>& args) {
  alarm(60);  // survives exec: a child that blocks is ended
  // These pointers lead into program and args, which must stay unchanged until execv; the null
  // pointer ends the list. execv returns only when it fails.
  std::vector<char*> argv;
  std::string program = KOVA_CLI_PATH;
  argv.push_back(program.data());
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

CliResult RunKovaCliSignalled(const std::vector<std::string>& args, const std::string& cwd,
                              const std::vector<std::string>& env, int sig, int afterMs,
                              int* elapsedMs) {
  // Output goes to files rather than pipes, so the child can write any amount while the parent
  // just waits, and no full pipe can block it.
  ScratchDir capture;
  const std::string outPath = capture.File("stdout"), errPath = capture.File("stderr");
  CliResult result;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) ExecChild(args, cwd, env, outPath, errPath);
  // If fork or waitpid fails, the result keeps its initial status -1 and empty texts.
  if (pid < 0) return result;
  // A child that has already ended stays a zombie until waitpid, so its pid cannot have passed to
  // another process when kill runs.
  if (sig != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    kill(pid, sig);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return result;
  if (elapsedMs)
    *elapsedMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count());
  // An exit with 2 gives 2; an end by SIGALRM, 14 on Linux, gives 128 + 14 = 142.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

CliResult RunKovaCli(const std::vector<std::string>& args, const std::string& cwd,
                     const std::vector<std::string>& env) {
  return RunKovaCliSignalled(args, cwd, env, 0, 0);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b", and an empty text
  // gives nothing.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);)
    if (!field.empty()) fields.push_back(field);
  return fields;
}

std::string SmallData() {
  std::string text;
  for (int i = 0; i < 12; ++i) {
    char line[80];
    // 5 and 12 share no factor, so y takes each of its 12 values once. Record 1 reads 0.0909
    // 0.4545 0.5000.
    std::snprintf(line, sizeof line, "%.4f %.4f %.4f\n", i / 11.0, (i * 5 % 12) / 11.0,
                  (i % 3) / 2.0);
    text += line;
  }
  return text;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Stepping by one finds overlaps: "aa" occurs twice in "aaa".
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

CliTest::CliTest() { std::filesystem::create_directories(Tmp()); }

void CliTest::WriteFixture(const std::string& net, const std::string& data) {
  WriteFile(dir.File("net.net"), net);
  WriteFile(dir.File("data.dat"), data);
}

bool CliTest::TmpEmpty() const { return std::filesystem::is_empty(Tmp()); }

CliResult CliTest::Run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  // Env() comes first so that a TMPDIR in env is set after it and wins.
  std::vector<std::string> all = Env();
  all.insert(all.end(), env.begin(), env.end());
  return RunKovaCli(args, dir.Path(), all);
}

int CliTest::Shell(const std::string& line) {
  std::string quoted;  // line inside single quotes, each of its own quotes as '\''
  // The outer shell hands bash the line unchanged: it's becomes it'\''s, which closes the quotes,
  // adds an escaped quote and opens them again.
  for (char c : line) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  const std::string command = "cd '" + dir.Path() + "' && TMPDIR='" + Tmp() + "' K='" +
                              KOVA_CLI_PATH + "' bash -c '" + quoted + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kova::test
