// The GUI core's costs: loading layouts, measuring and wrapping text, and
// walking a window tree. Each part lives in a header of its own, included
// here once it exists, so that each can grow without touching the others.
//
// Layouts (GuiCoreBenchLayout.h): the generated 500-object screen
// (data/Screens/GuiBenchWnd.zudedo) converted cold (cache and packs
// dropped: the pack is opened and every image header read again; in ms)
// and warm (the cached records handed out; in µs), with the image headers
// read per load.

#include <benchmark/benchmark.h>

#include "bench/GuiCoreBenchLayout.h"

#if __has_include("bench/GuiCoreBenchText.h")
#include "bench/GuiCoreBenchText.h"
#endif

#if __has_include("bench/GuiCoreBenchTree.h")
#include "bench/GuiCoreBenchTree.h"
#endif

BENCHMARK_MAIN();
