// CSettingsStore: what the main window keeps apart from its controls: the
// settings file with the window's six inputs, and the inputs of the next
// batch job with the checks that Run applies to them. A plain class: the
// dialog reads its controls into these records and shows what comes back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_run.h"

// The six inputs as the settings file keeps them: texts as typed.
struct WindowSettings {
  std::string strDirectory;
  std::string strSourceFile;
  std::string strFilter;
  // Loaded: true for "TRUE", false for "FALSE" (in any case), empty for any
  // other value, which leaves the box as it is. Saved: the box's state.
  std::optional<bool> bSubFolders;
  std::string strWindowSize;
  std::string strQuickFilter;
};

// What Run reads from the window for a job.
struct RunInputs {
  std::string strWindowSize;
  std::string strQuickFilter;
  std::string strSourceFile;
  std::string strDirectory;
  std::vector<std::string> astrSelectedFiles;  // in list order
};

class CSettingsStore {
 public:
  // Values are read with this limit, the terminating zero included, as the
  // window's controls are.
  static constexpr unsigned long kTextLimit = 1023;

  // The store of the settings file at that path; an empty path stores
  // nothing and loads the defaults.
  explicit CSettingsStore(std::string strPath = std::string());

  // The store at its usual place: the settings file in the vendor's folder of
  // the application-data folder. Without an application-data folder the path
  // stays empty, without a message. strProblem gets the message to show when
  // the vendor's folder is missing and cannot be created (the path is kept:
  // the writes then fail silently).
  static CSettingsStore AtUsualPlace(std::string& strProblem);

  const std::string& Path() const { return m_strPath; }
  // The folder of the settings file with its closing separator; empty with no
  // path.
  std::string Folder() const;

  // Reads the six inputs, with the defaults of a first start, and hands them
  // to fnShow. Saves asked for while fnShow runs (the controls it fills raise
  // their change notifications) write nothing.
  void Load(const std::function<void(const WindowSettings&)>& fnShow);
  // Writes the six inputs as they are, numbers that Run would refuse
  // included, so that the next start shows the user's own input again.
  // False, with nothing written, while a load is in progress.
  bool Save(const WindowSettings& settings) const;

  // Takes the inputs into the job in the order Run has always checked them:
  // a refused window size leaves the job as it was; then the source, the
  // selected names and the directory are copied; a refused quick filter
  // leaves those copied. A number field without a number keeps the job's
  // value from before. Null when the job may run, else the message that
  // refuses it (with both numbers wrong, the window size's).
  const char* TakeRunInputs(const RunInputs& inputs);
  // The job of the last Run that passed the window-size check: its window
  // size the last one admitted (the first start's before any), its quick
  // filter the last one read (0 before any).
  const zentor::BatchJob& Job() const { return m_job; }

 private:
  std::string m_strPath;
  bool m_bLoading = false;
  zentor::BatchJob m_job;
  // The last window size read, admitted or not, which a field without a
  // number checks again; 0 before any.
  std::int32_t m_nWindowRead = 0;
};
