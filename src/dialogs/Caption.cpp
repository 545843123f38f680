// The caption rule: the untitled network's name and the shortening of a long path.
#include "dialogs/Caption.h"

#include "model/Paths.h"
#include "platform/Window.h"

namespace kova {

namespace {

int WindowTextWidth(const std::string& text, const void* ctx) {
  return static_cast<const Window*>(ctx)->TextWidth(text);
}

}  // namespace

std::string MakeCaption(int windowWidth, int (*textWidth)(const std::string&, const void*),
                        const void* ctx, const std::string& prefix, const std::string& path) {
  const std::string name = IsUntitledNetwork(path) ? "UNTITLED" : path;
  const std::string whole = prefix + name;
  if (name.empty() || textWidth(whole, ctx) <= windowWidth * 8 / 10) return whole;
  // Drive-letter names ("C:\...") keep their drive and split at backslashes; the others at "/".
  const bool drive = name.size() > 1 && name[1] == ':';
  const size_t last = name.rfind(drive ? '\\' : '/');
  const std::string tail = last == std::string::npos ? name : name.substr(last);
  return prefix + name[0] + (drive ? ":\\" : "") + "..." + tail;
}

std::string MakeCaption(const Window* window, const std::string& prefix, const std::string& path) {
  if (!window)
    return MakeCaption(
        1 << 20, [](const std::string&, const void*) { return 0; }, nullptr, prefix, path);
  return MakeCaption(window->WindowRect().w, WindowTextWidth, window, prefix, path);
}

}  // namespace kova
