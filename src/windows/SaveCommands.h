// The save pieces both main windows and the application share: the outputs/targets export, the
// AutoSave snapshot copy, and the one save prompt of an unsaved network.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/RunState.h"
#include "model/NetRecord.h"

namespace kova {

class Window;

// "Save Net Outputs/Targets As ASCII File...": writes the outputs file, or says
// "File Error Writing Outputs" ("Output/Target Save Aborted").
void SaveOutputs(Window* owner, const NetRecord& net);

// Writes the AutoSave snapshot of `iteration` as a network file the way Save AutoSave Network
// does: the save dialog (titled `title`, the network files' filter), then the snapshot copied
// from the store with a safe write, so the file holds the network as it was at that iteration
// with its test set and ranges. A failed copy shows its message ("AutoSave Error"), then "File
// Not Saved" ("Network AutoSave Aborted"). True when the file was written; savedPath (when given)
// is then its path. False as well when the dialog was cancelled.
// initialName (when not empty) is the name the dialog proposes.
bool SaveSnapshotAs(Window* owner, const std::string& storePath, int32_t iteration,
                    const std::string& title, std::string* savedPath = nullptr,
                    const std::string& initialName = "");

// A training network past its first iteration that has not been saved since it last changed.
bool HasUnsavedTraining(const NetRecord& net, const RunState& run);

// The question "Save Network File?" ("Network File Not Saved!", Yes / No / Cancel), asked when a
// training network past its first iteration is unsaved. Yes calls save (its failure message is
// its own; closing goes on whatever the outcome). False when the user cancelled.
bool OfferToSave(Window* owner, const NetRecord& net, const RunState& run,
                 const std::function<bool()>& save);

}  // namespace kova
