// The unit design pages and the design files.
//
// Rows:
// - BM_ReadDesignFilesAtStart: a user folder whose "Units" folder holds 500
//   design files (players' designs made from the sample's designable types,
//   each with its equipment, perks, colours and a long description), read
//   as the start-up reads them (LoadUserUnitDesigns, the folder loader with
//   the end-of-load steps of the designs), over the sample definitions;
//   ms a read of all 500. Between reads the designs leave the registry
//   again (not timed).
// Bench-only.

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UserItemFiles.h"
#include "game/Shell/HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr int32_t DESIGN_FILE_COUNT = 500;
constexpr const char* DESIGN_BENCH_PREFIX = "BenchDesign_";

// The sample definitions and a user folder of design files, made once.
class CDesignFileSet
{
public:
    CDesignFileSet()
    {
        if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
            return;
        }
        m_Folder = std::filesystem::temp_directory_path().string() + "/sundermoor-designbench-" +
                   std::to_string(::getpid());
        std::vector<SmartPtr<CUnitType>> bases;
        for (int32_t index = 0; index < GetUnitTypeCount(); ++index) {
            SmartPtr<CUnitType> type;
            type.Attach(GetUnitTypeByIndex(index));
            if (type && type->CanBeDesigned() != 0 && type->IsSovereign() == 0) {
                bases.push_back(type);
            }
        }
        if (bases.empty()) {
            return;
        }
        const std::string description(400, 'd');
        const float colour[4] = {0.5f, 0.25f, 0.75f, 1.0f};
        for (int32_t n = 0; n < DESIGN_FILE_COUNT; ++n) {
            SmartPtr<CUnitType> design(new CUnitType(bases[size_t(n) % bases.size()].Get()));
            design->SetKeepAlive(0);
            char name[64];
            std::snprintf(name, sizeof(name), "%s%03ld", DESIGN_BENCH_PREFIX, long(n));
            design->SetInternalName(name, 1);
            design->SetUserDesigned(1);
            design->SetField("DisplayName", name);
            design->SetField("Description", description.c_str());
            design->SetColor(CUnitType::MATERIAL_SLOT_FIRST + n % 14, colour);
            if (FAILED(design->WriteDesignFile(m_Folder.c_str(), name, 1))) {
                return;
            }
        }
        m_Ready = true;
    }

    ~CDesignFileSet()
    {
        RemoveDesigns();
        if (!m_Folder.empty()) {
            std::error_code error;
            std::filesystem::remove_all(m_Folder, error);
        }
        UnloadHeadlessDefinitions();
    }

    bool IsReady() const { return m_Ready; }
    const std::string& GetFolder() const { return m_Folder; }

    // The designs read by the last load leave the registry.
    int32_t RemoveDesigns()
    {
        int32_t removed = 0;
        for (int32_t n = 0; n < DESIGN_FILE_COUNT; ++n) {
            char name[64];
            std::snprintf(name, sizeof(name), "%s%03ld", DESIGN_BENCH_PREFIX, long(n));
            SmartPtr<CUnitType> type;
            type.Attach(FindUnitTypeByName(name));
            if (type) {
                RemoveUnitType(type.Get());
                ++removed;
            }
        }
        return removed;
    }

private:
    std::string m_Folder;
    bool m_Ready = false;
};

CDesignFileSet& GetDesignFileSet()
{
    static CDesignFileSet set;
    return set;
}

void BM_ReadDesignFilesAtStart(benchmark::State& state)
{
    CDesignFileSet& set = GetDesignFileSet();
    if (!set.IsReady()) {
        state.SkipWithError("the sample definitions or the design files could not be made");
        return;
    }
    int32_t read = 0;
    for (auto _ : state) {
        const uint32_t failures = LoadUserUnitDesigns(set.GetFolder());
        benchmark::DoNotOptimize(failures);
        state.PauseTiming();
        read = set.RemoveDesigns();
        state.ResumeTiming();
        if (failures != 0 || read != DESIGN_FILE_COUNT) {
            state.SkipWithError("not every design file was read");
            return;
        }
    }
    state.counters["designs"] = double(read);
}
} // namespace

BENCHMARK(BM_ReadDesignFilesAtStart)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
