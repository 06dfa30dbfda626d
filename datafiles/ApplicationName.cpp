#include "ApplicationName.h"

CString g_strApplicationName;
