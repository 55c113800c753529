#include "calc/limits.h"
