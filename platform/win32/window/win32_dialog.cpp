// CDialogEx over the Win32 API: DialogBoxParam builds the dialog from its
// template; at WM_INITDIALOG the window is tied to its object, so that every
// later message goes through the object's message map, and OnInitDialog runs.
// The initial control data comes from the template's RT_DLGINIT resource.
#include <cstring>

#include "platform/win32/window/win32_window.h"
#include "platform/window/afx_backend.h"

namespace {

constexpr WORD kDialogInitType = 240;

INT_PTR CALLBACK LayerDialogProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  CDialogEx* pDialog = reinterpret_cast<CDialogEx*>(lParam);
  win32_window::Subclass(hWnd, *pDialog);
  return pDialog->OnInitDialog();
}

template <class T>
bool ReadValue(const unsigned char*& pData, const unsigned char* pEnd, T& value) {
  if (static_cast<size_t>(pEnd - pData) < sizeof(T)) return false;
  std::memcpy(&value, pData, sizeof(T));
  pData += sizeof(T);
  return true;
}

}  // namespace

INT_PTR CDialogEx::DoModal() {
  // Without a parent the main window owns the dialog, as in the framework:
  // it is disabled while the dialog runs and the dialog stays in front of it.
  CWnd* pParent = AfxWindowAccess::Parent(*this);
  if (pParent == nullptr && AfxGetApp() != nullptr) pParent = AfxGetApp()->m_pMainWnd;
  HWND hParent =
      pParent != nullptr && pParent != this && pParent->IsWindow() ? pParent->m_hWnd : nullptr;
  m_bEnding = false;
  INT_PTR nResult = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nIDTemplate),
                                    hParent, &LayerDialogProc, reinterpret_cast<LPARAM>(this));
  m_bEnding = false;
  return nResult;
}

void CDialogEx::EndDialog(int nResult) {
  HWND hWnd = m_hWnd;
  CallOnWindowThread([&] {
    m_bEnding = true;
    m_nModalResult = nResult;
    ::EndDialog(hWnd, nResult);
  });
}

std::vector<AfxInitItem> AfxBackendDialogInitData(UINT nIDTemplate) {
  std::vector<AfxInitItem> items;
  HMODULE hModule = GetModuleHandleA(nullptr);
  HRSRC hInfo =
      FindResourceA(hModule, MAKEINTRESOURCEA(nIDTemplate), MAKEINTRESOURCEA(kDialogInitType));
  HGLOBAL hData = hInfo != nullptr ? LoadResource(hModule, hInfo) : nullptr;
  const unsigned char* pData =
      hData != nullptr ? static_cast<const unsigned char*>(LockResource(hData)) : nullptr;
  if (pData == nullptr) return items;
  const unsigned char* pEnd = pData + SizeofResource(hModule, hInfo);
  WORD wControl = 0;
  WORD wMessage = 0;
  DWORD dwLength = 0;
  while (ReadValue(pData, pEnd, wControl) && wControl != 0 && ReadValue(pData, pEnd, wMessage) &&
         ReadValue(pData, pEnd, dwLength) && dwLength <= static_cast<DWORD>(pEnd - pData)) {
    std::string strText(reinterpret_cast<const char*>(pData), dwLength);
    items.push_back({static_cast<int>(wControl), wMessage, strText.substr(0, strText.find('\0'))});
    pData += dwLength;
  }
  return items;
}
