// The names that both programs show and the files they keep, in one place:
// the vendor (also the name of the settings folder), the settings file, the
// manual's file and the main window's caption. Plain macros of string
// literals, because the resource compiler reads this file too; the version in
// the manual's name, the caption and the About box comes from the generated
// res/version.h.
#pragma once

#include "res/version.h"

#define ZENTOR_VENDOR_NAME "Morvane"
#define ZENTOR_SETTINGS_FILE_NAME "ZentorDlg.ini"
// The version in the name keeps other versions' manuals apart.
#define ZENTOR_MANUAL_FILE_NAME "ZentorManual.V" ZENTOR_VERSION_TEXT ".rtf"
#define ZENTOR_MAIN_CAPTION ZENTOR_VENDOR_NAME " - Zentor V" ZENTOR_VERSION_TEXT
// The About box: its first line keeps its words ("Zentor, Version 1.0")
// whatever the release; the second names the release the program file is.
#define ZENTOR_ABOUT_RELEASE "Release " ZENTOR_FILE_VERSION_TEXT
