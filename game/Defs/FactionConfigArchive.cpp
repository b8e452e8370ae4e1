/*
 * Moves a faction's state to and from a versioned binary archive, with the base class's part in
 * front. Load and Save walk the fields in one fixed order with no field names between them, so a
 * field added, dropped or moved in one needs the same change in the other. The helpers handle
 * lists that carry their count in front, and the reading ones lean on the archive's error state:
 * once an error is set the loops stop, and Load returns 0. The kind and the allegiance wait in
 * locals until the whole record has been accepted.
 */
#include "game/Defs/FactionConfig.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/Allegiance.h"

// The faction's record in the definition image. Records of older images lack
// a few texts: the lore-book introduction before version 67, the generic
// "other" unit type before 145 and the sage unit type before 209; ability
// values were whole numbers before 84.

namespace
{
constexpr int32_t VERSION_LOREBOOK = 67;
constexpr int32_t VERSION_FLOAT_ABILITIES = 84;
constexpr int32_t VERSION_GENERIC_OTHER = 145;
constexpr int32_t VERSION_SAGE = 209;
// No faction comes near these; they only stop hostile counts.
constexpr uint32_t MAX_LIST_ENTRIES = 4096;

// Clearing matters when a record is loaded over an object that is already filled. From an archive
// of version 100, for example, the generic "other" unit type comes out empty instead of keeping
// its former text, and nothing is taken from the archive for it.
void ReadTextIf(CSaveArchive* archive, bool present, std::string& text)
{
    if (present) {
        archive->ReadString(text);
    } else {
        text.clear();
    }
}

// A counted list, bounded by the bytes left and a cap.
uint32_t ReadBoundedCount(CSaveArchive* archive, size_t minElementBytes)
{
    // minElementBytes has to be the least that one element can occupy, such as 16 for a colour of
    // four floats. A larger figure could refuse a valid short list near the end of the data.
    const uint32_t count = archive->ReadCount(minElementBytes);
    // A count of 4096 still passes; 4097 sets the error and gives 0, so the caller's loop does not
    // run at all.
    if (count > MAX_LIST_ENTRIES) {
        archive->SetError("faction list too long");
        return 0;
    }
    return count;
}

void ReadTexts(CSaveArchive* archive, std::vector<std::string>& list)
{
    list.clear();
    const uint32_t count = ReadBoundedCount(archive, sizeof(int32_t));
    // The error test ends the loop after the first failed read instead of running on to the stored
    // count. The text being read at that moment is still appended, which does no harm to callers
    // that go by Load's result.
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string text;
        archive->ReadString(text);
        list.push_back(std::move(text));
    }
}

void WriteTexts(CSaveArchive* archive, const std::vector<std::string>& list)
{
    // The count must stay within MAX_LIST_ENTRIES, or ReadBoundedCount will not take the list
    // back.
    archive->WriteInt32(int32_t(list.size()));
    for (const std::string& text : list) {
        archive->WriteString(text);
    }
}

// The per-channel lists are stored with their channel count, which must be
// the table's.
bool ReadChannelCount(CSaveArchive* archive)
{
    const int32_t channels = archive->ReadInt32();
    // The archive's own error is tested first, so a failed read keeps its error and is not
    // reported as a wrong channel count.
    if (!archive->HasError() && channels != CFactionConfig::NUM_CHANNELS) {
        archive->SetError("faction channel count");
        return false;
    }
    return !archive->HasError();
}
} // namespace

// Returns 1 for a complete record and 0 otherwise. The fields are filled as they are read, so
// after a failure the object can hold a mixture of new and former values; only the kind, the
// allegiance and its index are sure to be unchanged by this class's part.
int CFactionConfig::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    std::string allegiance;
    // The order inside the braces is the order of the record. Save writes the same texts in one
    // run; here they are split up so that the version-dependent ones can be read at their places
    // in between.
    for (std::string* text : {&m_DisplayName, &m_AIPersonality, &m_ShortName, &m_LeaderName, &m_PopulaceName,
                              &m_Description}) {
        archive->ReadString(*text);
    }
    ReadTextIf(archive, version >= VERSION_LOREBOOK, m_LorebookIntroText);
    for (std::string* text : {&m_BonusesDesc, &m_OriginalFaction, &m_SovereignUnitType, &allegiance}) {
        archive->ReadString(*text);
    }
    for (std::string* text : {&m_RaceInternalName, &m_RaceDisplayName, &m_MaleUnitType, &m_FemaleUnitType,
                              &m_GenericMaleUnitType, &m_GenericFemaleUnitType}) {
        archive->ReadString(*text);
    }
    ReadTextIf(archive, version >= VERSION_GENERIC_OTHER, m_GenericOtherUnitType);
    archive->ReadString(m_TraderUnitType);
    ReadTextIf(archive, version >= VERSION_SAGE, m_SageUnitType);
    for (std::string* text : {&m_ShopkeeperUnitType, &m_AccompanyUnitTypeOne, &m_AccompanyUnitTypeTwo,
                              &m_RaceClassification, &m_ChooseFactionBack, &m_TechTree, &m_UnitStyle,
                              &m_BuildingStyle, &m_PreferredLeader, &m_PreferredLogoType, &m_DefaultCityWallSet,
                              &m_Alignment, &m_MusicTheme, &m_CapitalHubType, &m_NewCityHubType}) {
        archive->ReadString(*text);
    }
    // The faction colour derives the others, which the stored words then
    // overwrite: what was saved is what comes back.
    SetFactionColor(archive->ReadUInt32());
    // Save writes m_Colors from its first word to its last, so COLOR_FACTION has to be the first
    // word and COLOR_UNIT_SKIN the one right after it.
    for (int32_t which = COLOR_UNIT_SKIN; which < NUM_PACKED_COLORS; ++which) {
        m_Colors[which] = archive->ReadUInt32();
    }
    m_AlignmentValue = archive->ReadInt32();
    m_EnvironmentTerrainType = archive->ReadInt32();
    const int32_t kind = archive->ReadInt32();
    m_WorkerNameCursor = archive->ReadUInt32();
    m_EntityID = archive->ReadInt32();
    m_UnitScale = archive->ReadFloat();
    m_RemCustomizationPts = archive->ReadInt32();
    m_HideInSetupLists = archive->ReadInt32();
    m_IsCustom = archive->ReadInt32();
    for (std::vector<std::string>* list : {&m_CityNames, &m_KnownStartingTechs, &m_SelAbilityBonusOptions,
                                           &m_WorkerNames, &m_Spellbook, &m_StartingSpells}) {
        ReadTexts(archive, *list);
    }
    // The textures go into an array of fixed size, so a differing channel count cannot be read
    // around: it sets the error, the block is skipped and the record fails as a whole.
    if (ReadChannelCount(archive)) {
        for (int32_t channel = 0; channel < NUM_CHANNELS && !archive->HasError(); ++channel) {
            ReadTexts(archive, m_RandomTextures[channel]);
        }
    }
    if (ReadChannelCount(archive)) {
        for (int32_t channel = 0; channel < NUM_CHANNELS && !archive->HasError(); ++channel) {
            m_RandomColors[channel].clear();
            const uint32_t count = ReadBoundedCount(archive, 4 * sizeof(float));
            for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
                std::array<float, 4> rgba{};
                for (float& value : rgba) {
                    value = archive->ReadFloat();
                }
                m_RandomColors[channel].push_back(rgba);
            }
        }
    }
    m_AbilityValues.clear();
    // The least an entry can take is eight bytes, four for the name and four for the value. The
    // whole-number and float forms are the same size, so one bound serves both.
    const uint32_t abilityCount = ReadBoundedCount(archive, 2 * sizeof(int32_t));
    for (uint32_t i = 0; i < abilityCount && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        // The value follows its name directly. A whole number 3 from version 83 becomes 3.0f, and
        // if a name occurs twice the later value stays.
        m_AbilityValues[name] =
            version >= VERSION_FLOAT_ABILITIES ? archive->ReadFloat() : float(archive->ReadInt32());
    }
    m_StartingRelations.clear();
    const uint32_t relationCount = ReadBoundedCount(archive, 2 * sizeof(int32_t));
    for (uint32_t i = 0; i < relationCount && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        m_StartingRelations[name] = archive->ReadInt32();
    }
    m_NonBuildableEnvironmentTypes.clear();
    const uint32_t environmentCount = ReadBoundedCount(archive, sizeof(int32_t));
    for (uint32_t i = 0; i < environmentCount && !archive->HasError(); ++i) {
        m_NonBuildableEnvironmentTypes.push_back(archive->ReadInt32());
    }
    ReadTexts(archive, m_StartingUnitTypes);
    ReadTexts(archive, m_CapitalImprovements);
    // Cleared outside the version test, so that an archive without guardians leaves the list empty
    // rather than as it was.
    m_GuardianUnitTypes.clear();
    if (version >= VERSION_GUARDIANS) {
        ReadTexts(archive, m_GuardianUnitTypes);
    }
    if (archive->HasError()) {
        return 0;
    }
    // The unsigned comparison catches both ends at once: a kind of -1 turns into 4294967295 and is
    // refused like one that is too large. This comes after the error test, since a kind from a
    // failed read means nothing.
    if (uint32_t(kind) >= uint32_t(NUM_KINDS)) {
        archive->SetError("faction kind out of range");
        EchoDebugMessage("ERROR: CFactionConfig::Load: faction %s has the kind %d", GetInternalName(), kind);
        return 0;
    }
    m_FactionKind = kind;
    m_Allegiance = allegiance;
    // The index is not part of the record. It is looked up again from the name, so the two agree
    // after each successful load.
    m_AllegianceIndex = GetAllegianceIndexByName(m_Allegiance.c_str());
    return 1;
}

int CFactionConfig::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // This order is the file format: it must match the sequence of Load's text reads, including
    // the places of the texts that Load reads only from certain versions on.
    for (const std::string* text :
         {&m_DisplayName, &m_AIPersonality, &m_ShortName, &m_LeaderName, &m_PopulaceName, &m_Description,
          &m_LorebookIntroText, &m_BonusesDesc, &m_OriginalFaction, &m_SovereignUnitType, &m_Allegiance,
          &m_RaceInternalName, &m_RaceDisplayName, &m_MaleUnitType, &m_FemaleUnitType, &m_GenericMaleUnitType,
          &m_GenericFemaleUnitType, &m_GenericOtherUnitType, &m_TraderUnitType, &m_SageUnitType,
          &m_ShopkeeperUnitType, &m_AccompanyUnitTypeOne, &m_AccompanyUnitTypeTwo, &m_RaceClassification,
          &m_ChooseFactionBack, &m_TechTree, &m_UnitStyle, &m_BuildingStyle, &m_PreferredLeader,
          &m_PreferredLogoType, &m_DefaultCityWallSet, &m_Alignment, &m_MusicTheme, &m_CapitalHubType,
          &m_NewCityHubType}) {
        archive->WriteString(*text);
    }
    // The derived colours are written too, so one that was changed on its own comes back as it was
    // set.
    for (uint32_t color : m_Colors) {
        archive->WriteUInt32(color);
    }
    archive->WriteInt32(m_AlignmentValue);
    archive->WriteInt32(m_EnvironmentTerrainType);
    archive->WriteInt32(m_FactionKind);
    archive->WriteUInt32(m_WorkerNameCursor);
    archive->WriteInt32(m_EntityID);
    archive->WriteFloat(m_UnitScale);
    archive->WriteInt32(m_RemCustomizationPts);
    archive->WriteInt32(m_HideInSetupLists);
    archive->WriteInt32(m_IsCustom);
    for (const std::vector<std::string>* list : {&m_CityNames, &m_KnownStartingTechs, &m_SelAbilityBonusOptions,
                                                 &m_WorkerNames, &m_Spellbook, &m_StartingSpells}) {
        WriteTexts(archive, *list);
    }
    // The channel count goes in front of both per-channel blocks, because Load checks it once for
    // the textures and once for the colours.
    archive->WriteInt32(NUM_CHANNELS);
    for (const auto& textures : m_RandomTextures) {
        WriteTexts(archive, textures);
    }
    archive->WriteInt32(NUM_CHANNELS);
    for (const auto& colors : m_RandomColors) {
        archive->WriteInt32(int32_t(colors.size()));
        for (const auto& rgba : colors) {
            for (float value : rgba) {
                archive->WriteFloat(value);
            }
        }
    }
    archive->WriteInt32(int32_t(m_AbilityValues.size()));
    for (const auto& [name, value] : m_AbilityValues) {
        archive->WriteString(name);
        archive->WriteFloat(value);
    }
    archive->WriteInt32(int32_t(m_StartingRelations.size()));
    for (const auto& [name, level] : m_StartingRelations) {
        archive->WriteString(name);
        archive->WriteInt32(level);
    }
    archive->WriteInt32(int32_t(m_NonBuildableEnvironmentTypes.size()));
    for (int32_t environment : m_NonBuildableEnvironmentTypes) {
        archive->WriteInt32(environment);
    }
    WriteTexts(archive, m_StartingUnitTypes);
    WriteTexts(archive, m_CapitalImprovements);
    // The same test as in Load. An extra count in an archive below that version would be taken for
    // the start of whatever follows this record.
    if (archive->GetVersion() >= VERSION_GUARDIANS) {
        WriteTexts(archive, m_GuardianUnitTypes);
    }
    return 1;
}
