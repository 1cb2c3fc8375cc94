// The settings store: the settings file's place, loading and saving the six
// inputs in the profile layout, and taking Run's inputs into the job.
#include "ui/settings_store.h"

#include "batch/job_rules.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "res/product_names.h"
#include "support/text_string.h"

namespace {

constexpr char kSection[] = "Settings";
// "SubFolders" is read with this limit, the terminating zero included: a
// longer value is cut and so is neither "TRUE" nor "FALSE".
constexpr unsigned long kSubFoldersLimit = 9;

// The buffer starts zero-filled and the string is built up to the first zero, so a limit of 1023
// leaves room for 1022 characters of the value.
std::string ReadText(const char* pszKey, const char* pszDefault, unsigned long nLimit,
                     const char* pszFile) {
  std::vector<char> value(nLimit, '\0');
  zentor::GetProfileText(kSection, pszKey, pszDefault, value.data(), nLimit, pszFile);
  return value.data();
}

// Three outcomes, because a missing or unknown value must stay distinct from FALSE. The limit of 9
// keeps eight characters, so "FALSEHOOD" arrives as "FALSEHOO" and matches neither word; a limit
// of 6 would have cut it to "FALSE" and matched.
std::optional<bool> ReadSubFolders(const char* pszFile) {
  const std::string strValue = ReadText("SubFolders", "", kSubFoldersLimit, pszFile);
  if (CompareText(strValue.c_str(), "TRUE", 0, 0)) return true;
  if (CompareText(strValue.c_str(), "FALSE", 0, 0)) return false;
  return std::nullopt;
}

}  // namespace

CSettingsStore::CSettingsStore(std::string strPath) : m_strPath(std::move(strPath)) {}

// strProblem is emptied first because the caller shows a message exactly when it comes back
// non-empty.
CSettingsStore CSettingsStore::AtUsualPlace(std::string& strProblem) {
  strProblem.clear();
  std::string strAppData;
  if (!zentor::GetAppDataFolder(strAppData)) return CSettingsStore();
  CTextString folder;
  folder.JoinPath(strAppData.c_str(), ZENTOR_VENDOR_NAME);
  // Creation is tried only when the folder is missing. A failure only fills strProblem; the file
  // path is still built below, so Folder() goes on naming the intended place.
  if (!zentor::FileExists(folder.Text()) && !zentor::CreateFolder(folder.Text())) {
    strProblem = std::string("Unable to create folder: ") + folder.Text() +
                 "\n\nConfiguration data for this session will not be saved.";
  }
  CTextString file;
  file.JoinPath(folder.Text(), ZENTOR_SETTINGS_FILE_NAME);
  return CSettingsStore(file.Text());
}

std::string CSettingsStore::Folder() const {
  if (m_strPath.empty()) return std::string();
  CTextString strFolder;
  strFolder.AssignPathPart(m_strPath.c_str(), 1, 0, 0);
  return strFolder.Text();
}

void CSettingsStore::Load(const std::function<void(const WindowSettings&)>& fnShow) {
  // An empty path goes on as a null file name here and in Save, so both treat a store without a
  // file alike.
  const char* pszFile = m_strPath.empty() ? nullptr : m_strPath.c_str();
  WindowSettings settings;
  settings.strDirectory = ReadText("Directory", "", kTextLimit, pszFile);
  settings.strSourceFile = ReadText("FileToCompare", "", kTextLimit, pszFile);
  settings.strFilter = ReadText("Filter", "*.*", kTextLimit, pszFile);
  settings.bSubFolders = ReadSubFolders(pszFile);
  settings.strWindowSize =
      ReadText("ComparisonWindowSize", zentor::kDefaultWindowSizeText, kTextLimit, pszFile);
  settings.strQuickFilter =
      ReadText("QuickFilter", zentor::kDefaultQuickFilterText, kTextLimit, pszFile);
  // The flag covers only the fnShow call, after all values have been read. It stops a save made
  // from inside fnShow from storing half-filled controls; one that a timer makes later finds the
  // flag down and writes.
  m_bLoading = true;
  fnShow(settings);
  m_bLoading = false;
}

bool CSettingsStore::Save(const WindowSettings& settings) const {
  if (m_bLoading) return false;
  const char* pszFile = m_strPath.empty() ? nullptr : m_strPath.c_str();
  const auto Write = [pszFile](const char* pszKey, const std::string& strValue) {
    zentor::WriteProfileText(kSection, pszKey, strValue.c_str(), pszFile);
  };
  Write("Directory", settings.strDirectory);
  Write("FileToCompare", settings.strSourceFile);
  Write("Filter", settings.strFilter);
  // The file has no third state: an empty bSubFolders is written as FALSE.
  Write("SubFolders", settings.bSubFolders.value_or(false) ? "TRUE" : "FALSE");
  Write("ComparisonWindowSize", settings.strWindowSize);
  Write("QuickFilter", settings.strQuickFilter);
  return true;
}

const char* CSettingsStore::TakeRunInputs(const RunInputs& inputs) {
  using zentor::NumberForm;
  // m_nWindowRead is passed apart from m_job.window so that a refused size is remembered without
  // reaching the job.
  const char* pszProblem = zentor::TakeWindowSize(
      inputs.strWindowSize.c_str(), NumberForm::kLeading, m_nWindowRead, m_job.window);
  if (pszProblem != nullptr) return pszProblem;
  m_job.strSourceFile = inputs.strSourceFile;
  m_job.astrSelectedFiles = inputs.astrSelectedFiles;
  m_job.strDirectory = inputs.strDirectory;
  // Nothing copied above is undone when this returns a message, so the caller must go by the
  // result, not by the job's contents, before starting a run.
  return zentor::TakeQuickFilter(inputs.strQuickFilter.c_str(), NumberForm::kLeading,
                                 m_job.dQuickFilter);
}
