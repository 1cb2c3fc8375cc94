// CTextString: the system's own heap string of 8-bit characters (paths, status
// texts, messages), with int 1/0 success results, path join and path-part
// splitting, and the free text helpers TrimLine, FindText, CompareText and
// TextLength. No platform code: the path form is a parameter whose default is
// the native one, so both forms can be exercised on any host.
#pragma once

#include <cstddef>

namespace zentor {

// Path form: Windows puts a backslash between folders and a colon after a
// drive letter; POSIX puts a slash between folders and has no drive.
enum class PathForm { Windows, Posix };

// The form of the system built for: a matter of the path text's format, which
// the string class handles in both forms, not a service of the system. The
// build names it (ZENTOR_NATIVE_PATH_FORM is Windows or Posix).
inline constexpr PathForm kNativePathForm = PathForm::ZENTOR_NATIVE_PATH_FORM;

// The folder separator of a path form.
constexpr char PathSeparator(PathForm form) {
  return form == PathForm::Windows ? '\\' : '/';
}

}  // namespace zentor

class CTextString {
 public:
  // Copies the text (null gives the empty text). When no buffer can be
  // obtained the text is empty and m_bError is set to 1.
  explicit CTextString(const char* pszText = nullptr);
  ~CTextString();
  CTextString(const CTextString&) = delete;
  CTextString& operator=(const CTextString&) = delete;

  // Every operation below accepts texts that lie inside this object's own
  // buffer. Where an operation needs a new buffer and none can be obtained, it
  // leaves the object unchanged and gives 0 (Extract: null).

  // Null or empty empties the text; any other text becomes the content.
  CTextString& Assign(const char* pszText);
  // The first min(nCount, length) characters become the content; 0 for a
  // null text or a count of 0 or less.
  int AssignLeft(const char* pszText, int nCount);
  // 0 for a null text or while m_bError is set.
  int Append(const char* pszText);
  // nCount characters of the text at nPos (0: the text's length), padded with
  // blanks; beyond the end the gap is filled with blanks and the text's
  // trailing blanks are dropped. 0 for a negative position or count.
  int Insert(int nPos, const char* pszText, int nCount);
  // 0 for a negative position or count; 1 otherwise, also when nothing is left
  // to remove.
  int Remove(int nPos, int nCount);
  // Takes nCount characters at nPos (a negative count: the rest) out of this
  // text into a new heap object that the caller deletes. Null for a negative
  // position or when no object can be made; this object is then unchanged.
  CTextString* Extract(int nPos, int nCount);
  // Replaces the occurrences from left to right, at most 32767 of them, and
  // gives their number. A null replacement counts as the empty text.
  int ReplaceAll(const char* pszFind, const char* pszReplacement);
  // Keeps the text up to and including the last marker and appends the
  // addition; without a marker appends the marker and the addition.
  int ReplaceAfterLast(const char* pszMarker, const char* pszAddition);
  // Directory (trimmed as by TrimLine), separator and name.
  int JoinPath(const char* pszDirectory, const char* pszName,
               zentor::PathForm form = zentor::kNativePathForm);
  // Copies the directory, name or extension part selected by the three 0/1
  // flags (rows 1 0 0, 0 1 1, 0 0 1, 1 1 1, 1 1 0 and 0 1 0).
  int AssignPathPart(const char* pszPath, int bDirectory, int bName, int bExtension,
                     zentor::PathForm form = zentor::kNativePathForm);

  // Convenience readers; the text is also reachable through m_pszData.
  const char* Text() const { return m_pszData; }
  int Length() const;
  bool IsEmpty() const { return m_pszData[0] == '\0'; }

  unsigned char m_bError = 0;  // 1 when construction obtained no buffer
  char* m_pszData = nullptr;   // owned, always zero-terminated

 private:
  // Assign with a result: 1, or 0 when no buffer could be obtained.
  int AssignText(const char* pszText);
  // The nLength characters at pszText become the content (new buffer).
  int AssignRange(const char* pszText, std::size_t nLength);
  // Takes ownership of a new buffer (or refuses a null one: 0) and releases
  // the old buffer.
  int AdoptBuffer(char* pszNew);
  // Empties the text without a new buffer.
  void EmptyInPlace();
};

// In place: cuts the line at its first CR or LF and removes leading and
// trailing blanks and tabs. Null is ignored.
void TrimLine(char* pszLine);
// The first occurrence of the pattern in the text (case-sensitive); an empty
// pattern finds the terminating zero; null when either is null or there is no
// occurrence.
const char* FindText(const char* pszText, const char* pszPattern);
char* FindText(char* pszText, const char* pszPattern);
// 1 when equal, 0 when different. Without case sensitivity only a to z fold
// to A to Z. nCount > 0 compares at most that many characters; otherwise the
// whole texts. Two nulls are equal; one null differs.
int CompareText(const char* pszA, const char* pszB, int bCaseSensitive, int nCount);
// Characters before the terminating zero; 0 for null.
int TextLength(const char* pszText);
