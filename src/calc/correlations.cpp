#include "calc/correlations.h"
