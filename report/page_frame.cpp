// The shared frame of the HTML pages.
#include "report/page_frame.h"

#include "report/page_assets.h"

namespace zentor {

// Builds a page as three strings that the caller joins in order: PageHead opens the body, PageJob
// adds the heading and list, PageEnd closes everything. Nothing is escaped on the way, so
// headings, names and values must arrive as finished HTML, and the JSON must hold no "</script>".
std::string PageHead(std::string_view strTitle, std::string_view strOwnCss) {
  std::string strHead = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  strHead.append("<title>").append(strTitle).append("</title>\n<style>\n");
  strHead.append(kPageCss).append(strOwnCss);
  strHead += "</style>\n</head>\n<body>\n";
  return strHead;
}

std::string PageJob(std::string_view strHeading, const std::vector<PageItem>& items) {
  std::string strJob = "<h1>";
  strJob.append(strHeading).append("</h1>\n<dl class=\"job\">");
  for (const auto& [strName, strValue] : items) {
    strJob.append("<dt>").append(strName).append("</dt><dd>").append(strValue).append("</dd>");
  }
  strJob += "</dl>\n";
  return strJob;
}

std::string PageEnd(std::string_view strDataId, std::string_view strJson,
                    std::string_view strScript) {
  // The data element comes before the script, so it is already in the document when the script
  // runs.
  std::string strEnd = "<script type=\"application/json\" id=\"";
  strEnd.append(strDataId).append("\">").append(strJson).append("</script>\n<script>\n");
  strEnd.append(strScript);
  strEnd += "</script>\n</body>\n</html>\n";
  return strEnd;
}

}  // namespace zentor
