/*
 * Implements the run-time class information of CCopiedLine, without archive support.
 */
#include "model/copiedline.h"

IMPLEMENT_DYNAMIC(CCopiedLine, CObject)
