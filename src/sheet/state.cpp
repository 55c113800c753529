#include "sheet/state.h"
