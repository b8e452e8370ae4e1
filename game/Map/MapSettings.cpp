/*
 * Holds the choices for generating a map together with the counts derived from them, and carries
 * both through saved games. The quantity setters keep the chosen option and work out a count at
 * once, several of them drawing from the shared C runtime random stream, so after
 * PrepareForGeneration has seeded it the order of calls affects the results. Save and Load must
 * walk the same fields in the same order and under the same version tests. Map type and style are
 * held as pointers but stored as names, and Load looks them up again once the plain values have
 * been accepted.
 */
#include "game/Map/MapSettings.h"

#include "engine/Core/IntegerConversion.h"
#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Map/MapData.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/World/WorldGeometry.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace
{
// Archive versions from which the later fields are stored.
constexpr int32_t WILDLANDS_FREQUENCY_VERSION = 222;
// Both limits are tested with "greater than", so an archive of version 224 holds the reserved
// choice and the wildlands frequency but no named-entry index, which first appears in 225.
constexpr int32_t NAMED_ENTRY_VERSION = 224;
} // namespace

CMapSettings::CMapSettings() = default;

CMapSettings::~CMapSettings() = default;

// The values come from a newly made object, so the defaults are kept in one place, the class
// itself. The two pointers are cleared separately because CopyValuesFrom does not carry them.
void CMapSettings::Reset()
{
    m_MapType.Reset();
    m_MapStyle.Reset();
    const CMapSettings fresh;
    CopyValuesFrom(fresh);
}

// Copies every plain value but neither the map type nor the style; callers deal with those. A
// field added to the class has to be added here too, or Reset would leave its old value standing
// and Load would drop what it read.
void CMapSettings::CopyValuesFrom(const CMapSettings& other)
{
    m_WorldName = other.m_WorldName;
    m_MapFile = other.m_MapFile;
    m_MapFileFlag = other.m_MapFileFlag;
    m_SectorWidth = other.m_SectorWidth;
    m_SectorHeight = other.m_SectorHeight;
    m_SectorMarginWidth = other.m_SectorMarginWidth;
    m_SectorMarginHeight = other.m_SectorMarginHeight;
    std::copy(std::begin(other.m_Reserved1), std::end(other.m_Reserved1), std::begin(m_Reserved1));
    m_ForestCount = other.m_ForestCount;
    m_ForestOption = other.m_ForestOption;
    m_MountainOption = other.m_MountainOption;
    std::copy(std::begin(other.m_Reserved2), std::end(other.m_Reserved2), std::begin(m_Reserved2));
    m_GoodieHutCount = other.m_GoodieHutCount;
    m_DungeonCount = other.m_DungeonCount;
    m_ShardBaseQuantity = other.m_ShardBaseQuantity;
    m_SpawnDensityCount = other.m_SpawnDensityCount;
    m_SizeValue = other.m_SizeValue;
    m_Seed = other.m_Seed;
    m_ForestOptionCopy = other.m_ForestOptionCopy;
    m_Reserved3 = other.m_Reserved3;
    m_QuestOption = other.m_QuestOption;
    m_GoodieHutOption = other.m_GoodieHutOption;
    m_DungeonOption = other.m_DungeonOption;
    m_Reserved4 = other.m_Reserved4;
    m_SpawnDensityOption = other.m_SpawnDensityOption;
    m_KeepTerrain = other.m_KeepTerrain;
    m_KeepTerrainValue = other.m_KeepTerrainValue;
    m_FlagA = other.m_FlagA;
    m_MinorFactions = other.m_MinorFactions;
    m_SinglePlayer = other.m_SinglePlayer;
    m_FlagC = other.m_FlagC;
    m_GamePacing = other.m_GamePacing;
    m_ReservedChoice = other.m_ReservedChoice;
    m_WildlandsFrequency = other.m_WildlandsFrequency;
    m_NamedEntryIndex = other.m_NamedEntryIndex;
    m_VictoryOptions = other.m_VictoryOptions;
    m_WildCreatureDifficulty = other.m_WildCreatureDifficulty;
    std::copy(std::begin(other.m_PlacementChoices), std::end(other.m_PlacementChoices),
              std::begin(m_PlacementChoices));
    m_OpponentSurrenderThreshold = other.m_OpponentSurrenderThreshold;
}

// Reset must come first, since it would wipe the seed and the type set after it. Seeding the
// generator here makes later draws repeatable: the same seed and the same calls in the same order
// give the same counts. With a null type or style the settings stay at their defaults apart from
// the seed.
void CMapSettings::PrepareForGeneration(CMapType* mapType, CMapTypeStyleData* style, int32_t seed)
{
    Reset();
    m_Seed = seed;
    platform::CrtSrand(uint32_t(seed));
    SetMapTypeAndStyle(mapType, style);
}

// Both arguments are needed; if either is null, nothing changes at all. Besides the pointers this
// takes over the sector size and margins of the type, which SetMapType does not.
void CMapSettings::SetMapTypeAndStyle(CMapType* mapType, CMapTypeStyleData* style)
{
    if (mapType == nullptr || style == nullptr) {
        return;
    }
    m_MapType.Reset(mapType);
    m_MapStyle.Reset(style);
    m_SectorWidth = mapType->GetSectorWidth();
    m_SectorHeight = mapType->GetSectorHeight();
    m_SectorMarginWidth = mapType->GetSectorMarginWidth();
    m_SectorMarginHeight = mapType->GetSectorMarginHeight();
    m_SizeValue = 5;
}

// Only the pointer changes: sector sizes and margins keep the values of the earlier type.
void CMapSettings::SetMapType(CMapType* mapType)
{
    m_MapType.Reset(mapType);
}

void CMapSettings::SetMapTypeStyle(CMapTypeStyleData* style)
{
    m_MapStyle.Reset(style);
}

// Null when no type is set; Save writes that as an empty string.
const char* CMapSettings::GetMapTypeInternalName() const
{
    return m_MapType ? m_MapType->GetInternalName() : nullptr;
}

const char* CMapSettings::GetMapTypeStyleName() const
{
    return m_MapStyle ? m_MapStyle->GetInternalName() : nullptr;
}

int32_t CMapSettings::GetMapTypeSizeClass() const
{
    return m_MapType ? m_MapType->GetSizeClass() : -1;
}

// Without a map type the multiplier is 1.0, which leaves a rate unchanged.
float CMapSettings::GetResearchRateMultiplier() const
{
    return m_MapType ? m_MapType->GetResearchRateMultiplier() : 1.0f;
}

// A null name is stored as an empty one, and the flag is set in either case.
void CMapSettings::SetMapFile(const char* name, int32_t flag)
{
    m_MapFile = name != nullptr ? name : "";
    m_MapFileFlag = flag;
}

// The name is cleared with it, so a file chosen earlier does not stay paired with the new flag.
void CMapSettings::SetMapFileFlag(int32_t flag)
{
    m_MapFile.clear();
    m_MapFileFlag = flag;
}

void CMapSettings::ClearMapFile()
{
    m_MapFile.clear();
    m_MapFileFlag = 0;
}

// Stores the seed without seeding the generator; only PrepareForGeneration does that. The low 32
// bits of the time are kept, so the value can be negative: 2147483648 seconds becomes -2147483648.
void CMapSettings::SetSeedFromTime()
{
    m_Seed = int32_t(uint32_t(uint64_t(std::time(nullptr)) & 0xFFFFFFFFu));
}

// The count is twice the option plus a draw from 0 to option + 1. Option 2 divides by 4, draws 0
// to 3 and gives 4 to 7.
void CMapSettings::SetForestQuantity(int32_t option)
{
    m_ForestOption = option;
    m_ForestOptionCopy = option;
    uint32_t divisor = uint32_t(option) + 2u;
    // The sum is unsigned and wraps, so option -2 gives 0, and the remainder below would divide by
    // zero. With a divisor of 1 the draw is 0 and the count comes out as -4.
    if (divisor == 0) {
        divisor = 1;
    }
    const uint32_t draw = uint32_t(platform::CrtRand()) % divisor;
    m_ForestCount = int32_t(2u * uint32_t(option) + draw);
}

// A quarter of 150 for each step, with the fraction cut off: option 2 gives 75, and option 3 gives
// 112 from 112.5. Nothing is drawn, so this call does not move the random stream.
void CMapSettings::SetGoodieHutFrequency(int32_t option)
{
    m_GoodieHutOption = option;
    const float share = float(double(uint32_t(option)) * 0.25);
    m_GoodieHutCount = TruncateFiniteToInt32(double(share * 150.0f));
}

// Each step adds half of a base between 40 and 49. Option 1 gives 20 to 24, and option 3 gives 60
// to 73 once the fraction is cut off.
void CMapSettings::SetDungeonFrequency(int32_t option)
{
    m_DungeonOption = option;
    float amount = float(uint32_t(option));
    if (amount != 0.0f) {
        amount *= 0.5f;
    }
    // The draw is made even for option 0, where the count is 0 anyway, so the random stream moves
    // on by one whatever the option.
    const int32_t base = platform::CrtRand() % 10 + 40;
    m_DungeonCount = TruncateFiniteToInt32(double(float(base) * amount));
}

// A base of 45 to 59 grows by a tenth for option 0 and by a further tenth for each step. Option 0
// therefore still gives 49 to 64, and option 4, with a factor of 0.5, gives 67 to 88.
void CMapSettings::SetSpawnDensityOption(int32_t option)
{
    m_SpawnDensityOption = option;
    const float factor = float((double(uint32_t(option)) + 1.0) / 10.0);
    const float base = float(platform::CrtRand() % 15 + 45);
    m_SpawnDensityCount = TruncateFiniteToInt32(double(base + base * factor));
}

// The style makes the roll, so it has to be set before this call; without one the quantity is a
// fixed 4.
void CMapSettings::RollStyleQuantity()
{
    m_ShardBaseQuantity = m_MapStyle ? m_MapStyle->RollShardBaseQuantity() : 4;
}

// An index outside the table is ignored here, and GetPlacementChoice answers -1 for it.
void CMapSettings::SetPlacementChoice(int32_t index, int32_t value)
{
    if (index >= 0 && index < PLACEMENT_CHOICE_COUNT) {
        m_PlacementChoices[index] = value;
    }
}

int32_t CMapSettings::GetPlacementChoice(int32_t index) const
{
    return index >= 0 && index < PLACEMENT_CHOICE_COUNT ? m_PlacementChoices[index] : -1;
}

// A kind that was not set reads as 1, not 0. Using find keeps a query from adding an entry, which
// Save would then write out.
int32_t CMapSettings::GetVictoryOption(int32_t kind) const
{
    const auto found = m_VictoryOptions.find(kind);
    return found != m_VictoryOptions.end() ? found->second : 1;
}

// For a count of 5, frequencies 0 to 4 give 0, 4, 5, 6 and 7; other values leave the count as it
// is. Frequency 1 does not go below 1, so a count of 0 or 1 gives 1. The sums are made in 64 bits
// so that the largest count plus 2 cannot overflow before the clamp, which also turns a negative
// result into 0.
int32_t CMapSettings::AdjustWildlandsCount(int32_t count) const
{
    int64_t adjusted = count;
    switch (m_WildlandsFrequency) {
        case 0: adjusted = 0; break;
        case 1: adjusted = std::max<int64_t>(int64_t(count) - 1, 1); break;
        case 3: adjusted = int64_t(count) + 1; break;
        case 4: adjusted = int64_t(count) + 2; break;
        default: break;
    }
    return int32_t(std::clamp<int64_t>(adjusted, 0, std::numeric_limits<int32_t>::max()));
}

// World name and map file name (texts); 27 words: map file flag, sector width
// and height, the two margins (float), four reserved, forest count, forest
// option, mountain option, two reserved, goodie hut count, dungeon count,
// shard base quantity, spawn density count, size value, seed, forest option
// copy, reserved, quest, goodie hut and dungeon options, reserved, spawn
// density option; the wild creature difficulty; game pacing, reserved
// choice, wildlands frequency, named-entry index; flags B, A, single-player,
// C; map type and style internal names (empty when none); the victory
// options (count, then kind and value in key order); the placement choices
// (count 6, then each).
int CMapSettings::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_WorldName);
    archive->WriteString(m_MapFile);
    archive->WriteInt32(m_MapFileFlag);
    archive->WriteInt32(m_SectorWidth);
    archive->WriteInt32(m_SectorHeight);
    archive->WriteFloat(m_SectorMarginWidth);
    archive->WriteFloat(m_SectorMarginHeight);
    // The reserved words are written and read back like the rest, which keeps the positions of the
    // fields after them.
    for (int32_t value : m_Reserved1) {
        archive->WriteInt32(value);
    }
    archive->WriteInt32(m_ForestCount);
    archive->WriteInt32(m_ForestOption);
    archive->WriteInt32(m_MountainOption);
    for (int32_t value : m_Reserved2) {
        archive->WriteInt32(value);
    }
    archive->WriteInt32(m_GoodieHutCount);
    archive->WriteInt32(m_DungeonCount);
    archive->WriteInt32(m_ShardBaseQuantity);
    archive->WriteInt32(m_SpawnDensityCount);
    archive->WriteInt32(m_SizeValue);
    archive->WriteInt32(m_Seed);
    archive->WriteInt32(m_ForestOptionCopy);
    archive->WriteInt32(m_Reserved3);
    archive->WriteInt32(m_QuestOption);
    archive->WriteInt32(m_GoodieHutOption);
    archive->WriteInt32(m_DungeonOption);
    archive->WriteInt32(m_Reserved4);
    archive->WriteInt32(m_SpawnDensityOption);
    archive->WriteInt32(m_WildCreatureDifficulty);
    archive->WriteInt32(m_GamePacing);
    // An older stream is written as its reader reads it.
    const int32_t version = archive->GetVersion();
    // Load makes the same two tests. If one side changed alone, every later field would be read
    // from the wrong place.
    if (version > WILDLANDS_FREQUENCY_VERSION) {
        archive->WriteInt32(m_ReservedChoice);
        archive->WriteInt32(m_WildlandsFrequency);
    }
    if (version > NAMED_ENTRY_VERSION) {
        archive->WriteInt32(m_NamedEntryIndex);
    }
    // Minor factions come before flag A here, the other way round from CopyValuesFrom. Load reads
    // them in this order, and swapping them on one side would exchange the two values.
    archive->WriteInt32(m_MinorFactions);
    archive->WriteInt32(m_FlagA);
    archive->WriteInt32(m_SinglePlayer);
    archive->WriteInt32(m_FlagC);
    archive->WriteCString(GetMapTypeInternalName() != nullptr ? GetMapTypeInternalName() : "");
    archive->WriteString(m_MapStyle ? std::string(m_MapStyle->GetInternalName()) : std::string());
    archive->WriteInt32(int32_t(m_VictoryOptions.size()));
    for (const auto& [kind, value] : m_VictoryOptions) {
        archive->WriteInt32(kind);
        archive->WriteInt32(value);
    }
    // The count goes in front of the choices so that Load can step over a list longer than its own
    // table.
    archive->WriteInt32(PLACEMENT_CHOICE_COUNT);
    for (int32_t choice : m_PlacementChoices) {
        archive->WriteInt32(choice);
    }
    // Single writes are not checked; an error in any of them is expected to show in the archive's
    // state, which is asked once at the end.
    return archive->HasError() ? 0 : 1;
}

// Returns 1 on success. On failure it returns 0 and leaves this object as it was, type and style
// included, because nothing is copied across until the checks have passed.
int CMapSettings::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // Read into fresh settings so a short record changes nothing here; values
    // that older archives do not hold keep their reset values.
    CMapSettings loaded;
    archive->ReadString(loaded.m_WorldName);
    archive->ReadString(loaded.m_MapFile);
    loaded.m_MapFileFlag = archive->ReadInt32();
    loaded.m_SectorWidth = archive->ReadInt32();
    loaded.m_SectorHeight = archive->ReadInt32();
    loaded.m_SectorMarginWidth = archive->ReadFloat();
    loaded.m_SectorMarginHeight = archive->ReadFloat();
    for (int32_t& value : loaded.m_Reserved1) {
        value = archive->ReadInt32();
    }
    loaded.m_ForestCount = archive->ReadInt32();
    loaded.m_ForestOption = archive->ReadInt32();
    loaded.m_MountainOption = archive->ReadInt32();
    for (int32_t& value : loaded.m_Reserved2) {
        value = archive->ReadInt32();
    }
    loaded.m_GoodieHutCount = archive->ReadInt32();
    loaded.m_DungeonCount = archive->ReadInt32();
    loaded.m_ShardBaseQuantity = archive->ReadInt32();
    loaded.m_SpawnDensityCount = archive->ReadInt32();
    loaded.m_SizeValue = archive->ReadInt32();
    loaded.m_Seed = archive->ReadInt32();
    loaded.m_ForestOptionCopy = archive->ReadInt32();
    loaded.m_Reserved3 = archive->ReadInt32();
    loaded.m_QuestOption = archive->ReadInt32();
    loaded.m_GoodieHutOption = archive->ReadInt32();
    loaded.m_DungeonOption = archive->ReadInt32();
    loaded.m_Reserved4 = archive->ReadInt32();
    loaded.m_SpawnDensityOption = archive->ReadInt32();
    loaded.m_WildCreatureDifficulty = archive->ReadInt32();
    loaded.m_GamePacing = archive->ReadInt32();
    if (version > WILDLANDS_FREQUENCY_VERSION) {
        loaded.m_ReservedChoice = archive->ReadInt32();
        loaded.m_WildlandsFrequency = archive->ReadInt32();
    }
    if (version > NAMED_ENTRY_VERSION) {
        loaded.m_NamedEntryIndex = archive->ReadInt32();
    }
    loaded.m_MinorFactions = archive->ReadInt32();
    loaded.m_FlagA = archive->ReadInt32();
    loaded.m_SinglePlayer = archive->ReadInt32();
    loaded.m_FlagC = archive->ReadInt32();
    std::string mapTypeName;
    std::string styleName;
    archive->ReadString(mapTypeName);
    archive->ReadString(styleName);
    const uint32_t victoryCount = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < victoryCount; ++i) {
        const int32_t kind = archive->ReadInt32();
        // If a kind is stored twice, the later value wins.
        loaded.m_VictoryOptions[kind] = archive->ReadInt32();
    }
    // The table holds six choices; a longer stored list is read past, not
    // written beyond the table.
    const uint32_t choiceCount = archive->ReadCount(sizeof(int32_t));
    if (choiceCount > uint32_t(PLACEMENT_CHOICE_COUNT)) {
        EchoDebugMessage("WARNING: CMapSettings: %u placement choices stored, the first %d kept", choiceCount,
                         PLACEMENT_CHOICE_COUNT);
    }
    // All stored values are read even when they are not kept, or the next reader of the archive
    // would start in the middle of the list. Of eight stored choices the last two are dropped;
    // with only four stored, entries 4 and 5 keep their defaults.
    for (uint32_t i = 0; i < choiceCount; ++i) {
        const int32_t choice = archive->ReadInt32();
        if (i < uint32_t(PLACEMENT_CHOICE_COUNT)) {
            loaded.m_PlacementChoices[i] = choice;
        }
    }
    // This one test covers all the reads above, so it must stay ahead of any use of the loaded
    // values.
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CMapSettings: the map settings of '%s' are damaged; not loaded",
                         archive->GetPath().c_str());
        return 0;
    }
    // A world of that many sectors is sized from the settings before its map
    // is made: a size beyond the largest map side in whole sectors names no
    // map and would only take memory (a few bytes of a file asked for
    // gigabytes).
    const int32_t mostSectors = SectorsFor(int32_t(CMapData::MAX_SIDE_TILES), WORLD_SECTOR_TILES);
    // Zero is accepted on either side; a negative size, or one above the limit, is refused.
    if (loaded.m_SectorWidth < 0 || loaded.m_SectorHeight < 0 || loaded.m_SectorWidth > mostSectors ||
        loaded.m_SectorHeight > mostSectors) {
        EchoDebugMessage("ERROR: CMapSettings: the map settings of '%s' name a map of %d x %d sectors, outside the "
                         "largest map of %d x %d; not loaded",
                         archive->GetPath().c_str(), loaded.m_SectorWidth, loaded.m_SectorHeight, mostSectors,
                         mostSectors);
        // The archive itself is marked as failed as well, so the refusal shows there and not only
        // in the return value.
        archive->SetError("map settings of an impossible size");
        return 0;
    }

    CopyValuesFrom(loaded);
    SmartPtr<CMapType> mapType;
    mapType.Attach(FindMapTypeByName(mapTypeName.c_str()));
    SmartPtr<CMapTypeStyleData> style;
    // Styles are looked up through their map type, so without a type there is no style either,
    // whatever name was stored.
    if (mapType) {
        style.Attach(mapType->GetStyleByName(styleName.c_str()));
    }
    // Both pointers are assigned even when null, so a type or style held before the load does not
    // survive beside the new values. A type that was not found does not make the load fail.
    m_MapType = mapType;
    m_MapStyle = style;
    EchoDebugMessage("Loaded saved game with map file: %s", m_MapFile.c_str());
    return 1;
}
