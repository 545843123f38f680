// Resources of the training and recall windows: the status panels TRAIN_DLG and RECALL_DLG,
// the menus TRAIN_MENU and RECALL_MENU, the hint texts of both windows and the 16 x 16
// tool-bar pictures (our own drawings), one per tool-bar command id.
#include "resources/Resources.h"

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

const char* const kExitXpm[] = {
    "16 16 6 1",        "  c None",         "k c #000000",      "o c #a86428",
    "d c #603810",      "y c #f8d040",      "g c #c0c0c0",      "                ",
    "  kkkkkkkkkkk   ", "  kgggggggggk   ", "  kgkooooook    ", "  kgkoooooookk  ",
    "  kgkoooooooodk ", "  kgkoooooooodk ", "  kgkoooooooodk ", "  kgkoooooyyodk ",
    "  kgkoooooooodk ", "  kgkoooooooodk ", "  kgkoooooooodk ", "  kgkoooooookk  ",
    "  kgkooooook    ", " kkkkkkkkkkkkkk ", "                "};

const char* const kEtaXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "b c #1840a0",
    "                ", "                ", "                ", "  bb  bbbb      ",
    "   bbbb  bb     ", "   bbb    bb    ", "   bb     bb    ", "   bb     bb    ",
    "   bb     bb    ", "   bb     bb    ", "   bb     bb    ", "   bb     bb    ",
    "          bb    ", "          bb    ", "          bb    ", "                "};

const char* const kLrcXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                               "b c #1840a0",      "g c #008000",      "                ",
                               "              gg", "             gg ", " bb bbb     gg  ",
                               "  bbb  b   gg   ", "  bb   bb gg    ", "  b    bbgg     ",
                               "  b    bgg      ", "  b   gggb      ", "  b  ggg b      ",
                               "  b   g  b      ", "       b        ", "       b        ",
                               "                ", "                ", "                "};

const char* const kEtaMinXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                  "b c #1840a0",      "r c #c00000",      "                ",
                                  " bb bbb    rr   ", "  bbb  b   rr   ", "  bb   b   rr   ",
                                  "  b    b   rr   ", "  b    b   rr   ", "  b    b rrrrrr ",
                                  "       b  rrrr  ", "       b   rr   ", "                ",
                                  " kkkkkkkkkkkkkk ", " kkkkkkkkkkkkkk ", "                ",
                                  "                ", "                ", "                "};

const char* const kEtaMaxXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                  "b c #1840a0",      "r c #008000",      "                ",
                                  "                ", "                ", " kkkkkkkkkkkkkk ",
                                  " kkkkkkkkkkkkkk ", "                ", " bb bbb    rr   ",
                                  "  bbb  b  rrrr  ", "  bb   b rrrrrr ", "  b    b   rr   ",
                                  "  b    b   rr   ", "  b    b   rr   ", "       b   rr   ",
                                  "       b   rr   ", "                ", "                "};

const char* const kErrHistXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "r c #d00000",
    "                ", " k              ", " k r            ", " k r            ",
    " k r            ", " k  r           ", " k  r           ", " k   r          ",
    " k    r         ", " k     rr       ", " k       rrr    ", " k          rrr ",
    " k              ", " kkkkkkkkkkkkkk ", "                ", "                "};

const char* const kTestHistXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "b c #0040e0",
    "                ", " k              ", " k b            ", " k              ",
    " k b            ", " k  b           ", " k              ", " k   b          ",
    " k    b         ", " k              ", " k       bb     ", " k           bb ",
    " k              ", " kkkkkkkkkkkkkk ", "                ", "                "};

const char* const kSequenceXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                    "r c #d00000",      "b c #0040e0",      "                ",
                                    " k              ", " k  rr      rr  ", " k r  r    r  r ",
                                    " kr    r  r     ", " k      rr      ", " k              ",
                                    " k   bb      bb ", " k  b  b    b   ", " k b    b  b    ",
                                    " kb      bb     ", " k              ", " k              ",
                                    " kkkkkkkkkkkkkk ", "                ", "                "};

const char* const kScatterXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                                   "r c #d00000",      "g c #808080",      "                ",
                                   " k              ", " k          g rr", " k       rr g rr",
                                   " k       rr g   ", " k        rg    ", " k    rr  g     ",
                                   " k    rr g      ", " k      g rr    ", " k  rr g  rr    ",
                                   " k  rrg         ", " k   g          ", " k  g           ",
                                   " kkkkkkkkkkkkkk ", "                ", "                "};

const char* const kInfoXpm[] = {
    "16 16 3 1",        "  c None",         "b c #1850b0",      "w c #ffffff",
    "                ", "     bbbbbb     ", "   bbbbbbbbbb   ", "  bbbbbwwbbbbb  ",
    "  bbbbbwwbbbbb  ", " bbbbbbbbbbbbbb ", " bbbbbwwwbbbbbb ", " bbbbbbwwbbbbbb ",
    " bbbbbbwwbbbbbb ", " bbbbbbwwbbbbbb ", "  bbbbbwwbbbbb  ", "  bbbbwwwwbbbb  ",
    "   bbbbbbbbbb   ", "     bbbbbb     ", "                ", "                "};

const char* const kSigmaXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "b c #1840a0",
    "                ", "                ", "  bbbbbbbbbbb   ", "  bbbbbbbbbbb   ",
    "   bb       b   ", "    bb          ", "     bb         ", "      bb        ",
    "      bb        ", "     bb         ", "    bb          ", "   bb       b   ",
    "  bbbbbbbbbbb   ", "  bbbbbbbbbbb   ", "                ", "                "};

const char* const kTolXpm[] = {"16 16 4 1",        "  c None",         "k c #000000",
                               "g c #008000",      "r c #d00000",      "                ",
                               "                ", " gggggggggggggg ", "                ",
                               "       kk       ", "       kk       ", "     kkkkkk     ",
                               "     kkkkkk     ", "       kk       ", "       kk       ",
                               "                ", "     kkkkkk     ", "     kkkkkk     ",
                               "                ", " gggggggggggggg ", "                "};

const char* const kDivergeXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "r c #d00000",
    "                ", "            rrr ", "          rrr   ", "        rrr     ",
    "      rrr       ", "    rrr         ", "  rrr           ", " rr         kk  ",
    "  rrr       kk  ", "    rrr     kk  ", "      rrr   kk  ", "        rrr     ",
    "          rrr kk", "            rrkk", "                ", "                "};

const char* const kStartXpm[] = {
    "16 16 3 1",        "  c None",         "k c #004000",      "g c #10b020",
    "                ", "   kk           ", "   kgk          ", "   kggk         ",
    "   kgggk        ", "   kggggk       ", "   kgggggk      ", "   kggggggk     ",
    "   kggggggk     ", "   kgggggk      ", "   kggggk       ", "   kgggk        ",
    "   kggk         ", "   kgk          ", "   kk           ", "                "};

const char* const kStopXpm[] = {
    "16 16 3 1",        "  c None",         "k c #400000",      "r c #d01010",
    "                ", "                ", "  kkkkkkkkkkkk  ", "  krrrrrrrrrrk  ",
    "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ",
    "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ", "  krrrrrrrrrrk  ",
    "  krrrrrrrrrrk  ", "  kkkkkkkkkkkk  ", "                ", "                "};

const char* const kHelpXpm[] = {
    "16 16 2 1",        "  c None",         "b c #1840a0",      "                ",
    "     bbbbbb     ", "    bbbbbbbb    ", "   bbb    bbb   ", "   bbb    bbb   ",
    "          bbb   ", "         bbb    ", "        bbb     ", "       bbb      ",
    "       bbb      ", "       bbb      ", "                ", "       bbb      ",
    "       bbb      ", "                ", "                "};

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
  return {-1, ControlKind::Static, text, x, y + 1, fieldX - x - 1, 8, 0, 0};
}

ControlTemplate Field(int id, int x, int y, int w = 44, unsigned style = 0) {
  return {id, ControlKind::Static, "", x, y, w, 10, kBorder | style, 0};
}

ControlTemplate Group(const char* text, int x, int y, int w, int h) {
  return {-1, ControlKind::GroupBox, text, x, y, w, h, 0, 0};
}

ControlTemplate Heading(const char* text, int x, int y, int w) {
  return {-1, ControlKind::Static, text, x, y, w, 8, kCentred, 0};
}

// Value fields with their labels: id, label, x and y of the field.
struct Row {
  int id;
  const char* label;
  int x, y;
};

void AddRows(DialogTemplate& t, int labelX, std::initializer_list<Row> rows, int fieldWidth = 44) {
  for (const Row& r : rows) {
    t.controls.push_back(Label(r.label, labelX, r.x, r.y));
    t.controls.push_back(Field(r.id, r.x, r.y, fieldWidth));
  }
}

DialogTemplate MakeTrainDlg() {
  DialogTemplate t;
  t.name = "TRAIN_DLG";
  t.title = "Kova for Windows";
  t.width = 270;
  t.height = 208;
  t.controls.push_back(Group("Network Definition", 7, 1, 126, 124));
  t.controls.push_back(Group("Training Controls", 138, 1, 125, 124));
  t.controls.push_back(Group("Training Results", 6, 126, 257, 72));
  t.controls.push_back(Field(101, 13, 13, 114, kCentred));
  // The value fields of the two upper groups sit 4 units right of the dialog layout's place and
  // are 4 units narrower, so that the longest labels ("Network Size (Bytes):", "Training Speed
  // (CPS):") fit in front of them in a 9-point sans-serif font; the speed and time fields of
  // the results follow the column above them.
  AddRows(t, 9,
          {{102, "Network Layers:", 87, 30},
           {104, "Input Nodes:", 87, 40},
           {105, "Output Nodes:", 87, 50},
           {106, "Hidden Nodes:", 87, 60},
           {130, "Transfer Functions:", 87, 70},
           {107, "Connections:", 87, 80},
           {108, "Training Patterns:", 87, 90},
           {109, "Test Patterns:", 87, 100},
           {111, "Network Size (Bytes):", 87, 110}},
          40);
  AddRows(t, 140,
          {{112, "Max Iterations:", 219, 12},
           {113, "Learn Control Start:", 219, 22},
           {127, "Learn Rate:", 219, 32},
           {115, "Learn Rate Max:", 219, 42},
           {116, "Learn Rate Min:", 219, 52},
           {117, "Momentum:", 219, 62},
           {103, "Patterns per Update:", 219, 72},
           {118, "DORA-Zodu:", 219, 82},
           {110, "Screen Update:", 219, 92},
           {136, "AutoSave Rate:", 219, 102},
           {129, "Tolerance:", 219, 112}},
          40);
  AddRows(t, 9, {{120, "Iteration:", 83, 138}, {125, "Percent Complete:", 83, 148}});
  AddRows(t, 140, {{123, "Training Speed (CPS):", 219, 138}, {124, "Time Remaining:", 219, 148}},
          40);
  // The results table: column headings over the three columns, a row label per set.
  t.controls.push_back(Heading("RMS Error", 83, 164, 44));
  t.controls.push_back(Heading("Correlation", 127, 164, 44));
  t.controls.push_back(Heading("Tol. Correct", 171, 164, 44));
  t.controls.push_back(Label("Training Set:", 9, 83, 174));
  t.controls.push_back(Label("Test Set:", 9, 83, 184));
  const int table[2][3] = {{121, 119, 114}, {122, 126, 128}};
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      t.controls.push_back(Field(table[row][col], 83 + 44 * col, 174 + 10 * row, 44, kCentred));
  return t;
}

DialogTemplate MakeRecallDlg() {
  DialogTemplate t;
  t.name = "RECALL_DLG";
  t.title = "Kova for Windows";
  t.width = 162;
  t.height = 108;
  t.controls.push_back(Group("Network Definition", 19, 2, 120, 93));
  t.controls.push_back(Field(101, 26, 15, 106, kCentred));
  AddRows(t, 24,
          {{102, "Network Layers:", 88, 28},
           {104, "Input Nodes:", 88, 38},
           {105, "Output Nodes:", 88, 48},
           {106, "Hidden Nodes:", 88, 58},
           {107, "Connections:", 88, 68},
           {108, "Recall Patterns:", 88, 78}});
  return t;
}

// Hint texts by command id (102 and 142 have none).
const std::pair<int, const char*> kHints[] = {
    {101, "Save Kova Network File"},
    {103, "Save the Training Run's Error Histories to an ASCII File"},
    {104, "Save an AutoSave Stored Snapshot to a Kova Network File"},
    {105, "Toggle Learn Rate Control On/Off"},
    {106, "Set the Learn Rate for Training (between 0. and 1.)"},
    {107, "Set the Minimum Learn Rate for Learn Rate Control (between 0. and 1.)"},
    {108, "Set the Maximum Learn Rate for Learn Rate Control (between 0. and 1.)"},
    {109, "Set the Momentum Factor for Training (between 0. and 1.)"},
    {110, "Set Dora-Zodu Training Coefficient (between 0. - no Dora-Zodu Training - and 3.)"},
    {111, "Set the Max Iterations for this Training Session"},
    {112, "Save Kova Network to a NEW Network File"},
    {113, "Change the AutoSave Increment for Network Stores"},
    {114, "Change the Iteration Increment at which Training Status is Displayed"},
    {115, "Reset the Network to a Random Untrained State"},
    {116, "Graph the Training Error History"},
    {117, "Graph the Learn Rate History"},
    {118, "Graph Targets vs Network Output Predictions"},
    {119, "Graph Targets and Network Outputs vs the Input Pattern Sequence"},
    {120,
     "Graph the Error (difference) between the Targets and Network Outputs vs the Input "
     "Pattern Sequence"},
    {121, "Graph the Test Set Error History"},
    {122, "Graph the Inputs vs the Input Pattern Sequence"},
    {123, "Display Network Outputs and Targets"},
    {124, "Display Network Weights and Current Adjustment Deltas"},
    {125, "Display Statistical Comparison Between Targets and Network Outputs"},
    {126, "Count Cases that are within Tolerance"},
    {127, "Count Correct Predictions for Cases that Exceed Threshold (+/-)"},
    {128, "Check if Network Appears Diverged"},
    {129, "Restart Kova"},
    {130, "Exit Kova"},
    {131, "Identify/Rank Importance of each Input (can take awhile)"},
    {132, "Identify Overall Connection Output Strengths for Hidden Nodes"},
    {133, "Display General Network Information"},
    {134, "Stop Network Training"},
    {135, "Start Network Training"},
    {144, "Graph the Correlation Coefficient History"},
    {145, "Graph the Test Correlation Coefficient History"},
    {146, "Sensitivity of an output to two inputs - color contour graph"},
    {147, "Set Tolerance Monitoring Value"},
    {148, "Graph the Train Set Tolerance History"},
    {149, "Graph the Test Set Tolerance History"},
    {202, "Save Networks and Targets to an ASCII File"},
    {218, "Graph the Training Targets against the Network Outputs (scatter format)"},
    {219, "Graph the Targets and Network Outputs against the Input Sequence"},
    {220, "Graph the Error (Targets - Outputs) vs the Input Pattern Sequence"},
    {222, "Graph Input Node Data against the Input Pattern Sequence"},
    {223, "Display Network Outputs and Targets"},
    {225, "Display Statistical Comparison Between Targets and Network Outputs"},
    {226, "Count Cases that are within Tolerance"},
    {227, "Count Correct Predictions for Cases that Exceed Threshold (+/-)"},
    {229, "Return to Kova Startup Window"},
    {230, "Exit Kova"},
    {233, "Display General Network Information"},
    {24341, "Kova Help"},
    {24346, "About"},
};

// Tool-bar pictures by command id; the recall window's commands share the pictures of their
// training-window twins.
const std::pair<int, const char* const*> kPictures[] = {
    {101, kSaveXpm},     {130, kExitXpm},    {106, kEtaXpm},      {105, kLrcXpm},
    {107, kEtaMinXpm},   {108, kEtaMaxXpm},  {116, kErrHistXpm},  {121, kTestHistXpm},
    {119, kSequenceXpm}, {118, kScatterXpm}, {133, kInfoXpm},     {125, kSigmaXpm},
    {126, kTolXpm},      {128, kDivergeXpm}, {135, kStartXpm},    {134, kStopXpm},
    {24341, kHelpXpm},   {230, kExitXpm},    {219, kSequenceXpm}, {218, kScatterXpm},
    {233, kInfoXpm},     {223, kListingXpm}, {225, kSigmaXpm},    {226, kTolXpm},
};

MenuItem Item(int id, const char* text, bool grayed = false) { return {id, text, false, grayed}; }
MenuItem Separator() { return {0, "", true, false}; }

}  // namespace

const DialogTemplate& TRAIN_DLG() {
  static const DialogTemplate t = MakeTrainDlg();
  return t;
}

const DialogTemplate& RECALL_DLG() {
  static const DialogTemplate t = MakeRecallDlg();
  return t;
}

const MenuTemplate& TRAIN_MENU() {
  static const MenuTemplate menu = {
      {"&File",
       {Item(101, "&Save Network"), Item(112, "Save &Network As..."),
        Item(102, "Save &Outputs/Targets...", true), Item(103, "Save &Error History...", true),
        Item(104, "Save &AutoSave Network...", true), Separator(), Item(129, "&Restart Kova"),
        Item(130, "E&xit")},
       false},
      {"&Options",
       {Item(105, "&Learn Rate Control"), Item(106, "Learn &Rate..."),
        Item(107, "Learn Rate &Min..."), Item(108, "Learn Rate Ma&x..."), Item(109, "M&omentum..."),
        Item(110, "&DORA-Zodu Coef..."), Item(142, "&Patterns per Weight Update..."),
        Item(111, "&Iterations..."), Item(113, "&AutoSave Rate..."),
        Item(114, "Screen &Update Rate..."), Item(147, "&Tolerance..."),
        Item(115, "Initialize/Reset &Weights...")},
       false},
      {"&NetGraph",
       {Item(116, "RMS &Error History vs Iteration...", true),
        Item(144, "&Correlation History vs Iteration...", true),
        Item(148, "Toler&ance History vs Iteration...", true),
        Item(121, "Test RMS Error &History vs Iteration...", true),
        Item(145, "Test Co&rrelation History vs Iteration...", true),
        Item(149, "Test Tolerance History vs Iteration...", true),
        Item(117, "&Learn Rate vs Iteration...", true),
        Item(118, "&Targets vs Net Outputs...", true),
        Item(119, "Targets/&Outputs vs Pattern Sequence...", true),
        Item(120, "Output Error vs &Pattern Sequence...", true),
        Item(122, "&Input Nodes vs Pattern Sequence...", true), Separator(),
        Item(131, "I&nput Node Interrogator...", true), Item(146, "Color Conto&urs...", true),
        Item(132, "Hidden No&de Analyzer...", true)},
       false},
      {"&Info",
       {Item(133, "Network &Information..."), Item(123, "&Network Outputs/Targets...", true),
        Item(124, "&Weights and Deltas...", true), Item(125, "&Statistics...", true),
        Item(126, "&Tolerance Checking...", true), Item(127, "T&hreshold Checking...", true),
        Item(128, "&Divergence Checking...", true)},
       false},
      {"&Training", {Item(135, "&Start", true), Item(134, "S&top")}, false},
      {"&Help", {Item(24341, "&Help"), Separator(), Item(24346, "&About...")}, true},
  };
  return menu;
}

const MenuTemplate& RECALL_MENU() {
  static const MenuTemplate menu = {
      {"&File",
       {Item(202, "Save &Outputs/Targets..."), Separator(), Item(229, "&Restart Kova"),
        Item(230, "E&xit")},
       false},
      {"&NetGraph",
       {Item(218, "&Targets vs Net Outputs..."),
        Item(219, "Targets/&Outputs vs Pattern Sequence..."),
        Item(220, "Output Error vs &Pattern Sequence..."),
        Item(222, "&Input Nodes vs Pattern Sequence...")},
       false},
      {"&Info",
       {Item(233, "Network &Information"), Item(223, "&Network Outputs/Targets"),
        Item(225, "&Statistics"), Item(226, "&Tolerance Checking"),
        Item(227, "T&hreshold Checking")},
       false},
      {"&Help", {Item(24341, "&Help"), Separator(), Item(24346, "&About...")}, true},
  };
  return menu;
}

void RegisterMainWindowResources() {
  for (const auto& [id, text] : kHints) RegisterString(id, text);
  for (const auto& [id, xpm] : kPictures) RegisterBitmap(id, xpm);
}

}  // namespace kova::res
