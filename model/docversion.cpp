/*
 * Defines both versions, equal at first, so no older layout applies.
 */
#include "model/docversion.h"

int g_nDocVersion = 620;
int g_nDocVersionRead = 620;
