// Runs the real kova-cli binary for the cli tests and captures what it printed.
#pragma once

#include <string>
#include <vector>

namespace kova::test {

struct CliResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;  // standard output
  std::string err;  // standard error
};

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

// The lines of a text, without their line feeds.
std::vector<std::string> Lines(const std::string& text);
// The tab- or blank-separated fields of a line.
std::vector<std::string> Fields(const std::string& line, char separator);

}  // namespace kova::test
