#pragma once

#include "engine/Core/SaveArchive.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The global terrain type list filled with one small set of types for one
// test, emptied again afterwards. Types are made as the XML reader makes
// them: find-or-create, then fields.
class CScopedTerrainTypes
{
public:
    using SField = std::pair<std::string, std::string>;

    CScopedTerrainTypes() { ClearTerrainTypes(); }
    ~CScopedTerrainTypes() { ClearTerrainTypes(); }

    // A type with the given fields; the list keeps it, the pointer borrows.
    CTerrainType* Add(const char* name, const std::vector<SField>& fields)
    {
        CTerrainType* type = FindOrCreateTerrainType(name);
        for (const SField& field : fields) {
            type->SetField(field.first.c_str(), field.second.c_str());
        }
        type->Release();
        return type;
    }

    // One base terrain per category, named after it: "Land" .. "ChasmEdge",
    // passable by land units except Water, Mountain, Cliff and Chasm.
    void AddOnePerCategory()
    {
        const char* names[] = {"Land", "Water", "Mountain", "Forest", "Beach",
                               "Cliff", "City", "Coastal", "Chasm", "ChasmEdge"};
        for (const char* name : names) {
            const std::string category = name;
            const bool land = category != "Water" && category != "Mountain" && category != "Cliff" &&
                              category != "Chasm";
            Add(name, {{"Category", category},
                       {"IsBaseTerrain", "1"},
                       {"PassableByLandUnits", land ? "1" : "0"},
                       {"PassableByWaterUnits", category == "Water" ? "1" : "0"},
                       {"MinHeight", "0"},
                       {"MaxHeight", "100"}});
        }
    }

    void Finish() { EXPECT_EQ(FinishTerrainTypeLoading(), 0); }

    // Borrowed; null when unknown.
    static CTerrainType* Get(const char* name)
    {
        CTerrainType* type = FindTerrainType(name);
        if (type != nullptr) {
            type->Release();
        }
        return type;
    }
};

// An archive holding what write put in, opened for reading as a saved game
// of the given version would be.
template <class Writer>
std::unique_ptr<CSaveArchive> MakeReadableArchive(int32_t version, Writer write)
{
    CSaveArchive writer("test", version, 1983, 1);
    write(writer);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    auto reader = std::make_unique<CSaveArchive>("test", 230, 1983, 0);
    EXPECT_EQ(reader->OpenFromMemory(bytes, length, 0, 1), 1);
    return reader;
}

// A saved form without its archive header, opened for reading as a saved
// game of the given version would hold it.
inline std::unique_ptr<CSaveArchive> ArchiveOf(const std::vector<uint8_t>& form, int32_t version = 230)
{
    return MakeReadableArchive(version, [&form](CSaveArchive& out) { out.Write(form.data(), form.size()); });
}

// Overwrites the little-endian 32-bit value at byte offset at, as a damaged
// or hostile file would hold it.
inline void PutInt32(std::vector<uint8_t>& form, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        form[at + i] = uint8_t((uint32_t(value) >> (8 * i)) & 0xFF);
    }
}
