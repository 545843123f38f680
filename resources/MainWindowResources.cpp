// Resources of the training and recall windows: the status panels TRAIN_DLG and RECALL_DLG,
// the menus TRAIN_MENU and RECALL_MENU, the hint texts of both windows and the 16 x 16
// tool-bar pictures (our own drawings), one per tool-bar command id.
#include "resources/Resources.h"

#include "resources/Ids.h"

#include <initializer_list>
#include <utility>

namespace kova::res {

namespace {

// 16 x 16 pictures on a transparent background, few colours each.
const char* const kSaveXpm[] = {
    "16 16 5 1",        "  c None",         "k c #000000",      "b c #2050a8",
    "w c #ffffff",      "g c #909090",      "                ", " kkkkkkkkkkkkkk ",
    " kbkwwwwwwwwkbk ", " kbkwkkkkkkwkbk ", " kbkwwwwwwwwkbk ", " kbkwkkkkkwwkbk ",
    " kbkwwwwwwwwkbk ", " kbbkkkkkkkkbbk ", " kbbbbbbbbbbbbk ", " kbbbkkkkkkbbbk ",
    " kbbbkggkkkbbbk ", " kbbbkggkkkbbbk ", " kbbbkggkkkbbbk ", " kbbbkkkkkkbbbk ",
    "  kkkkkkkkkkkkk ", "                "};

// Each picture is in XPM form. The first string gives width, height, number of colours and
// characters per pixel, then come the colour lines, then one string per pixel row. Here "16 16 6
// 1" means 1 + 6 + 16 = 23 strings. When a colour is added or dropped, the 6 must change with it,
// or a pixel row is read as a colour line or the other way round.
const char* const kExitXpm[] = {
    "16 16 6 1",        "  c None",         "k c #000000",      "o c #a86428",
    "d c #603810",      "y c #f8d040",      "g c #c0c0c0",      "                ",
    "  kkkkkkkkkkk   ", "  kgggggggggk   ", "  kgkooooook    ", "  kgkoooooookk  ",
    "  kgkoooooooodk ", "  kgkoooooooodk ", "  kgkoooooooodk ", "  kgkoooooyyodk ",
    "  kgkoooooooodk ", "  kgkoooooooodk ", "  kgkoooooooodk ", "  kgkoooooookk  ",
    "  kgkooooook    ", " kkkkkkkkkkkkkk ", "                "};

// The Greek letter eta, the usual symbol for a learning rate. The three learn-rate pictures that
// follow use a narrower eta, which leaves room for a second sign beside it.
const char* const kEtaXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "b c #1840a0",
    "                ", "                ", "                ", "  bb  bbbb      ",
    "   bbbb  bb     ", "   bbb    bb    ", "   bb     bb    ", "   bb     bb    ",
    "   bb     bb    ", "   bb     bb    ", "   bb     bb    ", "   bb     bb    ",
    "          bb    ", "          bb    ", "          bb    ", "                "};

// Eta with a green arrow that runs from the top right corner down to the letter. Each row must
// stay exactly 16 characters long, blanks included, because one character is one pixel.
const char* const kLrcXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                               "b c #1840a0",      "g c #008000",      "                ",
                               "              gg", "             gg ", " bb bbb     gg  ",
                               "  bbb  b   gg   ", "  bb   bb gg    ", "  b    bbgg     ",
                               "  b    bgg      ", "  b   gggb      ", "  b  ggg b      ",
                               "  b   g  b      ", "       b        ", "       b        ",
                               "                ", "                ", "                "};

// A red arrow points down to a black bar, the lower limit. The Learn Rate Max picture turns the
// same idea round, with the bar on top and a green arrow pointing up, so the two should be changed
// together.
const char* const kEtaMinXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                  "b c #1840a0",      "r c #c00000",      "                ",
                                  " bb bbb    rr   ", "  bbb  b   rr   ", "  bb   b   rr   ",
                                  "  b    b   rr   ", "  b    b   rr   ", "  b    b rrrrrr ",
                                  "       b  rrrr  ", "       b   rr   ", "                ",
                                  " kkkkkkkkkkkkkk ", " kkkkkkkkkkkkkk ", "                ",
                                  "                ", "                ", "                "};

// The bar is at the top and the arrow points up to it, the counterpart of the minimum picture. The
// letter moves down five rows to make room for the bar.
const char* const kEtaMaxXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                  "b c #1840a0",      "r c #008000",      "                ",
                                  "                ", "                ", " kkkkkkkkkkkkkk ",
                                  " kkkkkkkkkkkkkk ", "                ", " bb bbb    rr   ",
                                  "  bbb  b  rrrr  ", "  bb   b rrrrrr ", "  b    b   rr   ",
                                  "  b    b   rr   ", "  b    b   rr   ", "       b   rr   ",
                                  "       b   rr   ", "                ", "                "};

// A solid red curve falling between black axes. The other history pictures keep this scheme: red
// stands for the training set and blue for the test set.
const char* const kErrHistXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "r c #d00000",
    "                ", " k              ", " k r            ", " k r            ",
    " k r            ", " k  r           ", " k  r           ", " k   r          ",
    " k    r         ", " k     rr       ", " k       rrr    ", " k          rrr ",
    " k              ", " kkkkkkkkkkkkkk ", "                ", "                "};

// The curve of the training picture in blue, with pixel rows 3, 6 and 9 (counted from 0) left
// empty so that it looks dashed. The two buttons therefore differ in line style as well as in
// colour.
const char* const kTestHistXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "b c #0040e0",
    "                ", " k              ", " k b            ", " k              ",
    " k b            ", " k  b           ", " k              ", " k   b          ",
    " k    b         ", " k              ", " k       bb     ", " k           bb ",
    " k              ", " kkkkkkkkkkkkkk ", "                ", "                "};

// Live Error Curves: a falling curve that reaches a green dot, the point being drawn now.
const char* const kLiveXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                "r c #d00000",      "g c #00b000",      "                ",
                                " k              ", " kr             ", " kr             ",
                                " k r            ", " k r            ", " k  r           ",
                                " k   r          ", " k    rr   gg   ", " k      rrrgg   ",
                                " k              ", " k              ", " kkkkkkkkkkkkkk ",
                                "                ", "                ", "                "};

// The training error (red, solid) above the test error (blue, dashed) on one pair of axes.
const char* const kBothHistXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                    "r c #d00000",      "b c #0040e0",      "                ",
                                    " k              ", " k r            ", " k rb           ",
                                    " k r            ", " k  rb          ", " k  r           ",
                                    " k   r b        ", " k    r         ", " k     rr bb    ",
                                    " k       rrr    ", " k           bb ", " k          rrr ",
                                    " kkkkkkkkkkkkkk ", "                ", "                "};

// Two waves of the same shape, red in rows 2 to 5 and blue in rows 7 to 10, stacked so that they
// do not cross at this size. The blue one is shifted one pixel to the right.
const char* const kSequenceXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                    "r c #d00000",      "b c #0040e0",      "                ",
                                    " k              ", " k  rr      rr  ", " k r  r    r  r ",
                                    " kr    r  r     ", " k      rr      ", " k              ",
                                    " k   bb      bb ", " k  b  b    b   ", " k b    b  b    ",
                                    " kb      bb     ", " k              ", " k              ",
                                    " kkkkkkkkkkkkkk ", "                ", "                "};

// Red dots on both sides of a grey diagonal. In a plot of targets against outputs the diagonal is
// where both are equal, so dots close to it stand for good predictions.
const char* const kScatterXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                   "r c #d00000",      "g c #808080",      "                ",
                                   " k              ", " k          g rr", " k       rr g rr",
                                   " k       rr g   ", " k        rg    ", " k    rr  g     ",
                                   " k    rr g      ", " k      g rr    ", " k  rr g  rr    ",
                                   " k  rrg         ", " k   g          ", " k  g           ",
                                   " kkkkkkkkkkkkkk ", "                ", "                "};

// A white letter i on a blue disc. White is a colour of its own here, not the transparent blank,
// so the letter stays white on a tool bar of another colour.
const char* const kInfoXpm[] = {
    "16 16 3 1",        "  c None",         "b c #1850b0",      "w c #ffffff",
    "                ", "     bbbbbb     ", "   bbbbbbbbbb   ", "  bbbbbwwbbbbb  ",
    "  bbbbbwwbbbbb  ", " bbbbbbbbbbbbbb ", " bbbbbwwwbbbbbb ", " bbbbbbwwbbbbbb ",
    " bbbbbbwwbbbbbb ", " bbbbbbwwbbbbbb ", "  bbbbbwwbbbbb  ", "  bbbbwwwwbbbb  ",
    "   bbbbbbbbbb   ", "     bbbbbb     ", "                ", "                "};

// A capital sigma, the sign for a sum, stands for the statistics report in both windows.
const char* const kSigmaXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "b c #1840a0",
    "                ", "                ", "  bbbbbbbbbbb   ", "  bbbbbbbbbbb   ",
    "   bb       b   ", "    bb          ", "     bb         ", "      bb        ",
    "      bb        ", "     bb         ", "    bb          ", "   bb       b   ",
    "  bbbbbbbbbbb   ", "  bbbbbbbbbbb   ", "                ", "                "};

// A plus-minus sign between two green lines, which stand for the upper and lower edge of the
// tolerance band.
const char* const kTolXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                               "g c #008000",      "r c #d00000",      "                ",
                               "                ", " gggggggggggggg ", "                ",
                               "       kk       ", "       kk       ", "     kkkkkk     ",
                               "     kkkkkk     ", "       kk       ", "       kk       ",
                               "                ", "     kkkkkk     ", "     kkkkkk     ",
                               "                ", " gggggggggggggg ", "                "};

// Two red lines that start at one point on the left and spread apart to the right, beside black
// marks.
const char* const kDivergeXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "r c #d00000",
    "                ", "            rrr ", "          rrr   ", "        rrr     ",
    "      rrr       ", "    rrr         ", "  rrr           ", " rr         kk  ",
    "  rrr       kk  ", "    rrr     kk  ", "      rrr   kk  ", "        rrr     ",
    "          rrr kk", "            rrkk", "                ", "                "};

// The usual play triangle, green with a dark green edge. Its counterpart, the stop square, is
// built the same way in red, with the edge as the colour k and the fill as a second colour.
const char* const kStartXpm[] = {
    "16 16 3 1",        "  c None",         "k c #004000",      "g c #10b020",
    "                ", "   kk           ", "   kgk          ", "   kggk         ",
    "   kgggk        ", "   kggggk       ", "   kgggggk      ", "   kggggggk     ",
    "   kggggggk     ", "   kgggggk      ", "   kggggk       ", "   kgggk        ",
    "   kggk         ", "   kgk          ", "   kk           ", "                "};

// The edge colour k is a dark red here and not the black that k means in most of the other
// pictures. Colour letters hold only within one array, so rows copied from another picture may
// change colour.
const char* const kStopXpm[] = {
    "16 16 3 1",        "  c None",         "k c #400000",      "r c #d01010",
    "                ", "                ", "  kkkkkkkkkkkk  ", "  krrrrrrrrrrk  ",
    "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ",
    "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ",
    "  krrrrrrrrrrk  ", "  kkkkkkkkkkkk  ", "                ", "                "};

// With two colours this is the shortest array form used here: 1 + 2 + 16 = 19 strings.
const char* const kHelpXpm[] = {
    "16 16 2 1",        "  c None",         "b c #1840a0",      "                ",
    "     bbbbbb     ", "    bbbbbbbb    ", "   bbb    bbb   ", "   bbb    bbb   ",
    "          bbb   ", "         bbb    ", "        bbb     ", "       bbb      ",
    "       bbb      ", "       bbb      ", "                ", "       bbb      ",
    "       bbb      ", "                ", "                "};

// A white page with three columns of blue text. Only the recall window's outputs report uses it;
// the picture table has no entry for the training window's command of that kind.
const char* const kListingXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                   "w c #ffffff",      "b c #1840a0",      "                ",
                                   "  kkkkkkkkkkkk  ", "  kwwwwwwwwwwk  ", "  kwbbwbbbwbbk  ",
                                   "  kwwwwwwwwwwk  ", "  kwbbwbbbwbbk  ", "  kwwwwwwwwwwk  ",
                                   "  kwbbwbbbwbbk  ", "  kwwwwwwwwwwk  ", "  kwbbwbbbwbbk  ",
                                   "  kwwwwwwwwwwk  ", "  kwbbwbbbwbbk  ", "  kwwwwwwwwwwk  ",
                                   "  kkkkkkkkkkkk  ", "                ", "                "};

// A label left of its value field: from x to the field, 8 units high, one unit lower than the
// 10-unit field so that both texts share a base line.
ControlTemplate Label(const char* text, int x, int fieldX, int y) {
  // The width stops one unit short of the field, so the text cannot touch the border. For "Network
  // Layers:" with x 9, fieldX 87 and y 30 the label gets x 9, y 31 and width 87 - 9 - 1 = 77. The
  // id is -1, which no ControlId has, because nothing needs to find a label again.
  return {-1, ControlKind::Static, text, x, y + 1, fieldX - x - 1, 8, 0, 0};
}

// A value field starts with empty text and is reached through its id. The border is always added,
// and style only adds to it: passing kCentred gives a bordered, centred field.
ControlTemplate Field(int id, int x, int y, int w = 44, unsigned style = 0) {
  return {id, ControlKind::Static, "", x, y, w, 10, kBorder | style, 0};
}

// A group box is only a frame in the same flat list of controls. The controls drawn inside it keep
// coordinates of the dialog, not of the box, so moving a box means moving its fields as well.
ControlTemplate Group(const char* text, int x, int y, int w, int h) {
  return {-1, ControlKind::GroupBox, text, x, y, w, h, 0, 0};
}

// Give w the width of the column below. The text is centred in it, so it then stands over the
// middle of the values.
ControlTemplate Heading(const char* text, int x, int y, int w) {
  return {-1, ControlKind::Static, text, x, y, w, 8, kCentred, 0};
}

// Value fields with their labels: id, label, x and y of the field.
struct Row {
  // The id belongs to the field. The label built from the same row gets none.
  int id;
  const char* label;
  // The position is that of the field. The label's left edge comes from the AddRows call, so all
  // labels of one call start at the same x.
  int x, y;
};

// Appends a label and then its field for each row, in list order. labelX and fieldWidth hold for
// the whole call, so a block with another label column or another width needs a call of its own.
void AddRows(DialogTemplate& t, int labelX, std::initializer_list<Row> rows, int fieldWidth = 44) {
  for (const Row& r : rows) {
    t.controls.push_back(Label(r.label, labelX, r.x, r.y));
    // Fields are 10 units high and the callers place rows 10 units apart, so the boxes of a column
    // stand directly on each other. A smaller step would make them overlap.
    t.controls.push_back(Field(r.id, r.x, r.y, fieldWidth));
  }
}

// Builds the panel from the frames inwards: three group boxes, the name field, the labelled
// columns and last the results table. All numbers are dialog units, and a field added to a column
// must still end above the lower edge of its group box.
DialogTemplate MakeTrainDlg() {
  DialogTemplate t;
  t.name = "TRAIN_DLG";
  t.title = "Kova for Linux";
  // The boxes reach x = 138 + 125 = 263 and y = 126 + 72 = 198, which leaves a margin of 7 units
  // at the right and 10 at the bottom.
  t.width = 270;
  t.height = 208;
  t.controls.push_back(Group("Network Definition", 7, 1, 126, 124));
  t.controls.push_back(Group("Training Controls", 138, 1, 125, 124));
  t.controls.push_back(Group("Training Results", 6, 126, 257, 72));
  // The network name has no label and takes the full width of the group. It runs from 13 to 13 +
  // 114 = 127, the same right edge as the value fields below it (87 + 40).
  t.controls.push_back(Field(kCtlTrainNetName, 13, 13, 114, kCentred));
  // The value fields of the two upper groups sit 4 units right of the dialog layout's place and
  // are 4 units narrower, so that the longest labels ("Network Size (Bytes):", "Training Speed
  // (CPS):") fit in front of them in a 9-point sans-serif font; the speed and time fields of
  // the results follow the column above them.
  AddRows(t, 9,
          {{kCtlTrainLayers, "Network Layers:", 87, 30},
           {kCtlTrainInputNodes, "Input Nodes:", 87, 40},
           {kCtlTrainOutputNodes, "Output Nodes:", 87, 50},
           {kCtlTrainHiddenNodes, "Hidden Nodes:", 87, 60},
           {kCtlTrainTransfer, "Transfer Functions:", 87, 70},
           {kCtlTrainConnections, "Connections:", 87, 80},
           {kCtlTrainPatterns, "Training Patterns:", 87, 90},
           {kCtlTrainTestPatterns, "Test Patterns:", 87, 100},
           {kCtlTrainNetSize, "Network Size (Bytes):", 87, 110}},
          40);
  // The labels have 219 - 140 - 1 = 78 units here. The last row ends at 112 + 10 = 122, three
  // units above the lower edge of the group at 125, so another row does not fit without a taller
  // box.
  AddRows(t, 140,
          {{kCtlTrainMaxIterations, "Max Iterations:", 219, 12},
           {kCtlTrainLrcStart, "Learn Control Start:", 219, 22},
           {kCtlTrainLearnRate, "Learn Rate:", 219, 32},
           {kCtlTrainLearnRateMax, "Learn Rate Max:", 219, 42},
           {kCtlTrainLearnRateMin, "Learn Rate Min:", 219, 52},
           {kCtlTrainMomentum, "Momentum:", 219, 62},
           {kCtlTrainPatsPerUpdate, "Patterns per Update:", 219, 72},
           {kCtlTrainDoraZodu, "DORA-Zodu:", 219, 82},
           {kCtlTrainScreenRate, "Screen Update:", 219, 92},
           {kCtlTrainSaveRate, "AutoSave Rate:", 219, 102},
           {kCtlTrainTolerance, "Tolerance:", 219, 112}},
          40);
  // These two fields use the default width of 44 and start at 83, in line with the first column of
  // the results table. They end at 127 like the narrower fields in the group above.
  AddRows(t, 9,
          {{kCtlTrainIteration, "Iteration:", 83, 138},
           {kCtlTrainPercent, "Percent Complete:", 83, 148}});
  // The last row ends at 148 + 10 = 158, and the table's headings start at 164. That gap separates
  // the run's progress from its results.
  AddRows(t, 140,
          {{kCtlTrainSpeed, "Training Speed (CPS):", 219, 138},
           {kCtlTrainTimeLeft, "Time Remaining:", 219, 148}},
          40);
  // The results table: column headings over the three columns, a row label per set.
  t.controls.push_back(Heading("RMS Error", 83, 164, 44));
  // Each heading starts 44 units after the one before, at 83, 127 and 171. The loop that places
  // the fields uses the same step, so both must change together.
  t.controls.push_back(Heading("Correlation", 127, 164, 44));
  t.controls.push_back(Heading("Tol. Correct", 171, 164, 44));
  // The row labels are added by hand because AddRows pairs each label with one field, while a
  // table row has three. Their y values, 174 and 184, must match those of the loop below.
  t.controls.push_back(Label("Training Set:", 9, 83, 174));
  t.controls.push_back(Label("Test Set:", 9, 83, 184));
  // Rows follow the labels (training set, then test set) and columns follow the headings. The ids
  // are listed one by one because they have no regular step: 121, 119 and 114 in the first row,
  // 122, 126 and 128 in the second.
  const int table[2][3] = {{kCtlTrainRms, kCtlTrainCorrelation, kCtlTrainTolCorrect},
                           {kCtlTestRms, kCtlTestCorrelation, kCtlTestTolCorrect}};
  // For row 1 and column 2 the field is kCtlTestTolCorrect at x = 83 + 88 = 171 and y = 174 + 10 =
  // 184. Being 44 wide with a step of 44, the columns meet without a gap.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      t.controls.push_back(Field(table[row][col], 83 + 44 * col, 174 + 10 * row, 44, kCentred));
  return t;
}

// A smaller panel made with the same helpers. Its control ids have the same numbers as the
// matching fields of the training panel (the name is 101 in both), so an id means something only
// together with its dialog.
DialogTemplate MakeRecallDlg() {
  DialogTemplate t;
  t.name = "RECALL_DLG";
  t.title = "Kova for Linux";
  t.width = 162;
  t.height = 108;
  t.controls.push_back(Group("Network Definition", 19, 2, 120, 93));
  // The name runs from 26 to 26 + 106 = 132, the right edge of the value fields below (88 + 44).
  t.controls.push_back(Field(kCtlRecallNetName, 26, 15, 106, kCentred));
  // No width is given, so the fields are 44 wide. The last row ends at 78 + 10 = 88, inside the
  // group box, which ends at 2 + 93 = 95.
  AddRows(t, 24,
          {{kCtlRecallLayers, "Network Layers:", 88, 28},
           {kCtlRecallInputNodes, "Input Nodes:", 88, 38},
           {kCtlRecallOutputNodes, "Output Nodes:", 88, 48},
           {kCtlRecallHiddenNodes, "Hidden Nodes:", 88, 58},
           {kCtlRecallConnections, "Connections:", 88, 68},
           {kCtlRecallPatterns, "Recall Patterns:", 88, 78}});
  return t;
}

// Hint texts by command id (Save Outputs/Targets and Patterns per Weight Update have none).
const std::pair<int, const char*> kHints[] = {
    {kCmdSaveNetwork, "Save Kova Network File"},
    {kCmdSaveErrorHistory, "Save the Training Run's Error Histories to an ASCII File"},
    {kCmdSaveAutoSave, "Save an AutoSave Stored Snapshot to a Kova Network File"},
    {kCmdExportNetwork, "Export the Trained Network as C or Python Code or an ONNX Model"},
    {kCmdLrcToggle, "Toggle Learn Rate Control On/Off"},
    {kCmdLearnRate, "Set the Learn Rate for Training (between 0. and 1.)"},
    {kCmdEtaMin, "Set the Minimum Learn Rate for Learn Rate Control (between 0. and 1.)"},
    {kCmdEtaMax, "Set the Maximum Learn Rate for Learn Rate Control (between 0. and 1.)"},
    {kCmdMomentum, "Set the Momentum Factor for Training (between 0. and 1.)"},
    {kCmdDoraZodu,
     "Set Dora-Zodu Training Coefficient (between 0. - no Dora-Zodu Training - and 3.)"},
    {kCmdMaxIterations, "Set the Max Iterations for this Training Session"},
    {kCmdSaveNetworkAs, "Save Kova Network to a NEW Network File"},
    {kCmdSaveRate, "Change the AutoSave Increment for Network Stores"},
    {kCmdScreenRate, "Change the Iteration Increment at which Training Status is Displayed"},
    {kCmdResetWeights, "Reset the Network to a Random Untrained State"},
    {kCmdGraphErrorHistory, "Graph the Training Error History"},
    {kCmdGraphLearnRate, "Graph the Learn Rate History"},
    {kCmdGraphTargetsVsOutputs, "Graph Targets vs Network Output Predictions"},
    {kCmdGraphOutputsVsSequence, "Graph Targets and Network Outputs vs the Input Pattern Sequence"},
    {kCmdGraphErrorVsSequence,
     "Graph the Error (difference) between the Targets and Network Outputs vs the Input "
     "Pattern Sequence"},
    {kCmdGraphTestErrorHistory, "Graph the Test Set Error History"},
    {kCmdGraphBothErrorHistories, "Graph the Training and Test RMS Error Histories Together"},
    {kCmdGraphInputsVsSequence, "Graph the Inputs vs the Input Pattern Sequence"},
    {kCmdOutputsReport, "Display Network Outputs and Targets"},
    {kCmdWeightsReport, "Display Network Weights and Current Adjustment Deltas"},
    {kCmdStatistics, "Display Statistical Comparison Between Targets and Network Outputs"},
    {kCmdToleranceCheck, "Count Cases that are within Tolerance"},
    {kCmdThresholdCheck, "Count Correct Predictions for Cases that Exceed Threshold (+/-)"},
    {kCmdDivergence, "Check if Network Appears Diverged"},
    {kCmdRestart, "Restart Kova"},
    {kCmdExit, "Exit Kova"},
    {kCmdInputInterrogator, "Identify/Rank Importance of each Input (can take awhile)"},
    {kCmdHiddenNodeAnalyzer, "Identify Overall Connection Output Strengths for Hidden Nodes"},
    {kCmdNetworkInfo, "Display General Network Information"},
    {kCmdClassification,
     "Display Classification Accuracy, Confusion Matrix and Precision/Recall per Class"},
    {kCmdStop, "Stop Network Training"},
    {kCmdStart, "Start Network Training"},
    {kCmdGraphCorrelationHistory, "Graph the Correlation Coefficient History"},
    {kCmdGraphTestCorrelationHistory, "Graph the Test Correlation Coefficient History"},
    {kCmdColorContours, "Sensitivity of an output to two inputs - color contour graph"},
    {kCmdTolerance, "Set Tolerance Monitoring Value"},
    {kCmdGraphToleranceHistory, "Graph the Train Set Tolerance History"},
    {kCmdGraphTestToleranceHistory, "Graph the Test Set Tolerance History"},
    {kCmdLiveCurves, "Watch the Error Curves While the Network Trains"},
    {kCmdRecallSaveOutputs, "Save Networks and Targets to an ASCII File"},
    {kCmdRecallExportNetwork, "Export the Trained Network as C or Python Code or an ONNX Model"},
    {kCmdRecallGraphTargetsVsOutputs,
     "Graph the Training Targets against the Network Outputs (scatter format)"},
    {kCmdRecallGraphOutputsVsSequence,
     "Graph the Targets and Network Outputs against the Input Sequence"},
    {kCmdRecallGraphErrorVsSequence,
     "Graph the Error (Targets - Outputs) vs the Input Pattern Sequence"},
    {kCmdRecallGraphInputsVsSequence, "Graph Input Node Data against the Input Pattern Sequence"},
    {kCmdRecallOutputsReport, "Display Network Outputs and Targets"},
    {kCmdRecallStatistics, "Display Statistical Comparison Between Targets and Network Outputs"},
    {kCmdRecallToleranceCheck, "Count Cases that are within Tolerance"},
    {kCmdRecallThresholdCheck, "Count Correct Predictions for Cases that Exceed Threshold (+/-)"},
    {kCmdRecallRestart, "Return to Kova Startup Window"},
    {kCmdRecallExit, "Exit Kova"},
    {kCmdRecallNetworkInfo, "Display General Network Information"},
    {kCmdRecallClassification,
     "Display Classification Accuracy, Confusion Matrix and Precision/Recall per Class"},
    {kCmdHelp, "Kova Help"},
    {kCmdAbout, "About"},
};

// Tool-bar pictures by command id; the recall window's commands share the pictures of their
// training-window twins.
const std::pair<int, const char* const*> kPictures[] = {
    {kCmdSaveNetwork, kSaveXpm},
    {kCmdExit, kExitXpm},
    {kCmdLearnRate, kEtaXpm},
    {kCmdLrcToggle, kLrcXpm},
    {kCmdEtaMin, kEtaMinXpm},
    {kCmdEtaMax, kEtaMaxXpm},
    {kCmdGraphErrorHistory, kErrHistXpm},
    {kCmdLiveCurves, kLiveXpm},
    {kCmdGraphTestErrorHistory, kTestHistXpm},
    {kCmdGraphBothErrorHistories, kBothHistXpm},
    {kCmdGraphOutputsVsSequence, kSequenceXpm},
    {kCmdGraphTargetsVsOutputs, kScatterXpm},
    {kCmdNetworkInfo, kInfoXpm},
    {kCmdStatistics, kSigmaXpm},
    {kCmdToleranceCheck, kTolXpm},
    {kCmdDivergence, kDivergeXpm},
    {kCmdStart, kStartXpm},
    {kCmdStop, kStopXpm},
    {kCmdHelp, kHelpXpm},
    {kCmdRecallExit, kExitXpm},
    {kCmdRecallGraphOutputsVsSequence, kSequenceXpm},
    {kCmdRecallGraphTargetsVsOutputs, kScatterXpm},
    {kCmdRecallNetworkInfo, kInfoXpm},
    {kCmdRecallOutputsReport, kListingXpm},
    {kCmdRecallStatistics, kSigmaXpm},
    {kCmdRecallToleranceCheck, kTolXpm},
};

// The third value is the separator flag, false for a command. grayed is only the state the item
// starts in.
MenuItem Item(int id, const char* text, bool grayed = false) { return {id, text, false, grayed}; }
// The id 0 belongs to no command, so a separator cannot be mistaken for one. It is also the value
// that separates buttons in a list of tool-bar ids.
MenuItem Separator() { return {0, "", true, false}; }

}  // namespace

const DialogTemplate& TRAIN_DLG() {
  // The template is built at the first call and kept until the program ends, so callers may hold
  // on to the reference. Building it inside the function also avoids depending on the order in
  // which static objects of different source files are set up.
  static const DialogTemplate t = MakeTrainDlg();
  return t;
}

const DialogTemplate& RECALL_DLG() {
  // Built once, at the first call, like the training panel. The result is const, so a caller that
  // needs other values must change a copy.
  static const DialogTemplate t = MakeRecallDlg();
  return t;
}

const MenuTemplate& TRAIN_MENU() {
  // The starting state fits a run in progress: Start is gray and Stop is not, and the items that
  // work on a network's results begin gray, while Live Error Curves can be chosen at once. Within
  // one popup each letter marked with & occurs only once; a new item needs a free letter, or none,
  // as with the test tolerance history.
  static const MenuTemplate menu = {
      {"&File",
       {Item(kCmdSaveNetwork, "&Save Network"), Item(kCmdSaveNetworkAs, "Save &Network As..."),
        Item(kCmdSaveOutputs, "Save &Outputs/Targets...", true),
        Item(kCmdSaveErrorHistory, "Save &Error History...", true),
        Item(kCmdSaveAutoSave, "Save &AutoSave Network...", true),
        Item(kCmdExportNetwork, "Ex&port Network...", true), Separator(),
        Item(kCmdRestart, "&Restart Kova"), Item(kCmdExit, "E&xit")},
       false},
      {"&Options",
       {Item(kCmdLrcToggle, "&Learn Rate Control"), Item(kCmdLearnRate, "Learn &Rate..."),
        Item(kCmdEtaMin, "Learn Rate &Min..."), Item(kCmdEtaMax, "Learn Rate Ma&x..."),
        Item(kCmdMomentum, "M&omentum..."), Item(kCmdDoraZodu, "&DORA-Zodu Coef..."),
        Item(kCmdWeightRate, "&Patterns per Weight Update..."),
        Item(kCmdMaxIterations, "&Iterations..."), Item(kCmdSaveRate, "&AutoSave Rate..."),
        Item(kCmdScreenRate, "Screen &Update Rate..."), Item(kCmdTolerance, "&Tolerance..."),
        Item(kCmdResetWeights, "Initialize/Reset &Weights...")},
       false},
      {"&NetGraph",
       {Item(kCmdGraphErrorHistory, "RMS &Error History vs Iteration...", true),
        Item(kCmdGraphCorrelationHistory, "&Correlation History vs Iteration...", true),
        Item(kCmdGraphToleranceHistory, "Toler&ance History vs Iteration...", true),
        Item(kCmdGraphTestErrorHistory, "Test RMS Error &History vs Iteration...", true),
        Item(kCmdGraphBothErrorHistories, "RMS Error History, Training and Te&st...", true),
        Item(kCmdGraphTestCorrelationHistory, "Test Co&rrelation History vs Iteration...", true),
        Item(kCmdGraphTestToleranceHistory, "Test Tolerance History vs Iteration...", true),
        Item(kCmdGraphLearnRate, "&Learn Rate vs Iteration...", true),
        Item(kCmdGraphTargetsVsOutputs, "&Targets vs Net Outputs...", true),
        Item(kCmdGraphOutputsVsSequence, "Targets/&Outputs vs Pattern Sequence...", true),
        Item(kCmdGraphErrorVsSequence, "Output Error vs &Pattern Sequence...", true),
        Item(kCmdGraphInputsVsSequence, "&Input Nodes vs Pattern Sequence...", true), Separator(),
        Item(kCmdInputInterrogator, "I&nput Node Interrogator...", true),
        Item(kCmdColorContours, "Color Conto&urs...", true),
        Item(kCmdHiddenNodeAnalyzer, "Hidden No&de Analyzer...", true), Separator(),
        Item(kCmdLiveCurves, "Li&ve Error Curves")},
       false},
      {"&Info",
       {Item(kCmdNetworkInfo, "Network &Information..."),
        Item(kCmdOutputsReport, "&Network Outputs/Targets...", true),
        Item(kCmdWeightsReport, "&Weights and Deltas...", true),
        Item(kCmdStatistics, "&Statistics...", true),
        Item(kCmdToleranceCheck, "&Tolerance Checking...", true),
        Item(kCmdThresholdCheck, "T&hreshold Checking...", true),
        Item(kCmdClassification, "&Classification Report...", true),
        Item(kCmdDivergence, "&Divergence Checking...", true)},
       false},
      {"&Training", {Item(kCmdStart, "&Start", true), Item(kCmdStop, "S&top")}, false},
      {"&Help", {Item(kCmdHelp, "&Help"), Separator(), Item(kCmdAbout, "&About...")}, true},
  };
  return menu;
}

// The recall menu has its own command ids, each 100 above its training counterpart: Export Network
// is 170 there and 270 here. That lets the same entry have another hint or handling in each
// window. Help and About keep one id for both.
const MenuTemplate& RECALL_MENU() {
  // No item starts gray here, unlike in the training menu. The marked letters are again unique
  // within each popup.
  static const MenuTemplate menu = {
      {"&File",
       {Item(kCmdRecallSaveOutputs, "Save &Outputs/Targets..."),
        Item(kCmdRecallExportNetwork, "Ex&port Network..."), Separator(),
        Item(kCmdRecallRestart, "&Restart Kova"), Item(kCmdRecallExit, "E&xit")},
       false},
      {"&NetGraph",
       {Item(kCmdRecallGraphTargetsVsOutputs, "&Targets vs Net Outputs..."),
        Item(kCmdRecallGraphOutputsVsSequence, "Targets/&Outputs vs Pattern Sequence..."),
        Item(kCmdRecallGraphErrorVsSequence, "Output Error vs &Pattern Sequence..."),
        Item(kCmdRecallGraphInputsVsSequence, "&Input Nodes vs Pattern Sequence...")},
       false},
      {"&Info",
       {Item(kCmdRecallNetworkInfo, "Network &Information"),
        Item(kCmdRecallOutputsReport, "&Network Outputs/Targets"),
        Item(kCmdRecallStatistics, "&Statistics"),
        Item(kCmdRecallToleranceCheck, "&Tolerance Checking"),
        Item(kCmdRecallThresholdCheck, "T&hreshold Checking"),
        Item(kCmdRecallClassification, "&Classification Report")},
       false},
      {"&Help", {Item(kCmdHelp, "&Help"), Separator(), Item(kCmdAbout, "&About...")}, true},
  };
  return menu;
}

// Enters the hints and the pictures of both windows under their command ids. They can be found by
// id only after this has run. The dialogs and menus are not part of it, since their accessor
// functions build them on demand.
void RegisterMainWindowResources() {
  // Commands without a line in the table are simply not registered, so a new command needs its own
  // line to get a hint.
  for (const auto& [id, text] : kHints) RegisterString(id, text);
  // The same number serves as string id and as bitmap id, so one command id leads to both. What is
  // passed on is a pointer to a static array, which stays valid as long as the program runs.
  for (const auto& [id, xpm] : kPictures) RegisterBitmap(id, xpm);
}

}  // namespace kova::res
