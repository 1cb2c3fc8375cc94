// The fixed parts of the HTML report's page: its start, style, the overview of
// the source, the legend of the strips and plots, and the script that draws
// them and sorts the table. The script reads the numbers of the element "zentor-data".
#pragma once

namespace zentor::cli {

extern const char kPageStart[];
extern const char kPageStyle[];
extern const char kPageOverview[];
extern const char kPageLegend[];
extern const char kPageScript[];

}  // namespace zentor::cli
