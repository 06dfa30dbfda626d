// The drawing stack in one include: records and constants, the handle-based
// interface, surface contexts for the window system, the class library's
// wrappers, and the test hooks.
#pragma once

#include "CDC.h"
#include "CGdiObject.h"
#include "GdiApi.h"
#include "GdiTesting.h"
#include "GdiTypes.h"
#include "Region.h"
#include "SurfaceDC.h"
