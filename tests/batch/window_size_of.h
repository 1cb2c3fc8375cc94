// A window size for a test's job, made as every front makes one: through the
// job rules. A size they refuse fails the test and gives the default.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "batch/job_rules.h"

namespace zentor_test {

inline zentor::WindowSize WindowSizeOf(std::int32_t nBytes) {
  zentor::WindowSize size;
  const char* pszProblem = zentor::CheckWindowSize(nBytes, size);
  EXPECT_EQ(pszProblem, nullptr) << nBytes;
  return size;
}

}  // namespace zentor_test
