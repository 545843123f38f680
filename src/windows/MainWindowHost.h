// What the training and recall windows ask of the application that owns the network record and
// switches between the main windows.
#pragma once

#include "platform/Types.h"

namespace kova {

class MainWindowHost {
 public:
  virtual ~MainWindowHost() = default;
  // Closes the network and shows the start-up window in place of the caller.
  virtual void Restart() = 0;
  // Closes the network and the caller and ends the program.
  virtual void Exit() = 0;
  // Opens the help file at that context.
  virtual void Help(int context) = 0;
  // One idle pass of the message loop (the training run steps there).
  virtual void PassIdleTime() = 0;
  // "Kova has run out of memory!"; fatal adds "FATAL - Aborting Session!" and ends the program.
  virtual void OutOfMemory(bool fatal) = 0;
  // The desktop's rectangle the windows are placed on.
  virtual Rect Screen() const = 0;
};

}  // namespace kova
