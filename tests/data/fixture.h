// A realistic sub-item of works made from code, for tests, benchmarks and
// the example project: stations at a fixed spacing from K0+000, undulating
// ground lines, one of the shipped highway templates, a vertical alignment,
// superelevation and widening on horizontal curves, measurement periods
// with measurement lines, a rock stretch and a typed distance. Everything
// comes from a fixed seed, so two builds with the same options are equal.
#pragma once

#include <cstdint>

#include "framework/cstring.h"
#include "model/project.h"

namespace ewfixture {

struct Options {
    int stations = 101;               // from K0+000 every `spacing` metres
    double spacing = 20.0;
    int groundPointsMin = 30;         // per station, both sides together
    int groundPointsMax = 60;
    int periods = 3;
    uint64_t seed = 20240520;
    CString templateName = "二级公路（双车道，路基宽12m）";
    CString libraryPath;              // empty: the shipped template_vx.dat
    bool calculate = true;            // level-0 recalculation and profile lines
};

// The template library that the build ships in the program folder.
CString ShippedLibraryPath();

// Fills an empty contract section: copies of every library template (with
// fixed identifiers) and one sub-item built from the options. Returns the
// sub-item, or none when the library cannot be read or holds no template
// of that name (the section is then left empty).
CAProject* BuildSection(CAProjectParent& section, const Options& options = Options());

// The station text the system gives a chainage of its own: "K%d" and
// "+%.3f" without a trailing ".000".
CString StationName(double chainage);

}  // namespace ewfixture
