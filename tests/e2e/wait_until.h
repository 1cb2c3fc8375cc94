// Waiting for another process: polls a condition until it holds or a generous
// time-out has passed. Every wait of the end-to-end test goes through here.
#pragma once

#include <windows.h>

template <class Condition>
bool WaitUntil(Condition fnHolds, DWORD dwTimeoutMs, DWORD dwStepMs = 20) {
  const ULONGLONG nStart = GetTickCount64();
  for (;;) {
    if (fnHolds()) return true;
    if (GetTickCount64() - nStart >= dwTimeoutMs) return fnHolds();
    Sleep(dwStepMs);
  }
}
