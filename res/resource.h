// Resource ids of the program: dialogs, icon, strings, bitmap, manual, and the
// controls of the main dialog. Read by the resource compiler and by the code.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_ZENTOR_DIALOG 102
#define IDR_MAINFRAME 128
#define IDR_MANUAL 129
#define IDB_DONATION 1012

// Command id of the About item of the system menu.
#define IDM_ABOUTBOX 0x0010

// Controls of the main dialog.
#define IDC_DIRECTORY 1000
#define IDC_BROWSE_DIRECTORY 1001
#define IDC_BROWSE_SOURCE 1002
#define IDC_SOURCE_FILE 1003
#define IDC_FILE_LIST 1004
#define IDC_STATUS 1005
#define IDC_FILTER 1006
#define IDC_RUN 1007
#define IDC_STOP 1008
#define IDC_WINDOW_SIZE 1009
#define IDC_QUICK_FILTER 1010
#define IDC_SKIP 1011
#define IDC_DONATION_PICTURE 1014
#define IDC_DONATION_ADDRESS 1015
#define IDC_COPY_ADDRESS 1016
#define IDC_OPEN_MANUAL 1017
#define IDC_SUB_FOLDERS 1019

// Resource type of a dialog's initial control data.
#define RT_DLGINIT 240

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
