// CTextString: the system's own heap string of 8-bit characters (paths, status
// texts, messages), with int 1/0 success results, path join and path-part
// splitting, and the free text helpers TrimLine, FindText, CompareText and
// TextLength. No platform code: the path form is a parameter whose default is
// the native one, so both forms can be exercised on any host.
#pragma once

namespace zentor {

// Path form: Windows puts a backslash between folders and a colon after a
// drive letter; POSIX puts a slash between folders and has no drive.
enum class PathForm { Windows, Posix };

#ifdef _WIN32
inline constexpr PathForm kNativePathForm = PathForm::Windows;
#else
inline constexpr PathForm kNativePathForm = PathForm::Posix;
#endif

// The folder separator of a path form.
constexpr char PathSeparator(PathForm form) {
  return form == PathForm::Windows ? '\\' : '/';
}

}  // namespace zentor

class CTextString {
 public:
  explicit CTextString(const char* pszText = nullptr);
  ~CTextString();
  CTextString(const CTextString&) = delete;
  CTextString& operator=(const CTextString&) = delete;

  CTextString& Assign(const char* pszText);
  int AssignLeft(const char* pszText, int nCount);
  int Append(const char* pszText);
  int Insert(int nPos, const char* pszText, int nCount);
  int Remove(int nPos, int nCount);
  CTextString* Extract(int nPos, int nCount);
  int ReplaceAll(const char* pszFind, const char* pszReplacement);
  int ReplaceAfterLast(const char* pszMarker, const char* pszAddition);
  int JoinPath(const char* pszDirectory, const char* pszName,
               zentor::PathForm form = zentor::kNativePathForm);
  int AssignPathPart(const char* pszPath, int bDirectory, int bName, int bExtension,
                     zentor::PathForm form = zentor::kNativePathForm);

  // Convenience readers; the text is also reachable through m_pszData.
  const char* Text() const { return m_pszData; }
  int Length() const;
  bool IsEmpty() const { return m_pszData[0] == '\0'; }

  unsigned char m_bError = 0;  // 1 when construction obtained no buffer
  char* m_pszData = nullptr;   // owned, always zero-terminated
};

void TrimLine(char* pszLine);
const char* FindText(const char* pszText, const char* pszPattern);
int CompareText(const char* pszA, const char* pszB, int bCaseSensitive, int nCount);
int TextLength(const char* pszText);
