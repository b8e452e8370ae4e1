/*
 * Fills, resets, checks and queries one faction definition. SetField takes the tags one by one and
 * looks each up in a name table built once; OnEndLoadData then purges unknown ability values, lets
 * the race fill what the tags left empty, and warns about unit types that cannot be found. Some
 * defaults set in ResetToDefaults double as the marks of an unset field that ApplyRaceType looks
 * for, so the two have to change together. A tag outside the table is no error: it becomes a
 * random appearance entry or a player ability value.
 */
#include "game/Defs/FactionConfig.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/Allegiance.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace
{
// The channel names of the random appearance lists ("RandomColor_<name>",
// "RandomTexture_<name>"), channels 1..14.
constexpr std::string_view RANDOM_CHANNELS[] = {
    "Skin", "Hair", "Clothing1", "Clothing2", "Metal", "Primary", "Secondary", "Roof",
    "TerrainBlend", "TerrainOnly", "Trans", "ScrollTransMask", "Eyes", "Crest",
};

// The channel of a "<prefix><name>" tag, or -1.
int32_t RandomListChannel(std::string_view tag, std::string_view prefix)
{
    // A tag that is only the prefix, with no channel name after it, is refused by the size test,
    // which also keeps both substr calls within the text.
    if (tag.size() <= prefix.size() || !platform::EqualsNoCase(tag.substr(0, prefix.size()), prefix)) {
        return -1;
    }
    const std::string_view channel = tag.substr(prefix.size());
    for (int32_t i = 0; i < int32_t(std::size(RANDOM_CHANNELS)); ++i) {
        if (platform::EqualsNoCase(channel, RANDOM_CHANNELS[i])) {
            // Channels count from 1 while the table counts from 0: "RandomColor_Skin" gives 1,
            // "RandomColor_Hair" gives 2 and "RandomColor_Crest" gives 14.
            return i + 1;
        }
    }
    return -1;
}

// What a tag of the faction's tag table sets. The text and colour tags carry
// the row of their own table besides.
enum EFactionTag : int32_t
{
    FACTION_TAG_COLOR,
    FACTION_TAG_TEXT,
    FACTION_TAG_INTERNAL_NAME,
    FACTION_TAG_ALLEGIANCE,
    FACTION_TAG_ALIGNMENT,
    FACTION_TAG_FACTION_TYPE,
    FACTION_TAG_IS_CUSTOM,
    FACTION_TAG_ENTITY_ID,
    FACTION_TAG_HIDE_IN_SETUP_LISTS,
    FACTION_TAG_REM_CUSTOMIZATION_PTS,
    FACTION_TAG_GENERIC_MALE,
    FACTION_TAG_GENERIC_FEMALE,
    FACTION_TAG_STARTING_UNIT_TYPE,
    FACTION_TAG_UNIT_SCALE,
    FACTION_TAG_CAPITAL,
    FACTION_TAG_CITY,
    FACTION_TAG_ENVIRONMENT_TERRAIN_TYPE,
    FACTION_TAG_WORKER_NAME,
    FACTION_TAG_FACTION_COLOR,
    FACTION_TAG_CAPITAL_IMPROVEMENT,
    FACTION_TAG_NON_BUILDABLE_ENVIRONMENT,
    FACTION_TAG_GUARDIAN_UNIT_TYPE,
    FACTION_TAG_KNOWN_STARTING_TECH,
    FACTION_TAG_SPELLBOOK,
    FACTION_TAG_STARTING_SPELL,
    FACTION_TAG_SEL_ABILITY_BONUS_OPTION,
};

// What the name table stores for a tag. The row is only meaningful together with the kind, since
// it indexes the colour table for one kind and the text table for another.
struct SFactionTag
{
    EFactionTag kind;
    size_t row;   // in the text or colour table; 0 for the other kinds
};

// Faction tags compare ignoring ASCII case, so names equal in any case must
// hash alike. Setting bit 0x20 of every byte folds each upper-case letter
// onto its lower case (and some punctuation together, which only costs an
// occasional shared bucket) without a branch per character.
struct SNoCaseHash
{
    // Each byte is folded, mixed in by exclusive or, and multiplied. 'C' (0x43) and 'c' (0x63)
    // both enter as 0x63, so "City" and "CITY" hash alike. The cast to uint8_t keeps bytes above
    // 0x7F from being widened as negative numbers.
    size_t operator()(std::string_view text) const
    {
        uint64_t hash = 14695981039346656037ull;
        for (const char c : text) {
            hash = (hash ^ (uint8_t(c) | 0x20u)) * 1099511628211ull;
        }
        return size_t(hash);
    }
};

// The files mostly spell a tag as the table does: the exact comparison
// settles those at once.
struct SNoCaseEqual
{
    // Has to stay in step with SNoCaseHash: two names that are equal here must have the same hash,
    // or the map would miss one of them.
    bool operator()(std::string_view a, std::string_view b) const
    {
        return a == b || platform::EqualsNoCase(a, b);
    }
};

using FactionTagMap = std::unordered_map<std::string_view, SFactionTag, SNoCaseHash, SNoCaseEqual>;

// Text that matches neither name, including empty text, counts as the barren environment, so a
// misspelt tag value still adds an entry to the faction's list.
int32_t EnvironmentFromText(std::string_view text)
{
    if (platform::EqualsNoCase(text, "DeadEnvironment")) {
        return CFactionConfig::ENVIRONMENT_DEAD;
    }
    if (platform::EqualsNoCase(text, "GrasslandEnvironment")) {
        return CFactionConfig::ENVIRONMENT_GRASSLAND;
    }
    return CFactionConfig::ENVIRONMENT_BARREN;
}

// A linear search, meant for the short lists of one faction. The name must not be null; the
// callers test it first or pass text that cannot be null.
bool ListedNoCase(const std::vector<std::string>& list, const char* name)
{
    return std::any_of(list.begin(), list.end(),
                       [name](const std::string& entry) { return platform::EqualsNoCase(entry, name); });
}

// The lookup returns a reference, which is dropped at once because only the type's existence
// matters. The message is used as the format string and needs exactly two %s, the faction first
// and the unit type second.
void CheckUnitTypeName(const std::string& name, const char* message, const std::string& faction)
{
    CUnitType* type = FindUnitTypeByName(name.c_str());
    if (type != nullptr) {
        type->Release();
        return;
    }
    EchoDebugMessage(message, faction.c_str(), name.c_str());
}
} // namespace

CFactionConfig::CFactionConfig()
{
    ResetToDefaults();
}

// Copies member by member on a freshly built base, so that the list position and reference count
// of the source are not taken over. A field added to the class needs its own line here, or a copy
// starts with that field's default.
CFactionConfig::CFactionConfig(const CFactionConfig& other)
    : CDataDefObject(),
      m_DisplayName(other.m_DisplayName),
      m_AIPersonality(other.m_AIPersonality),
      m_ShortName(other.m_ShortName),
      m_LeaderName(other.m_LeaderName),
      m_Description(other.m_Description),
      m_Allegiance(other.m_Allegiance),
      m_AllegianceIndex(other.m_AllegianceIndex),
      m_Alignment(other.m_Alignment),
      m_AlignmentValue(other.m_AlignmentValue),
      m_FactionKind(other.m_FactionKind),
      m_IsCustom(other.m_IsCustom),
      m_OriginalFaction(other.m_OriginalFaction),
      m_EntityID(other.m_EntityID),
      m_HideInSetupLists(other.m_HideInSetupLists),
      m_RemCustomizationPts(other.m_RemCustomizationPts),
      m_RaceInternalName(other.m_RaceInternalName),
      m_RaceDisplayName(other.m_RaceDisplayName),
      m_RaceClassification(other.m_RaceClassification),
      m_MaleUnitType(other.m_MaleUnitType),
      m_FemaleUnitType(other.m_FemaleUnitType),
      m_GenericMaleUnitType(other.m_GenericMaleUnitType),
      m_GenericFemaleUnitType(other.m_GenericFemaleUnitType),
      m_GenericOtherUnitType(other.m_GenericOtherUnitType),
      m_TraderUnitType(other.m_TraderUnitType),
      m_SageUnitType(other.m_SageUnitType),
      m_ShopkeeperUnitType(other.m_ShopkeeperUnitType),
      m_AccompanyUnitTypeOne(other.m_AccompanyUnitTypeOne),
      m_AccompanyUnitTypeTwo(other.m_AccompanyUnitTypeTwo),
      m_SovereignUnitType(other.m_SovereignUnitType),
      m_StartingUnitTypes(other.m_StartingUnitTypes),
      m_UnitScale(other.m_UnitScale),
      m_CityNames(other.m_CityNames),
      m_CapitalHubType(other.m_CapitalHubType),
      m_DefaultCityWallSet(other.m_DefaultCityWallSet),
      m_PreferredLogoType(other.m_PreferredLogoType),
      m_TechTree(other.m_TechTree),
      m_EnvironmentTerrainType(other.m_EnvironmentTerrainType),
      m_WorkerNames(other.m_WorkerNames),
      m_WorkerNameCursor(other.m_WorkerNameCursor),
      m_AbilityValues(other.m_AbilityValues),
      m_PopulaceName(other.m_PopulaceName),
      m_LorebookIntroText(other.m_LorebookIntroText),
      m_BonusesDesc(other.m_BonusesDesc),
      m_MusicTheme(other.m_MusicTheme),
      m_ChooseFactionBack(other.m_ChooseFactionBack),
      m_UnitStyle(other.m_UnitStyle),
      m_BuildingStyle(other.m_BuildingStyle),
      m_NewCityHubType(other.m_NewCityHubType),
      m_PreferredLeader(other.m_PreferredLeader),
      m_CapitalImprovements(other.m_CapitalImprovements),
      m_NonBuildableEnvironmentTypes(other.m_NonBuildableEnvironmentTypes),
      m_KnownStartingTechs(other.m_KnownStartingTechs),
      m_Spellbook(other.m_Spellbook),
      m_StartingSpells(other.m_StartingSpells),
      m_SelAbilityBonusOptions(other.m_SelAbilityBonusOptions),
      m_GuardianUnitTypes(other.m_GuardianUnitTypes)
{
    // The fixed arrays are copied in the body, element by element, as they have no entry in the
    // initializer list.
    std::copy(std::begin(other.m_Colors), std::end(other.m_Colors), std::begin(m_Colors));
    for (int32_t channel = 0; channel < NUM_CHANNELS; ++channel) {
        m_RandomColors[channel] = other.m_RandomColors[channel];
        m_RandomTextures[channel] = other.m_RandomTextures[channel];
    }
    // The copy is its own definition: same name, no list position yet.
    SetTagName(other.GetTagName());
    SetTypeID(other.GetTypeID());
    SetInternalName(other.GetInternalName(), 1);
}

CFactionConfig::~CFactionConfig() = default;

CDataDefObject* CFactionConfig::FindChild(const char*, const char*)
{
    return nullptr;
}

int CFactionConfig::AddChild(CDataDefObject*)
{
    return 0;
}

// Sets the field that one tag names. The result is 1 in every case, also for an empty name or an
// unknown tag, so a caller cannot use it to spot a misspelt tag. Single values are overwritten by
// a later tag of the same name, while the list tags add to what is there.
int CFactionConfig::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 1;
    }
    // Viewed, not copied: most fields are numbers or land in a member that
    // copies the text anyway.
    const char* chars = value != nullptr ? value : "";
    const std::string_view text(chars);
    // Pairs a tag with a pointer to the member it fills, so that one switch case serves every
    // plain text field. A new field of that sort needs only a row in the table.
    struct STextTag
    {
        std::string_view tag;
        std::string CFactionConfig::*field;
    };
    static const STextTag TEXT_TAGS[] = {
        {"DisplayName", &CFactionConfig::m_DisplayName},
        {"AIPersonality", &CFactionConfig::m_AIPersonality},
        {"ShortName", &CFactionConfig::m_ShortName},
        {"LeaderName", &CFactionConfig::m_LeaderName},
        {"Description", &CFactionConfig::m_Description},
        {"OriginalFaction", &CFactionConfig::m_OriginalFaction},
        {"RaceInternalName", &CFactionConfig::m_RaceInternalName},
        {"RaceDisplayName", &CFactionConfig::m_RaceDisplayName},
        {"RaceClassification", &CFactionConfig::m_RaceClassification},
        {"MaleUnitType", &CFactionConfig::m_MaleUnitType},
        {"FemaleUnitType", &CFactionConfig::m_FemaleUnitType},
        {"GenericUnitType_Other", &CFactionConfig::m_GenericOtherUnitType},
        {"TraderUnitType", &CFactionConfig::m_TraderUnitType},
        {"SageUnitType", &CFactionConfig::m_SageUnitType},
        {"ShopkeeperUnitType", &CFactionConfig::m_ShopkeeperUnitType},
        {"AccompanyUnitType_One", &CFactionConfig::m_AccompanyUnitTypeOne},
        {"AccompanyUnitType_Two", &CFactionConfig::m_AccompanyUnitTypeTwo},
        {"SovereignUnitType", &CFactionConfig::m_SovereignUnitType},
        {"CapitalHubType", &CFactionConfig::m_CapitalHubType},
        {"DefaultCityWallSet", &CFactionConfig::m_DefaultCityWallSet},
        {"PreferredLogoType", &CFactionConfig::m_PreferredLogoType},
        {"TechTree", &CFactionConfig::m_TechTree},
        {"PopulaceName", &CFactionConfig::m_PopulaceName},
        {"LorebookIntroText", &CFactionConfig::m_LorebookIntroText},
        {"BonusesDesc", &CFactionConfig::m_BonusesDesc},
        {"MusicTheme", &CFactionConfig::m_MusicTheme},
        {"ChooseFactionBack", &CFactionConfig::m_ChooseFactionBack},
        {"UnitStyle", &CFactionConfig::m_UnitStyle},
        {"BuildingStyle", &CFactionConfig::m_BuildingStyle},
        {"NewCityHubType", &CFactionConfig::m_NewCityHubType},
        {"PreferredLeader", &CFactionConfig::m_PreferredLeader},
    };
    // The number is the index of the colour in the faction's palette, handed to SetPackedColor.
    struct SColorTag
    {
        std::string_view tag;
        int32_t which;
    };
    static const SColorTag COLOR_TAGS[] = {
        {"UnitSkinColor", COLOR_UNIT_SKIN},
        {"UnitHairColor", COLOR_UNIT_HAIR},
        {"UnitClothing1Color", COLOR_UNIT_CLOTHING1},
        {"UnitClothing2Color", COLOR_UNIT_CLOTHING2},
        {"UnitMetalColor", COLOR_UNIT_METAL},
        {"BuildingPrimaryColor", COLOR_BUILDING_PRIMARY},
        {"BuildingSecondaryColor", COLOR_BUILDING_SECONDARY},
        {"BuildingRoofColor", COLOR_BUILDING_ROOF},
        {"ZoneOfControlColor", COLOR_ZONE_OF_CONTROL},
        {"ClothMapColor", COLOR_CLOTH_MAP},
    };
    struct SOtherTag
    {
        std::string_view tag;
        EFactionTag kind;
    };
    // Tags that need more than a plain copy of the text. StartingUnitType and UnlockableUnitType
    // share a kind, so both feed the same list of units.
    static const SOtherTag OTHER_TAGS[] = {
        {"InternalName", FACTION_TAG_INTERNAL_NAME},
        {"FactionAllegiance", FACTION_TAG_ALLEGIANCE},
        {"Alignment", FACTION_TAG_ALIGNMENT},
        {"FactionType", FACTION_TAG_FACTION_TYPE},
        {"IsCustom", FACTION_TAG_IS_CUSTOM},
        {"EntityID", FACTION_TAG_ENTITY_ID},
        {"HideInSetupLists", FACTION_TAG_HIDE_IN_SETUP_LISTS},
        {"RemCustomizationPts", FACTION_TAG_REM_CUSTOMIZATION_PTS},
        {"GenericUnitType_Male", FACTION_TAG_GENERIC_MALE},
        {"GenericUnitType_Female", FACTION_TAG_GENERIC_FEMALE},
        {"StartingUnitType", FACTION_TAG_STARTING_UNIT_TYPE},
        {"UnlockableUnitType", FACTION_TAG_STARTING_UNIT_TYPE},
        {"UnitScale", FACTION_TAG_UNIT_SCALE},
        {"Capital", FACTION_TAG_CAPITAL},
        {"City", FACTION_TAG_CITY},
        {"EnvironmentTerrainType", FACTION_TAG_ENVIRONMENT_TERRAIN_TYPE},
        {"WorkerName", FACTION_TAG_WORKER_NAME},
        {"FactionColor", FACTION_TAG_FACTION_COLOR},
        {"CapitalImprovement", FACTION_TAG_CAPITAL_IMPROVEMENT},
        {"NonBuildableEnvironmentType", FACTION_TAG_NON_BUILDABLE_ENVIRONMENT},
        {"GuardianUnitType", FACTION_TAG_GUARDIAN_UNIT_TYPE},
        {"KnownStartingTech", FACTION_TAG_KNOWN_STARTING_TECH},
        {"Spellbook", FACTION_TAG_SPELLBOOK},
        {"StartingSpell", FACTION_TAG_STARTING_SPELL},
        {"SelAbilityBonusOption", FACTION_TAG_SEL_ABILITY_BONUS_OPTION},
    };
    // Every field of every faction comes here: comparing the name with each
    // tag in turn costs more than the rest of reading the field. emplace
    // keeps the first of two names equal in any case, so colour tags go
    // before text tags, and both before the others.
    static const FactionTagMap TAGS_BY_NAME = [] {
        // Built on the first call and only read afterwards. The keys are views of string literals
        // and the rows index static tables, so both stay valid for the life of the program.
        FactionTagMap byName;
        for (size_t row = 0; row < std::size(COLOR_TAGS); ++row) {
            byName.emplace(COLOR_TAGS[row].tag, SFactionTag{FACTION_TAG_COLOR, row});
        }
        for (size_t row = 0; row < std::size(TEXT_TAGS); ++row) {
            byName.emplace(TEXT_TAGS[row].tag, SFactionTag{FACTION_TAG_TEXT, row});
        }
        for (const SOtherTag& entry : OTHER_TAGS) {
            byName.emplace(entry.tag, SFactionTag{entry.kind, 0});
        }
        return byName;
    }();

    const std::string_view tagName(name);
    const auto found = TAGS_BY_NAME.find(tagName);
    // The prefix tests run only for names the table does not hold, which keeps the common tags to
    // a single lookup. The order of the tests matters because the last branch accepts any name at
    // all.
    if (found == TAGS_BY_NAME.end()) {
        if (const int32_t channel = RandomListChannel(tagName, "RandomColor_"); channel >= 0) {
            const uint32_t packed = ParseFactionColorText(chars);
            // Splits the packed colour into red, green and blue from the high bits down and scales
            // each to 0..1. 0xFF8000 becomes 1.0, about 0.502 and 0.0. The fourth value is fixed
            // at 1.0, so a top byte in the packed colour has no effect.
            const float rgba[4] = {float((packed >> 16) & 0xFFu) / 255.0f,
                                   float((packed >> 8) & 0xFFu) / 255.0f,
                                   float(packed & 0xFFu) / 255.0f, 1.0f};
            AddRandomColor(channel, rgba);
        } else if (const int32_t textureChannel = RandomListChannel(tagName, "RandomTexture_");
                   textureChannel >= 0) {
            AddRandomTexture(textureChannel, chars);
        } else {
            // Any other tag is a player ability value; the end of loading
            // purges names that no ability type carries.
            SetAbilityValue(name, ParseDefFloat(value));
        }
        return 1;
    }
    // The kind picks the action; the row is used by the colour and text cases alone.
    switch (found->second.kind) {
    case FACTION_TAG_COLOR:
        SetPackedColor(COLOR_TAGS[found->second.row].which, ParseFactionColorText(chars));
        break;
    case FACTION_TAG_TEXT:
        // Assigns through the member pointer from the table row. The view is copied into the
        // string here, so the caller's text need not outlive the call.
        this->*TEXT_TAGS[found->second.row].field = text;
        break;
    case FACTION_TAG_INTERNAL_NAME:
        SetInternalName(value, 0);
        break;
    case FACTION_TAG_ALLEGIANCE:
        SetAllegiance(chars);
        break;
    case FACTION_TAG_ALIGNMENT:
        SetAlignment(chars);
        break;
    case FACTION_TAG_FACTION_TYPE:
        SetFactionKindFromText(chars);
        break;
    case FACTION_TAG_IS_CUSTOM:
        m_IsCustom = ParseDefBool(value) ? 1 : 0;
        break;
    case FACTION_TAG_ENTITY_ID:
        m_EntityID = ParseDefInt(value);
        break;
    case FACTION_TAG_HIDE_IN_SETUP_LISTS:
        m_HideInSetupLists = ParseDefInt(value);
        break;
    case FACTION_TAG_REM_CUSTOMIZATION_PTS:
        m_RemCustomizationPts = ParseDefInt(value);
        break;
    case FACTION_TAG_GENERIC_MALE:
        m_GenericMaleUnitType = text;
        // The generic male unit also serves as the first companion unless one is named. The order
        // of the tags does not matter: an AccompanyUnitType_One that came earlier is kept, and one
        // that comes later overwrites this value.
        if (m_AccompanyUnitTypeOne.empty()) {
            m_AccompanyUnitTypeOne = text;
        }
        break;
    case FACTION_TAG_GENERIC_FEMALE:
        m_GenericFemaleUnitType = text;
        // The same fallback for the second companion, taken from the generic female unit.
        if (m_AccompanyUnitTypeTwo.empty()) {
            m_AccompanyUnitTypeTwo = text;
        }
        break;
    case FACTION_TAG_STARTING_UNIT_TYPE:
        AddStartingUnitType(chars);
        break;
    case FACTION_TAG_UNIT_SCALE:
        m_UnitScale = ParseDefFloat(value);
        break;
    case FACTION_TAG_CAPITAL:
        AddCapitalName(chars);
        break;
    case FACTION_TAG_CITY:
        AddCityName(chars);
        break;
    case FACTION_TAG_ENVIRONMENT_TERRAIN_TYPE:
        m_EnvironmentTerrainType = ParseDefInt(value);
        break;
    case FACTION_TAG_WORKER_NAME:
        AddWorkerName(chars);
        break;
    case FACTION_TAG_FACTION_COLOR:
        SetFactionColor(ParseFactionColorText(chars));
        break;
    case FACTION_TAG_CAPITAL_IMPROVEMENT:
        m_CapitalImprovements.emplace_back(text);
        break;
    case FACTION_TAG_NON_BUILDABLE_ENVIRONMENT:
        // Stored as a number rather than text, and without a test for duplicates.
        m_NonBuildableEnvironmentTypes.push_back(EnvironmentFromText(text));
        break;
    case FACTION_TAG_GUARDIAN_UNIT_TYPE:
        m_GuardianUnitTypes.emplace_back(text);
        break;
    case FACTION_TAG_KNOWN_STARTING_TECH:
        AddKnownStartingTech(chars);
        break;
    case FACTION_TAG_SPELLBOOK:
        m_Spellbook.emplace_back(text);
        break;
    case FACTION_TAG_STARTING_SPELL:
        // A spell already listed in any case is skipped, so a repeated tag does not grant it
        // twice. Spellbook, CapitalImprovement and GuardianUnitType append without such a test.
        if (!ListedNoCase(m_StartingSpells, chars)) {
            m_StartingSpells.emplace_back(text);
        }
        break;
    case FACTION_TAG_SEL_ABILITY_BONUS_OPTION:
        AddAbilityBonusOption(chars);
        break;
    }
    return 1;
}

// Finishes a faction after its last tag. The race has to be applied before Validate, since it
// supplies unit types the tags left empty and the check would otherwise warn about fields that are
// about to be filled.
int CFactionConfig::OnEndLoadData()
{
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns. The
    // message is written first because it uses the name held in the entry.
    for (auto it = m_AbilityValues.begin(); it != m_AbilityValues.end();) {
        if (IsPlayerAbilityTypeName(it->first.c_str())) {
            ++it;
            continue;
        }
        EchoDebugMessage("Faction Ability %s is Unknown: Being Purged from %s", it->first.c_str(),
                         m_DisplayName.c_str());
        it = m_AbilityValues.erase(it);
    }
    // Applied without force, so what the faction's own tags set takes precedence over the race.
    // When no race has the name, the fields stay as the tags left them. The lookup's reference is
    // dropped after use.
    if (CRaceType* race = FindRaceTypeByName(m_RaceInternalName.c_str())) {
        ApplyRaceType(race, 0);
        race->Release();
    }
    Validate();
    return 1;
}

void CFactionConfig::ClearData()
{
    ResetToDefaults();
}

// Readies an existing definition for a second pass of tags. A custom faction, or one derived from
// another, starts again from the defaults; the rest keep their fields and let the new tags
// overwrite them.
void CFactionConfig::PrepareForReload()
{
    // Makes the next worker names replace the old ones from the front instead of being appended. A
    // faction that is reset below gets its cursor back at the appending value.
    m_WorkerNameCursor = 0;
    if (m_IsCustom != 0 || !m_OriginalFaction.empty()) {
        ResetToDefaults();
    }
}

// Shared by the constructor, ClearData and PrepareForReload. Several values set here carry a
// meaning for other methods, so a changed default can alter how the race is applied or how worker
// names are added.
void CFactionConfig::ResetToDefaults()
{
    std::string* texts[] = {
        &m_DisplayName, &m_ShortName, &m_Description, &m_Allegiance, &m_OriginalFaction,
        &m_RaceInternalName, &m_RaceDisplayName, &m_RaceClassification, &m_MaleUnitType,
        &m_FemaleUnitType, &m_GenericMaleUnitType, &m_GenericFemaleUnitType, &m_GenericOtherUnitType,
        &m_TraderUnitType, &m_SageUnitType, &m_ShopkeeperUnitType, &m_AccompanyUnitTypeOne,
        &m_AccompanyUnitTypeTwo, &m_SovereignUnitType, &m_CapitalHubType, &m_DefaultCityWallSet,
        &m_PreferredLogoType, &m_TechTree, &m_PopulaceName, &m_LorebookIntroText, &m_BonusesDesc,
        &m_MusicTheme, &m_ChooseFactionBack, &m_UnitStyle, &m_BuildingStyle, &m_NewCityHubType,
        &m_PreferredLeader,
    };
    for (std::string* text : texts) {
        text->clear();
    }
    m_CapitalImprovements.clear();
    m_NonBuildableEnvironmentTypes.clear();
    m_KnownStartingTechs.clear();
    m_GuardianUnitTypes.clear();
    m_Spellbook.clear();
    m_StartingSpells.clear();
    // UNSET_COLOR marks a colour no tag has given. ApplyRaceType fills the skin and hair colours
    // only while they hold it.
    std::fill(std::begin(m_Colors), std::end(m_Colors), UNSET_COLOR);
    m_AIPersonality = "AI_General";
    // The name and the value belong together: SetAlignment turns "Neutral" into 0 as well.
    m_Alignment = "Neutral";
    m_AlignmentValue = 0;
    m_AllegianceIndex = -1;
    m_FactionKind = KIND_STANDARD;
    m_IsCustom = 0;
    m_EntityID = 0;
    m_HideInSetupLists = 0;
    m_RemCustomizationPts = 3;
    m_StartingUnitTypes.clear();
    // Also the mark of an unset scale: ApplyRaceType replaces 1.0 with the scale of the race.
    m_UnitScale = 1.0f;
    m_CityNames.clear();
    m_EnvironmentTerrainType = 0;
    m_WorkerNames.clear();
    // The largest 32-bit value is never below the size of the list, so AddWorkerName appends until
    // PrepareForReload sets the cursor to 0.
    m_WorkerNameCursor = 0xFFFFFFFFu;
    m_AbilityValues.clear();
}

// Reports missing unit types in the log and changes nothing, so a faction with bad names still
// loads. Only the standard and special kinds are checked; the minor, creature and champion kinds
// return without a warning.
void CFactionConfig::Validate() const
{
    if (m_FactionKind != KIND_STANDARD && m_FactionKind != KIND_SPECIAL) {
        return;
    }
    struct SCheck
    {
        const std::string* name;
        const char* message;
    };
    // Holds pointers to the members, not copies. Each message takes the faction's display name and
    // then the unit type, in that order.
    const SCheck checks[] = {
        {&m_MaleUnitType, "WARNING: Faction %s has an invalid male sovereign unit type %s, won't be able to "
                          "correctly create male champions for this faction"},
        {&m_FemaleUnitType, "WARNING: Faction %s has an invalid female sovereign unit type %s, won't be able "
                            "to correctly create female champions for this faction"},
        {&m_GenericMaleUnitType, "WARNING: Faction %s has an invalid male basic unit type %s, won't be able to "
                                 "correctly design male units for this faction"},
        {&m_GenericFemaleUnitType, "WARNING: Faction %s has an invalid female basic unit type %s, won't be "
                                   "able to correctly design female units for this faction"},
        {&m_TraderUnitType, "WARNING: Faction %s has an invalid trader unit type %s, won't have on-foot "
                            "caravans"},
        {&m_SageUnitType, "WARNING: Faction %s has an invalid sage unit type %s, will default to human sage"},
        {&m_ShopkeeperUnitType, "WARNING: Faction %s has an invalid shopkeeper unit type %s, will default to "
                                "human shopkeeper"},
    };
    for (const SCheck& check : checks) {
        CheckUnitTypeName(*check.name, check.message, m_DisplayName);
    }
    for (const std::string& name : m_StartingUnitTypes) {
        CheckUnitTypeName(name, "WARNING: Faction %s has an invalid unlockable unit type %s", m_DisplayName);
    }
}

// A null text is logged and leaves the old allegiance in place, whereas empty text replaces it.
void CFactionConfig::SetAllegiance(const char* text)
{
    if (text == nullptr) {
        EchoDebugMessage("WARNING: Failed to set allegiance for faction %s", GetInternalName());
    } else {
        m_Allegiance = text;
    }
    // Looked up again on both paths from the text now stored, so that the name and the index
    // cannot drift apart.
    m_AllegianceIndex = GetAllegianceIndexByName(m_Allegiance.c_str());
}

// Text that is null or matches none of the names gives the standard kind, so this call always
// replaces the earlier kind.
void CFactionConfig::SetFactionKindFromText(const char* text)
{
    static constexpr std::string_view KIND_NAMES[] = {"Minor", "Creature", "ChampNPC", "Special"};
    int32_t kind = KIND_STANDARD;
    if (text != nullptr) {
        const std::string_view kindName(text);
        for (int32_t i = 0; i < 4; ++i) {
            if (platform::EqualsNoCase(kindName, KIND_NAMES[i])) {
                // The table leaves out the standard kind, hence the added 1: "Minor" gives 1,
                // "Creature" 2, "ChampNPC" 3 and "Special" 4. The order of the names has to follow
                // the kind constants.
                kind = i + 1;
            }
        }
    }
    SetFactionKind(kind);
}

void CFactionConfig::SetFactionKind(int32_t kind)
{
    // The unsigned comparison covers both ends at once: -1 turns into 4294967295 and fails. A kind
    // out of range is ignored and the old one stays.
    if (uint32_t(kind) < uint32_t(NUM_KINDS)) {
        m_FactionKind = kind;
    }
}

// Keeps the text as given and derives the number from it. "GOOD" is stored in capitals with the
// value 100, and a word that is neither good nor evil is stored as it stands with the value 0.
void CFactionConfig::SetAlignment(const char* text)
{
    m_Alignment = DefText(text);
    if (platform::EqualsNoCase(m_Alignment, "Good")) {
        m_AlignmentValue = 100;
    } else if (platform::EqualsNoCase(m_Alignment, "Evil")) {
        m_AlignmentValue = -100;
    } else {
        m_AlignmentValue = 0;
    }
}

void CFactionConfig::AddCityName(const char* name)
{
    m_CityNames.push_back(DefText(name));
}

// The capital goes to the front, so it is the first city name wherever its tag stands in the file.
// With two Capital tags the later one ends up first.
void CFactionConfig::AddCapitalName(const char* name)
{
    m_CityNames.insert(m_CityNames.begin(), DefText(name));
}

// Adds a unit only once, but compares exactly, unlike the lists of techs and spells: two spellings
// that differ in case are both kept.
void CFactionConfig::AddStartingUnitType(const char* name)
{
    if (name == nullptr || HasStartingUnitType(name)) {
        return;
    }
    m_StartingUnitTypes.emplace_back(name);
}

void CFactionConfig::AddWorkerName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    if (m_WorkerNameCursor < m_WorkerNames.size()) {
        m_WorkerNames[m_WorkerNameCursor] = name;
        ++m_WorkerNameCursor;
    } else {
        m_WorkerNames.emplace_back(name);
    }
}

// Adds the entry or overwrites it, so the last value for a name counts. The name is not checked
// here; OnEndLoadData removes those that belong to no ability type.
void CFactionConfig::SetAbilityValue(const char* name, float value)
{
    if (name != nullptr && name[0] != '\0') {
        m_AbilityValues[name] = value;
    }
}

// The pointer goes into the stored string and is good only until the list changes or the faction
// is destroyed.
const char* CFactionConfig::GetStartingUnitType(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_StartingUnitTypes.size()) {
        return nullptr;
    }
    return m_StartingUnitTypes[size_t(index)].c_str();
}

bool CFactionConfig::HasStartingUnitType(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    return std::find(m_StartingUnitTypes.begin(), m_StartingUnitTypes.end(), name) != m_StartingUnitTypes.end();
}

// A value set on the faction wins over the ability's default, even when it is 0. The default is
// asked for only when the faction has no entry of that name.
float CFactionConfig::GetAbilityValue(const char* name) const
{
    if (name == nullptr || name[0] == '\0') {
        return 0.0f;
    }
    const auto found = m_AbilityValues.find(name);
    return found != m_AbilityValues.end() ? found->second : GetPlayerAbilityDefaultValue(name);
}

std::map<std::string, float> CFactionConfig::GetAbilityValues() const
{
    // Works on a copy, so the defaults never enter m_AbilityValues and the faction still knows
    // which values it set itself.
    std::map<std::string, float> values = m_AbilityValues;
    AddPlayerAbilityDefaultValues(values);
    return values;
}

int32_t CFactionConfig::GetKnownStartingTechCount() const
{
    return int32_t(m_KnownStartingTechs.size());
}

// Returns a copy, which stays valid when the list changes. An index out of range gives an empty
// string.
std::string CFactionConfig::GetKnownStartingTech(int32_t index) const
{
    return index >= 0 && size_t(index) < m_KnownStartingTechs.size() ? m_KnownStartingTechs[size_t(index)]
                                                                      : std::string();
}

bool CFactionConfig::HasKnownStartingTech(const char* name) const
{
    return name != nullptr && ListedNoCase(m_KnownStartingTechs, name);
}

// Names that differ only in case count as the same tech; the spelling that came first is kept.
void CFactionConfig::AddKnownStartingTech(const char* name)
{
    if (name != nullptr && name[0] != '\0' && !ListedNoCase(m_KnownStartingTechs, name)) {
        m_KnownStartingTechs.emplace_back(name);
    }
}

bool CFactionConfig::HasAbilityBonusOption(const char* name) const
{
    return name != nullptr && ListedNoCase(m_SelAbilityBonusOptions, name);
}

// Follows the same rule as the known techs: no empty names, and no second entry that differs only
// in case.
void CFactionConfig::AddAbilityBonusOption(const char* name)
{
    if (name != nullptr && name[0] != '\0' && !ListedNoCase(m_SelAbilityBonusOptions, name)) {
        m_SelAbilityBonusOptions.emplace_back(name);
    }
}

// An unknown faction and a stored level of 0 both give 0, so the caller cannot tell them apart.
int32_t CFactionConfig::GetStartingRelation(const char* faction) const
{
    if (faction == nullptr) {
        return 0;
    }
    const auto found = m_StartingRelations.find(faction);
    return found != m_StartingRelations.end() ? found->second : 0;
}

void CFactionConfig::SetStartingRelation(const char* faction, int32_t level)
{
    if (faction != nullptr && faction[0] != '\0') {
        m_StartingRelations[faction] = level;
    }
}

// Copies the race's values into the faction. Without force it fills only fields still at their
// unset mark; with force it overwrites them all, so a faction can be moved to another race.
void CFactionConfig::ApplyRaceType(const CRaceType* race, int force)
{
    if (race == nullptr) {
        return;
    }
    // With force the field is replaced even when the race's own text is empty, which clears what
    // the old race left behind.
    const auto takeText = [force](std::string& field, const std::string& value) {
        if (force != 0 || field.empty()) {
            field = value;
        }
    };
    takeText(m_RaceInternalName, race->GetInternalName());
    takeText(m_RaceDisplayName, race->GetDisplayName());
    takeText(m_MaleUnitType, race->GetMaleUnitType());
    takeText(m_FemaleUnitType, race->GetFemaleUnitType());
    takeText(m_GenericMaleUnitType, race->GetGenericMaleUnitType());
    takeText(m_GenericFemaleUnitType, race->GetGenericFemaleUnitType());
    takeText(m_GenericOtherUnitType, race->GetGenericOtherUnitType());
    takeText(m_TraderUnitType, race->GetTraderUnitType());
    takeText(m_SageUnitType, race->GetSageUnitType());
    takeText(m_ShopkeeperUnitType, race->GetShopkeeperUnitType());
    // With force the old units are dropped first, leaving just those of the new race. Otherwise
    // the faction's own units stay in front and the race's are added behind them.
    if (force != 0) {
        m_StartingUnitTypes.clear();
    }
    // Through the exact-name check: the end of loading runs again after an
    // image is read or a faction file is added, and must not list a unit
    // twice.
    for (const std::string& unit : race->GetStartingUnitTypes()) {
        AddStartingUnitType(unit.c_str());
    }
    // The race's colour is taken only while no tag has set one; the same holds for the hair.
    if (force != 0 || m_Colors[COLOR_UNIT_SKIN] == UNSET_COLOR) {
        m_Colors[COLOR_UNIT_SKIN] = race->GetUnitSkinColor();
    }
    if (force != 0 || m_Colors[COLOR_UNIT_HAIR] == UNSET_COLOR) {
        m_Colors[COLOR_UNIT_HAIR] = race->GetUnitHairColor();
    }
    // A scale of exactly 1.0 counts as not set. With a race scale of 0.9, a faction at 1.0 becomes
    // 0.9, while one at 1.2 keeps its own.
    if (force != 0 || m_UnitScale == 1.0f) {
        m_UnitScale = race->GetUnitScale();
    }
    takeText(m_RaceClassification, race->GetRaceClassification());
}

// Null when the faction names no logo, without a lookup. A logo that is found comes with a
// reference the caller has to release, as GetLogoName does.
CLogoType* CFactionConfig::GetLogoType() const
{
    return m_PreferredLogoType.empty() ? nullptr : FindLogoTypeByName(m_PreferredLogoType.c_str());
}

std::string CFactionConfig::GetLogoName() const
{
    CLogoType* logo = GetLogoType();
    if (logo == nullptr) {
        return std::string();
    }
    // The name is copied before the release, since the logo type must not be read once its
    // reference is gone.
    std::string name = logo->GetMainLogo();
    logo->Release();
    return name;
}

// Goes by the classification text, which may come from a tag or, when that is missing, from the
// race. For such a faction the answer is false until OnEndLoadData has applied the race.
bool CFactionConfig::IsClassifiedAsMen() const
{
    return platform::EqualsNoCase(m_RaceClassification, "Men");
}

bool CFactionConfig::IsClassifiedAsGrumlins() const
{
    return platform::EqualsNoCase(m_RaceClassification, "Grumlins");
}
