// Run, Stop and Skip. Run checks the window size and the quick filter, copies
// the inputs into the job fields, puts the window into its running state and
// starts the worker thread; Stop and Skip only set the request flags, which
// the worker and the comparison engine poll.
#include <cstdio>
#include <limits>

#include "res/resource.h"
#include "ui/zentor_dlg.h"

namespace {

constexpr char kWindowSizeMessage[] = "Comparison window size must be between 16 and 65535 bytes";
constexpr char kQuickFilterMessage[] = "Quick filter must be between 0 and 1";
constexpr char kThreadStartMessage[] = "Unable to start the comparison.";

// A parsed long kept within 32 bits without wrapping, so that a huge number
// stays out of range instead of turning into a valid size.
std::int32_t ClampToInt32(long nValue) {
  if (nValue < std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (nValue > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(nValue);
}

}  // namespace

// The window size from edit 1009; a text without a number keeps the previous
// value. False (with the message shown) when it is not 16 to 65535.
bool CZentorDlg::ParseWindowSize() {
  const std::string strText = ControlText(IDC_WINDOW_SIZE);
  long nValue = 0;
  if (std::sscanf(strText.c_str(), "%ld", &nValue) == 1) m_nWindowSize = ClampToInt32(nValue);
  if (static_cast<std::uint32_t>(m_nWindowSize) - 16u > 65519u) {
    AfxMessageBox(kWindowSizeMessage, MB_OK);
    return false;
  }
  return true;
}

// The quick filter from combo box 1010; a text without a number keeps the
// previous value. False (with the message shown) when it is not 0 to 1; a
// value that is not a number at all ("nan") is refused too.
bool CZentorDlg::ParseQuickFilter() {
  const std::string strText = ControlText(IDC_QUICK_FILTER);
  double dValue = 0.0;
  if (std::sscanf(strText.c_str(), "%lf", &dValue) == 1) m_dQuickFilter = dValue;
  if (!(m_dQuickFilter >= 0.0 && m_dQuickFilter <= 1.0)) {
    AfxMessageBox(kQuickFilterMessage, MB_OK);
    return false;
  }
  return true;
}

// The selected entries of the candidate list, in list order.
void CZentorDlg::CollectSelectedFiles() {
  m_astrSelectedFiles.clear();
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
    m_astrSelectedFiles.emplace_back(text.data());
  }
}

void CZentorDlg::OnRun() {
  if (!ParseWindowSize()) return;
  m_strSourceFile = ControlText(IDC_SOURCE_FILE);
  CollectSelectedFiles();
  m_strDirectory = ControlText(IDC_DIRECTORY);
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
