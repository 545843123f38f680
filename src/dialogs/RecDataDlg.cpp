// The Recall Setup dialog: the recall input file, the optional target file, their start
// columns, and the companion data program; OK checks everything and sets the run flag.
#include "dialogs/RecDataDlg.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "dialogs/FileDialogs.h"
#include "model/CFormat.h"
#include "model/NetFile.h"
#include "model/ProgramPaths.h"
#include "model/Session.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {
constexpr int kHelpContext = 39;
constexpr char kInputPrefix[] = "Input Node Data File: ";
constexpr char kTargetPrefix[] = "Target Data File: ";
// Fields are read as one line of at most 38 characters; a longer text is not taken.
constexpr size_t kFieldChars = 38;
// The companion information file's first line keeps at most 253 characters.
constexpr int kInfoLineChars = 253;

// The decimal value of a field's text as atoi reads it (no digits: 0), clamped to 32 bits.
int32_t FieldValue(const std::string& text) {
  const long v = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}
}  // namespace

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

RecDataDlg::RecDataDlg(Window* parent, int32_t* runFlag, NetRecord* net)
    : Dialog(parent, res::RDATA_DLG()), runFlag_(runFlag), net_(net) {}

void RecDataDlg::SetupWindow() {
  if (const auto failed = ReadNetworkForRecall(*net_)) {
    ShowMessage(this, failed->text, failed->caption);
    CloseDialog(IDCANCEL);
    return;
  }
  const DataFiles& files = net_->RecallFiles;
  if (files.PatCol != 0) SetItemText(kCtlRecallInputColumn, CFormat("%d", files.PatCol));
  if (files.TargCol != 0) SetItemText(kCtlRecallTargetColumn, CFormat("%d", files.TargCol));
  if (!files.PatName.empty()) SetItemText(kCtlRecallInputName, kInputPrefix + files.PatName);
  if (!files.TargName.empty()) SetItemText(kCtlRecallTargetName, kTargetPrefix + files.TargName);
  EnableItem(kCtlRecallLoadInfo, false);
}

void RecDataDlg::Command(int id) {
  switch (id) {
    case kCtlRecallInputFile:
      ChooseDataFile(this, "Select Input Node Data", &net_->RecallFiles.PatName,
                     kCtlRecallInputName, kInputPrefix);
      break;
    case kCtlRecallTargetFile:
      ChooseDataFile(this, "Select Target Data", &net_->RecallFiles.TargName, kCtlRecallTargetName,
                     kTargetPrefix);
      break;
    case kCtlRecallCompanion:
      // The companion data program lies outside Kova: it is started when it is installed and
      // executable, and nothing is said when it is not.
      StartCompanionProgram(ThisProgram().CompanionPath);
      break;
    case kCtlRecallLoadInfo:
      LoadCompanionInfo();
      break;
    case IDHELP:
      ShowHelp(ThisProgram().HelpPath, kHelpContext);
      break;
    default:
      Dialog::Command(id);
  }
}

void ChooseDataFile(Dialog* dialog, const char* title, std::string* name, int staticId,
                    const char* prefix) {
  std::string path;
  if (!Interaction::Current().OpenFile(dialog, OpenDialog(title, kDataFilter, true), &path)) return;
  *name = path;
  dialog->SetItemText(staticId, prefix + path);
}

void RecDataDlg::LoadCompanionInfo() {
  std::string name;
  int32_t column = 0;
  if (!ReadCompanionInfo(ThisProgram().CompanionInfoPath, &name, &column)) {
    ShowMessage(this, "No file saved durring Veltab session!", "Invalid Kova Request");
  } else {
    DataFiles& files = net_->RecallFiles;
    files.PatName = name;
    if (!name.empty()) {
      SetItemText(kCtlRecallInputColumn, "1");
      SetItemText(kCtlRecallInputName, kInputPrefix + name);
      if (column != 0) {
        files.TargName = name;
        SetItemText(kCtlRecallTargetColumn, CFormat("%d", column));
        SetItemText(kCtlRecallTargetName, kTargetPrefix + name);
      }
    }
  }
  EnableItem(kCtlRecallLoadInfo, false);
}

void RecDataDlg::Ok() {
  const std::string inCol = GetItemText(kCtlRecallInputColumn);
  const std::string targCol = GetItemText(kCtlRecallTargetColumn);
  RecallEntry entry;
  // A field longer than 38 characters is not taken: the stored value stays.
  entry.patCol = inCol.size() <= kFieldChars ? FieldValue(inCol) : net_->RecallFiles.PatCol;
  entry.targCol = targCol.size() <= kFieldChars ? FieldValue(targCol) : 0;
  const std::vector<SessionMessage> problems = CheckRecallFiles(*net_, entry);
  for (const SessionMessage& m : problems) ShowMessage(this, m.text, m.caption);
  if (!problems.empty()) return;
  *runFlag_ = 1;
  CloseDialog(IDOK);
}

}  // namespace kova
