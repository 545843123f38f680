// The help file parser (format in HelpFile.h).
#include "platform/HelpFile.h"

#include <cstdlib>
#include <fstream>

namespace kova {

// The pointer refers into sections and is good only while that vector is unchanged.
const HelpSection* HelpFile::Find(int context) const {
  for (const HelpSection& s : sections)
    if (s.context == context) return &s;
  return nullptr;
}

static std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Parses "@context N Title"; false when the line is not a well-formed section line.
static bool SectionLine(const std::string& line, int* context, std::string* title) {
  static const std::string kTag = "@context";
  if (line.compare(0, kTag.size(), kTag) != 0) return false;
  std::string rest = line.substr(kTag.size());
  // A blank must follow the tag, so "@contexts 5" is ordinary text.
  if (rest.empty() || (rest[0] != ' ' && rest[0] != '\t')) return false;
  const char* start = rest.c_str();
  char* end = nullptr;
  long n = std::strtol(start, &end, 10);
  // Refuses a line without a number, or with one outside the range given. For "@context 12
  // Printing", strtol stops after 12 and the title is trimmed from " Printing".
  if (end == start || n < -2147483647L || n > 2147483647L) return false;
  *context = static_cast<int>(n);
  *title = Trim(end);
  return true;
}

// Closes a section: the lines "", "A", "", "B", "" become "A\n\nB". lines is emptied even when the
// section is a repeat and gets dropped, so the next one starts clean.
static void Finish(HelpSection& s, std::vector<std::string>& lines, HelpFile& file) {
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  size_t first = 0;
  while (first < lines.size() && Trim(lines[first]).empty()) ++first;
  for (size_t i = first; i < lines.size(); ++i) {
    if (i > first) s.text += '\n';
    s.text += lines[i];
  }
  if (!file.Find(s.context)) file.sections.push_back(s);
  lines.clear();
}

HelpFile ParseHelp(std::istream& in) {
  HelpFile file;
  HelpSection current;
  bool inSection = false;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int context = 0;
    std::string title;
    if (SectionLine(line, &context, &title)) {
      if (inSection) Finish(current, lines, file);
      current = HelpSection{context, title, std::string()};
      inSection = true;
      continue;
    }
    if (!inSection) continue;
    // "@@context 5" fails the tag test above, so it arrives here and is stored as the text
    // "@context 5".
    if (line.compare(0, 2, "@@") == 0) line.erase(0, 1);
    lines.push_back(line);
  }
  // The last section has no following section line to close it.
  if (inSection) Finish(current, lines, file);
  return file;
}

bool ReadHelpFile(const std::string& path, HelpFile* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  *out = ParseHelp(in);
  return true;
}

}  // namespace kova
