// Test helper: writes keys under HKEY_CLASSES_ROOT (an extension, its class,
// shell\open\command ...) and deletes every tree it wrote when it goes out of
// scope. Each test program uses names of its own so that programs running at
// the same time in one Wine prefix do not meet.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <set>
#include <string>

class RegisteredClassKeys {
 public:
  RegisteredClassKeys() = default;
  ~RegisteredClassKeys() {
    for (const std::string& name : m_trees) {
      RegDeleteTreeA(HKEY_CLASSES_ROOT, name.c_str());
      RegDeleteKeyA(HKEY_CLASSES_ROOT, name.c_str());
    }
  }
  RegisteredClassKeys(const RegisteredClassKeys&) = delete;
  RegisteredClassKeys& operator=(const RegisteredClassKeys&) = delete;

  // Creates the key (a path below HKEY_CLASSES_ROOT) and, unless pszValue is
  // null, sets its default value. False when the registry refuses.
  bool Set(const std::string& path, const char* pszValue) {
    Forget(path.substr(0, path.find('\\')));
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &hKey, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    LONG nResult = ERROR_SUCCESS;
    if (pszValue != nullptr) {
      nResult = RegSetValueA(hKey, nullptr, REG_SZ, pszValue,
                             static_cast<DWORD>(std::string(pszValue).size()));
    }
    RegCloseKey(hKey);
    return nResult == ERROR_SUCCESS;
  }

  // Removes the top-level tree now (and again at the end), so that what an
  // earlier, interrupted run left behind does not count.
  void Forget(const std::string& name) {
    if (m_trees.insert(name).second) {
      RegDeleteTreeA(HKEY_CLASSES_ROOT, name.c_str());
      RegDeleteKeyA(HKEY_CLASSES_ROOT, name.c_str());
    }
  }

 private:
  std::set<std::string> m_trees;
};

#endif
