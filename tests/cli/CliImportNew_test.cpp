// kova-cli import and new: a CSV file becomes a data file, options become a network file, and
// the two with train and recall make a whole workflow without an editor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

// Runs kova-cli in a scratch folder and compares its exit status, its printed text and the files
// it leaves with text written out by hand. The first test chains the commands, so the data file
// from import is named in the network that new writes, train saves that network with its weights,
// and recall reads the result. The other tests take one command at a time, with tables of refused
// input and the exact message for each. Most expected values are literal, so a change of wording
// or number format in the program shows up here as a failure.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The comma-separated fields of each line after the first: an independent reading of a CSV
// file without quoted fields in its rows.
std::vector<std::vector<std::string>> PlainCsvRows(const std::string& text) {
  // std::getline gives no field for an empty text after the last comma, so "a,b," yields two
  // fields and an empty line yields a row with none. A caller that indexes a row relies on the
  // file having complete rows.
  std::vector<std::vector<std::string>> rows;
  const std::vector<std::string> lines = Lines(text);
  // Starts at 1 to pass over the header, so rows[0] is the first record.
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields;
    std::stringstream in(lines[i]);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    rows.push_back(fields);
  }
  return rows;
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own folder
// and the names used below, such as in.csv or n.net, can't clash between tests. Relative names in
// the arguments refer to this folder, because its path is handed to RunKovaCli.
class CliImportNewTest : public testing::Test {
 protected:
  CliResult Run(const std::vector<std::string>& args) { return RunKovaCli(args, dir.Path()); }
  ScratchDir dir;
};

// The iris data set (150 flowers, four measurements and the species; Fisher, 1936).
TEST_F(CliImportNewTest, IrisFromCsvToRecall) {
  const std::string csv = ReadFile(DataPath("csv/Iris.csv"));
  WriteFile(dir.File("iris.csv"), csv);
  // The species column holds text, and --class-col replaces it with one 0/1 column per label. Four
  // measurements and three labels make the seven columns that the summary counts.
  CliResult r = Run({"import", "iris.csv", "--out", "iris.dat", "--class-col", "species"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "iris.dat: 150 records, 4 inputs (columns 1-4), 3 targets (columns 5-7)\n"
            "classes: setosa versicolor virginica\n");
  EXPECT_EQ(r.err, "");

  // The expected records come from the CSV text through the separate reader above, so a mistake in
  // the importer's own parsing can't hide in both sides of the comparison.
  const std::vector<std::vector<std::string>> rows = PlainCsvRows(csv);
  const std::vector<std::string> classes = {"setosa", "versicolor", "virginica"};
  const std::vector<std::string> data = Lines(ReadFile(dir.File("iris.dat")));
  // One line more than the rows, for the comment line with the column labels. This must be an
  // ASSERT, as the loop below indexes data by row.
  ASSERT_EQ(data.size(), rows.size() + 1);
  EXPECT_EQ(data[0],
            "# \"sepal length (cm)\" \"sepal width (cm)\" \"petal length (cm)\" \"petal width "
            "(cm)\" \"setosa\" \"versicolor\" \"virginica\"");
  for (size_t i = 0; i < rows.size(); ++i) {
    // The measurements are compared as text, so import has to carry the digits over unchanged; 5.0
    // written as 5 would fail.
    std::string expected = rows[i][0] + " " + rows[i][1] + " " + rows[i][2] + " " + rows[i][3];
    // Exactly one of the three columns is 1, in the order of the classes line: a versicolor row
    // ends in " 0 1 0". The row number in the message counts the CSV header as row 1, hence i + 2.
    for (const std::string& c : classes) expected += rows[i][4] == c ? " 1" : " 0";
    EXPECT_EQ(data[i + 1], expected) << "row " << i + 2;
  }

  r = Run({"new", "iris.net", "--layers", "4,6,3", "--data", "iris.dat", "--functions",
           "tanh,sigmoid", "--test", "random:30", "--eta", "0.1", "--iterations", "200", "--name",
           "Iris flowers"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("Wrote iris.net\nIris flowers\nNetwork Layers: 3\nInput Nodes: 4\n", 0), 0u)
      << r.out;
  // The random test set takes 30 of the 150 records, which leaves 120 for training.
  EXPECT_TRUE(Contains(r.out, "\nTraining Patterns: 120\nTest Patterns: 30\n")) << r.out;
  const std::vector<std::string> net = Lines(ReadFile(dir.File("iris.net")));
  ASSERT_GE(net.size(), 15u);
  // The three layer sizes are followed by a function code for each layer after the input: 2 for
  // tanh and 0 for sigmoid. Gaussian is 1 and sech is 3, as the test that writes every value
  // shows.
  EXPECT_EQ(net[3], "4 6 3 2 0 ");
  EXPECT_EQ(net[8], "iris.dat");  // beside the network, so the folder can move
  EXPECT_EQ(net[12], "5");        // the targets follow the inputs
  // The code for a random selection, then its size. A selection from the beginning has code 1.
  EXPECT_EQ(net[13], "3 30");
  EXPECT_EQ(net[14], "WEIGHTS:RANDOM");

  // The network still has random weights and a random test set, so the fixed seed keeps the count
  // of right answers below the same from run to run.
  r = Run({"train", "iris.net", "--seed", "1", "--save", "trained.net"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run({"recall", "trained.net", "--input", "iris.dat", "--targets", "iris.dat", "--target-col",
           "5", "--out", "iris.out"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "Recall Patterns: 150\n")) << r.out;
  const std::vector<std::string> out = Lines(ReadFile(dir.File("iris.out")));
  ASSERT_EQ(out.size(), rows.size());
  int right = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> f = Fields(out[i], '\t');
    // A leading field, then a target and an output for each of the three classes. For k = 1 the
    // target is f[3] and the output f[4].
    ASSERT_EQ(f.size(), 7u) << out[i];
    size_t best = 0;
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(std::atof(f[1 + 2 * k].c_str()), rows[i][4] == classes[k] ? 1.0 : 0.0);
      // Keeps the index of the largest output. The strict comparison leaves the earlier class in
      // place on a tie.
      if (std::atof(f[2 + 2 * k].c_str()) > std::atof(f[2 + 2 * best].c_str())) best = k;
    }
    right += rows[i][4] == classes[best];
  }
  // The bound is loose on purpose of the check, since it asks for learning and not for a certain
  // quality: naming one species for every flower would get only 50 right.
  EXPECT_GT(right, 120) << "of 150 flowers classified right";
}

TEST_F(CliImportNewTest, ImportTakesRfc4180TextAndNumericTargets) {
  // Puts the awkward parts of the format in one file: a comma and doubled quotes inside quoted
  // names, CRLF line ends, blanks around a number, and a last record with no line end.
  WriteFile(dir.File("in.csv"),
            "id,\"width, cm\",\"say \"\"x\"\"\",area\r\n7, 1.50 ,2e3,+4\r\n8,-3,0.1,5");
  // The targets are named once by label and once by number, and they come out in the order given,
  // area before id. The remaining columns stay in file order as the inputs.
  CliResult r = Run({"import", "in.csv", "--out", "-", "--targets", "area,1"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Numbers lose the blanks around them but keep their spelling, so 2e3 and +4 are not rewritten.
  // Double quotes inside a label become single ones, because the comment line uses double quotes
  // to enclose labels.
  EXPECT_EQ(r.out, "# \"width, cm\" \"say 'x'\" \"area\" \"id\"\n1.50 2e3 +4 7\n-3 0.1 5 8\n");
  // With --out - the data itself takes standard output, so the summary moves to standard error and
  // the two don't mix.
  EXPECT_EQ(r.err, "-: 2 records, 2 inputs (columns 1-2), 2 targets (columns 3-4)\n");
}

TEST_F(CliImportNewTest, ImportRefusalsWriteNothing) {
  struct Case {
    std::string csv;
    std::vector<std::string> options;
    std::string reason;
  };
  // Rows are counted with the header as row 1, so the first record is row 2. A rejected value is
  // quoted up to 20 characters, which cuts the alphabet after t. In the long record, 999997 zeros
  // and the 1 make 999998 characters, and the space and the 2 bring it to 1000000. The long label
  // line reaches the same length: 10 characters for the # and the labels a and x with their quotes
  // and spaces, then 999988 letters and two quotes.
  const Case cases[] = {
      {"a,b,c\n1,,3\n", {}, "row 2, column \"b\" is empty"},
      {"a,b,c\n1,2,3\n4,NA,6\n", {}, "row 3, column \"b\": \"NA\" is not a number"},
      {"a,b,c\n1,abcdefghijklmnopqrstuvwxyz,3\n",
       {},
       "row 2, column \"b\": \"abcdefghijklmnopqrst\" is not a number"},
      {"a,b,c\n1,2\n", {}, "row 2 has 2 fields where the header has 3"},
      {"a,b,c\n1,2,3,4\n", {}, "row 2 has 4 fields where the header has 3"},
      {"a,b\n1,2\n",
       {"--targets", "z"},
       "unknown column \"z\" (the columns are \"a\", \"b\" or 1 to 2)"},
      {"a,b\n1,2\n",
       {"--class-col", "3"},
       "unknown column \"3\" (the columns are \"a\", \"b\" or 1 to 2)"},
      {"a,b\n1,2\n", {"--class-col", "a", "--targets", "1"}, "column \"a\" is named twice"},
      {"a,b\n1,2\n", {"--targets", "a,b"}, "no column is left for the inputs"},
      {"1,2\n3,4\n",
       {},
       "the first row holds only numbers; a header row naming the columns is needed"},
      {"a,b\n", {}, "the file has a header row but no records"},
      {"", {}, "the file is empty"},
      {"a,b\n1,\"2\n", {}, "line 2: the quote of field 2 is never closed"},
      {"a,b\n1,\"2\"x\n", {}, "line 2: text after the closing quote of field 2"},
      // Lines longer than the data reader takes (999999 characters; one less is imported).
      {"a,b\n1,2\n" + std::string(999997, '0') + "1,2\n",
       {},
       "row 3 would make a record of 1000000 characters, more than the 999999 of a data file's "
       "line"},
      {"a,c\n1,x\n2," + std::string(999988, 'y') + "\n",
       {"--class-col", "c"},
       "the labels would make a comment line of 1000000 characters, more than the 999999 of a "
       "data file's line"},
  };
  for (const Case& c : cases) {
    WriteFile(dir.File("in.csv"), c.csv);
    std::vector<std::string> args = {"import", "in.csv", "--out", "out.dat"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 1) << c.reason;
    EXPECT_EQ(r.err, "kova-cli: in.csv: " + c.reason + "; nothing was written\n");
    EXPECT_EQ(r.out, "");
    // All cases share the name out.dat, so a file left behind by one case would also fail the
    // cases after it.
    EXPECT_FALSE(FileExists(dir.File("out.dat"))) << c.reason;
  }
}

TEST_F(CliImportNewTest, NewChecksValuesAsTheSetupDialogsDo) {
  // Three columns fit the two inputs and one target of the base arguments below, so each case
  // fails for its own option and not for the data.
  WriteFile(dir.File("d.dat"), "1 2 3\n4 5 6\n7 8 9\n");
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string err;
  };
  // Status 2 stands for a value or option that is wrong in itself, status 1 for a data file that
  // isn't there. Range errors carry the dialog's text alone, while errors in the form of an option
  // carry the program name and the hint about --help.
  const Case cases[] = {
      {{"--layers", "2,1"},
       2,
       "Network Design Error: Set number of network layers between 3 and 10\n"},
      {{"--layers", "0,2,1"}, 2, "Network Design Error: Invalid value for input node count\n"},
      {{"--layers", "2,2,0,1"},
       2,
       "Network Design Error: Hidden layer 2 has an invalid node count\n"},
      {{"--layers", "2,2,0"}, 2, "Network Design Error: Invalid value for output node count\n"},
      {{"--eta", "0"}, 2, "Training Parameter Error: Learn rate range is >0. to 1.\n"},
      {{"--momentum", "1.5"}, 2, "Training Parameter Error: Momentum factor range is 0. to 1.\n"},
      {{"--dora", "4"}, 2, "Training Parameter Error: Dora-Zodu coefficient range is 0. to 3.\n"},
      {{"--eta-min", "0"}, 2, "Training Parameter Error: Learn rate minimum range is >0. to 1.\n"},
      {{"--eta-max", "2"}, 2, "Training Parameter Error: Learn rate maximum range is >0. to 1.\n"},
      {{"--lrc", "0"}, 2, "Training Parameter Error: Learn rate control out of range (>0)\n"},
      {{"--iterations", "0"},
       2,
       "Training Parameter Error: Maximum iterations out of range (>0)\n"},
      {{"--input-col", "0"}, 2, "Training Data Error: Invalid start column specified for inputs\n"},
      {{"--target-col", "0"},
       2,
       "Training Data Error: Invalid start column specified for targets\n"},
      {{"--test", "end:-1"},
       2,
       "Training Data Error: Invalid number of test cases - set to ZERO\n"},
      {{"--data", "gone.dat"},
       1,
       "Training Data Error: Input node data file not found: gone.dat\n"},
      {{"--targets", "gone.dat"},
       1,
       "Training Data Error: Target node data file not found: gone.dat\n"},
      {{"--functions", "tanh"},
       2,
       "kova-cli: --functions needs one function for each of the 2 layers after the input "
       "layer\nTry 'kova-cli new --help'.\n"},
      {{"--functions", "tanh,relu"},
       2,
       "kova-cli: --functions takes sigmoid, gaussian, tanh or sech, not 'relu'\n"
       "Try 'kova-cli new --help'.\n"},
      {{"--test", "middle:3"},
       2,
       "kova-cli: --test needs none, begin:N, end:N or random:N, not 'middle:3'\n"
       "Try 'kova-cli new --help'.\n"},
      {{"--eta", "fast"},
       2,
       "kova-cli: --eta needs a number, not 'fast'\nTry 'kova-cli new --help'.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"new", "n.net", "--layers", "2,2,1", "--data", "d.dat"};
    // The case's options come after a valid set, so a second --layers or --data has to override
    // the first for the case to produce its message.
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(FileExists(dir.File("n.net"))) << c.err;
  }
}

TEST_F(CliImportNewTest, NewWritesEveryValueAndReplacesOnlyWithForce) {
  WriteFile(dir.File("d.dat"), "1 2 3\n4 5 6\n7 8 9\n");
  // The targets have a file of their own here, with a comment line that is not a record. Without
  // --target-col the column is then 1, not the one after the inputs.
  WriteFile(dir.File("t.dat"), "# \"t\"\n0.5\n0.25\n0.75\n");
  const std::vector<std::string> args = {"new",          "n.net",
                                         "--layers",     "2,3,2,1",
                                         "--data",       "d.dat",
                                         "--targets",    "t.dat",
                                         "--functions",  "gaussian,tanh,sech",
                                         "--test",       "begin:1",
                                         "--eta",        "0.2",
                                         "--eta-min",    "0.01",
                                         "--eta-max",    "0.5",
                                         "--lrc",        "50",
                                         "--momentum",   "0.5",
                                         "--dora",       "0.1",
                                         "--batch",      "2",
                                         "--iterations", "77",
                                         "--tolerance",  "0.05",
                                         "--screen",     "0",
                                         "--autosave",   "-1",
                                         "--name",       "every value"};
  CliResult r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  // These two rates are corrected and reported where other bad values are refused: the run
  // succeeds, and the file below holds screen rate 1 and autosave 0.
  EXPECT_EQ(r.err,
            "Training Parameter Error: Screen update rate out of range; set to 1\n"
            "Training Parameter Error: AutoSave rate out of range; feature disabled\n");
  // The values are spread over the options on purpose of telling them apart: the line of six
  // decimals starts with the Dora-Zodu coefficient and the learn rate and ends with the tolerance.
  // After the 77 iterations come the learn rate control 50 with the screen rate 1, then autosave 0
  // with the batch size 2.
  EXPECT_EQ(ReadFile(dir.File("n.net")),
            "KOVAV2.1\nevery value\n4\n2 3 2 1 1 2 3 \n"
            "0.100000 0.200000 0.010000 0.500000 0.500000 0.050000\n77\n50 1\n0 2\nd.dat\n1\n"
            "1 1\nt.dat\n1\n1 1\nWEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\n"
            "NORMALIZE:NONE\n");
  r = Run(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kova-cli: n.net exists; nothing was written (--force replaces it)\n");
  r = Run({"new", "gone/n.net", "--layers", "2,2,1", "--data", "d.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kova-cli: cannot write gone/n.net (NET): the folder " + dir.File("gone") +
                       " does not exist; nothing was done\n");
  // NET is never one of its own data files, not even with --force.
  r = Run({"new", "./d.dat", "--layers", "2,2,1", "--data", "d.dat", "--force"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "kova-cli: NET names the data file " + dir.File("d.dat") + "; choose another file\n");
  r = Run(
      {"new", "t.dat", "--layers", "2,2,1", "--data", "d.dat", "--targets", "t.dat", "--force"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "kova-cli: NET names the target file " + dir.File("t.dat") + "; choose another file\n");
  // Both files must hold their first contents after the two refusals, since --force would
  // otherwise have let the network overwrite its own records.
  EXPECT_EQ(ReadFile(dir.File("d.dat")), "1 2 3\n4 5 6\n7 8 9\n");
  EXPECT_EQ(ReadFile(dir.File("t.dat")), "# \"t\"\n0.5\n0.25\n0.75\n");
  // Without --functions both layers get code 0, sigmoid, and the missing --targets puts the target
  // at column 3, right after the two inputs.
  r = Run({"new", "n.net", "--layers", "2,2,1", "--data", "d.dat", "--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(ReadFile(dir.File("n.net")), "\n2 2 1 0 0 \n"))
      << ReadFile(dir.File("n.net"));
  EXPECT_TRUE(Contains(ReadFile(dir.File("n.net")), "\nd.dat\n3\n")) << "targets after the inputs";
}

TEST_F(CliImportNewTest, ANewNetworkWhoseDataDoesNotLoadIsKeptAndReported) {
  // Two columns are enough for the inputs, but the target would be column 3, so loading fails at
  // the first record. The network is written before that load, which is why the file exists
  // although the status is 1.
  WriteFile(dir.File("d.dat"), "1 2\n3 4\n");
  const CliResult r = Run({"new", "n.net", "--layers", "2,2,1", "--data", "d.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "Insufficient target node data - Data record 1")) << r.err;
  EXPECT_TRUE(Contains(r.err, "kova-cli: n.net was written but does not load with its data\n"));
  EXPECT_TRUE(FileExists(dir.File("n.net")));
}

}  // namespace
}  // namespace kova::test
