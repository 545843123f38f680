// The string table and the bitmap registry.
#include "platform/Commands.h"

#include <map>

#include "platform/PlatformImpl.h"

#include <QPixmap>

namespace kova {

namespace {
std::map<int, std::string>& Strings() {
  static std::map<int, std::string> table;
  return table;
}
// XPM data is kept as given (static tables of the resources) and turned into pixmaps on use,
// so registering needs no QApplication.
std::map<int, const char* const*>& BitmapsById() {
  static std::map<int, const char* const*> table;
  return table;
}
std::map<std::string, const char* const*>& BitmapsByName() {
  static std::map<std::string, const char* const*> table;
  return table;
}
}  // namespace

void RegisterString(int id, const std::string& text) { Strings()[id] = text; }

std::string LoadString(int id) {
  auto it = Strings().find(id);
  return it == Strings().end() ? std::string() : it->second;
}

void RegisterBitmap(int id, const char* const* xpm) { BitmapsById()[id] = xpm; }
void RegisterBitmap(const std::string& name, const char* const* xpm) {
  BitmapsByName()[name] = xpm;
}

QPixmap BitmapFor(int id) {
  auto it = BitmapsById().find(id);
  return it == BitmapsById().end() || !it->second ? QPixmap() : QPixmap(it->second);
}

QPixmap BitmapFor(const std::string& name) {
  auto it = BitmapsByName().find(name);
  return it == BitmapsByName().end() || !it->second ? QPixmap() : QPixmap(it->second);
}

}  // namespace kova
