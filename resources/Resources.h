// Kova's resources as C++ tables: dialog templates, menus, the string table (hints), and the
// pictures (tool-bar bitmaps, the "KOVA" icon, the "StartUp" splash picture), all our own.
// Each table lives in the resources file of the windows that use it.
#pragma once

#include "platform/Commands.h"
#include "platform/Dialog.h"

namespace kova::res {

// Start-up (StartupResources.cpp)
const DialogTemplate& KOVA_DLG();  // the start-up dialog TMain
const DialogTemplate& ABOUT_DLG();
// The XPM data of the "StartUp" splash picture (also registered under that name).
const char* const* StartUpPicture();
// Training and recall windows (MainWindowResources.cpp)
const DialogTemplate& TRAIN_DLG();   // training status panel
const DialogTemplate& RECALL_DLG();  // recall status panel
const MenuTemplate& TRAIN_MENU();
const MenuTemplate& RECALL_MENU();
// Information browser (BrowserResources.cpp)
const MenuTemplate& INFO_MENU();
// NetGraph window (GraphResources.cpp)
const MenuTemplate& GRAPH_MENU();
// The Live Curves window's menu: File (Save As, Print, Exit), Edit (Copy), Curves (RMS Error,
// Correlation, Tolerance), Help.
const MenuTemplate& LIVE_MENU();
// Setup and small dialogs (SetupResources.cpp)
const DialogTemplate& TSETUP_DLG();
const DialogTemplate& NDESIGN_DLG();
const DialogTemplate& TRANSFER_DLG();
const DialogTemplate& TPARAM_DLG();
const DialogTemplate& TDATA_DLG();
const DialogTemplate& RDATA_DLG();
const DialogTemplate& DATAENT_DLG();
const DialogTemplate& STATUS_DLG();
const DialogTemplate& PROGRESS_DLG();  // a long analysis: its percent and Cancel
const DialogTemplate& AUTOSAVE_DLG();
const DialogTemplate& TCONNECT_DLG();  // the connection editor
const DialogTemplate& NETVIEW();       // the network view's client: the Exit button

// Registration of strings and bitmaps, one function per resources file; RegisterAll calls
// them all once (at start-up and in UI test mains).
void RegisterStartupResources();
void RegisterMainWindowResources();
void RegisterBrowserResources();
void RegisterGraphResources();
void RegisterSetupResources();
void RegisterAll();

}  // namespace kova::res
