// Tests of CTextString when buffers cannot be obtained. This program replaces
// the global allocation functions so that a chosen non-throwing allocation
// fails; every operation must then give 0 (or null) and leave the object as
// it was, without leaking or crashing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "support/text_string.h"

namespace {

// Non-throwing allocations still to pass before one fails; negative: none fails.
int g_nAllocationsBeforeFailure = -1;
bool g_bFailed = false;

void* Allocate(std::size_t nSize) {
  return std::malloc(nSize == 0 ? 1 : nSize);
}

void* AllocateOrFail(std::size_t nSize) {
  if (g_nAllocationsBeforeFailure == 0) {
    g_nAllocationsBeforeFailure = -1;
    g_bFailed = true;
    return nullptr;
  }
  if (g_nAllocationsBeforeFailure > 0) --g_nAllocationsBeforeFailure;
  return Allocate(nSize);
}

void* AllocateOrThrow(std::size_t nSize) {
  void* p = Allocate(nSize);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

// Makes the non-throwing allocation after nPassing successful ones fail.
void FailAllocationAfter(int nPassing) {
  g_nAllocationsBeforeFailure = nPassing;
  g_bFailed = false;
}

// Stops failing; true when an allocation failed since FailAllocationAfter.
bool StopFailing() {
  g_nAllocationsBeforeFailure = -1;
  return g_bFailed;
}

}  // namespace

void* operator new(std::size_t nSize) {
  return AllocateOrThrow(nSize);
}
void* operator new[](std::size_t nSize) {
  return AllocateOrThrow(nSize);
}
void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept {
  return AllocateOrFail(nSize);
}
void* operator new[](std::size_t nSize, const std::nothrow_t&) noexcept {
  return AllocateOrFail(nSize);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

TEST(TextStringWithoutMemory, ConstructionSetsTheErrorFlag) {
  FailAllocationAfter(0);
  CTextString s("abc");
  ASSERT_TRUE(StopFailing());
  EXPECT_EQ(s.m_bError, 1);
  EXPECT_STREQ(s.m_pszData, "");
  EXPECT_TRUE(s.IsEmpty());

  EXPECT_EQ(s.Append("x"), 0);
  EXPECT_STREQ(s.m_pszData, "");
  s.Assign(nullptr);
  TrimLine(s.m_pszData);
  EXPECT_STREQ(s.m_pszData, "");

  // Other operations obtain a buffer of their own; Append keeps refusing.
  EXPECT_EQ(s.AssignLeft("abc", 2), 1);
  EXPECT_STREQ(s.m_pszData, "ab");
  EXPECT_EQ(s.Append("x"), 0);
  EXPECT_STREQ(s.m_pszData, "ab");
}

TEST(TextStringWithoutMemory, ConstructionOfTheEmptyTextSetsTheErrorFlag) {
  FailAllocationAfter(0);
  CTextString s;
  ASSERT_TRUE(StopFailing());
  EXPECT_EQ(s.m_bError, 1);
  EXPECT_STREQ(s.m_pszData, "");
  EXPECT_EQ(s.Insert(2, "x", 0), 1);
  EXPECT_STREQ(s.m_pszData, "  x");
}

// Each operation is run with its first, second, ... allocation failing until
// it runs with none failing. A failed run gives 0 and leaves the text as it
// was; the run without failure gives the expected text.
TEST(TextStringWithoutMemory, FailedAllocationsLeaveTheObjectUnchanged) {
  using zentor::PathForm;
  struct Case {
    const char* pszName;
    const char* pszInitial;
    std::function<int(CTextString&)> operation;
    const char* pszExpected;
    int nResult = 1;
  };
  const Case cases[] = {
      {"Assign", "abc",
       [](CTextString& s) { return std::strcmp(s.Assign("xyz").m_pszData, "xyz") == 0 ? 1 : 0; },
       "xyz"},
      {"AssignLeft", "abc", [](CTextString& s) { return s.AssignLeft("xyz", 2); }, "xy"},
      {"Append", "abc", [](CTextString& s) { return s.Append("def"); }, "abcdef"},
      {"Insert inside", "abc", [](CTextString& s) { return s.Insert(1, "xy", 0); }, "axybc"},
      {"Insert beyond", "abc", [](CTextString& s) { return s.Insert(5, "xy", 0); }, "abc  xy"},
      {"Extract", "abcdef",
       [](CTextString& s) {
         std::unique_ptr<CTextString> part(s.Extract(1, 2));
         return part != nullptr && std::strcmp(part->m_pszData, "bc") == 0 ? 1 : 0;
       },
       "adef"},
      {"Extract nothing", "abcdef",
       [](CTextString& s) {
         std::unique_ptr<CTextString> part(s.Extract(8, 2));
         return part != nullptr && part->IsEmpty() ? 1 : 0;
       },
       "abcdef"},
      {"ReplaceAll", "a-b-c", [](CTextString& s) { return s.ReplaceAll("-", "+"); }, "a+b+c", 2},
      {"ReplaceAfterLast", "size :1", [](CTextString& s) { return s.ReplaceAfterLast(" :", "2"); },
       "size :2"},
      {"ReplaceAfterLast without marker", "size",
       [](CTextString& s) { return s.ReplaceAfterLast(" :", "2"); }, "size :2"},
      {"JoinPath", "old",
       [](CTextString& s) { return s.JoinPath("/data", "x.txt", PathForm::Posix); }, "/data/x.txt"},
      {"JoinPath name only", "old",
       [](CTextString& s) { return s.JoinPath(" ", "x.txt", PathForm::Posix); }, "x.txt"},
      {"AssignPathPart", "old",
       [](CTextString& s) { return s.AssignPathPart(R"(C:\d\x.txt)", 0, 1, 1, PathForm::Windows); },
       "x.txt"},
  };
  for (const Case& c : cases) {
    int nPassing = 0;
    for (;; ++nPassing) {
      CTextString s(c.pszInitial);
      FailAllocationAfter(nPassing);
      const int nResult = c.operation(s);
      if (!StopFailing()) {
        EXPECT_EQ(nResult, c.nResult) << c.pszName;
        EXPECT_STREQ(s.m_pszData, c.pszExpected) << c.pszName;
        break;
      }
      EXPECT_EQ(nResult, 0) << c.pszName << ", allocation " << nPassing + 1 << " failed";
      EXPECT_STREQ(s.m_pszData, c.pszInitial) << c.pszName << ", allocation " << nPassing + 1;
    }
    EXPECT_GT(nPassing, 0) << c.pszName << " never allocated";
  }
}

TEST(TextStringWithoutMemory, OversizedTextsAreRefused) {
  // A length that positions cannot address is refused before any allocation.
  CTextString s("abc");
  EXPECT_EQ(s.Insert(2147483647, "x", 0), 0);
  EXPECT_EQ(s.Insert(1, "x", 2147483647), 0);
  EXPECT_STREQ(s.m_pszData, "abc");
}

}  // namespace
