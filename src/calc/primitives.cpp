#include "calc/primitives.h"
