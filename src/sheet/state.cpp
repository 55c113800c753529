#include "sheet/state.h"

SheetGlobals g_sheet;
