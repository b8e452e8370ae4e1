#include "engine/Renderer/Direct3D9/GFXEffectFileReader.h"
#include "tests/TestPaths.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The effect files' fuzz entry: any bytes read as an effect file of the
// data folder's effects (parameters, annotations, techniques, passes and
// their states, GLSL sources), its includes read beside it from the data
// folder as the game's are. No device is needed: the reader makes plain
// records, which the runtime builds from afterwards.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string name = std::string(GetTestDataDir()) + "/Gfx/fx/fxo/Fuzz.fxo";
    CGFXEffectFileReader reader(nullptr);
    reader.SetLogErrors(false);
    SGFXEffectFileData effect;
    reader.ReadText(reinterpret_cast<const char*>(data), size, name.c_str(), effect);
    return 0;
}
