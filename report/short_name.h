// Short labels for file names where a page has room for only a few
// characters, as beside the rows and columns of the all-pairs matrix.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentor {

// strName (valid UTF-8) in at most nMax characters (nMax at least 3). A name
// that fits is kept. A longer one loses the start of its folders: "…" and
// the name's end, with the file's own name whole. When the file's own name
// alone is too long, its middle goes instead: its start, "…", and its end
// with the extension. Characters are counted whole and never cut apart; "/"
// and "\" both end a folder.
std::string ShortName(std::string_view strName, std::size_t nMax);

}  // namespace zentor
