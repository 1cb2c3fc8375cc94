// The manual page made from a help text: the synopsis, sections, option
// entries, blocks kept as written and escapes, on small texts; every option
// of --help as an entry of the page made from the manual text; and --help
// short, with the details in the page.
#include "cli/man_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "cli/help_text.h"

namespace {

using zentor::cli::ManPage;

const std::string kHead =
    ".TH TOOL 1 \"\" \"tool 2.0\" \"User Commands\"\n"
    ".SH NAME\n"
    "tool \\- do a thing\n"
    ".SH SYNOPSIS\n"
    ".nf\n"
    "tool [OPTION]... FILE\n"
    "tool \\-\\-list\n"
    ".fi\n"
    ".SH DESCRIPTION\n"
    "Do a thing.\n";

TEST(ManPage, SectionsOptionsBlocksAndEscapes) {
  const std::string strUsage = "Usage: tool [OPTION]... FILE\n  or:  tool --list\nDo a thing.\n";
  struct Case {
    const char* pszWhat;
    std::string strHelp;  // after the usage lines and the summary
    std::string strBody;  // the page after kHead
  };
  const Case cases[] = {
      {"paragraphs", "\nOne line\nand its next.\n\nAnother.\n",
       ".PP\nOne line\nand its next.\n.PP\nAnother.\n"},
      {"a heading alone and one with text",
       "\nOptions:\n  -a, --all     every one,\n                even more.\n  --long-form-only "
       "VALUE\n"
       "                its text.\n      --no-x  no x.\nAfter the options.\n\nOutput: lines.\n",
       ".SH OPTIONS\n.TP\n\\fB\\-a, \\-\\-all\\fR\nevery one,\neven more.\n"
       ".TP\n\\fB\\-\\-long\\-form\\-only VALUE\\fR\nits text.\n.TP\n\\fB\\-\\-no\\-x\\fR\nno x.\n"
       "After the options.\n.SH OUTPUT\nlines.\n"},
      {"indented lines kept as they are, and a dash there is no option",
       "\nExit status:\n  0  fine\n  2  wrong,\n     --bad given\n",
       ".SH EXIT STATUS\n.RS 2\n.nf\n0  fine\n2  wrong,\n   \\-\\-bad given\n.fi\n.RE\n"},
      {"backslashes and a dot or quote at a line's start", "\n.hidden and 'quoted'\n  a \\\\ b\n",
       ".PP\n\\&.hidden and 'quoted'\n.RS 2\n.nf\na \\e\\e b\n.fi\n.RE\n"},
      {"a colon that is no heading", "\nThe file: it is read.\n", ".PP\nThe file: it is read.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ManPage((strUsage + c.strHelp).c_str(), "tool 2.0"), kHead + c.strBody) << c.pszWhat;
  }
}

// The options that --help lists are the entries of the page made from the
// manual text, each once; the page reads back through no other macros than
// the ones written here.
TEST(ManPage, EveryOptionOfTheHelpTextIsAnEntry) {
  const std::string strHelp = zentor::cli::HelpText();
  const std::string strPage = ManPage(zentor::cli::ManualText(), "zentor 1.3");
  std::set<std::string> helpOptions, pageOptions;
  const std::regex helpEntry(R"(\n {2,6}(?:-\w, )?(--[a-z-]+))");
  for (auto it = std::sregex_iterator(strHelp.begin(), strHelp.end(), helpEntry);
       it != std::sregex_iterator(); ++it) {
    helpOptions.insert((*it)[1]);
  }
  const std::regex pageEntry(R"(\.TP\n\\fB(?:\\-\w, )?\\-\\-((?:[a-z]|\\-)+))");
  for (auto it = std::sregex_iterator(strPage.begin(), strPage.end(), pageEntry);
       it != std::sregex_iterator(); ++it) {
    pageOptions.insert("--" + std::regex_replace((*it)[1].str(), std::regex(R"(\\-)"), "-"));
  }
  EXPECT_GE(helpOptions.size(), 19u);
  EXPECT_EQ(pageOptions, helpOptions);
  const std::regex macro(R"(\n\.([A-Za-z]+))");
  for (auto it = std::sregex_iterator(strPage.begin(), strPage.end(), macro);
       it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(std::set<std::string>({"SH", "PP", "TP", "RS", "RE", "nf", "fi"}).count((*it)[1]))
        << (*it)[1];
  }
}

// --help fits two screens of 80 columns and sends the reader to the manual
// page; both say what cc and src_shared are, and the details that --help
// leaves out are in the page.
TEST(ManPage, HelpIsShortAndThePageHoldsTheDetails) {
  const std::string strHelp = zentor::cli::HelpText();
  const std::string strManual = zentor::cli::ManualText();
  std::size_t nLines = 0;
  for (std::size_t nStart = 0; nStart < strHelp.size(); ++nLines) {
    const std::size_t nEnd = strHelp.find('\n', nStart);
    ASSERT_NE(nEnd, std::string::npos) << "the help ends with a line end";
    EXPECT_LE(nEnd - nStart, 79u) << strHelp.substr(nStart, nEnd - nStart);
    nStart = nEnd + 1;
  }
  EXPECT_LE(nLines, 50u);
  EXPECT_NE(strHelp.find("man zentor"), std::string::npos);
  const char* pszCc =
      "  cc          the share of the source's window starts that shared runs of at\n"
      "              least n bytes cover; the runs are found greedily, and the\n"
      "              window that found each run is not counted\n"
      "  src_shared  the share of the source's bytes that shared windows of n bytes\n"
      "              cover";
  EXPECT_NE(strHelp.find(pszCc), std::string::npos);
  EXPECT_NE(strManual.find(pszCc), std::string::npos);
  for (const char* pszDetail :
       {"med_seg", "a_in_b", ".ZentorPairs.txt", "With --all-pairs: 0", "Runs may overlap",
        "0666 less the umask", "(0600)", "Choosing the window", "Standard error gets"}) {
    EXPECT_EQ(strHelp.find(pszDetail), std::string::npos) << pszDetail;
    EXPECT_NE(strManual.find(pszDetail), std::string::npos) << pszDetail;
  }
}

}  // namespace
