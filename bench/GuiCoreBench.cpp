// The GUI core's costs, each part in a header of its own so that each can
// grow without touching the others:
//
// Layouts (GuiCoreBenchLayout.h): the generated 500-object screen
// (data/Screens/GuiBenchWnd.zudedo) converted cold (cache and packs
// dropped: the pack is opened and every image header read again; in ms)
// and warm (the cached records handed out; in µs), with the image headers
// read per load.
// Text (GuiCoreBenchText.h): CalcTextRect and WrapToWidth on texts of
// 10,000 characters with a real DejaVu Sans width table; in µs, with the
// lines measured per text.
// Window tree (GuiCoreBenchTree.h): 300 windows walked into a draw tree
// and drawn on the null device, every window dirty or clean; in µs, with
// the strip engine's flushes and batches and the draw calls a frame.
//
//   cmake --preset default -DSUNDERMOOR_BENCH=ON && cmake --build --preset default --target GuiCoreBench
//   build/default/bench/GuiCoreBench

#include <benchmark/benchmark.h>

#include "bench/GuiCoreBenchLayout.h"
#include "bench/GuiCoreBenchText.h"
#include "bench/GuiCoreBenchTree.h"

BENCHMARK_MAIN();
