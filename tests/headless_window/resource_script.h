// Reads a program's resource script (the same file the resource compiler
// builds into the program): its dialog templates with every control, its
// string table, the initial data of its dialogs and which icons, bitmaps and
// data files it names. The headless window layer builds its dialogs from the
// script of the program under test, and the tests compare real windows with it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/window/win_types.h"

namespace rcscript {

struct ControlTemplate {
  std::string strText;    // the control's text; empty for an ordinal
  int nTextOrdinal = -1;  // an icon's resource id given in place of a text
  int nId = 0;
  std::string strClass;  // "Edit", "Button", "ListBox", "ComboBox", "Static"
  DWORD dwStyle = 0;     // with WS_CHILD and WS_VISIBLE, as the compiler adds them
  DWORD dwExStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
  int nId = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  DWORD dwStyle = 0;
  DWORD dwExStyle = 0;
  std::string strCaption;
  int nFontSize = 0;
  std::string strFont;
  std::vector<ControlTemplate> controls;  // in tab order
};

struct InitItem {
  int nControlId = 0;
  UINT nMessage = 0;
  std::string strText;
};

struct ResourceScript {
  std::map<int, DialogTemplate> dialogs;
  std::map<int, std::string> strings;
  std::map<int, std::vector<InitItem>> initData;  // by dialog id
  std::map<int, std::string> icons;               // id -> file
  std::map<int, std::string> bitmaps;             // id -> file
  std::map<int, std::string> rcdata;              // id -> file
};

// Parses a resource script; symbols come from the header text (#define NAME
// value, where a value of quoted texts and names of earlier such macros is a
// text that the script may use wherever it takes a quoted text) and from the
// system's style and message names. False with a message
// naming the line on a statement it cannot read.
bool ParseResourceScript(const std::string& strScript, const std::string& strHeader,
                         ResourceScript& script, std::string& strError);

// The resource script of the program under test, parsed once, and the
// contents of a data file it names (empty when unknown). The headless layer
// reads its dialogs, strings, icons, bitmaps and data from these; they are
// defined by the piece that builds one program's script in
// (tests/program_resources/), which a test program links beside the layer, as
// the program itself links its compiled resources.
const ResourceScript& ProgramResources();
const std::string& ProgramResourceFile(const std::string& strFile);

}  // namespace rcscript
