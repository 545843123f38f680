// What the start-up dialog asks of the application that owns the network record and shows it.
#pragma once

namespace kova {

class StartupHost {
 public:
  virtual ~StartupHost() = default;
  // Exit and the close box: the application closes the network and ends the program once it
  // lets the window close (the save question of a trained, unsaved network was not
  // cancelled); nothing happens otherwise.
  virtual void ExitProgram() = 0;
};

}  // namespace kova
