// The window system and the class library's window classes in one include.
#pragma once

#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/CommCtrl.h"
#include "platform/window/ModuleResources.h"
#include "platform/window/ModuleState.h"
#include "platform/window/VirtualScreen.h"
#include "platform/window/WinUser.h"
#include "platform/window/WindowDC.h"
