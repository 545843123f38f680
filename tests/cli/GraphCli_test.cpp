// kova-cli graph: graphs as text and as pictures, from a short training run of the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

#if KOVA_CLI_PICTURES
#include <QColor>
#include <QImage>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#endif

namespace kova::test {
namespace {

// A 2-3-1 network over 12 records (inputs and target without labels), the last 3 held out as
// the test set; 20 iterations with a screen update every 5.
constexpr const char* kNet =
    "KOVAV2.1\ngraph fixture\n3\n2 3 1 0 0 \n"
    "0.000000 0.300000 0.001000 0.500000 0.800000 0.100000\n"
    "20\n100 5\n10 0\ndata.dat\n1\n1 1\ndata.dat\n3\n2 3\n"
    "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n";

// Each test gets a fresh fixture object, so its directory starts with only the net and data files
// that SetUp writes. A test runs the binary through Run, checks the status and both output
// streams, then reads the result back from dir. Files left by one Run stay there for the next one
// in the same test.
class GraphCliTest : public CliTest {
 protected:
  void SetUp() override { WriteFixture(kNet, SmallData()); }
};

TEST_F(GraphCliTest, HistoryGraphAsTextOnePointPerScreenUpdate) {
  // The kind is given once as a number and once as a name, so both spellings have to reach the
  // same code; "test-tol" comes back as kind 13 in the file.
  for (const char* kind : {"0", "test-tol"}) {
    const CliResult r = Run({"graph", kind, "net.net", "--out", "graph.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    // find returning 0 means that the output starts with this text, the idiom used for prefixes
    // throughout these tests.
    EXPECT_EQ(r.out.find("Wrote graph.txt"), 0u);
    const std::vector<std::string> lines = Lines(ReadFile(dir.File("graph.txt")));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "graph: 1 of 1");
    EXPECT_EQ(lines[1], std::string("kind: ") + (kind[0] == '0' ? "0" : "13"));
    EXPECT_EQ(lines[6], "fixed_x: 0 0");
    // the first iteration, then every fifth
    const auto curve = std::find(lines.begin(), lines.end(),
                                 "curve 0: n=5, pen=0, width=1, marker=0, color=#0000ff, legend=");
    ASSERT_NE(curve, lines.end()) << kind;
    // The header line plus five points make six lines, which also proves that the curve is the
    // last thing in the file and that curve[1 + k] below stays in range.
    ASSERT_EQ(lines.end() - curve, 6);
    // The first field of each point is its iteration: 1, 5, 10, 15, 20 for k = 0 to 4.
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(Fields(curve[1 + k], ' ')[0], std::to_string(k == 0 ? 1 : 5 * k)) << kind;
  }
}

// Kind 14: the training and the test RMS error of the same records as two curves, laid out as
// the single histories are.
TEST_F(GraphCliTest, BothRmsHistoriesAsTwoCurves) {
  // The three runs start from the same random weights.
  const CliResult r = Run({"graph", "rms-both", "net.net", "--seed", "5", "--out", "both.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Wrote both.txt: 1 graph of kind 14 (rms-both) of net.net\n");
  ASSERT_EQ(Run({"graph", "rms", "net.net", "--seed", "5", "--out", "train.txt"}).status, 0);
  ASSERT_EQ(Run({"graph", "test-rms", "net.net", "--seed", "5", "--out", "test.txt"}).status, 0);
  const std::vector<std::string> both = Lines(ReadFile(dir.File("both.txt")));
  const std::vector<std::string> train = Lines(ReadFile(dir.File("train.txt")));
  const std::vector<std::string> test = Lines(ReadFile(dir.File("test.txt")));
  ASSERT_GE(both.size(), 5u);
  EXPECT_EQ(both[1], "kind: 14");
  EXPECT_EQ(both[3], "title: Root Mean Square Error of Training and Test Sets");
  EXPECT_EQ(both[4], "x_title: Iteration");
  EXPECT_EQ(both[5], "y_title: RMS Error");
  // Each curve's points are those of its single history.
  const auto points = [](const std::vector<std::string>& lines, const std::string& head) {
    // The header is matched as a whole line, legend included. A missing header gives an empty
    // list, and the end is clamped so that a short file can't be read past its last line.
    const auto at = std::find(lines.begin(), lines.end(), head);
    return at == lines.end() ? std::vector<std::string>{}
                             : std::vector<std::string>(at + 1, std::min(at + 6, lines.end()));
  };
  const std::vector<std::string> train0 =
      points(train, "curve 0: n=5, pen=0, width=1, marker=0, color=#0000ff, legend=");
  const std::vector<std::string> test0 =
      points(test, "curve 0: n=5, pen=0, width=1, marker=0, color=#0000ff, legend=");
  // Without this check two missing curves would compare equal as empty lists below.
  ASSERT_EQ(train0.size(), 5u);
  // Header and points are checked together, since the points are found only if pen, colour and
  // legend match exactly. The comparison is on text, so the digits must agree too.
  EXPECT_EQ(points(both, "curve 0: n=5, pen=0, width=1, marker=0, color=#0000ff, legend=Training"),
            train0);
  EXPECT_EQ(points(both, "curve 1: n=5, pen=1, width=1, marker=0, color=#ff0000, legend=Test"),
            test0);
  EXPECT_NE(std::find(both.begin(), both.end(), "n_curves: 2"), both.end());
  // Without a test set it is not enabled.
  WriteFile(dir.File("notest.net"),
            std::string(kNet).replace(std::string(kNet).find("\n2 3\n"), 5, "\n0 0\n"));
  // The text replaced above is "2 3" as a whole line, which skips the layer line "2 3 1 0 0" and
  // hits the test set's columns further down. The request itself is well formed, hence status 1
  // and not the 2 of a bad argument.
  const CliResult off = Run({"graph", "14", "notest.net", "--out", "off.txt"});
  EXPECT_EQ(off.status, 1);
  EXPECT_NE(off.err.find("graph rms-both is not enabled: it needs a test set"), std::string::npos)
      << off.err;
}

// Every graph the menu command opens is one block; --node picks one node as the prompt does.
TEST_F(GraphCliTest, EachKindWritesOneBlockPerGraph) {
  struct Case {
    // The graph kind comes first, and whatever follows it is passed on as options.
    std::vector<std::string> args;
    const char* first;  // the first block's kind and node lines
    // The total named in the first block's header and also the number of blocks in the file.
    size_t graphs;
  };
  // The net has two inputs and one output, so "inputs" without --node gives two blocks while
  // "outputs" gives one. Kind 4 reports node 0.
  const Case cases[] = {
      {{"outputs"}, "kind: 3\nnode: 1\n", 1},
      {{"errors", "--node", "1"}, "kind: 5\nnode: 1\n", 1},
      {{"inputs"}, "kind: 6\nnode: 1\n", 2},
      {{"inputs", "--node", "2"}, "kind: 6\nnode: 2\n", 1},
      {{"4"}, "kind: 4\nnode: 0\n", 1},
      {{"hidden"}, "kind: 7\nnode: 1\n", 1},
      {{"contributions"}, "kind: 8\nnode: 1\n", 1},
      {{"contours", "--inputs", "2", "1"}, "kind: 11\nnode: 1\n", 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"graph", c.args[0], "net.net", "--out", "g.txt"};
    // The options go after --out, so this also shows that they are accepted behind the file name.
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const CliResult r = Run(args);
    ASSERT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    const std::string text = ReadFile(dir.File("g.txt"));
    // For "inputs" the file has to begin with "graph: 1 of 2", then "kind: 6", then "node: 1".
    EXPECT_EQ(text.find("graph: 1 of " + std::to_string(c.graphs) + "\n" + c.first), 0u)
        << c.args[0];
    // The header only announces a total; counting the headers shows that so many blocks were
    // really written.
    EXPECT_EQ(Count(text, "graph: "), c.graphs) << c.args[0];
  }
}

// The analyses print one line per node, their figures adding up to 100; the graph ranks the
// same figures.
TEST_F(GraphCliTest, AnalysesPrintTheirFigures) {
  const CliResult r = Run({"graph", "hidden", "net.net", "--out", "g.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);  // three nodes, then "Wrote ..."
  double sum = 0;
  const std::string text = ReadFile(dir.File("g.txt"));
  for (int j = 0; j < 3; ++j) {
    const std::string prefix = "hidden layer 1 node " + std::to_string(j + 1) + ": ";
    // This has to stop the test on failure, because the substr below cuts the line at the length
    // of the prefix.
    ASSERT_EQ(lines[j].find(prefix), 0u) << lines[j];
    const std::string figure = lines[j].substr(prefix.size());
    sum += std::stod(figure);
    // The figure is searched for as printed, so both outputs must round it alike. The closing
    // newline keeps a longer number from matching, and the position in the ranking is left open.
    EXPECT_NE(text.find("ranked: " + std::to_string(j + 1) + " " + figure + "\n"),
              std::string::npos);
  }
  // The figures are read back from rounded text, so their sum may miss 100 by a little.
  EXPECT_NEAR(sum, 100, 1e-3);
}

TEST_F(GraphCliTest, ContourBlockHoldsGridLevelsAndPolygons) {
  const CliResult r = Run({"graph", "11", "net.net", "--out", "g.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(ReadFile(dir.File("g.txt")));
  // Each entry must be a complete line of the file. The 1600 grid values match the n=1600 of the
  // curve checked below.
  for (const char* key :
       {"num_colors: 256", "levels: 256", "palette: 256", "grid: 1600", "contour_ok: 1"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), key), lines.end()) << key;
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "curve 0: n=1600, pen=0, width=1, marker=0, "
                      "color=#000000, legend=Output 1"),
            lines.end());
}

// With --input the graphs are the recall window's: its four kinds, scatter and errors only with
// a target file.
TEST_F(GraphCliTest, RecallGraphsFollowTheRecallWindow) {
  // Training runs once before the table, and every row then recalls with the net in this
  // directory.
  ASSERT_EQ(Run({"train", "net.net"}).status, 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* expected;  // in the file, or on standard error
  };
  // Status 1 goes with a graph that lacks its target file, status 2 with a request that can't be
  // combined with --input: a kind outside the recall window's menu, or training options such as
  // --iterations.
  const Case cases[] = {
      {{"outputs"}, 0, "legend=Network Outputs\n"},
      {{"scatter", "--targets", "data.dat", "--target-col", "3"}, 0, "legend=Training Patterns\n"},
      {{"scatter"}, 1, "needs a target file"},
      {{"errors"}, 1, "needs a target file"},
      {{"hidden"}, 2, "not in the recall window's NetGraph menu"},
      {{"rms", "--iterations", "3"}, 2, "not both"},
  };
  for (const Case& c : cases) {
    // All rows write to the same name. Without this the file of the successful scatter row would
    // still be there when the next row expects none.
    std::filesystem::remove(dir.File("g.txt"));
    std::vector<std::string> args = {"graph",    c.args[0], "net.net", "--input",
                                     "data.dat", "--out",   "g.txt"};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const CliResult r = Run(args);
    ASSERT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
    if (c.status == 0)
      EXPECT_NE(ReadFile(dir.File("g.txt")).find(c.expected), std::string::npos) << c.args[0];
    else
      EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    // The file must exist exactly when the command succeeded, so a refused graph may not leave an
    // empty one behind.
    EXPECT_EQ(std::filesystem::exists(dir.File("g.txt")), c.status == 0) << c.args[0];
  }
}

TEST_F(GraphCliTest, RefusedRequestsWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // The numeric rows sit just outside the accepted ranges: 71 and 2401 around 72 to 2400 dpi, 8193
  // above 8192 pixels. Options appear both as "--dpi 71" and as "--dpi=2401". For "hidden", --node
  // picks a hidden layer, and this net has one, so 2 is refused.
  const Case cases[] = {
    {{"graph", "rms", "net.net", "--iterations", "2", "--out", "g.txt"},
     1,
     "needs at least 3 iterations"},
#if !KOVA_CLI_PICTURES
    {{"graph", "rms", "net.net", "--out", "g.png"}, 2, "built with the desktop program"},
    {{"graph", "rms", "net.net", "--out", "g.PDF"}, 2, "built with the desktop program"},
#endif
    {{"graph", "rms", "net.net", "--out", "g.csv"}, 2, "ending in .png, .bmp, .pdf, .svg or .txt"},
    {{"graph", "rms", "net.net", "--dpi", "71", "--out", "g.png"}, 2, "--dpi needs a whole number"},
    {{"graph", "rms", "net.net", "--dpi=2401", "--out", "g.png"}, 2, "72 to 2400, not '2401'"},
    {{"graph", "rms", "net.net", "--size", "640", "--out", "g.png"}, 2, "--size needs WIDTHx"},
    {{"graph", "rms", "net.net", "--size=0x480", "--out", "g.png"}, 2, "not '0x480'"},
    {{"graph", "rms", "net.net", "--size", "640x480x2", "--out", "g.png"}, 2, "--size needs"},
    {{"graph", "rms", "net.net", "--size", "8193x100", "--out", "g.png"}, 2, "1 to 8192"},
    {{"graph", "rms", "net.net", "--size", "-5x100", "--out", "g.png"}, 2, "--size needs"},
    {{"graph", "15", "net.net", "--out", "g.txt"}, 2, "unknown graph kind '15'"},
    {{"graph", "rms", "net.net"}, 2, "graph needs --out FILE"},
    {{"graph", "hidden", "net.net", "--node", "2", "--out", "g.txt"}, 2, "hidden layer, 1 to 1"},
    {{"graph", "contours", "net.net", "--inputs", "1", "--out", "g.txt"}, 2, "--inputs needs two"},
  };
  for (const Case& c : cases) {
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Nothing is removed between rows, since no row may write. A file that one row leaves behind
    // therefore fails the rows after it as well.
    EXPECT_FALSE(std::filesystem::exists(dir.File("g.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("g.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("g.PDF")));
  }
}

#if KOVA_CLI_PICTURES
// The pixels of a picture that differ from the frame's light grey, and how many colours it has.
struct PixelCount {
  int notGrey = 0;
  // The grey counts as one of them if it occurs.
  size_t colours = 0;
};

PixelCount CountPixels(const QImage& image) {
  PixelCount count;
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // The mask drops the alpha byte, so an opaque 0xffc0c0c0 compares equal to the plain grey
      // 0xc0c0c0.
      const QRgb p = image.pixel(x, y) & 0xffffffu;
      colours.insert(p);
      if (p != 0xc0c0c0u) ++count.notGrey;
    }
  count.colours = colours.size();
  return count;
}

// Pictures are drawn by the graph window's code at 640 x 480 or --size, with no display and
// nothing from Qt on standard error.
TEST_F(GraphCliTest, PicturesHaveTheirSizeAndShowTheGraph) {
  struct Case {
    std::vector<std::string> args;
    const char* file;
    const char* format;  // the file's first bytes
    int width, height;
    size_t leastColours;  // the contour fill shows many
  };
  // The contour row writes its size with the UTF-8 multiplication sign instead of an x. The
  // literal is split because a hex escape takes in all hex digits that follow, and "\x97" would
  // otherwise swallow the 240. The same row checks that the extension may be in capitals.
  const Case cases[] = {
      {{"rms"}, "g.png", "\x89PNG", 640, 480, 3},
      {{"scatter", "--size", "800x600"}, "g.bmp", "BM", 800, 600, 4},
      {{"contours", "--size",
        "320\xc3\x97"
        "240"},
       "g.PNG",
       "\x89PNG",
       320,
       240,
       100},
  };
  for (const Case& c : cases) {
    // A fixed seed gives the same starting weights on each run, so the pixel and colour counts
    // below don't vary by chance.
    std::vector<std::string> args = {"graph", c.args[0], "net.net", "--out", c.file, "--seed", "1"};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const CliResult r = Run(args);
    ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find(std::string("Wrote ") + c.file + ": 1 graph of kind "), 0u) << r.out;
    const std::string bytes = ReadFile(dir.File(c.file));
    // Checks the file's own signature, so a picture in the wrong format fails even if Qt could
    // load it.
    EXPECT_EQ(bytes.compare(0, std::strlen(c.format), c.format), 0) << c.file;
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size())))
        << c.file;
    EXPECT_EQ(image.width(), c.width) << c.file;
    EXPECT_EQ(image.height(), c.height) << c.file;
    const PixelCount count = CountPixels(image);
    // At 640 x 480 more than 76800 of the 307200 pixels must differ from the frame.
    EXPECT_GT(count.notGrey, c.width * c.height / 4) << c.file;  // the plotting area at least
    EXPECT_GE(count.colours, c.leastColours) << c.file;
  }
}

// The rows of the picture's heading: from the first row with dark pixels in the middle half of
// the width (below the frame's outline) to the first row after it without any.
int HeadingHeight(const QImage& image) {
  // The light grey of the frame has a grey value of 192, well above the limit of 96, so only dark
  // strokes such as letters count.
  const auto dark = [&](int y) {
    for (int x = image.width() / 4; x < 3 * image.width() / 4; ++x)
      if (qGray(image.pixel(x, y)) < 96) return true;
    return false;
  };
  // The first three rows are skipped to get past the outline. If no dark row follows, both loops
  // run to the bottom and the height is 0.
  int y = 3;
  while (y < image.height() && !dark(y)) ++y;
  const int top = y;
  while (y < image.height() && dark(y)) ++y;
  return y - top;
}

// Text grows with the picture: 1600 x 1200 is 640 x 480 two and a half times larger.
TEST_F(GraphCliTest, LargerPicturesHaveLargerText) {
  ASSERT_EQ(Run({"graph", "rms", "net.net", "--out", "small.png"}).status, 0);
  ASSERT_EQ(Run({"graph", "rms", "net.net", "--size", "1600x1200", "--out", "large.png"}).status,
            0);
  QImage small(QString::fromStdString(dir.File("small.png")));
  QImage large(QString::fromStdString(dir.File("large.png")));
  // An image that failed to load has width 0, so this also catches an unreadable large picture.
  ASSERT_EQ(large.width(), 1600);
  const int h = HeadingHeight(small), H = HeadingHeight(large);
  EXPECT_GE(h, 8);  // the title's letters, not a stray line
  // Both sides grow by the same factor, 1600 / 640 = 1200 / 480 = 2.5, so a heading of 10 rows
  // must become at least 25.
  EXPECT_GE(double(H), 2.5 * h) << h << " and " << H << " rows";
}

// SVG pictures are XML with the graph's title as their title and as text, W x H points large.
TEST_F(GraphCliTest, SvgIsXmlWithTheTitle) {
  // The resolution changes only the units of the viewBox; the width in millimetres is the same for
  // both values.
  for (const char* dpi : {"300", "96"}) {
    const CliResult r =
        Run({"graph", "scatter", "net.net", "--seed", "7", "--dpi", dpi, "--out", "g.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string svg = ReadFile(dir.File("g.svg"));
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::vector<std::string> titles, texts;
    std::string width, viewBox;
    // atEnd is also true after a parse error, so a broken file ends the loop early and is told
    // apart by hasError below.
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QStringLiteral("svg")) {
        width = xml.attributes().value("width").toString().toStdString();
        viewBox = xml.attributes().value("viewBox").toString().toStdString();
      } else if (xml.name() == QStringLiteral("title")) {
        // readElementText moves the reader to the element's end tag, and the loop goes on from
        // there.
        titles.push_back(xml.readElementText().toStdString());
      } else if (xml.name() == QStringLiteral("text")) {
        texts.push_back(xml.readElementText().toStdString());
      }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // A second check with Qt's SVG reader, as well-formed XML need not be a picture that can be
    // drawn.
    EXPECT_TRUE(QSvgRenderer(QByteArray::fromStdString(svg)).isValid());
    const std::string title = "Scatter Comparison of Normalized Targets vs. Net Outputs";
    // Comparing the whole list also demands that there is exactly one title element.
    EXPECT_EQ(titles, std::vector<std::string>{title});
    EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Training Patterns"), texts.end());
    // stod stops at the unit, which is checked on its own in the next line.
    EXPECT_NEAR(std::stod(width), 225.78, 0.2) << width;  // 640 points are 225.78 mm
    EXPECT_EQ(width.substr(width.size() - 2), "mm");
    // A point is 1/72 inch, so 640 x 480 points at 300 dpi are 2666.67 x 2000 units, rounded to
    // 2667 x 2000; at 96 dpi they are 853.33 x 640, rounded to 853 x 640.
    EXPECT_EQ(viewBox, std::string(dpi) == "300" ? "0 0 2667 2000" : "0 0 853 640");
  }
}

TEST_F(GraphCliTest, PdfIsOnePageOfTheSizeInPoints) {
  for (const bool sized : {false, true}) {
    std::vector<std::string> args = {"graph", "hidden", "net.net", "--out", "g.pdf"};
    // The capital X is deliberate input: it has to work as a separator like the small one.
    if (sized) args.insert(args.end(), {"--size", "300X200"});
    const CliResult r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pdf = ReadFile(dir.File("g.pdf"));
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
    const size_t box = pdf.find("/MediaBox [");
    ASSERT_NE(box, std::string::npos);
    // The starting values differ from the expected ones, so a corner that isn't read can't pass by
    // accident.
    double x0 = -1, y0 = -1, x1 = 0, y1 = 0;
    // Reads the page box as left, bottom, right and top; all four numbers must convert. The size
    // given maps one to one to points, so the default page ends at 640 and 480.
    ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [%lf %lf %lf %lf", &x0, &y0, &x1, &y1), 4);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(x1, sized ? 300 : 640);
    EXPECT_EQ(y1, sized ? 200 : 480);
  }
}

// A command that opens several graphs writes one picture per graph: g.png, g-2.png, ...
TEST_F(GraphCliTest, SeveralGraphsGetNumberedFiles) {
  // Without --node the command opens one graph for each of the net's two inputs.
  const CliResult r = Run({"graph", "inputs", "net.net", "--out", "g.bmp"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Wrote g.bmp: graph 1 of 2 of kind 6 (inputs) of net.net\n"
            "Wrote g-2.bmp: graph 2 of 2 of kind 6 (inputs) of net.net\n");
  EXPECT_EQ(ReadFile(dir.File("g.bmp")).compare(0, 2, "BM"), 0);
  EXPECT_EQ(ReadFile(dir.File("g-2.bmp")).compare(0, 2, "BM"), 0);
  // The first file keeps the plain name and numbering starts at 2, so neither g-1 nor a third file
  // may appear.
  EXPECT_FALSE(std::filesystem::exists(dir.File("g-1.bmp")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("g-3.bmp")));
}

TEST_F(GraphCliTest, PicturesThatCannotBeMadeAreReported) {
  struct Case {
    // Each row ends with the --out file, because the checks below take the file name from
    // args.back().
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // Status 1 goes with a folder that doesn't exist, since nothing here creates "missing". Status 2
  // goes with a size that parses but is too small to draw in. Both are tried for several formats.
  const Case cases[] = {
      {{"--out", "missing/g.png"}, 1, "kova-cli: cannot write missing/g.png (--out): the folder "},
      {{"--out", "missing/g.pdf"}, 1, "kova-cli: cannot write missing/g.pdf (--out): the folder "},
      {{"--out", "missing/g.svg"}, 1, "kova-cli: cannot write missing/g.svg (--out): the folder "},
      {{"--size", "4x4", "--out", "g.svg"}, 2, "g.svg was not written"},
      {{"--size", "20x20", "--out", "g.png"}, 2, "--size 20x20 leaves no room"},
      {{"--size", "4x4", "--out", "g.pdf"}, 2, "g.pdf was not written"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"graph", "rms", "net.net"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // No "Wrote" line may be printed for a picture that failed.
    EXPECT_EQ(r.out, "") << c.args.back();
    EXPECT_FALSE(std::filesystem::exists(dir.File(c.args.back()))) << c.args.back();
  }
}
#endif

}  // namespace
}  // namespace kova::test
