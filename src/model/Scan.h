// Number and word scanning for Kova's text files, independent of the user's locale.
// A number is decimal text: optional sign, digits with an optional decimal point (at least one
// digit in all), optional exponent ("e" or "E", optional sign, digits). "inf", "nan" and
// hexadecimal forms are not numbers. Floats round as strtof rounds; a value that overflows
// float (or int32) is not accepted, so no reader ever yields an infinite or NaN value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace kova {

// White space of Kova's files: blank, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of the longest prefix of p (up to limit) that is a number, 0 if none: an exponent
// counts only when a digit follows "e", "e+" or "e-".
size_t NumberLength(const char* p, const char* limit);

// Parses a number at p (no white space skipped). On success stores it, sets *end past the
// number and returns true; otherwise returns false and leaves *out and *end unchanged.
bool ParseFloat(const char* p, const char** end, float* out);
// Integers: optional sign and digits; stops at the first other character ("5.5" gives 5).
bool ParseInt(const char* p, const char** end, int32_t* out);

// Like ParseFloat/ParseInt after skipping white space, as sscanf("%f") / sscanf("%d") would.
bool SkipAndParseFloat(const char*& p, float* out);
bool SkipAndParseInt(const char*& p, int32_t* out);

// Stream forms, as fscanf would read them: skip white space, then read the longest text that
// can begin a number; the first character that cannot is pushed back. Return false at end of
// file or when the text is not a number (the characters read stay consumed). A number of more
// than 4096 characters is read whole and refused.
bool ScanFloat(std::FILE* f, float* out);
bool ScanInt(std::FILE* f, int32_t* out);
// Reads one white-space-delimited word of at most maxChars characters (the rest of a longer
// word stays in the stream). False at end of file.
bool ScanWord(std::FILE* f, std::string* out, size_t maxChars = 510);

// The C-locale reader of a float typed at a prompt or into a dialog field, as the classic atof
// reads it: leading blanks and one "+" allowed, the number ends at the first character that
// cannot continue it, no number reads as 0. A float beyond double reads as infinity (beyond
// long double as NaN). Used by the value commands and the setup dialogs.
double ReadParamFloat(const std::string& text);

// A whole number as typed into a dialog field or a prompt: blanks around it, an optional sign
// and decimal digits, nothing else ("1e6", "12abc", "1.5" and an empty text are not whole
// numbers; " 12 " is 12 and "-0" is 0). The value when it lies in [lo, hi], else nothing.
std::optional<int32_t> ReadWholeNumber(const std::string& text, int32_t lo, int32_t hi);
// The refusal of a text ReadWholeNumber did not take, naming the text and the range:
// `message: "1e6" is not a whole number from 1 to 2147483647` (without "message: " when
// message is empty).
std::string WholeNumberRefusal(const std::string& message, const std::string& text, int32_t lo,
                               int32_t hi);
// True when text is one number (as NumberLength reads it) with only blanks around it.
bool IsNumberText(const std::string& text);

// fgets into a std::string: reads at most size - 1 characters, stopping after a line feed.
// Returns false at end of file when nothing was read. The line feed, if read, is kept.
bool GetLine(std::FILE* f, std::string* line, int size);
// Removes one trailing line feed, then one trailing carriage return.
void StripLineEnd(std::string* line);

}  // namespace kova
