// The CSV reader against the cases of RFC 4180 and what scripts write around it.
#include "model/Csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace kova {
namespace {

using Records = std::vector<std::vector<std::string>>;

// Every record of text, then the error (empty when the text was read to its end).
std::pair<Records, std::string> ReadAll(const std::string& text) {
  std::FILE* f = test::StringStream(text);
  CsvReader reader(f);
  Records records;
  std::vector<std::string> fields;
  CsvStatus s;
  while ((s = reader.Next(fields)) == CsvStatus::kRecord) records.push_back(fields);
  std::fclose(f);
  // The loop ends at the end of the text or at an error, and the last status tells which. Records
  // read before an error are returned along with it: a good line a followed by an unclosed quote
  // gives {{"a"}} and the message.
  return {records, s == CsvStatus::kError ? reader.Error() : ""};
}

TEST(Csv, Rfc4180Cases) {
  struct Case {
    const char* name;
    std::string text;
    Records records;
    std::string error;
  };
  const Case cases[] = {
      {"LF records", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, ""},
      {"CRLF records", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, ""},
      {"no final line break", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, ""},
      {"no final line break after CRLF lines", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}, ""},
      {"empty fields", ",a,,b,\n", {{"", "a", "", "b", ""}}, ""},
      {"blanks are part of a field", " a , b \n", {{" a ", " b "}}, ""},
      {"quoted commas", "\"a,b\",c\n", {{"a,b", "c"}}, ""},
      {"doubled quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}, ""},
      {"quoted line breaks",
       "\"one\ntwo\",\"three\r\nfour\"\n5,6\n",
       {{"one\ntwo", "three\r\nfour"}, {"5", "6"}},
       ""},
      {"an empty quoted field", "\"\",x\n", {{"", "x"}}, ""},
      {"a quoted last field without a line break", "a,\"b\"", {{"a", "b"}}, ""},
      {"a quoted field before CRLF", "\"a\"\r\n\"b\"\r\n", {{"a"}, {"b"}}, ""},
      {"empty lines are skipped", "\na\n\r\n\nb\n\n", {{"a"}, {"b"}}, ""},
      {"a lone carriage return is text", "a\rb,c\n", {{"a\rb", "c"}}, ""},
      {"a quote inside an unquoted field is text", "5\",x\n", {{"5\"", "x"}}, ""},
      {"UTF-8 text", "\xc3\xa9t\xc3\xa9,1\n", {{"\xc3\xa9t\xc3\xa9", "1"}}, ""},
      {"an empty file", "", {}, ""},
      {"a byte order mark is skipped",
       "\xef\xbb\xbf"
       "a,b\n",
       {{"a", "b"}},
       ""},
      {"the start of one is text", "\xef\xbbx,b\n", {{"\xef\xbbx", "b"}}, ""},
      {"an unclosed quote",
       "a\n\"b,c\nd\n",
       {{"a"}},
       "line 2: the quote of field 1 is never closed"},
      {"text after a closing quote",
       "a,\"b\"c\n",
       {},
       "line 1: text after the closing quote of field 2"},
  };
  for (const Case& c : cases) {
    const auto [records, error] = ReadAll(c.text);
    // EXPECT rather than ASSERT lets the later cases run after a failure, and c.name tells which
    // one failed.
    EXPECT_EQ(records, c.records) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

TEST(Csv, LineOfARecordCountsQuotedLineBreaks) {
  std::FILE* f = test::StringStream("a\n\"x\ny\"\n\nb\n");
  CsvReader reader(f);
  std::vector<std::string> fields;
  std::vector<int64_t> lines;
  while (reader.Next(fields) == CsvStatus::kRecord) lines.push_back(reader.Line());
  std::fclose(f);
  EXPECT_EQ(lines, (std::vector<int64_t>{1, 2, 5}));
}

}  // namespace
}  // namespace kova
