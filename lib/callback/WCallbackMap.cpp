/*
 * Generates the int table's ordinary members, which other sources then only link against.
 */
#include "WCallbackMap.h"

template class WCallbackMap<int>;
