// Runs kova-cli as a child process with its output sent to files.
#include "cli/CliRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "support/TestSupport.h"

namespace kova::test {

namespace {

// The child: environment additions, output files, directory, then the program.
[[noreturn]] void ExecChild(const std::vector<std::string>& args, const std::string& cwd,
                            const std::vector<std::string>& env, const std::string& outPath,
                            const std::string& errPath) {
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int none = open("/dev/null", O_RDONLY);
  if (out < 0 || err < 0 || none < 0 || chdir(cwd.c_str()) != 0) _exit(127);
  dup2(none, 0);
  dup2(out, 1);
  dup2(err, 2);
  std::vector<char*> argv;
  std::string program = KOVA_CLI_PATH;
  argv.push_back(program.data());
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

CliResult RunKovaCli(const std::vector<std::string>& args, const std::string& cwd,
                     const std::vector<std::string>& env) {
  ScratchDir capture;
  const std::string outPath = capture.File("stdout"), errPath = capture.File("stderr");
  CliResult result;
  pid_t pid = fork();
  if (pid == 0) ExecChild(args, cwd, env, outPath, errPath);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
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

}  // namespace kova::test
