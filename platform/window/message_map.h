// Message maps: each window class lists, in a static table, which messages and
// control notifications go to which of its member handlers. The table is
// written with the macros below, in the style the application's dialogs use:
//
//   class CMyDlg : public CDialogEx {
//     ...
//     DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialogEx)
//     ON_BN_CLICKED(IDC_RUN, &CMyDlg::OnRun)
//     ON_WM_TIMER()
//   END_MESSAGE_MAP()
//
// Each entry holds a small function that calls the member on the object of the
// class that declared the map; a message no entry takes goes to the base
// class's map, and finally to the window's default processing.
#pragma once

#include "platform/window/win_types.h"

class CWnd;

// Calls one handler: the window, the message's two parameters; the result is
// the message's result.
using AfxHandlerThunk = LRESULT (*)(CWnd* pWnd, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message, 0 ends the table
  UINT nCode;     // notification code for WM_COMMAND entries
  UINT nID;       // control id for WM_COMMAND entries
  AfxHandlerThunk pfnThunk;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Finds the entry for a message in a map and its bases; null when none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, WPARAM wParam);

// Declares the map in a class; the members that follow it are protected.
#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { \
    return GetThisMessageMap();                       \
  }                                                   \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
    using ThisClass = theClass;                       \
    using TheBaseClass = baseClass;                   \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, nullptr }                                                                          \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

// Wraps a call on the map's own class into a thunk.
#define AFX_THUNK(call)                                                                       \
  [](CWnd* pWnd, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam) -> LRESULT { \
    ThisClass* pThis = static_cast<ThisClass*>(pWnd);                                         \
    call;                                                                                     \
  }

// Control notifications (WM_COMMAND with a code and a control id).
#define ON_CONTROL(code, id, memberFxn)                         \
  {                                                             \
    WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), \
        AFX_THUNK((pThis->*(memberFxn))(); return 0)            \
  }                                                             \
  ,
#define ON_COMMAND(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)

// A message of the application's own: LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
  {static_cast<UINT>(message), 0, 0, AFX_THUNK(return (pThis->*(memberFxn))(wParam, lParam))},

// Window messages, each to the handler of the usual name.
#define ON_WM_TIMER()                                                                    \
  { WM_TIMER, 0, 0, AFX_THUNK(pThis->OnTimer(static_cast<UINT_PTR>(wParam)); return 0) } \
  ,
#define ON_WM_DESTROY()                                         \
  { WM_DESTROY, 0, 0, AFX_THUNK(pThis->OnDestroy(); return 0) } \
  ,
#define ON_WM_CLOSE()                                       \
  { WM_CLOSE, 0, 0, AFX_THUNK(pThis->OnClose(); return 0) } \
  ,
#define ON_WM_PAINT()                                       \
  { WM_PAINT, 0, 0, AFX_THUNK(pThis->OnPaint(); return 0) } \
  ,
#define ON_WM_SYSCOMMAND()                                                                        \
  {                                                                                               \
    WM_SYSCOMMAND, 0, 0,                                                                          \
        AFX_THUNK(pThis->OnSysCommand(static_cast<UINT>(wParam & 0xFFFFFFFFu), lParam); return 0) \
  }                                                                                               \
  ,
#define ON_WM_QUERYDRAGICON() \
  {WM_QUERYDRAGICON, 0, 0, AFX_THUNK(return reinterpret_cast<LRESULT>(pThis->OnQueryDragIcon()))},
#define ON_WM_SIZING()                                                     \
  {                                                                        \
    WM_SIZING, 0, 0,                                                       \
        AFX_THUNK(pThis->OnSizing(static_cast<UINT>(wParam & 0xFFFFFFFFu), \
                                  reinterpret_cast<LPRECT>(lParam));       \
                  return TRUE)                                             \
  }                                                                        \
  ,
#define ON_WM_SIZE()                                                                     \
  {                                                                                      \
    WM_SIZE, 0, 0,                                                                       \
        AFX_THUNK(pThis->OnSize(static_cast<UINT>(wParam & 0xFFFFFFFFu), LOWORD(lParam), \
                                HIWORD(lParam));                                         \
                  return 0)                                                              \
  }                                                                                      \
  ,
