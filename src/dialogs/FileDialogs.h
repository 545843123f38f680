// The set-ups of Kova's open and save file dialogs: the filters they share and the options of
// each kind of dialog.
#pragma once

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

}  // namespace kova
