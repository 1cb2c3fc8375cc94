// The settings store without a window: the defaults of a first start, values
// read as the window's controls take them, the file's layout after a save,
// saves refused while a load shows its values, a store without a file, the
// usual place, and Run's inputs taken into the job in their old order.
#include "ui/settings_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/platform/scratch_folder.h"
#include "tests/ui/dialog_fixture.h"

namespace {

using ui_test::Lines;

const char kWindowSizeMessage[] = "Comparison window size must be between 16 and 65535 bytes";
const char kQuickFilterMessage[] = "Quick filter must be between 0 and 1";

class SettingsStoreTest : public ::testing::Test {
 protected:
  std::string File() const { return m_scratch / "ZentorDlg.ini"; }
  WindowSettings Loaded(CSettingsStore& store) {
    WindowSettings loaded;
    int nCalls = 0;
    store.Load([&](const WindowSettings& settings) {
      loaded = settings;
      ++nCalls;
    });
    EXPECT_EQ(nCalls, 1);
    return loaded;
  }
  zentor_test::ScratchFolder m_scratch;
};

TEST_F(SettingsStoreTest, FirstLoadGivesTheDefaultsAndASaveWritesTheSixKeysInOrder) {
  CSettingsStore store(File());
  WindowSettings settings = Loaded(store);
  EXPECT_EQ(settings.strDirectory, "");
  EXPECT_EQ(settings.strSourceFile, "");
  EXPECT_EQ(settings.strFilter, "*.*");
  EXPECT_FALSE(settings.bSubFolders.has_value());
  EXPECT_EQ(settings.strWindowSize, "1000");
  EXPECT_EQ(settings.strQuickFilter, "0");
  EXPECT_FALSE(std::filesystem::exists(File())) << "loading writes nothing";

  settings.strDirectory = "dir";
  settings.strWindowSize = "5";  // refused by Run, stored as typed
  settings.strQuickFilter = "abc";
  ASSERT_TRUE(store.Save(settings));
  EXPECT_EQ(ui_test::FileLines(File()),
            (Lines{"[Settings]", "Directory=dir", "FileToCompare=", "Filter=*.*",
                   "SubFolders=FALSE", "ComparisonWindowSize=5", "QuickFilter=abc"}));
  EXPECT_EQ(store.Folder(), (m_scratch.Path() / "").string());
}

TEST_F(SettingsStoreTest, StoredValuesAreReadAsTheControlsTakeThem) {
  struct Case {
    const char* pszSubFolders;
    std::optional<bool> bSubFolders;
  };
  const Case kCases[] = {
      {"TRUE", true},     {"tRuE", true}, {"false", false},    {"yes", {}}, {"", {}},
      {"1", {}},          {"TRUEX", {}},  {"TRUE1234567", {}},  // cut to 8: not "TRUE"
      {"FALSE   ", false}};
  const std::string strLong(2000, 'd');
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszSubFolders);
    zentor_test::WriteFile(File(), std::string("[settings]\nsubfolders=") + c.pszSubFolders +
                                       "\nDirectory=" + strLong + "\nFilter=*.txt\n");
    CSettingsStore store(File());
    const WindowSettings settings = Loaded(store);
    EXPECT_EQ(settings.bSubFolders, c.bSubFolders);
    EXPECT_EQ(settings.strDirectory, strLong.substr(0, 1022)) << "cut as a control's text";
    EXPECT_EQ(settings.strFilter, "*.txt");
    EXPECT_EQ(settings.strWindowSize, "1000") << "a missing key gives its default";
  }
}

// Filling the controls raises their change notifications; a save asked for
// then would store half-loaded values.
TEST_F(SettingsStoreTest, SavesDuringALoadWriteNothing) {
  CSettingsStore store(File());
  bool bSavedDuringLoad = true;
  store.Load([&](const WindowSettings& settings) { bSavedDuringLoad = store.Save(settings); });
  EXPECT_FALSE(bSavedDuringLoad);
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_TRUE(store.Save(WindowSettings{}));
  EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(SettingsStoreTest, WithoutAPathTheDefaultsApplyAndNothingIsWritten) {
  CSettingsStore store;
  EXPECT_EQ(store.Path(), "");
  EXPECT_EQ(store.Folder(), "");
  const WindowSettings settings = Loaded(store);
  EXPECT_EQ(settings.strFilter, "*.*");
  EXPECT_EQ(settings.strWindowSize, "1000");
  EXPECT_TRUE(store.Save(settings)) << "a save is no failure, it stores nowhere";
}

TEST_F(SettingsStoreTest, UsualPlaceIsTheSettingsFileInTheVendorsFolder) {
  ui_test::EnvironmentOverride environment;
  environment.Set("XDG_CONFIG_HOME", m_scratch / "config");
  std::string strAppData;
  ASSERT_TRUE(zentor::GetAppDataFolder(strAppData));
  const std::filesystem::path folder = std::filesystem::path(strAppData) / "Morvane";
  std::string strProblem = "left from before";
  const CSettingsStore store = CSettingsStore::AtUsualPlace(strProblem);
  EXPECT_EQ(strProblem, "");
  EXPECT_EQ(store.Path(), (folder / "ZentorDlg.ini").string());
  EXPECT_EQ(store.Folder(), (folder / "").string());
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder is made";
}

// A refused window size leaves the job as it was; a refused quick filter
// leaves the inputs copied before it; a field without a number keeps the
// number from before.
TEST_F(SettingsStoreTest, RunInputsAreTakenInTheirOldOrder) {
  struct Case {
    const char* pszWindowSize;
    const char* pszQuickFilter;
    const char* pszSource;
    const char* pszMessage;     // null: accepted
    std::uint32_t nWindowSize;  // the job's: the last one admitted
    double dQuickFilter;
    const char* pszJobSource;
  };
  const Case kSteps[] = {
      {"64", "0.5", "a", nullptr, 64, 0.5, "a"},
      {"abc", "none", "b", nullptr, 64, 0.5, "b"},  // both numbers kept
      {"15", "0", "c", kWindowSizeMessage, 64, 0.5, "b"},
      {"abc", "0", "d", kWindowSizeMessage, 64, 0.5, "b"},  // 15 is kept and still refused
      {"100", "7", "e", kQuickFilterMessage, 100, 7.0, "e"},
      {"15", "2", "f", kWindowSizeMessage, 100, 7.0, "e"},  // only the window size's message
      {" 64 bytes", "nan", "g", kQuickFilterMessage, 64, std::nan(""), "g"},
      {"65535", "1", "h", nullptr, 65535, 1.0, "h"},
  };
  CSettingsStore store;
  EXPECT_EQ(store.Job().window.Bytes(), 1000u) << "the first start's until one is admitted";
  EXPECT_EQ(store.Job().dQuickFilter, 0.0);
  for (const Case& c : kSteps) {
    SCOPED_TRACE(std::string(c.pszWindowSize) + " / " + c.pszQuickFilter);
    const RunInputs inputs{
        c.pszWindowSize, c.pszQuickFilter, c.pszSource, "dir", {"x", c.pszSource}};
    const char* pszMessage = store.TakeRunInputs(inputs);
    EXPECT_STREQ(pszMessage, c.pszMessage);
    EXPECT_EQ(store.Job().window.Bytes(), c.nWindowSize);
    if (std::isnan(c.dQuickFilter)) {
      EXPECT_TRUE(std::isnan(store.Job().dQuickFilter));
    } else {
      EXPECT_EQ(store.Job().dQuickFilter, c.dQuickFilter);
    }
    EXPECT_EQ(store.Job().strSourceFile, c.pszJobSource);
    EXPECT_EQ(store.Job().astrSelectedFiles, (Lines{"x", c.pszJobSource}));
  }
}

}  // namespace
