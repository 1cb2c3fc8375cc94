// The frame that both HTML pages share: the head with the shared style and
// the page's own, the heading with the job's list of names and values, and
// the end: the page's numbers as JSON in an element of their own, the script
// that reads them, and the closing tags.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentor {

// One entry of the job list: a name and its value, the value already HTML.
using PageItem = std::pair<std::string_view, std::string>;

// From the document type to the opened body; strTitle already HTML.
std::string PageHead(std::string_view strTitle, std::string_view strOwnCss);

// The heading and the job list.
std::string PageJob(std::string_view strHeading, const std::vector<PageItem>& items);

// The data element named strDataId holding strJson, the script, and the
// closing tags.
std::string PageEnd(std::string_view strDataId, std::string_view strJson,
                    std::string_view strScript);

}  // namespace zentor
