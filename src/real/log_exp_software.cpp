// The logarithm and the exponential of the software real: its own steps, each rounded
// correctly (extended_functions.cpp).
#include "real/extended.h"
#include "real/log_exp.h"

Real NaturalLog(Real x) {
    return log(x);
}

Real Exponential(Real x) {
    return exp(x);
}
