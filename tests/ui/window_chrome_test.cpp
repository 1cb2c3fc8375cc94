// The main dialog's window chrome and side panels on the headless layer: the
// controls that stretch when the window is resized (with their floor), the
// icon centred while minimised, the donation picture painted into its frame,
// the donation address on the clipboard, and the manual written once into the
// settings folder and opened.
#include <algorithm>

#include "res/version.h"
#include "tests/test_system/files.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/donation_address.h"

namespace {

using ui_test::DialogTest;

// Both lists feed Placements(), so a control named in neither is not checked at all. These four
// have their right edge moved; the resizing test expects a moved bottom edge for IDC_FILE_LIST
// alone.
constexpr int kStretched[] = {IDC_FILE_LIST, IDC_STATUS, IDC_DIRECTORY, IDC_SOURCE_FILE};
constexpr int kFixed[] = {IDC_BROWSE_DIRECTORY,
                          IDC_BROWSE_SOURCE,
                          IDC_FILTER,
                          IDC_RUN,
                          IDC_STOP,
                          IDC_WINDOW_SIZE,
                          IDC_QUICK_FILTER,
                          IDC_SKIP,
                          IDC_DONATION_PICTURE,
                          IDC_DONATION_ADDRESS,
                          IDC_COPY_ADDRESS,
                          IDC_OPEN_MANUAL,
                          IDC_SUB_FOLDERS};

// Compares control rectangles before and after a message. The tests set the client size first and
// then send the sizing message themselves, because SetClientSize alone moves no control.
class WindowChromeTest : public DialogTest {
 protected:
  // A member, so it exists before SetUp and the test body run. The icon test loads its expected
  // icon through it.
  CWinApp m_app{"Zentor"};

  // The rectangle is in the dialog's client coordinates, so it can be compared with client sizes
  // directly. A failed query is reported but does not end the test, since a function that returns
  // a value cannot use ASSERT.
  RECT Placement(int nID) {
    WINDOWPLACEMENT placement{};
    EXPECT_TRUE(Dlg().GetDlgItem(nID)->GetWindowPlacement(&placement));
    return placement.rcNormalPosition;
  }
  // A snapshot by control ID. It holds every ID of both lists, so the tests' at() calls on those
  // IDs cannot throw.
  std::map<int, RECT> Placements() {
    std::map<int, RECT> rects;
    for (int nID : kStretched) rects[nID] = Placement(nID);
    for (int nID : kFixed) rects[nID] = Placement(nID);
    return rects;
  }
  // Where a far edge goes: 3 pixels inside the client edge, but a control
  // being shrunk keeps 50 pixels.
  static LONG ExpectedFar(LONG nNear, LONG nFar, LONG nClient) {
    // Growing ignores the floor: near 10, far 30, client 40 gives 38, a control only 28 pixels
    // wide.
    if (nFar < nClient - 3) return nClient - 2;
    // RECT edges are exclusive, hence the + 1. Near 10, far 200, client 100 gives 10 + 87 + 1 =
    // 98, again client - 2. With client 40 the 27 is raised to 49, so the edge is 60 and the
    // control extends past the client area.
    return nNear + std::max(nClient - 3 - nNear, LONG{49}) + 1;
  }
  static bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

// The cases build on each other: each starts from the placements the one before left, while dx and
// dy count from the size at opening. The order matters, as the last case has to grow controls that
// the third shrank to their floor.
TEST_F(WindowChromeTest, ResizingStretchesTheListStatusAndPathsDownToAFloor) {
  CZentorDlg& dlg = Open();
  RECT client;
  dlg.GetClientRect(&client);
  struct Case {
    const char* pszWhat;
    LONG dx;
    LONG dy;
    UINT message;
  };
  const Case kCases[] = {{"wider and taller", 120, 80, WM_SIZING},
                         {"a little narrower", -30, -20, WM_SIZING},
                         {"narrower than the floor", -560, -560, WM_SIZING},
                         {"wider again, by its size", 200, 100, WM_SIZE}};
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.pszWhat);
    const std::map<int, RECT> before = Placements();
    const LONG cx = client.right + test.dx;
    const LONG cy = client.bottom + test.dy;
    headless::SetClientSize(dlg, cx, cy);
    RECT proposed{0, 0, 1, 1};  // not used
    // WM_SIZE carries the new client size in lParam, width in the low word and height in the high
    // word, and 0 means restored. WM_SIZING carries the dragged edge, 2 being the right one, and a
    // pointer to the proposed window rectangle.
    dlg.SendMessage(test.message, test.message == WM_SIZE ? 0 : 2,
                    test.message == WM_SIZE ? static_cast<LPARAM>(cx | (cy << 16))
                                            : reinterpret_cast<LPARAM>(&proposed));
    const std::map<int, RECT> after = Placements();
    for (int nID : kStretched) {
      SCOPED_TRACE(nID);
      const RECT& old = before.at(nID);
      const RECT& now = after.at(nID);
      EXPECT_EQ(now.left, old.left);
      EXPECT_EQ(now.top, old.top);
      EXPECT_EQ(now.right, ExpectedFar(old.left, old.right, cx));
      const LONG nBottom = nID == IDC_FILE_LIST ? ExpectedFar(old.top, old.bottom, cy) : old.bottom;
      EXPECT_EQ(now.bottom, nBottom);
    }
    for (int nID : kFixed) EXPECT_TRUE(Same(after.at(nID), before.at(nID))) << nID;
  }
  // The loop's expectations are relative to the previous step. This one is absolute, showing that
  // shrinking and growing again leaves no drift.
  EXPECT_EQ(Placement(IDC_STATUS).right, client.right + 200 - 2);
}

TEST_F(WindowChromeTest, HiddenControlsAndAMinimisedWindowAreLeftAlone) {
  CZentorDlg& dlg = Open();
  dlg.GetDlgItem(IDC_STATUS)->ShowWindow(SW_HIDE);
  const std::map<int, RECT> before = Placements();
  RECT client;
  dlg.GetClientRect(&client);
  headless::SetClientSize(dlg, client.right + 100, client.bottom + 100);
  // The client area is already 100 pixels larger here, so a handler that ignored SIZE_MINIMIZED
  // would stretch the list and fail the next check.
  dlg.SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_TRUE(Same(Placement(IDC_FILE_LIST), before.at(IDC_FILE_LIST)));
  RECT proposed{};
  dlg.SendMessage(WM_SIZING, 2, reinterpret_cast<LPARAM>(&proposed));
  EXPECT_TRUE(Same(Placement(IDC_STATUS), before.at(IDC_STATUS)));
  // The list does move on the same message, which proves that the resize took effect and that the
  // status line stayed put because it is hidden.
  EXPECT_FALSE(Same(Placement(IDC_FILE_LIST), before.at(IDC_FILE_LIST)));
}

TEST_F(WindowChromeTest, MinimisedWindowShowsTheIconCentredExtraPixelLeftAndTop) {
  struct Case {
    LONG cx, cy;
    int x, y;
  };
  // The values fit (size - 32 + 1) / 2 in whole numbers: 161 gives 130 / 2 = 65, leaving 64 on the
  // right. A client of 31, smaller than the icon, gives 0.
  const Case kCases[] = {{160, 100, 64, 34}, {161, 101, 65, 35}, {31, 33, 0, 1}};
  CZentorDlg& dlg = Open();
  headless::SetIconic(dlg, true);
  for (const Case& test : kCases) {
    headless::SetClientSize(dlg, test.cx, test.cy);
    // Paint records pile up over the loop, so each round counts from here and looks at the last
    // record.
    const size_t nBefore = headless::PaintRecords().size();
    dlg.SendMessage(WM_PAINT);
    const std::vector<headless::PaintRecord> paints = headless::PaintRecords();
    ASSERT_EQ(paints.size(), nBefore + 1) << "the icon and nothing else";
    const headless::PaintRecord& icon = paints.back();
    EXPECT_TRUE(icon.bIcon);
    EXPECT_EQ(icon.hWnd, dlg.m_hWnd);
    EXPECT_EQ(icon.hIcon, m_app.LoadIcon(IDR_MAINFRAME));
    EXPECT_EQ(icon.x, test.x) << test.cx;
    EXPECT_EQ(icon.y, test.y) << test.cy;
  }
  EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)),
            m_app.LoadIcon(IDR_MAINFRAME));
}

// Painting twice shows that each WM_PAINT draws the picture once, and that a second paint works
// after the first has freed its bitmap. Positions are relative to the picture control, whose
// window the records name.
TEST_F(WindowChromeTest, PaintingCopiesTheDonationPictureIntoItsFrame) {
  CZentorDlg& dlg = Open();
  dlg.SendMessage(WM_PAINT);
  dlg.SendMessage(WM_PAINT);
  const std::vector<headless::PaintRecord> paints = headless::PaintRecords();
  ASSERT_EQ(paints.size(), 2u);
  for (const headless::PaintRecord& paint : paints) {
    EXPECT_FALSE(paint.bIcon);
    EXPECT_EQ(paint.hWnd, dlg.GetDlgItem(IDC_DONATION_PICTURE)->m_hWnd);
    EXPECT_EQ(paint.nBitmapId, static_cast<UINT>(IDB_DONATION));
    EXPECT_EQ(paint.x, 0);
    EXPECT_EQ(paint.y, 0);
    EXPECT_EQ(paint.cx, 250);
    EXPECT_EQ(paint.cy, 250);
  }
  EXPECT_EQ(headless::LiveBitmapCount(), 0) << "each paint deletes the bitmap it loaded";
}

TEST_F(WindowChromeTest, CopyPutsExactlyTheAddressOnTheClipboard) {
  CZentorDlg& dlg = Open();
  EXPECT_EQ(Text(IDC_DONATION_ADDRESS), DONATION_ADDRESS);
  ASSERT_TRUE(headless::Click(dlg, IDC_COPY_ADDRESS));
  EXPECT_EQ(headless::ClipboardText(), DONATION_ADDRESS);
  // Both comparisons above use the same constant, so they would pass if it were cut short. The
  // fixed length catches that.
  EXPECT_EQ(headless::ClipboardText().size(), 34u);
}

// The manual goes into the folder of the settings file, so each test picks its case by the folder
// it opens the dialog with. The expected bytes come from the program's own resource.
class ManualTest : public WindowChromeTest {
 protected:
  void SetUp() override {
    WindowChromeTest::SetUp();
    ASSERT_TRUE(AfxLoadResourceData(IDR_MANUAL, m_manual));
  }
  // Opens the dialog with its settings file in that folder.
  void OpenWithSettingsIn(const std::filesystem::path& folder) {
    Open(CSettingsStore((folder / "ZentorDlg.ini").string()));
  }
  // The version is part of the name, so a manual left by another version does not stop this one
  // from being written.
  std::string ManualPath() { return m_scratch / ("ZentorManual.V" ZENTOR_VERSION_TEXT ".rtf"); }
  std::string Manual() const { return std::string(m_manual.begin(), m_manual.end()); }
  // Lists the paths in the order they were opened, over the whole test and not just since the last
  // click.
  std::vector<std::string> OpenedManuals() {
    std::vector<std::string> paths;
    for (const ui_test::OpenedDocument& opened : ui_test::OpenedDocuments()) {
      EXPECT_EQ(opened.strExtension, ".rtf");
      paths.push_back(opened.strPath);
    }
    return paths;
  }
  std::vector<unsigned char> m_manual;
};

TEST_F(ManualTest, WrittenOnceThenOpenedAsItIsAndWrittenAgainWhenDeleted) {
  OpenWithSettingsIn(m_scratch.Path());
  ASSERT_TRUE(headless::Click(Dlg(), IDC_OPEN_MANUAL));
  EXPECT_EQ(zentor_test::ReadFile(ManualPath()), Manual());
  // A file of that name is never overwritten.
  zentor_test::WriteFile(ManualPath(), "kept as it is");
  ASSERT_TRUE(headless::Click(Dlg(), IDC_OPEN_MANUAL));
  EXPECT_EQ(zentor_test::ReadFile(ManualPath()), "kept as it is");
  std::filesystem::remove(ManualPath());
  ASSERT_TRUE(headless::Click(Dlg(), IDC_OPEN_MANUAL));
  EXPECT_EQ(zentor_test::ReadFile(ManualPath()), Manual());
  // Each of the three clicks opens the file, including the second, which writes nothing.
  EXPECT_EQ(OpenedManuals(), std::vector<std::string>(3, ManualPath()));
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

// The click itself still succeeds. The missing folder is not created, and no document or message
// box is opened.
TEST_F(ManualTest, AFolderThatCannotTakeTheFileEndsTheCommandSilently) {
  OpenWithSettingsIn(m_scratch.Path() / "missing");
  ASSERT_TRUE(headless::Click(Dlg(), IDC_OPEN_MANUAL));
  EXPECT_FALSE(std::filesystem::exists(m_scratch.Path() / "missing"));
  EXPECT_TRUE(OpenedManuals().empty());
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

// A file size limit below the manual's size: the write stops short, and no
// part of the manual stays behind to be opened (and never replaced) later.
TEST_F(ManualTest, AShortWriteLeavesNoFileBehind) {
  if (!zentor_test::kPosixSystem) GTEST_SKIP() << "no file size limit on Windows";
  OpenWithSettingsIn(m_scratch.Path());
  // Half the size is then at least 512 bytes, so the limit lets a part be written before the write
  // stops.
  ASSERT_GT(m_manual.size(), 1024u);
  bool bClicked = false;
  {
    // The inner scope ends the limit's life right after the click. The click's result is kept and
    // checked outside, so that reporting a failure there does not run under the limit.
    const zentor_test::CFileSizeLimit limit(m_manual.size() / 2);
    ASSERT_TRUE(limit.Applied());
    bClicked = headless::Click(Dlg(), IDC_OPEN_MANUAL);
  }
  ASSERT_TRUE(bClicked);
  EXPECT_FALSE(std::filesystem::exists(ManualPath()));
  EXPECT_TRUE(OpenedManuals().empty());
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

}  // namespace
