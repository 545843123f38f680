// C-locale formatting through a per-thread locale switch (uselocale), so the user's regional
// settings never turn "%f" into "0,5".
#include "model/CFormat.h"

#include <locale.h>
#include <clocale>
#include <cstdarg>

namespace kova {

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return loc;
}

namespace {

// Switches the calling thread to the C locale for the lifetime of the object.
class CLocaleScope {
 public:
  CLocaleScope() : old_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(old_); }

 private:
  locale_t old_;
};

}  // namespace

std::string CFormatV(const char* fmt, va_list ap) {
  CLocaleScope scope;
  char small[256];
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(small, sizeof small, fmt, ap);
  if (n < 0 || size_t(n) < sizeof small) {
    va_end(again);
    return n < 0 ? std::string() : std::string(small, size_t(n));
  }
  std::string out(size_t(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, again);
  va_end(again);
  out.resize(size_t(n));
  return out;
}

std::string CFormat(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string out = CFormatV(fmt, ap);
  va_end(ap);
  return out;
}

int CPrintf(std::FILE* f, const char* fmt, ...) {
  CLocaleScope scope;
  va_list ap;
  va_start(ap, fmt);
  int n = std::vfprintf(f, fmt, ap);
  va_end(ap);
  return n;
}

}  // namespace kova
