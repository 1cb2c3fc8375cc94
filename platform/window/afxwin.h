// The whole window layer in one include, for the application's dialogs.
#pragma once

#include "platform/window/app.h"
#include "platform/window/common_dialogs.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/gdi.h"
#include "platform/window/message_map.h"
#include "platform/window/win_types.h"
#include "platform/window/wnd.h"
