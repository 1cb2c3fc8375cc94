// Windows look-up of the program registered for an extension: the extension's
// class under HKEY_CLASSES_ROOT, then the class's shell\open\command default
// value. Every key opened here is closed before the look-up returns.
#include "platform/registered_program.h"

#include <windows.h>

namespace zentor {
namespace {

constexpr LONG kClassNameSize = 64;  // a class name of up to 63 characters
constexpr LONG kCommandSize = 128;   // a command of up to 127 characters

// Closes the key it holds when it goes out of scope.
class CRegistryKey {
 public:
  CRegistryKey() = default;
  ~CRegistryKey() {
    if (m_hKey != nullptr) {
      RegCloseKey(m_hKey);
    }
  }
  CRegistryKey(const CRegistryKey&) = delete;
  CRegistryKey& operator=(const CRegistryKey&) = delete;

  // Opens the subkey of parent for reading; false on any non-zero result.
  bool Open(HKEY hParent, const char* pszSubkey) {
    return RegOpenKeyExA(hParent, pszSubkey, 0, KEY_READ, &m_hKey) == ERROR_SUCCESS;
  }
  HKEY Handle() const { return m_hKey; }

 private:
  HKEY m_hKey = nullptr;
};

// Reads the key's default value into a zeroed buffer of nSize bytes and
// returns the call's result. A value that fills the buffer to its last byte
// leaves no room for the terminating zero: it counts as too long.
LONG ReadDefaultValue(HKEY hKey, char* pszBuffer, LONG nSize) {
  ZeroMemory(pszBuffer, static_cast<SIZE_T>(nSize));
  LONG nBytes = nSize;
  const LONG nResult = RegQueryValueA(hKey, nullptr, pszBuffer, &nBytes);
  if (pszBuffer[nSize - 1] != '\0') {
    pszBuffer[nSize - 1] = '\0';
    return ERROR_MORE_DATA;
  }
  return nResult;
}

}  // namespace

bool GetRegisteredOpenCommand(const char* pszExtension, CTextString& command,
                              CTextString& message) {
  CTextString ext;
  DottedExtension(pszExtension, ext);

  CRegistryKey extensionKey;
  if (!extensionKey.Open(HKEY_CLASSES_ROOT, ext.Text())) {
    SetNotRegisteredMessage(ext.Text(), message);
    return false;
  }
  char szClassName[kClassNameSize];
  CRegistryKey classKey;
  CRegistryKey shellKey;
  // An empty class name would open HKEY_CLASSES_ROOT itself.
  if (ReadDefaultValue(extensionKey.Handle(), szClassName, kClassNameSize) != ERROR_SUCCESS ||
      szClassName[0] == '\0' || !classKey.Open(HKEY_CLASSES_ROOT, szClassName) ||
      !shellKey.Open(classKey.Handle(), "shell")) {
    SetLookupProblemMessage(ext.Text(), message);
    return false;
  }
  CRegistryKey actionKey;
  if (!actionKey.Open(shellKey.Handle(), kOpenAction)) {
    SetNoOpenActionMessage(ext.Text(), message);
    return false;
  }
  char szCommand[kCommandSize];
  CRegistryKey commandKey;
  if (!commandKey.Open(actionKey.Handle(), "command")) {
    SetLookupProblemMessage(ext.Text(), message);
    return false;
  }
  const LONG nResult = ReadDefaultValue(commandKey.Handle(), szCommand, kCommandSize);
  if (nResult != ERROR_SUCCESS && nResult != ERROR_INVALID_DATA) {
    SetLookupProblemMessage(ext.Text(), message);
    return false;
  }
  command.Assign(szCommand);
  return true;
}

}  // namespace zentor
