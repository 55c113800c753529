#include "sheet/model.h"
