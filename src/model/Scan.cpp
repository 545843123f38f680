// Locale-independent number scanning (std::from_chars rounds exactly as strtof does).
#include "model/Scan.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace kova {

namespace {

// Plain comparisons accept EOF and negative char values, which the library's isdigit does not
// promise for a negative char.
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// Walks sign, digits, point and digits, counting digits on both sides of the point together, so
// "5." and ".5" have length 2 while "." and "+" have length 0.
size_t NumberLength(const char* p, const char* limit) {
  const char* q = p;
  if (q < limit && (*q == '+' || *q == '-')) ++q;
  size_t digits = 0;
  while (q < limit && IsDigit(*q)) ++q, ++digits;
  if (q < limit && *q == '.') {
    ++q;
    while (q < limit && IsDigit(*q)) ++q, ++digits;
  }
  if (digits == 0) return 0;
  // The end of the mantissa is kept because an exponent without digits is not part of the number:
  // "1.5e+x" has length 3, "1.5e+2" has length 6.
  const char* mantissaEnd = q;
  if (q < limit && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    if (e < limit && (*e == '+' || *e == '-')) ++e;
    if (e < limit && IsDigit(*e)) {
      while (e < limit && IsDigit(*e)) ++e;
      return size_t(e - p);
    }
  }
  return size_t(mantissaEnd - p);
}

namespace {

// Expects n > 0 and a text already measured by NumberLength. from_chars takes no "+", so the sign
// is stripped here and put back at the end, which also keeps "-0" negative.
bool ConvertFloat(const char* p, size_t n, float* out) {
  const char* first = p;
  bool negative = false;
  if (*first == '+' || *first == '-') {
    negative = *first == '-';
    ++first;
  }
  float v = 0;
  auto r = std::from_chars(first, p + n, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow rounds to zero as strtof does; overflow is refused.
    double d = 0;
    // The float conversion reports overflow and underflow with the same error, so the text is read
    // again as a double to tell them apart: 1e-50 is below 1 and becomes 0, 1e50 is above 1 and is
    // refused.
    auto rd = std::from_chars(first, p + n, d, std::chars_format::general);
    if (rd.ec != std::errc() || std::fabs(d) > 1.0) return false;
    v = 0.0f;
  } else if (r.ec != std::errc() || r.ptr != p + n || !std::isfinite(v)) {
    return false;
  }
  *out = negative ? -v : v;
  return true;
}

// Expects a text measured by IntLength. from_chars takes "-" itself but not "+". A value outside
// int32, such as 2147483648, is refused and *out keeps its old value.
bool ConvertInt(const char* p, size_t n, int32_t* out) {
  const char* first = p;
  if (*first == '+') ++first;
  int32_t v = 0;
  auto r = std::from_chars(first, p + n, v);
  if (r.ec != std::errc() || r.ptr != p + n) return false;
  *out = v;
  return true;
}

// A sign without a digit after it has length 0, so "-" and "+x" are not integers.
size_t IntLength(const char* p, const char* limit) {
  const char* q = p;
  if (q < limit && (*q == '+' || *q == '-')) ++q;
  const char* d = q;
  while (q < limit && IsDigit(*q)) ++q;
  return q == d ? 0 : size_t(q - p);
}

// A number's text never needs more than this many characters; a longer one is one bad number.
constexpr size_t kMaxNumberChars = 4096;

// Collects from a stream the longest text that can start a number of the given kind. The
// characters of a longer number are all read, and only the first kMaxNumberChars kept, with
// *tooLong set.
template <bool kFloat>
bool ScanNumberText(std::FILE* f, std::string* text, bool* tooLong) {
  *tooLong = false;
  int c;
  do c = std::getc(f);
  while (c != EOF && IsBlank(c));
  if (c == EOF) return false;
  text->clear();
  // Each state says which characters may come next, and the state changes only with a character
  // that is taken. For "-1.5e3," the path is kSign, kInt, kFrac, kExp, kExpDigits, and the comma
  // ends it. With kFloat false the point and the "e" end the text, so kInt is the last state
  // reached.
  enum { kSign, kInt, kFrac, kExp, kExpSign, kExpDigits } state = kSign;
  for (;;) {
    bool take = false;
    switch (state) {
      case kSign:
        if (c == '+' || c == '-')
          take = true, state = kInt;
        else if (IsDigit(c))
          take = true, state = kInt;
        else if (kFloat && c == '.')
          take = true, state = kFrac;
        break;
      case kInt:
        if (IsDigit(c))
          take = true;
        else if (kFloat && c == '.')
          take = true, state = kFrac;
        else if (kFloat && (c == 'e' || c == 'E'))
          take = true, state = kExp;
        break;
      case kFrac:
        if (IsDigit(c))
          take = true;
        else if (c == 'e' || c == 'E')
          take = true, state = kExp;
        break;
      case kExp:
        if (c == '+' || c == '-')
          take = true, state = kExpSign;
        else if (IsDigit(c))
          take = true, state = kExpDigits;
        break;
      case kExpSign:
      case kExpDigits:
        if (IsDigit(c)) take = true, state = kExpDigits;
        break;
    }
    if (!take) break;
    // Reading goes on past the limit so that the stream ends up behind the whole number, not in
    // the middle of its digits.
    if (text->size() < kMaxNumberChars)
      text->push_back(char(c));
    else
      *tooLong = true;
    c = std::getc(f);
  }
  // One character is all that ungetc guarantees to take back, so the loop looks just one character
  // ahead.
  if (c != EOF) std::ungetc(c, f);
  return true;
}

}  // namespace

// p must end in a null character. The strlen covers all the remaining text, so each call costs
// time in proportion to what is left, not to the length of the number.
bool ParseFloat(const char* p, const char** end, float* out) {
  size_t n = NumberLength(p, p + std::strlen(p));
  if (n == 0 || !ConvertFloat(p, n, out)) return false;
  *end = p + n;
  return true;
}

bool ParseInt(const char* p, const char** end, int32_t* out) {
  size_t n = IntLength(p, p + std::strlen(p));
  if (n == 0 || !ConvertInt(p, n, out)) return false;
  *end = p + n;
  return true;
}

// The blanks are skipped on a copy, so after a failure p still points before them and the caller
// can try another reading from the same place.
bool SkipAndParseFloat(const char*& p, float* out) {
  const char* q = p;
  while (*q && IsBlank(*q)) ++q;
  const char* end;
  if (!ParseFloat(q, &end, out)) return false;
  p = end;
  return true;
}

bool SkipAndParseInt(const char*& p, int32_t* out) {
  const char* q = p;
  while (*q && IsBlank(*q)) ++q;
  const char* end;
  if (!ParseInt(q, &end, out)) return false;
  p = end;
  return true;
}

bool ScanFloat(std::FILE* f, float* out) {
  std::string text;
  bool tooLong = false;
  if (!ScanNumberText<true>(f, &text, &tooLong) || tooLong) return false;
  // The collected text may be a mere beginning of a number, such as "-" or ".", so it is measured
  // again before it is converted.
  size_t n = NumberLength(text.data(), text.data() + text.size());
  return n > 0 && ConvertFloat(text.data(), n, out);
}

bool ScanInt(std::FILE* f, int32_t* out) {
  std::string text;
  bool tooLong = false;
  if (!ScanNumberText<false>(f, &text, &tooLong) || tooLong) return false;
  size_t n = IntLength(text.data(), text.data() + text.size());
  return n > 0 && n == text.size() && ConvertInt(text.data(), n, out);
}

// When maxChars cuts a word, the next call goes on inside it: with maxChars 3, "abcdef" gives
// "abc" and then "def". The character that ended the word, blank or not, goes back to the stream.
// At end of file *out is left as it was.
bool ScanWord(std::FILE* f, std::string* out, size_t maxChars) {
  int c;
  do c = std::getc(f);
  while (c != EOF && IsBlank(c));
  if (c == EOF) return false;
  out->clear();
  while (c != EOF && !IsBlank(c) && out->size() < maxChars) {
    out->push_back(char(c));
    c = std::getc(f);
  }
  if (c != EOF) std::ungetc(c, f);
  return true;
}

bool GetLine(std::FILE* f, std::string* line, int size) {
  line->clear();
  if (size <= 1) return false;
  int c = 0;
  // The size is tested before getc, so a full buffer loses no character: with size 5, "abcdef" and
  // a line feed come back as "abcd", then "ef" with the line feed. A result without a line feed is
  // therefore a cut line or the file's last one.
  while (int(line->size()) < size - 1 && (c = std::getc(f)) != EOF) {
    line->push_back(char(c));
    if (c == '\n') break;
  }
  return !line->empty();
}

// The line feed has to go first, since the carriage return of a CR LF ending is not the last
// character until then.
void StripLineEnd(std::string* line) {
  if (!line->empty() && line->back() == '\n') line->pop_back();
  if (!line->empty() && line->back() == '\r') line->pop_back();
}

namespace {

// Start of the number: past leading white space and one "+" (from_chars takes only "-").
const char* NumberStart(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  // The "+" stays when "-" follows, so that "+-5" fails to convert and reads as 0 instead of -5.
  if (*p == '+' && p[1] != '-') ++p;
  return p;
}

}  // namespace

// A decimal float. A magnitude beyond double reads as infinity and one below it as 0, as atof
// gives them; a text beyond even long double reads as NaN. Either way no range accepts it.
double ReadParamFloat(const std::string& text) {
  const char* p = NumberStart(text);
  const char* end = text.c_str() + text.size();
  double v = 0;
  // The text does not pass through NumberLength here, so the "inf" and "nan" forms that from_chars
  // knows are accepted. r.ptr is not looked at, which lets "2.5x" read as 2.5.
  const auto r = std::from_chars(p, end, v);
  if (r.ec == std::errc::result_out_of_range) {
    long double wide = 0;
    // Where long double is wider than double, 1e400 still converts here and becomes infinity on
    // narrowing, and 1e-400 becomes 0.
    if (std::from_chars(p, end, wide).ec != std::errc()) return NAN;
    return double(wide);
  }
  if (r.ec != std::errc()) return 0;
  return v;
}

std::optional<int32_t> ReadWholeNumber(const std::string& text, int32_t lo, int32_t hi) {
  size_t i = 0, n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  while (n > i && IsBlank(text[n - 1])) --n;
  const bool negative = i < n && text[i] == '-';
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  // Reached by an empty text, by blanks alone and by a lone sign.
  if (i == n) return std::nullopt;
  // Beyond 11 digits the magnitude is past int32 whatever they are: stop accumulating there.
  int64_t v = 0;
  for (size_t k = i; k < n; ++k) {
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
    // Testing before multiplying keeps v below 10^12, far inside int64, and still well past int32
    // once it stops. Later digits are still checked for being digits, and leading zeros do not use
    // up the limit.
    if (v < 100000000000) v = v * 10 + (text[k] - '0');
  }
  // The sign is applied in 64 bits before the range test, so -2147483648 can be accepted although
  // its magnitude does not fit int32.
  if (negative) v = -v;
  if (v < lo || v > hi) return std::nullopt;
  return int32_t(v);
}

std::string WholeNumberRefusal(const std::string& message, const std::string& text, int32_t lo,
                               int32_t hi) {
  // The parentheses are needed because "?:" binds more loosely than "+". Both arms become a
  // std::string, which makes the "+" after them join text.
  return (message.empty() ? "" : message + ": ") + "\"" + text + "\" is not a whole number from " +
         std::to_string(lo) + " to " + std::to_string(hi);
}

// Checks the form and not the size: "1e999" is number text here although ParseFloat refuses it.
bool IsNumberText(const std::string& text) {
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (p < end && IsBlank(*p)) ++p;
  const size_t length = NumberLength(p, end);
  if (length == 0) return false;
  for (p += length; p < end; ++p)
    if (!IsBlank(*p)) return false;
  return true;
}

}  // namespace kova
