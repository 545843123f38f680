// Kova's help file (KOVA.HLP): plain UTF-8 text with one section per help context.
//
// Format:
//   - A line "@context N Title" starts the section of context number N (decimal, may be
//     negative); the rest of the line after the number, blanks trimmed, is its title.
//   - Every following line up to the next "@context" line, or the end of the file, is the
//     section's text, kept as written (trailing carriage returns are dropped). Blank lines at the
//     start and end of a section are dropped.
//   - Lines before the first "@context" line are ignored (a preamble for whoever edits the file).
//   - Lines starting with "@@" stand for a text line starting with one "@".
// A context given twice keeps its first section. No Qt here: the viewer is in Application.cpp.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace kova {

struct HelpSection {
  int context = 0;
  std::string title;
  std::string text;  // lines joined with "\n", no final line feed
};

struct HelpFile {
  std::vector<HelpSection> sections;  // in file order
  // The section of context, or nullptr.
  const HelpSection* Find(int context) const;
};

HelpFile ParseHelp(std::istream& in);
// Reads the help file at path; false (and out untouched) when it cannot be opened.
bool ReadHelpFile(const std::string& path, HelpFile* out);

}  // namespace kova
