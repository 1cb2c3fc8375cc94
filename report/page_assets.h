// The fixed parts of the two HTML pages, kept as files of their own under
// report/assets/ and built into the program when the build is configured: the
// style both pages share, and each page's own style, sections and script.
#pragma once

#include <string_view>

namespace zentor {

// Shared by both pages: the body's font, the headings and the job list.
extern const std::string_view kPageCss;

// The report page (--html): its style, the overview and legend sections, and
// the script that draws the strips and plots and sorts the table. Colours: a
// target's shared runs blue on grey in the upper band of its strip, the
// source that windows shared with it cover amber in the lower band, the
// source covered by any target green, by how many targets purple (darker:
// more), the plot's dots red. The page fits a window 1400 pixels wide: long
// names and messages wrap, and the column names may break after an
// underscore. The script reads the element "zentor-data" and sorts the table
// when a column's button is pressed (first press: largest numbers or A to Z
// first; next press: the other way). A link may ask for a sorted view:
// "#sort=cc" presses cc's button once when the page opens, "#sort=cc,cc"
// twice.
extern const std::string_view kReportPageCss;
extern const std::string_view kReportPageSections;
extern const std::string_view kReportPageScript;

// The all-pairs page: its style, the matrix, pair and family sections, and
// the script that fills them. Colours: a matrix cell from white (nothing
// shared) to dark blue (the row's file lies whole in the column's file), the
// diagonal grey; a strip's shared stretches blue on grey; the chosen cell
// outlined in orange. The script reads the element "zentor-pairs": strip
// width, files (name, length), order, families and pairs [a, b, a_in_b,
// b_in_a, strip of a, strip of b].
extern const std::string_view kPairsPageCss;
extern const std::string_view kPairsPageSections;
extern const std::string_view kPairsPageScript;

}  // namespace zentor
