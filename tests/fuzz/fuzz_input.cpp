// The fuzz targets' failure: a message on standard error and an abort, which
// the fuzzer records as a crash with the input that caused it.
#include "tests/fuzz/fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace zentor_fuzz {

void Fail(const char* pszWhat) {
  std::fprintf(stderr, "property broken: %s\n", pszWhat);
  std::abort();
}

}  // namespace zentor_fuzz
