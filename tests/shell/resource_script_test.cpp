// The resource script: the reader's handling of the script's syntax, and the
// program's own templates against the layout the main window and the About
// box must have (ids, kinds, texts, positions, sizes, settings, tab order).
#include "tests/headless_window/resource_script.h"

#include <gtest/gtest.h>

#include "res/product_names.h"
#include "res/resource.h"
#include "res/version.h"

namespace {

using rcscript::ControlTemplate;
using rcscript::DialogTemplate;
using rcscript::ResourceScript;

// A single script covers each kind of statement the reader takes. The header goes in as a separate
// text, and names such as IDD_X and IDC_A get their numbers from its #define lines, so IDD_X
// becomes the key 7 used in the lookups below.
TEST(ResourceScriptReaderTest, ReadsDialogsStringsInitialDataAndFiles) {
  const char* pszHeader = "#define IDD_X 7\n#define IDC_A 1000\n#define RT_DLGINIT 240\n";
  // In a raw string the backslashes reach the reader as written, so "a\tb", "0.9\0" and the
  // doubled quotes of the caption test its own unescaping. The block comment spans a line break
  // inside the STYLE expression, which must go on after it.
  const char* pszScript = R"(#include <windows.h>
// comment
IDD_X DIALOGEX 0, 0, 100, 50
STYLE WS_POPUP | WS_CAPTION /* block
comment */ | WS_SYSMENU
EXSTYLE WS_EX_APPWINDOW
CAPTION "Say ""hi"""
FONT 8, "MS Shell Dlg", 0, 0, 0x1
BEGIN
    CONTROL "a\tb", IDC_A, "Edit", ES_AUTOHSCROLL | NOT WS_VISIBLE, 1, 2, 3, 4, WS_EX_CLIENTEDGE
    CONTROL 128, -1, "Static", SS_ICON, 5, 6, 7, 8
END
IDD_X RT_DLGINIT
BEGIN
    IDC_A, 0x0143, 4, 0, "0.9\0",
    IDC_A, 0x0143, 2, 0, 0x0031,
    0
END
STRINGTABLE
BEGIN
    101 "&About"
    102, "second"
END
1 VERSIONINFO
 FILEVERSION 1,0,0,1
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        VALUE "FileDescription", "x"
    END
END
128 ICON "app.ico"
9 RCDATA "doc.rtf"
)";
  ResourceScript script;
  std::string strError;
  ASSERT_TRUE(rcscript::ParseResourceScript(pszScript, pszHeader, script, strError)) << strError;
  const DialogTemplate& dialog = script.dialogs.at(7);
  EXPECT_EQ(dialog.strCaption, "Say \"hi\"");
  EXPECT_EQ(dialog.dwStyle, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(dialog.dwExStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
  EXPECT_EQ(dialog.nFontSize, 8);
  EXPECT_EQ(dialog.strFont, "MS Shell Dlg");
  ASSERT_EQ(dialog.controls.size(), 2u);
  const ControlTemplate& edit = dialog.controls[0];
  EXPECT_EQ(edit.strText, "a\tb");
  // The script does not name WS_CHILD for this control, so the reader has to supply it. NOT
  // WS_VISIBLE must leave the visible bit out.
  EXPECT_EQ(edit.dwStyle, static_cast<DWORD>(WS_CHILD | ES_AUTOHSCROLL));
  EXPECT_EQ(edit.dwExStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
  EXPECT_EQ(edit.x + edit.y + edit.cx + edit.cy, 10);
  // A number in place of the quoted text lands in nTextOrdinal. The window probe compares a
  // control's text only where this field is negative.
  EXPECT_EQ(dialog.controls[1].nTextOrdinal, 128);
  EXPECT_EQ(dialog.controls[1].nId, -1);
  // Initial data is stored under its dialog's id. The closing 0 ends the list and makes no item of
  // its own, so two records give two items.
  ASSERT_EQ(script.initData.at(7).size(), 2u);
  EXPECT_EQ(script.initData.at(7)[0].strText, "0.9");
  // This text is given as a word instead of a quoted string: the low byte of 0x0031 is the
  // character '1' and the high byte is the zero that ends the text.
  EXPECT_EQ(script.initData.at(7)[1].strText, "1");
  // Entry 101 has no comma between id and text while 102 has one; both forms must be read.
  EXPECT_EQ(script.strings.at(101), "&About");
  EXPECT_EQ(script.strings.at(102), "second");
  EXPECT_EQ(script.icons.at(128), "app.ico");
  EXPECT_EQ(script.rcdata.at(9), "doc.rtf");
}

// Texts from the headers' macros, as the resource compiler joins them: a
// macro of texts and earlier macros, used alone or beside quoted texts.
TEST(ResourceScriptReaderTest, TextMacrosOfTheHeadersAreJoinedWhereTextsAreTaken) {
  // CAPTION_TEXT refers to two other macros, so it takes nested expansion: "Acme", " - Tool V" and
  // "2.5" become one text.
  const char* pszHeader =
      "#define VERSION \"2.5\"\n#define VENDOR \"Acme\"\n"
      "#define CAPTION_TEXT VENDOR \" - Tool V\" VERSION\n#define IDD_X 7\n#define IDC_A 8\n";
  // Pieces that stand side by side belong to one text until the comma: "v", "2.5" and "!" give
  // "v2.5!", and IDC_A after the comma is still read as the id.
  const char* pszScript = R"(IDD_X DIALOGEX 0, 0, 10, 10
CAPTION CAPTION_TEXT
BEGIN
    CONTROL "v" VERSION "!", IDC_A, "Static", SS_LEFT, 1, 2, 3, 4
END
STRINGTABLE
BEGIN
    101 VENDOR
END
)";
  ResourceScript script;
  std::string strError;
  ASSERT_TRUE(rcscript::ParseResourceScript(pszScript, pszHeader, script, strError)) << strError;
  EXPECT_EQ(script.dialogs.at(7).strCaption, "Acme - Tool V2.5");
  ASSERT_EQ(script.dialogs.at(7).controls.size(), 1u);
  EXPECT_EQ(script.dialogs.at(7).controls[0].strText, "v2.5!");
  EXPECT_EQ(script.dialogs.at(7).controls[0].nId, 8);
  EXPECT_EQ(script.strings.at(101), "Acme");

  // A name that is no text macro is no text.
  EXPECT_FALSE(rcscript::ParseResourceScript("IDD_X DIALOGEX 0, 0, 1, 1\nCAPTION IDC_A\n",
                                             pszHeader, script, strError));
  // IDC_A is defined, but as the number 8, so it is refused as a text. The line is counted in the
  // script alone, without the header: CAPTION stands on its second line.
  EXPECT_EQ(strError, "line 2: quoted text expected");
}

TEST(ResourceScriptReaderTest, RefusesWhatItCannotReadWithTheLine) {
  struct Case {
    const char* pszScript;
    const char* pszError;
  } cases[] = {
      {"1 DIALOGEX 0, 0, 1, 1\nSTYLE WS_POPUP\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 1, 1\nEND\n",
       "line 4: CONTROL expected in dialog 1"},
      {"1 DIALOGEX 0, 0, 1, 1\nSTYLE WS_NOSUCHSTYLE\nBEGIN\nEND\n",
       "line 2: unknown value 'WS_NOSUCHSTYLE'"},
      {"1 DIALOGEX 0, 0, 1, 1\nMENU 5\nBEGIN\nEND\n", "line 2: unknown dialog option 'MENU'"},
  };
  for (const Case& test : cases) {
    ResourceScript script;
    std::string strError;
    EXPECT_FALSE(rcscript::ParseResourceScript(test.pszScript, "", script, strError));
    EXPECT_EQ(strError, test.pszError) << test.pszScript;
  }
}

// The main window's layout, in tab order.
struct ExpectedControl {
  // Labels share the id -1, so a row cannot be found by its id; rows and controls are matched by
  // position.
  int nId;
  const char* pszClass;
  const char* pszText;
  // Dialog units, as written in the template, not pixels.
  int x, y, cx, cy;
  DWORD dwStyle;  // the control's own style bits, beyond WS_CHILD | WS_VISIBLE
};

constexpr DWORD kEditStyle = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kLabelStyle = SS_LEFT | WS_GROUP;

// A new control needs its row at the same place as in the template, since both count and order are
// compared. The ids are plain numbers and so do not follow a change in resource.h.
const ExpectedControl kMainControls[] = {
    {1000, "Edit", "", 31, 41, 353, 12, kEditStyle},
    {1001, "Button", "...", 9, 42, 20, 9, BS_PUSHBUTTON | BS_BOTTOM | WS_TABSTOP},
    {-1, "Static", "Directory with other files to compare", 37, 32, 120, 8, kLabelStyle},
    {1002, "Button", "...", 9, 15, 20, 9, BS_PUSHBUTTON | BS_BOTTOM | WS_TABSTOP},
    {1003, "Edit", "", 31, 14, 353, 12, kEditStyle},
    {-1, "Static", "File to compare all others with", 37, 5, 99, 8, kLabelStyle},
    {1004, "ListBox", "", 167, 76, 217, 302,
     LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER |
         WS_TABSTOP},
    {1005, "Static", "", 7, 58, 377, 9, SS_LEFT},
    {-1, "Static", "File Name Filter", 9, 74, 50, 8, kLabelStyle},
    {1006, "Edit", "", 6, 84, 98, 12, kEditStyle},
    {1007, "Button", "Run", 63, 332, 37, 19, BS_PUSHBUTTON | WS_TABSTOP},
    {1008, "Button", "Stop", 40, 358, 37, 14, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {-1, "Static", "Comparison window size (bytes)", 4, 103, 104, 8, kLabelStyle},
    {1009, "Edit", "", 109, 101, 43, 12, kEditStyle},
    {-1, "Static", "Quick Filter", 6, 120, 37, 8, kLabelStyle},
    {1010, "ComboBox", "", 47, 119, 46, 48, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
    {1011, "Button", "Skip", 81, 358, 37, 14, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP},
    {1014, "Static", "", 7, 177, 152, 149, SS_BLACKFRAME},
    {1015, "Edit", "", 5, 161, 147, 12, kEditStyle | ES_READONLY},
    {1016, "Button", "Copy", 8, 147, 30, 13, BS_PUSHBUTTON | WS_TABSTOP},
    {1017, "Button", "Open Manual", 113, 122, 35, 31, BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP},
    {1019, "Button", "Sub Folders", 111, 86, 51, 8, BS_AUTOCHECKBOX | WS_TABSTOP},
};

// Compares control i with row i. The size assertion protects the indexing, but when it fails it
// leaves only this function, and the calling test goes on with its own checks.
void ExpectControls(const DialogTemplate& dialog, const ExpectedControl* pExpected, size_t nCount) {
  ASSERT_EQ(dialog.controls.size(), nCount);
  for (size_t i = 0; i < nCount; ++i) {
    const ControlTemplate& control = dialog.controls[i];
    const ExpectedControl& expected = pExpected[i];
    // The index is part of the trace because the id alone is ambiguous for the labels with -1.
    SCOPED_TRACE("control " + std::to_string(i) + " (" + std::to_string(expected.nId) + ")");
    EXPECT_EQ(control.nId, expected.nId);
    EXPECT_EQ(control.strClass, expected.pszClass);
    EXPECT_EQ(control.strText, expected.pszText);
    // As vectors, all four numbers show up together in a failure. The extra parentheses keep the
    // macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((std::vector<int>{control.x, control.y, control.cx, control.cy}),
              (std::vector<int>{expected.x, expected.y, expected.cx, expected.cy}));
    // An exact comparison, so a surplus style bit fails as well as a missing one. The two bits
    // that the table leaves out are added here.
    EXPECT_EQ(control.dwStyle, WS_CHILD | WS_VISIBLE | expected.dwStyle);
    EXPECT_EQ(control.dwExStyle, 0u);
  }
}

TEST(ProgramResourcesTest, MainDialogHasTheWindowsLayout) {
  const DialogTemplate& dialog = rcscript::ProgramResources().dialogs.at(IDD_ZENTOR_DIALOG);
  // The version macro must expand to a quoted literal, as it is joined to the text before it at
  // compile time.
  EXPECT_EQ(dialog.strCaption, "Morvane - Zentor V" ZENTOR_VERSION_TEXT);
  EXPECT_EQ((std::vector<int>{dialog.cx, dialog.cy}), (std::vector<int>{391, 381}));
  EXPECT_EQ(dialog.nFontSize, 8);
  EXPECT_EQ(dialog.strFont, "MS Shell Dlg");
  // These bits must be present, and others may be set too; the line after next names those that
  // must be absent.
  const DWORD dwWanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  EXPECT_EQ(dialog.dwStyle & dwWanted, dwWanted);
  EXPECT_EQ(dialog.dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE), 0u);
  EXPECT_EQ(dialog.dwExStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
  ExpectControls(dialog, kMainControls, std::size(kMainControls));
  for (const ControlTemplate& control : dialog.controls) {
    EXPECT_NE(control.nId, IDOK) << "no OK button";
    EXPECT_NE(control.nId, IDCANCEL) << "no Cancel button";
    // The mask is applied to controls of other classes too. The list box gives LBS_NOTIFY |
    // LBS_SORT = 3 and the combo box CBS_DROPDOWN = 2, neither of which equals BS_DEFPUSHBUTTON,
    // 1. A list box with LBS_NOTIFY but no LBS_SORT would fail here.
    EXPECT_NE(control.dwStyle & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON))
        << "no default push button: " << control.strText;
  }
  std::vector<std::string> quickFilters;
  for (const rcscript::InitItem& item : rcscript::ProgramResources().initData.at(102)) {
    EXPECT_EQ(item.nControlId, IDC_QUICK_FILTER);
    EXPECT_EQ(item.nMessage, static_cast<UINT>(CB_ADDSTRING));
    quickFilters.push_back(item.strText);
  }
  // The order matters: the combo box has no CBS_SORT, so CB_ADDSTRING appends and the open list
  // shows the values in this sequence.
  EXPECT_EQ(quickFilters, (std::vector<std::string>{"0", "1", "0.995", "0.99", "0.95"}));
}

TEST(ProgramResourcesTest, AboutBoxStringIconBitmapAndManual) {
  const ResourceScript& script = rcscript::ProgramResources();
  const DialogTemplate& about = script.dialogs.at(IDD_ABOUTBOX);
  EXPECT_EQ(about.strCaption, "About Zentor");
  EXPECT_EQ((std::vector<int>{about.cx, about.cy}), (std::vector<int>{170, 62}));
  EXPECT_EQ(about.dwStyle & (DS_MODALFRAME | WS_CAPTION | WS_SYSMENU),
            static_cast<DWORD>(DS_MODALFRAME | WS_CAPTION | WS_SYSMENU));
  // The fixed indexes 0 to 3 below rely on this count.
  ASSERT_EQ(about.controls.size(), 4u);
  EXPECT_EQ(about.controls[0].nTextOrdinal, IDR_MAINFRAME);
  EXPECT_EQ(about.controls[0].dwStyle & SS_TYPEMASK, static_cast<DWORD>(SS_ICON));
  // This version is a literal and has to be edited by hand, whereas the release text on the next
  // line follows its macro.
  EXPECT_EQ(about.controls[1].strText, "Zentor, Version 1.0");
  EXPECT_EQ(about.controls[2].strText, "Release " ZENTOR_FILE_VERSION_TEXT);
  const ControlTemplate& ok = about.controls[3];
  EXPECT_EQ(ok.nId, IDOK);
  EXPECT_EQ(ok.strText, "OK");
  EXPECT_EQ((std::vector<int>{ok.x, ok.y, ok.cx, ok.cy}), (std::vector<int>{113, 41, 50, 14}));
  EXPECT_EQ(ok.dwStyle & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(script.strings.at(IDS_ABOUTBOX), "&About Zentor...");
  EXPECT_EQ(script.icons.at(IDR_MAINFRAME), "zentor.ico");
  EXPECT_EQ(script.bitmaps.at(IDB_DONATION), "donation.bmp");
  EXPECT_EQ(script.rcdata.at(IDR_MANUAL), "zentor_manual.rtf");
  // The manual carries the build's version in its title and in the name it
  // is written under.
  const std::string strManual = rcscript::ProgramResourceFile("zentor_manual.rtf");
  EXPECT_EQ(strManual.substr(0, 6), "{\\rtf1");
  EXPECT_NE(strManual.find("Zentor V" ZENTOR_VERSION_TEXT " - User Manual"), std::string::npos);
  EXPECT_NE(strManual.find(ZENTOR_MANUAL_FILE_NAME), std::string::npos);
  // A remaining '@' is taken as an unfilled placeholder, so the manual's own text cannot contain
  // that character anywhere, not even in a mail address.
  EXPECT_EQ(strManual.find('@'), std::string::npos) << "a version left unfilled";
}

}  // namespace
