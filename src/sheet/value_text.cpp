#include "sheet/value_text.h"
