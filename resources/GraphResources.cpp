// Resources of the NetGraph window: its menu, the hints of its own commands and the tool-bar
// pictures of Copy (two sheets), Legend Toggle (a legend box with two sample lines), Zoom (a
// magnifying glass with a plus) and Reset Zoom (the glass with a minus). Save As, Print, Exit and
// Help share their ids, hints and pictures with the browser and the main windows.
#include "resources/Resources.h"

#include "resources/Ids.h"

namespace kova::res {

namespace {

// 16 x 16 pictures on a transparent background.
const char* const kCopyXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "w c #ffffff",
    "kkkkkkkkk       ", "kwwwwwwwk       ", "kwkkkkkwk       ", "kwwwwwwwk       ",
    "kwkkkkkwk       ", "kwwwwkkkkkkkkk  ", "kwkkkkwwwwwwwk  ", "kwwwwkwkkkkkwk  ",
    "kwkkkkwwwwwwwk  ", "kwwwwkwkkkkkwk  ", "kkkkkkwwwwwwwk  ", "     kwkkkkkwk  ",
    "     kwwwwwwwk  ", "     kwkkkwwwk  ", "     kwwwwwwwk  ", "     kkkkkkkkk  "};

// XPM layout: the first string gives width, height, colour count and characters per pixel, then
// come the colour lines, then the pixel rows. "16 16 5 1" therefore needs 5 colour strings and 16
// rows of 16 characters, 22 strings in all; adding a colour means raising the 5 as well. The third
// sample alternates b with the box's own grey g, which makes it look dashed.
const char* const kLegendXpm[] = {
    "16 16 5 1",        "  c None",         "k c #000000",      "g c #c0c0c0",
    "b c #0000ff",      "r c #ff0000",      "                ", "                ",
    "kkkkkkkkkkkkkkkk", "kggggggggggggggk", "kgkkkgggbbbbbbgk", "kggggggggggggggk",
    "kggggggggggggggk", "kgkkkgggrrrrrrgk", "kggggggggggggggk", "kggggggggggggggk",
    "kgkkkgggbgbgbggk", "kggggggggggggggk", "kkkkkkkkkkkkkkkk", "                ",
    "                ", "                "};

// Colour keys are local to each picture: w is a pale blue here for the lens, but white in
// kCopyXpm.
const char* const kZoomXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "w c #e0f0ff",
    "    kkkkk       ", "  kkwwwwwkk     ", " kwwwwkwwwwk    ", " kwwwwkwwwwk    ",
    "kwwwwwkwwwwwk   ", "kwwkkkkkkkwwk   ", "kwwwwwkwwwwwk   ", " kwwwwkwwwwk    ",
    " kwwwwkwwwwk    ", "  kkwwwwwkkk    ", "    kkkkk kkk   ", "           kkk  ",
    "            kkk ", "             kkk", "              kk", "                "};

// Same outline, handle and colours as kZoomXpm; only the upright stroke of the plus is gone, in
// six rows. A change to the shape of the glass belongs in both arrays, or the two buttons stop
// matching.
const char* const kResetZoomXpm[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "w c #e0f0ff",
    "    kkkkk       ", "  kkwwwwwkk     ", " kwwwwwwwwwk    ", " kwwwwwwwwwk    ",
    "kwwwwwwwwwwwk   ", "kwwkkkkkkkwwk   ", "kwwwwwwwwwwwk   ", " kwwwwwwwwwk    ",
    " kwwwwwwwwwk    ", "  kkwwwwwkkk    ", "    kkkkk kkk   ", "           kkk  ",
    "            kkk ", "             kkk", "              kk", "                "};

}  // namespace

const MenuTemplate& GRAPH_MENU() {
  // Built on the first call and kept until the program ends, so every caller gets a reference to
  // the same object.
  static const MenuTemplate menu = {
      {"&File",
       {{kCmdGraphSaveAs, "&Save As..."},
        {kCmdGraphSaveData, "Save &Data As..."},
        {kCmdGraphSaveBestSnapshot, "Save &Best Snapshot..."},
        {kCmdGraphPrint, "&Print..."},
        {0, "", true},
        {kCmdGraphExit, "E&xit"}},
       false},
      {"&Edit", {{kCmdGraphCopy, "&Copy"}}, false},
      {"&View",
       {{kCmdGraphLegendToggle, "&Legend Toggle"},
        {kCmdGraphZoom, "&Zoom"},
        {kCmdGraphResetZoom, "&Reset Zoom"},
        {kCmdGraphSnapshots, "&AutoSave Snapshots"}},
       false},
      {"&Help", {{kCmdHelp, "&Help"}}, true},
  };
  return menu;
}

// Reuses the GRAPH_MENU ids for the commands both menus offer, so one registered hint per id
// serves both. The commands for data export, best snapshot, legend and zoom are absent here, and
// the three curve choices appear only here.
const MenuTemplate& LIVE_MENU() {
  static const MenuTemplate menu = {
      {"&File",
       {{kCmdGraphSaveAs, "&Save As..."},
        {kCmdGraphPrint, "&Print..."},
        {0, "", true},
        {kCmdGraphExit, "E&xit"}},
       false},
      {"&Edit", {{kCmdGraphCopy, "&Copy"}}, false},
      {"&Curves",
       {{kCmdLiveRms, "&RMS Error"},
        {kCmdLiveCorrelation, "&Correlation"},
        {kCmdLiveTolerance, "&Tolerance"},
        {0, "", true},
        {kCmdGraphSnapshots, "&AutoSave Snapshots"}},
       false},
      {"&Help", {{kCmdHelp, "&Help"}}, true},
  };
  return menu;
}

// Covers both menus above: each command id in GRAPH_MENU and LIVE_MENU gets a hint here, so a
// command added to either needs its own line.
void RegisterGraphResources() {
  // Brings in the Save As, Print and Exit pictures, which this function does not register itself.
  RegisterBrowserResources();
  RegisterString(kCmdGraphSaveAs, "Save to File");
  RegisterString(kCmdGraphSaveData, "Save the Graph's Numbers as Text or CSV Tables");
  RegisterString(kCmdGraphPrint, "Send to Printer");
  RegisterString(kCmdGraphExit, "Exit");
  RegisterString(kCmdGraphCopy, "Copy Graph to Clipboard");
  RegisterString(kCmdLiveRms, "Show the Training and Test RMS Errors");
  RegisterString(kCmdLiveCorrelation, "Show the Training and Test Correlation Coefficients");
  RegisterString(kCmdLiveTolerance, "Show the Training and Test Predictions Within Tolerance");
  RegisterString(kCmdGraphLegendToggle, "Toggle Legend On/Off");
  RegisterString(kCmdGraphSnapshots, "Show or Hide the AutoSave Snapshots on the Curve");
  RegisterString(kCmdGraphSaveBestSnapshot,
                 "Save the AutoSave Snapshot with the Lowest Test Error as a Network File");
  RegisterString(kCmdGraphZoom, "Toggle Zoom Mode On/Off");
  RegisterString(kCmdGraphResetZoom, "Reset Zoomed Graph");
  // RegisterBrowserResources has already registered this id with the same text, so the repeat
  // changes nothing as long as both strings stay equal.
  RegisterString(kCmdHelp, "Kova Help");
  // The picture arrays have static storage, so the pointers passed here stay valid for the whole
  // run.
  RegisterBitmap(kCmdGraphCopy, kCopyXpm);
  RegisterBitmap(kCmdGraphLegendToggle, kLegendXpm);
  RegisterBitmap(kCmdGraphZoom, kZoomXpm);
  RegisterBitmap(kCmdGraphResetZoom, kResetZoomXpm);
}

}  // namespace kova::res
