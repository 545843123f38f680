// Resources of the information browser: its menu, the hints of its commands and the tool-bar
// pictures of Save As (a floppy disk), Print (a printer) and Exit (a door with an arrow).
#include "resources/Resources.h"

#include "resources/Ids.h"

namespace kova::res {

namespace {

// 16 x 16 pictures on a transparent background.
const char* const kSaveXpm[] = {
    "16 16 5 1",        "  c None",         "k c #000000",      "b c #1f4fa0",
    "w c #ffffff",      "g c #a0a0a0",      "                ", " kkkkkkkkkkkkkk ",
    " kbkwwwwwwwwkbk ", " kbkwwwwwwwwkbk ", " kbkwwwwwwwwkbk ", " kbkwwwwwwwwkbk ",
    " kbkwwwwwwwwkbk ", " kbbkkkkkkkkbbk ", " kbbbbbbbbbbbbk ", " kbbkkkkkkkkbbk ",
    " kbbkggkkkkkbbk ", " kbbkggkkkkkbbk ", " kbbkggkkkkkbbk ", " kbbkggkkkkkbbk ",
    "  kkkkkkkkkkkkk ", "                "};

const char* const kPrintXpm[] = {
    "16 16 5 1",        "  c None",         "k c #000000",      "w c #ffffff",
    "g c #c0c0c0",      "d c #707070",      "                ", "    kkkkkkkk    ",
    "    kwwwwwwk    ", "    kwkkkkwk    ", "    kwwwwwwk    ", "    kwkkkwwk    ",
    "  kkkkkkkkkkkk  ", " kggggggggggggk ", " kggggggggggdgk ", " kggggggggggggk ",
    " kddddddddddddk ", " kgkwwwwwwwwkgk ", " kkkwkkkkkwwkkk ", "    kwwwwwwwk   ",
    "    kkkkkkkkk   ", "                "};

const char* const kExitXpm[] = {
    "16 16 5 1",        "  c None",         "k c #000000",      "o c #a06020",
    "y c #ffd040",      "r c #c00000",      "                ", " kkkkkkkk       ",
    " kooooook       ", " kooooook       ", " kooooook   r   ", " kooooook   rr  ",
    " kooooookrrrrrr ", " kooyoookrrrrrrr", " kooooookrrrrrr ", " kooooook   rr  ",
    " kooooook   r   ", " kooooook       ", " kooooook       ", " kooooook       ",
    " kkkkkkkk       ", "                "};

}  // namespace

const MenuTemplate& INFO_MENU() {
  static const MenuTemplate menu = {
      {"&File",
       {{kCmdBrowserSaveAs, "&Save As..."},
        {kCmdBrowserPrint, "&Print..."},
        {0, "", true},
        {kCmdBrowserExit, "E&xit"}},
       false},
      {"&Help", {{kCmdHelp, "&Help"}}, true},
  };
  return menu;
}

// The help button's picture (kCmdHelp) belongs to the main windows' resources, registered with
// theirs; the browser's tool bar shares it.
void RegisterBrowserResources() {
  RegisterString(kCmdBrowserSaveAs, "Save to File");
  RegisterString(kCmdBrowserPrint, "Send to Printer");
  RegisterString(kCmdBrowserExit, "Exit");
  RegisterString(kCmdHelp, "Kova Help");
  RegisterBitmap(kCmdBrowserSaveAs, kSaveXpm);
  RegisterBitmap(kCmdBrowserPrint, kPrintXpm);
  RegisterBitmap(kCmdBrowserExit, kExitXpm);
}

}  // namespace kova::res
