// Structure-layer outlines of a design-line build. Internal to the library.
#pragma once

#include "geometry/tmanage.h"

// Appends to outs[0..3] (main road, auxiliary road, non-motor lane,
// sidewalk; a null entry is skipped) eight segments per layer of the
// matching layer list, starting at the working points of the two halves.
void BuildLayerOutlines(const CTManage& t, const CTPointsInfo& infoL, const CTPointsInfo& infoR,
                        CObList* const outs[4]);
