// The caption rule of the windows that show the network's path: "UNTITLED" for the untitled
// network, and a long path shortened to fit the window.
#pragma once

#include <string>

namespace kova {

class Window;

// The caption prefix + shown name ("UNTITLED" for a path containing "untitled.ne_", matched
// without regard to case, otherwise the path as given); when wider than 8/10 of the window,
// shortened to prefix, first character, ("c:\" kept for drive-letter names), "...", and the
// name from its last separator on.
std::string MakeCaption(const Window* window, const std::string& prefix, const std::string& path);
// The same rule on a measured width (for tests): textWidth gives the pixel width of a text.
std::string MakeCaption(int windowWidth, int (*textWidth)(const std::string&, const void*),
                        const void* ctx, const std::string& prefix, const std::string& path);

}  // namespace kova
