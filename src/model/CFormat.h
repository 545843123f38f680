// printf-style formatting in the C locale, whatever locale the process runs in: every number
// Kova writes to a file, a report or an export goes through these.
#pragma once

#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kova {

// The C locale, made once, for the *_l functions (strtod_l) and the formatting below.
locale_t CLocale();

// snprintf in the C locale; returns the formatted text.
std::string CFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The same with the arguments in a va_list (for printf-style functions of their own).
std::string CFormatV(const char* fmt, va_list ap) __attribute__((format(printf, 1, 0)));
// fprintf in the C locale; returns fprintf's result (negative on a write error).
int CPrintf(std::FILE* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

}  // namespace kova
