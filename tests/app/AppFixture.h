// A fixture for the application-shell tests: a scratch directory that holds the configuration
// directory ($XDG_CONFIG_HOME), and the working directory and environment restored afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "model/ProgramPaths.h"
#include "support/TestSupport.h"

namespace kova::test {

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCwd_ = std::filesystem::current_path().string();
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) savedXdg_ = xdg;
    setenv("XDG_CONFIG_HOME", scratch_.File("config").c_str(), 1);
    savedPaths_ = ThisProgram();
  }
  void TearDown() override {
    ThisProgram() = savedPaths_;
    if (savedXdg_) {
      setenv("XDG_CONFIG_HOME", savedXdg_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    (void)::chdir(savedCwd_.c_str());
  }
  std::string ConfigDir() const { return scratch_.File("config") + "/kova"; }
  // Copies a fixture of tests/data into the scratch directory and returns the copy's path.
  std::string CopyFixture(const std::string& name, const std::string& as) const {
    const std::string to = scratch_.File(as);
    std::filesystem::copy_file(DataPath(name), to,
                               std::filesystem::copy_options::overwrite_existing);
    return to;
  }

  ScratchDir scratch_;
  const std::string argv0_ = "/proc/self/exe";

 private:
  std::string savedCwd_;
  std::optional<std::string> savedXdg_;
  ProgramPaths savedPaths_;
};

}  // namespace kova::test
