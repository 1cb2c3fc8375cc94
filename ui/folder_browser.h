// The folder browser of the directory picker: opens with the current folder
// selected (when there is one) and gives back the folder the user chose.
#pragma once

#include "platform/window/afxwin.h"
#include "support/text_string.h"

namespace Tallix {

// Shows the browser, preselecting the directory's text when it is not empty.
// 1 with the directory set to the chosen folder; 0 (cancel) with the
// directory unchanged.
int BrowseForDirectory(CTextString& strDirectory);

// The browser's callback: once the browser is up, selects the folder whose
// path the data points to. Always returns 0.
int CALLBACK BrowseCallback(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

}  // namespace Tallix
