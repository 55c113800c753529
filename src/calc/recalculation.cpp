#include "calc/recalculation.h"
