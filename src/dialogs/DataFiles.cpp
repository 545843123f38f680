// The data dialogs' shared pieces: the data-file chooser and the companion data program.
#include "dialogs/DataFiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "dialogs/FileDialogs.h"
#include "model/ProgramPaths.h"
#include "platform/Application.h"
#include "platform/Interaction.h"

namespace kova {

namespace {
// The companion information file's first line keeps at most 253 characters.
constexpr int kInfoLineChars = 253;
}  // namespace

const char kInputFilePrefix[] = "Input Node Data File: ";
const char kTargetFilePrefix[] = "Target Data File: ";

void ChooseDataFile(Dialog* dialog, const char* title, std::string* name, int staticId,
                    const char* prefix) {
  std::string path;
  if (!AskOpenFile(dialog, OpenDialog(title, kDataFilter, true), FileKind::Data, &path)) return;
  *name = path;
  dialog->SetItemText(staticId, prefix + path);
}

bool ReadCompanionInfo(const std::string& infoPath, std::string* name, int32_t* column) {
  std::FILE* f = std::fopen(infoPath.c_str(), "r");
  if (!f) return false;
  char line[kInfoLineChars + 1] = {};
  if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
  std::string text(line);
  if (text.find('\n') == std::string::npos) {
    // An over-long first line: the rest of it is no part of the number that follows.
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
    }
  }
  const size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.erase(end);
  long n = 0;
  if (std::fscanf(f, "%ld", &n) != 1) n = 0;
  std::fclose(f);
  std::remove(infoPath.c_str());
  *name = text;
  *column = static_cast<int32_t>(n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : n);
  return true;
}

bool StartCompanionProgram(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::access(path.c_str(), X_OK) != 0)
    return false;
  // Started twice removed, in a session of its own, so that it outlives neither the dialog nor
  // leaves a zombie: the intermediate child exits at once and is reaped here. Between fork and
  // exec only async-signal-safe calls are made.
  std::string program = path;
  char* argv[] = {program.data(), nullptr};
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execv(argv[0], argv);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartCompanion() { StartCompanionProgram(ThisProgram().CompanionPath); }

std::optional<CompanionChoice> LoadCompanionChoice(Dialog* dialog, int loadButton) {
  CompanionChoice choice;
  const bool read =
      ReadCompanionInfo(ThisProgram().CompanionInfoPath, &choice.name, &choice.column);
  if (!read) ShowMessage(dialog, "No file saved during Veltab session!", "Invalid Kova Request");
  dialog->EnableItem(loadButton, false);
  if (!read) return std::nullopt;
  return choice;
}

}  // namespace kova
