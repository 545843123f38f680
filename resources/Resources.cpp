// Registers every resource table of Kova once.
#include "resources/Resources.h"

namespace kova::res {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStartupResources();
  RegisterMainWindowResources();
  RegisterBrowserResources();
  RegisterGraphResources();
  RegisterSetupResources();
}

}  // namespace kova::res
