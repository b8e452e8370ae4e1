#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <map>
#include <string>

class CMapType;
class CMapTypeStyleData;
class CSaveArchive;

// How the world of a new game is to be made: a fixed map file or a generated
// map, the map type and style, the seed, the amounts of forests, mountains,
// goodie huts, dungeons, quests and spawns, pacing and wildlands, victory
// conditions and the placement choices. Filled by the set-up screens, read
// by the world's set-up and the map generator, carried in saved games.
//
// Reference counted (a new object starts at count 0, the last release frees
// it). Holds a reference on its map type and style.
//
// Threads: the game thread only.
class CMapSettings : public CCoreRefCount
{
public:
    static constexpr int32_t PLACEMENT_CHOICE_COUNT = 6;
    // Victory kinds, the keys of the victory options.
    static constexpr int32_t VICTORY_CONQUEST = 1;
    static constexpr int32_t VICTORY_MASTER_QUEST = 3;
    static constexpr int32_t VICTORY_SPELL = 4;
    static constexpr int32_t VICTORY_DIPLOMATIC = 5;

    CMapSettings();
    ~CMapSettings() override;

    CMapSettings(const CMapSettings&) = delete;
    CMapSettings& operator=(const CMapSettings&) = delete;

    // Releases map type and style; every field to its reset value.
    void Reset();
    // Reset, store the seed, seed the random numbers with it, then
    // SetMapTypeAndStyle. The derived counts set afterwards draw from that
    // sequence.
    void PrepareForGeneration(CMapType* mapType, CMapTypeStyleData* style, int32_t seed);
    // Nothing unless both are given. Copies the sector size and margins of
    // the map type; the size value becomes 5.
    void SetMapTypeAndStyle(CMapType* mapType, CMapTypeStyleData* style);
    void SetMapType(CMapType* mapType);
    void SetMapTypeStyle(CMapTypeStyleData* style);
    // Borrowed; null when none.
    CMapType* GetMapType() const { return m_MapType.Get(); }
    CMapTypeStyleData* GetMapTypeStyle() const { return m_MapStyle.Get(); }
    // Null when none.
    const char* GetMapTypeInternalName() const;
    const char* GetMapTypeStyleName() const;
    // -1 without a map type.
    int32_t GetMapTypeSizeClass() const;
    // 1.0 without a map type.
    float GetResearchRateMultiplier() const;

    void SetMapFile(const char* name, int32_t flag);
    // Clears the name, stores the flag.
    void SetMapFileFlag(int32_t flag);
    void ClearMapFile();
    const std::string& GetMapFileName() const { return m_MapFile; }
    int32_t GetMapFileFlag() const { return m_MapFileFlag; }
    // No map file name and a map file flag of 0.
    bool IsRandomMap() const { return m_MapFile.empty() && m_MapFileFlag == 0; }

    void SetWorldName(const std::string& name) { m_WorldName = name; }
    const std::string& GetWorldName() const { return m_WorldName; }
    void SetSeed(int32_t seed) { m_Seed = seed; }
    // The low 32 bits of the current calendar time.
    void SetSeedFromTime();
    int32_t GetSeed() const { return m_Seed; }

    // Derived counts; each of the first three draws exactly one random number.
    void SetForestQuantity(int32_t option);
    void SetDungeonFrequency(int32_t option);
    void SetSpawnDensityOption(int32_t option);
    // Draws none.
    void SetGoodieHutFrequency(int32_t option);
    // The style's shard base quantity roll; 4 without a style.
    void RollStyleQuantity();
    void SetQuestFrequency(int32_t option) { m_QuestOption = option; }
    // Non-zero: the map generator keeps the terrain the map holds (no land,
    // no map image, no decals). The value beside it is carried along.
    void SetKeepTerrain(int32_t keep, int32_t value)
    {
        m_KeepTerrain = keep;
        m_KeepTerrainValue = value;
    }
    int32_t GetKeepTerrain() const { return m_KeepTerrain; }
    int32_t GetKeepTerrainValue() const { return m_KeepTerrainValue; }
    void SetMountainQuantity(int32_t option) { m_MountainOption = option; }
    int32_t GetForestCount() const { return m_ForestCount; }
    int32_t GetForestOption() const { return m_ForestOption; }
    int32_t GetMountainOption() const { return m_MountainOption; }
    int32_t GetGoodieHutCount() const { return m_GoodieHutCount; }
    int32_t GetGoodieHutOption() const { return m_GoodieHutOption; }
    int32_t GetDungeonCount() const { return m_DungeonCount; }
    int32_t GetDungeonOption() const { return m_DungeonOption; }
    int32_t GetShardBaseQuantity() const { return m_ShardBaseQuantity; }
    int32_t GetSpawnDensityCount() const { return m_SpawnDensityCount; }
    int32_t GetSpawnDensityOption() const { return m_SpawnDensityOption; }
    int32_t GetQuestOption() const { return m_QuestOption; }
    int32_t GetSizeValue() const { return m_SizeValue; }
    // Overrides the map type's size in sectors (the developer programs size
    // a generated map freely); after SetMapTypeAndStyle, which copies it.
    void SetSectorSize(int32_t across, int32_t down)
    {
        m_SectorWidth = across;
        m_SectorHeight = down;
    }
    int32_t GetSectorWidth() const { return m_SectorWidth; }
    int32_t GetSectorHeight() const { return m_SectorHeight; }
    float GetSectorMarginWidth() const { return m_SectorMarginWidth; }
    float GetSectorMarginHeight() const { return m_SectorMarginHeight; }

    void SetGamePacing(int32_t pacing) { m_GamePacing = pacing; }
    int32_t GetGamePacing() const { return m_GamePacing; }
    // How readily computer opponents surrender (0 never; 2 by default). Not
    // carried by the stored form: a loaded game has the default.
    void SetOpponentSurrenderThreshold(int32_t value) { m_OpponentSurrenderThreshold = value; }
    int32_t GetOpponentSurrenderThreshold() const { return m_OpponentSurrenderThreshold; }
    void SetWildlandsFrequency(int32_t frequency) { m_WildlandsFrequency = frequency; }
    int32_t GetWildlandsFrequency() const { return m_WildlandsFrequency; }
    void SetNamedEntryIndex(int32_t index) { m_NamedEntryIndex = index; }
    int32_t GetNamedEntryIndex() const { return m_NamedEntryIndex; }
    void SetSinglePlayer(int32_t flag) { m_SinglePlayer = flag; }
    int32_t IsSinglePlayer() const { return m_SinglePlayer; }
    // Whether the game has minor factions: 0 (the default) leaves them out.
    void SetMinorFactions(int32_t enabled) { m_MinorFactions = enabled; }
    int32_t GetMinorFactions() const { return m_MinorFactions; }
    void SetWildCreatureDifficulty(int32_t level) { m_WildCreatureDifficulty = level; }
    int32_t GetWildCreatureDifficulty() const { return m_WildCreatureDifficulty; }

    // Ignored for an index outside 0..5.
    void SetPlacementChoice(int32_t index, int32_t value);
    // -1 for an index outside 0..5.
    int32_t GetPlacementChoice(int32_t index) const;
    void SetVictoryOption(int32_t kind, int32_t value) { m_VictoryOptions[kind] = value; }
    // 1 (enabled) for a kind not set.
    int32_t GetVictoryOption(int32_t kind) const;

    // The wildlands count adjusted by the wildlands frequency, never below 0.
    int32_t AdjustWildlandsCount(int32_t count) const;

    // The stored form (see the .cpp). Load: 1 when the whole record was read,
    // 0 (the settings unchanged) for a null archive or a short or damaged
    // record.
    virtual int Load(CSaveArchive* archive);
    // 1 when written, 0 for a null archive.
    virtual int Save(CSaveArchive* archive);

private:
    // Every field but the map type and style; Reset and Load assign it whole.
    void CopyValuesFrom(const CMapSettings& other);

    SmartPtr<CMapType> m_MapType;
    SmartPtr<CMapTypeStyleData> m_MapStyle;
    std::string m_WorldName;
    std::string m_MapFile;                 // empty for a generated world
    int32_t m_MapFileFlag = 0;
    int32_t m_SectorWidth = 0;
    int32_t m_SectorHeight = 0;
    float m_SectorMarginWidth = 0.5f;
    float m_SectorMarginHeight = 0.5f;
    int32_t m_Reserved1[4] = {0, 0, 0, 0};
    int32_t m_ForestCount = 0;
    int32_t m_ForestOption = 0;
    int32_t m_MountainOption = 0;
    int32_t m_Reserved2[2] = {0, 0};
    int32_t m_GoodieHutCount = 0;
    int32_t m_DungeonCount = 0;
    int32_t m_ShardBaseQuantity = 0;
    int32_t m_SpawnDensityCount = 0;
    int32_t m_SizeValue = 0;
    int32_t m_Seed = 0;
    int32_t m_ForestOptionCopy = 0;
    int32_t m_Reserved3 = 0;
    int32_t m_QuestOption = 0;
    int32_t m_GoodieHutOption = 0;
    int32_t m_DungeonOption = 0;
    int32_t m_Reserved4 = 0;
    int32_t m_SpawnDensityOption = 0;
    // Not carried by the stored form: a generation on terrain already laid
    // asks for it, and a loaded game never generates again.
    int32_t m_KeepTerrain = 0;
    int32_t m_KeepTerrainValue = 0;
    int32_t m_FlagA = 1;
    int32_t m_MinorFactions = 0;
    int32_t m_SinglePlayer = 1;
    int32_t m_FlagC = 1;
    int32_t m_GamePacing = 1;              // 0..2
    int32_t m_ReservedChoice = 2;
    int32_t m_WildlandsFrequency = 2;      // 0..4
    int32_t m_NamedEntryIndex = 10000;
    std::map<int32_t, int32_t> m_VictoryOptions;
    int32_t m_WildCreatureDifficulty = 3;
    int32_t m_PlacementChoices[PLACEMENT_CHOICE_COUNT] = {0, 0, 0, 0, 0, 0};
    int32_t m_OpponentSurrenderThreshold = 2;
};
