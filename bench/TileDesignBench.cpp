// Tile designs: generated sets of 250 and 500 designs of 20 objects each
// (a path of three waypoints and an effect trigger too) read from XML with
// the linking step, and from the definition image; and the graphic cache's
// key build and look-up for 5,000 placed designs in eight owners' colours.
// Each reports its time per design (per placement), which stays flat as
// the set grows: designs and staged elements are found by name hash.

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/SceneNode.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefinitionStream.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Three benchmarks share one process-wide set of definitions, so each registers the definition
// types, loads its own set through LoadDesignSet and unloads it at the end. The benchmark library
// may call a function several times while it settles the iteration count, and this setup and
// teardown lets every call stand alone. The first times the XML read itself, while the other two
// load from XML untimed and then time reading a saved image or looking up cached graphics.
constexpr int OBJECTS_PER_DESIGN = 20;
constexpr int PLACEMENTS = 5000;
constexpr int OWNERS = 8;

// The InternalName values must match the ObjectDefName values MakeDesignsXml writes, since the
// objects refer to their props by name.
const char* const PROPS_XML = "<PropModelTypes>"
                              "<PropModelType InternalName='Prop_Boulder'><DisplayName>Boulder</DisplayName>"
                              "</PropModelType>"
                              "<PropModelType InternalName='Prop_Lantern'><DisplayName>Lantern</DisplayName>"
                              "</PropModelType>"
                              "</PropModelTypes>";

// count designs in one "TileDesigns" text, each with its objects, a path of
// three waypoints and an effect trigger; element names repeat in every
// design, as the editor writes them.
std::string MakeDesignsXml(int count)
{
    std::string text = "<TileDesigns>";
    // snprintf cuts a longer piece short without an error, which would leave broken XML. The
    // longest piece now is an object, at about 193 characters.
    char line[256];
    for (int d = 0; d < count; ++d) {
        std::snprintf(line, sizeof(line), "<TileDesign InternalName='TD_Bench_%d'><DisplayName>Bench %d</DisplayName>"
                                          "<SubTileFlags>%d</SubTileFlags>",
                      d, d, d % 16);
        text += line;
        for (int o = 0; o < OBJECTS_PER_DESIGN; ++o) {
            // Kind, level and position all follow from the index: object 9 is a Prop_Lantern with
            // ObjectLOD 1 + 9 % 7 = 3 at 9,0,-9.
            std::snprintf(line, sizeof(line),
                          "<TileDesignObject InternalName='_obj%d'><ObjectType>PropModelType</ObjectType>"
                          "<ObjectDefName>%s</ObjectDefName><ObjectLOD>%d</ObjectLOD>"
                          "<Position>%d,0,%d</Position></TileDesignObject>",
                          o, o % 2 == 0 ? "Prop_Boulder" : "Prop_Lantern", 1 + o % 7, o, -o);
            text += line;
        }
        text += "<TileDesignPath InternalName='_path0'>";
        for (int w = 0; w < 3; ++w) {
            std::snprintf(line, sizeof(line),
                          "<TileDesignPathWaypoint InternalName='_path0_waypoint%d'><Position>%d,0,0</Position>"
                          "<TimeToWaypoint>%d</TimeToWaypoint></TileDesignPathWaypoint>",
                          w, w * 10, w);
            text += line;
        }
        text += "</TileDesignPath><EffectTrigger InternalName='Fx0'><EffectName>Fx_Smoke</EffectName>"
                "</EffectTrigger></TileDesign>";
    }
    return text + "</TileDesigns>";
}

void LoadProps()
{
    GenericLoadXMLBuffer(PROPS_XML, std::strlen(PROPS_XML), "props.xml", nullptr, nullptr, 0);
}

// Unloads everything and reads the set again, linked.
void LoadDesignSet(const std::string& xml)
{
    // Every pass starts without the previous pass's designs, so repeated loads don't pile up. The
    // props go with them and must be read again.
    UnloadAllDefinitions();
    LoadProps();
    GenericLoadXMLBuffer(xml.data(), xml.size(), "designs.xml", nullptr, nullptr, 0);
    // Linking works on what the read has staged, so it has to come after the whole text is in.
    CTileDesignManager::LinkStagedElements();
}

// The library multiplies the value by the iterations, divides by the seconds and inverts the
// result. With 250 designs and 10 iterations in 0.5 s, 250e-6 * 10 / 0.5 = 0.005 inverts to 200
// microseconds per design.
void PerDesign(benchmark::State& state, int count)
{
    state.counters["us_per_design"] =
        benchmark::Counter(double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_TileDesignXmlLoadAndLink(benchmark::State& state)
{
    RegisterDataDefTypes();
    const int count = int(state.range(0));
    const std::string xml = MakeDesignsXml(count);
    for (auto _ : state) {
        // The timing takes in the unload and the props as well as the designs and their linking.
        LoadDesignSet(xml);
    }
    // Each pass replaces the set, so this counts the last one. A failure only marks the run, and
    // control still reaches the unload below.
    if (CTileDesignManager::GetTileDesignCount() != uint32_t(count)) {
        state.SkipWithError("the designs did not all load");
    }
    PerDesign(state, count);
    UnloadAllDefinitions();
}
BENCHMARK(BM_TileDesignXmlLoadAndLink)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_TileDesignImageLoad(benchmark::State& state)
{
    RegisterDataDefTypes();
    const int count = int(state.range(0));
    LoadDesignSet(MakeDesignsXml(count));
    // The last argument is 1 for the archive written here and 0 for the ones read below; both
    // carry the same version and build number.
    CSaveArchive writer("bench", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    SaveAllDefinitions(&writer);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    const std::vector<uint8_t> image(bytes, bytes + length);
    for (auto _ : state) {
        // A fresh reader per pass starts at the beginning of the image, so creating and opening it
        // is timed too.
        CSaveArchive reader("bench", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        reader.OpenFromMemory(image.data(), image.size(), 0, 1);
        if (LoadAllDefinitions(&reader, 1) == 0) {
            state.SkipWithError("the image did not load");
            // SkipWithError doesn't leave the loop by itself. Breaking rather than returning keeps
            // the unload at the end.
            break;
        }
    }
    PerDesign(state, count);
    UnloadAllDefinitions();
}
BENCHMARK(BM_TileDesignImageLoad)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

// A graphic for the cache; nothing draws it.
class CBenchGraphic : public CSceneNode
{
public:
    const char* GetName() const override { return "BenchGraphic"; }
    void SetName(const char*) override {}
    void SetHidden(bool) override {}
    bool IsHidden() const override { return false; }
    CSceneNode* GetParent() const override { return nullptr; }
    // Reports success but keeps no child, which is why RemoveChild has nothing to remove and
    // fails.
    HRESULT AddChild(CSceneNode*) override { return S_OK; }
    HRESULT RemoveChild(CSceneNode*) override { return E_FAIL; }
    bool HasSameName(const CSceneNode*) const override { return false; }
    void SetWorldMatrix(const float*) override {}
};

void BM_TileDesignCacheKeyLookup(benchmark::State& state)
{
    RegisterDataDefTypes();
    const int count = 250;
    LoadDesignSet(MakeDesignsXml(count));
    const STileDesignLighting light = GetDefaultTileDesignLighting();
    std::vector<std::vector<SDefColor>> owners;
    for (int o = 0; o < OWNERS; ++o) {
        // Only the first component tells owners apart: 0, 0.125 and so on up to 0.875, giving
        // eight distinct colour sets.
        owners.emplace_back(CTileDesign::COLOR_SLOT_COUNT, SDefColor{float(o) / OWNERS, 0.5f, 0.25f, 1.0f});
    }
    CBenchGraphic* graphic = new CBenchGraphic();
    // The bench's own reference keeps the graphic alive until the final Release, after the
    // definitions are unloaded.
    graphic->AddRef();
    std::vector<CTileDesign*> designs;
    for (uint32_t i = 0; i < CTileDesignManager::GetTileDesignCount(); ++i) {
        CTileDesign* design = CTileDesignManager::GetTileDesign(i);
        for (const std::vector<SDefColor>& colours : owners) {
            // These arguments must match the GetGraphic call below, or the look-ups would miss.
            // One graphic serves all 250 * 8 = 2000 registrations.
            design->RegisterGraphic(graphic, nullptr, colours.data(), CTileDesign::COLOR_SLOT_COUNT, nullptr, light);
        }
        designs.push_back(design);
    }
    int found = 0;
    for (auto _ : state) {
        for (int p = 0; p < PLACEMENTS; ++p) {
            // Design and owner step together, so the pairs repeat after 1000 placements, the least
            // common multiple of 250 and 8. Each pass meets 1000 different pairs five times.
            CTileDesign* design = designs[size_t(p) % designs.size()];
            const std::vector<SDefColor>& colours = owners[size_t(p) % OWNERS];
            if (CSceneNode* cached =
                    design->GetGraphic(nullptr, colours.data(), CTileDesign::COLOR_SLOT_COUNT, nullptr, light)) {
                ++found;
                // Gives back the reference that came with the look-up; otherwise the graphic's
                // count would grow with every hit.
                cached->Release();
            }
        }
    }
    benchmark::DoNotOptimize(found);
    // Same arithmetic as PerDesign: a pass of 2 ms over 5000 placements gives 0.4 microseconds.
    state.counters["us_per_placement"] =
        benchmark::Counter(double(PLACEMENTS) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    // The references taken with GetTileDesign are given back before the definitions are unloaded.
    for (CTileDesign* design : designs) {
        design->Release();
    }
    UnloadAllDefinitions();
    graphic->Release();
}
BENCHMARK(BM_TileDesignCacheKeyLookup)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
