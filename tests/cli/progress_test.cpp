// Reading the status texts of a run into the progress line: the texts come
// from the same formats the run and the engine use, and the line fits the
// terminal.
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/exact_pass.h"
#include "engine/status_line.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor::cli::ApplyStatusText;
using zentor::cli::FormatProgressLine;
using zentor::cli::ProgressState;

// A status line that feeds every text it is given to the progress state.
class ProgressStatusLine : public CStatusLine {
 public:
  explicit ProgressStatusLine(ProgressState& state) : m_state(state) {}
  std::string GetText() override { return m_strText; }
  void SetText(const char* pszText) override {
    m_strText = pszText;
    ApplyStatusText(pszText, m_state);
  }

 private:
  ProgressState& m_state;
  std::string m_strText;
};

TEST(ProgressState, FollowsTheTextsOfARun) {
  ProgressState state;
  ProgressStatusLine status(state);
  status.SetText("Processing /data/source.bin");
  EXPECT_EQ(state.stage, ProgressState::Stage::kSource);
  EXPECT_EQ(state.strName, "/data/source.bin");

  status.SetText("Comparing 2 of 6 (sub/notes (old).txt) ");
  EXPECT_EQ(state.stage, ProgressState::Stage::kComparing);
  EXPECT_EQ(state.nFile, 2);
  EXPECT_EQ(state.nFiles, 6);
  EXPECT_EQ(state.strName, "sub/notes (old).txt");
  EXPECT_LT(state.dPercent, 0.0);

  ShowExactPassProgress(status, 40.0, 0.15);
  EXPECT_EQ(state.dPercent, 40.0);
  EXPECT_EQ(state.strName, "sub/notes (old).txt");
  ShowExactPassProgress(status, 100.0, 0.5);
  EXPECT_EQ(state.dPercent, 100.0);
  EXPECT_EQ(state.nFile, 2);

  status.SetText("Comparing 3 of 6 (b.txt) ");
  EXPECT_EQ(state.nFile, 3);
  EXPECT_EQ(state.strName, "b.txt");
  EXPECT_LT(state.dPercent, 0.0) << "a new file starts without a percentage";

  status.SetText("");
  EXPECT_EQ(state.stage, ProgressState::Stage::kIdle);
}

TEST(ProgressState, NamesThatLookLikeProgressDoNotConfuseIt) {
  ProgressState state;
  ProgressStatusLine status(state);
  status.SetText("Comparing 1 of 1 (a :b.txt) ");
  EXPECT_EQ(state.strName, "a :b.txt");
  EXPECT_LT(state.dPercent, 0.0);
  ShowExactPassProgress(status, 7.0, 0.0);
  EXPECT_EQ(state.dPercent, 7.0);
}

TEST(ProgressState, UnknownTextsLeaveItAlone) {
  ProgressState state;
  ApplyStatusText("Comparing 4 of 9 (x) ", state);
  for (const char* pszText : {"Something else", "Comparing x of y (z) ", "Comparing 1 of 2 (z)",
                              " :  5% complete, cc=0.1"}) {
    ApplyStatusText(pszText, state);
    EXPECT_EQ(state.nFile, 4) << pszText;
    EXPECT_EQ(state.strName, "x") << pszText;
  }
}

TEST(FormatProgressLine, ShowsFilePercentTimeAndName) {
  ProgressState state;
  EXPECT_EQ(FormatProgressLine(state, 5, 80), "");
  ApplyStatusText("Processing src.bin", state);
  EXPECT_EQ(FormatProgressLine(state, 3, 80), "Reading source  0:03  src.bin");
  ApplyStatusText("Comparing 2 of 6 (sub/notes.txt) ", state);
  EXPECT_EQ(FormatProgressLine(state, 72, 80), "[2/6]        1:12  sub/notes.txt");
  ApplyStatusText("Comparing 2 of 6 (sub/notes.txt)  : 40% complete, cc=0.15000", state);
  EXPECT_EQ(FormatProgressLine(state, 3725, 80), "[2/6]   40%  1:02:05  sub/notes.txt");
}

TEST(FormatProgressLine, FitsTheTerminal) {
  ProgressState state;
  ApplyStatusText("Comparing 10 of 12 (a/very/long/folder/name/and/the/file.txt) ", state);
  const std::string strLine = FormatProgressLine(state, 0, 40);
  EXPECT_EQ(strLine, "[10/12]        0:00  ...nd/the/file.txt");
  EXPECT_EQ(strLine.size(), 39u);
  EXPECT_EQ(FormatProgressLine(state, 0, 10), "[10/12]  ");
  EXPECT_EQ(FormatProgressLine(state, 0, 0), "");
}

TEST(FormatProgressLine, ControlCharactersInNamesAreNotSent) {
  ProgressState state;
  ApplyStatusText("Comparing 1 of 1 (bad\x1b]0;title\x07.txt) ", state);
  EXPECT_EQ(FormatProgressLine(state, 0, 80), "[1/1]        0:00  bad?]0;title?.txt");
}

}  // namespace
