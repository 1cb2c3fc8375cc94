// Name matching with the wildcards of the Windows directory search, for the
// systems whose own directory listing has none: "*" takes any run of
// characters, "?" exactly one, letters match without regard to ASCII case.
#pragma once

namespace zentor {

// True when the name matches the pattern. A pattern that ends in ".*" also
// takes a name that has nothing left where the dot would be, as the Windows
// search does: "*.*" takes every name, with or without a dot, and "a.*" takes
// "a". A null name or pattern matches nothing.
bool MatchWildcard(const char* pszName, const char* pszPattern);

}  // namespace zentor
