// The run host of the Python module's runs: keeps each row, with its shared
// runs, as the run writes it, and counts the rows as the run's steps for the
// caller's progress.
#pragma once

#include <cstddef>
#include <vector>

#include "batch/batch_run.h"
#include "python/compare_job.h"
#include "python/run_control.h"

namespace zentor::python {

class CCollectingHost : public CRunHost {
 public:
  CCollectingHost(CRunControl& control, CompareResult& result, std::size_t nTargets)
      : m_control(control), m_result(result) {
    m_result.rows.reserve(nTargets);
    m_pendingRuns.resize(nTargets);
  }

  void ShowProgress(const RunProgress& progress) override { (void)progress; }
  void ShowMessage(const char* pszText) override { m_result.strMessage = pszText; }
  void SourceFailed(SourceFailure eFailure) override { m_result.eSourceFailure = eFailure; }
  void OpenReport(const char* pszPath) override { (void)pszPath; }
  void RunFinished() override {}
  void RowRuns(long nIndex, const BatchRow& row, std::vector<SharedRun>& runs,
               std::vector<SharedSpan>& spans) override {
    (void)row, (void)spans;
    m_pendingRuns[static_cast<std::size_t>(nIndex)] = std::move(runs);
  }
  void RowWritten(long nIndex, long nCount, const BatchRow& row) override {
    (void)nCount;
    RowFields fields = RowFieldsOf(row);
    fields.runs = std::move(m_pendingRuns[static_cast<std::size_t>(nIndex)]);
    m_result.rows.push_back(std::move(fields));
    m_control.Step(static_cast<long>(m_result.rows.size()));
  }

 private:
  CRunControl& m_control;
  CompareResult& m_result;
  std::vector<std::vector<SharedRun>> m_pendingRuns;
};

}  // namespace zentor::python
