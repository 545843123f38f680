// The set-ups of Kova's open and save file dialogs: the filters they share and the options of
// each kind of dialog.
#pragma once

#include <string>

#include "model/ProgramPaths.h"
#include "platform/Interaction.h"

namespace kova {

// The network files' filter of the open and save dialogs.
extern const char* const kNetFilter;
// The data files' filter: every file.
extern const char* const kDataFilter;

// A save dialog: overwrite prompt, read-only box hidden, the path must exist; noChangeDir leaves
// the current directory as it was.
FileDialogSpec SaveDialog(const char* title, const char* filter, bool noChangeDir);
// An open dialog: read-only box hidden, the path and the file must exist; noChangeDir as above.
FileDialogSpec OpenDialog(const char* title, const char* filter, bool noChangeDir);

// Run an open or save dialog for a file of kind: it starts in the kind's folder (KindFolder)
// when there is one, else where FileDialogStartDir says. A save dialog adds the kind's
// extension to a name typed without one: ".net" for networks, ".txt" for reports, the first
// pattern's of the filter for pictures ("*.bmp": ".bmp"), none for data. True with the chosen
// path (whose folder becomes the kind's) when the user confirmed.
bool AskOpenFile(Window* owner, FileDialogSpec spec, FileKind kind, std::string* path);
bool AskSaveFile(Window* owner, FileDialogSpec spec, FileKind kind, std::string* path);
// The extension (no dot) a save dialog for kind adds, given its filter; "" for none.
std::string DefaultSuffix(FileKind kind, const std::string& filter);
// path with "." + suffix added when its file name has no extension (and suffix is not empty).
std::string WithSuffix(const std::string& path, const std::string& suffix);

}  // namespace kova
