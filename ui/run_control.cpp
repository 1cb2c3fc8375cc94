// Run, Stop and Skip. Run checks the window size and the quick filter, copies
// the inputs into the batch job, puts the window into its running state and
// starts the worker thread; Stop and Skip only set the request flags, which
// the worker and the comparison engine poll.
#include <string>
#include <vector>

#include "batch/job_rules.h"
#include "res/resource.h"
#include "ui/zentor_dlg.h"

namespace {

constexpr char kThreadStartMessage[] = "Unable to start the comparison.";

}  // namespace

// The window size from its edit field; a text without a number keeps the
// previous value. False (with the message shown) when it is not 16 to 65535.
bool CZentorDlg::ParseWindowSize() {
  const std::string strText = ControlText(IDC_WINDOW_SIZE);
  const char* pszProblem =
      zentor::TakeWindowSize(strText.c_str(), zentor::NumberForm::kLeading, m_job.nWindowSize);
  if (pszProblem != nullptr) AfxMessageBox(pszProblem, MB_OK);
  return pszProblem == nullptr;
}

// The quick filter from its combo box; a text without a number keeps the
// previous value. False (with the message shown) when it is not 0 to 1; a
// value that is not a number at all ("nan") is refused too.
bool CZentorDlg::ParseQuickFilter() {
  const std::string strText = ControlText(IDC_QUICK_FILTER);
  const char* pszProblem =
      zentor::TakeQuickFilter(strText.c_str(), zentor::NumberForm::kLeading, m_job.dQuickFilter);
  if (pszProblem != nullptr) AfxMessageBox(pszProblem, MB_OK);
  return pszProblem == nullptr;
}

// The selected entries of the candidate list, in list order.
void CZentorDlg::CollectSelectedFiles() {
  m_job.astrSelectedFiles.clear();
  auto* pList = dynamic_cast<CListBox*>(GetDlgItem(IDC_FILE_LIST));
  if (pList == nullptr) return;
  const int nSelected = pList->GetSelCount();
  if (nSelected < 1) return;
  std::vector<int> indexes(static_cast<std::size_t>(nSelected));
  const int nCount = pList->GetSelItems(nSelected, indexes.data());
  for (int i = 0; i < nCount; ++i) {
    const int nLength = pList->GetTextLen(indexes[static_cast<std::size_t>(i)]);
    if (nLength < 0) continue;
    std::vector<char> text(static_cast<std::size_t>(nLength) + 1, '\0');
    pList->GetText(indexes[static_cast<std::size_t>(i)], text.data());
    m_job.astrSelectedFiles.emplace_back(text.data());
  }
}

// The checks keep their old places on purpose: a refused window size leaves the
// job as it was, a refused quick filter leaves the inputs copied before it,
// and with both numbers wrong only the window size's message is shown.
void CZentorDlg::OnRun() {
  if (!ParseWindowSize()) return;
  m_job.strSourceFile = ControlText(IDC_SOURCE_FILE);
  CollectSelectedFiles();
  m_job.strDirectory = ControlText(IDC_DIRECTORY);
  if (!ParseQuickFilter()) return;
  DisableInputsForRun();
  StartWorker();
}

// The worker gets the dialog as its argument. If no thread can be started the
// user is told and the window goes back to idle.
void CZentorDlg::StartWorker() {
  m_nActiveWorkers.fetch_add(1);
  if (AfxBeginThread(&CZentorDlg::BatchRunThreadProc, this, THREAD_PRIORITY_NORMAL, 0, 0,
                     nullptr) == nullptr) {
    m_nActiveWorkers.fetch_sub(1);
    AfxMessageBox(kThreadStartMessage, MB_OK);
    EnableInputsAfterRun();
  }
}

void CZentorDlg::OnStop() {
  m_flags.RequestStop();
}

void CZentorDlg::OnSkip() {
  m_flags.RequestSkip();
}
