/*
 * Answers who a player is: the names, texts, kinds and colours of its faction, the words and data
 * for its sovereign, and its technology and quests. Most methods forward to the faction, the
 * sovereign unit or a manager, and return a fixed fallback when that object is null. The fallback
 * differs between methods (an empty string, null, -1, 0 or an unset colour), so callers must know
 * which one they get. Display colours are chosen in steps, from the relation to the local player
 * down to the faction's own colour.
 */
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/TechManager.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestManager.h"
#include "game/Shell/GameContext.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr uint32_t UNSET_COLOR = CFactionConfig::UNSET_COLOR;
constexpr int32_t SMART_PLAYER_COLORS_OPTION = 6;
constexpr const char* DEFAULT_CITY_HUB = "CityHub1";
constexpr const char* PRONOUN_TABLE = "General";

// The interface's own generator for colour noise: per thread, so that the
// graphics thread and the game thread never share it, and never the game's
// seeded sequence, which every machine of a game must draw alike.
int32_t DrawColorNoise()
{
    // Every thread starts from the same seed and then advances alone, so the noise on one thread
    // does not depend on how often another draws.
    thread_local platform::CCrtRandomStream stream(0x5D1Cu);
    return stream.Next() % 10;
}

// Each channel gains 0 to 9, so a base value must not exceed 246 or it would spill into the next
// channel. The largest one used here is 244, which reaches 253 at most.
uint32_t RelationColor(int32_t red, int32_t green, int32_t blue)
{
    const uint32_t r = uint32_t(red + DrawColorNoise());
    const uint32_t g = uint32_t(green + DrawColorNoise());
    const uint32_t b = uint32_t(blue + DrawColorNoise());
    // Packed as alpha, red, green, blue with full alpha: 61, 79, 187 without noise gives
    // 0xFF3D4FBB.
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The crest's main picture, null without a crest.
const char* MainLogoOf(const CLogoType* logo)
{
    return logo != nullptr ? logo->GetMainLogo().c_str() : nullptr;
}

// The relation colour of the player as the local player sees it, when the
// option "SmartPlayerColors" is on (or there are no options) and there is a
// local player: false otherwise.
bool GetRelationDisplayColor(const CPlayer& player, uint32_t& color)
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    if (options != nullptr && options->GetBoolOption(SMART_PLAYER_COLORS_OPTION) == 0) {
        return false;
    }
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        return false;
    }
    // The local player gets a colour of its own before any relation is asked for. The noise is
    // drawn anew on each call, so two calls for one player can differ slightly.
    if (local == &player) {
        color = RelationColor(61, 79, 187);
        return true;
    }
    const float level = local->GetRelationLevelWith(player.GetPlayerIndex());
    // Only the exact levels 1 and 2 give the red tone and 8 or more the green one. Everything else
    // is yellow, including 0 and a level between 1 and 2.
    if (level == 1.0f || level == 2.0f) {
        color = RelationColor(204, 77, 53);
    } else if (level >= 8.0f) {
        color = RelationColor(148, 202, 78);
    } else {
        color = RelationColor(244, 230, 78);
    }
    return true;
}

// Picks one of two text keys by the unit's gender and looks it up in the pronoun table. Without a
// unit the result is null; a unit without a type gets the male word.
const char* GenderWord(const CUnit* unit, const char* maleKey, const char* femaleKey)
{
    if (unit == nullptr) {
        return nullptr;
    }
    const CUnitType* type = unit->GetUnitType();
    const bool female = type != nullptr && type->GetGender() != 0;
    return GetGameText(PRONOUN_TABLE, female ? femaleKey : maleKey);
}
} // namespace

const std::string& CPlayer::GetFactionShortName() const
{
    // The method returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string empty;
    if (m_Faction == nullptr) {
        return empty;
    }
    // In a running multiplayer world the player's own name stands in for the faction's. Before the
    // world runs, or with an empty name, the faction name is shown.
    if (GetGameContext().IsMultiplayer() && GetShellGameContext().IsWorldRunning() && !m_Name.empty()) {
        return m_Name;
    }
    return m_FactionShortName;
}

// Follows the same rule as GetFactionShortName, but reads the long name from the faction. The
// pointer belongs to the player or the faction, so a caller that keeps the text should copy it.
const char* CPlayer::GetFactionDisplayName() const
{
    const CFactionConfig* faction = m_Faction;
    if (faction == nullptr) {
        return "";
    }
    if (GetGameContext().IsMultiplayer() && GetShellGameContext().IsWorldRunning() && !m_Name.empty()) {
        return m_Name.c_str();
    }
    return faction->GetDisplayName().c_str();
}

const char* CPlayer::GetFactionInternalName() const
{
    return m_Faction != nullptr ? m_Faction->GetInternalName() : "";
}

const char* CPlayer::GetFactionDescription() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetDescription().c_str() : "";
}

const char* CPlayer::GetAlignmentText() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetAlignmentText().c_str() : "";
}

const char* CPlayer::GetAllegianceText() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetAllegianceText().c_str() : "";
}

const char* CPlayer::GetMusicTheme() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetMusicTheme().c_str() : "";
}

// Without a faction this returns null, not the empty string that the text getters above give, so
// it must be tested before use as a string.
const char* CPlayer::GetRaceInternalName() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetRaceInternalName().c_str() : nullptr;
}

const char* CPlayer::GetBuildingStyle() const
{
    const CFactionConfig* faction = m_Faction;
    // An empty style is reported as null too, which leaves callers a single case to test for no
    // style.
    return faction != nullptr && faction->GetBuildingStyle()[0] != '\0' ? faction->GetBuildingStyle() : nullptr;
}

const char* CPlayer::GetDefaultCityWallSetName() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetDefaultCityWallSet().c_str() : nullptr;
}

const char* CPlayer::GetTraderUnitType() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetTraderUnitType().c_str() : nullptr;
}

const char* CPlayer::GetSageUnitType() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetSageUnitType().c_str() : nullptr;
}

const char* CPlayer::GetShopkeeperUnitType() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetShopkeeperUnitType().c_str() : nullptr;
}

const char* CPlayer::GetFactionLogoName() const
{
    if (m_Faction == nullptr) {
        return "";
    }
    // The lookup hands over a reference, which is why the crest is released below once its picture
    // name has been taken.
    CLogoType* logo = FindFactionLogoType(*m_Faction);
    const char* name = MainLogoOf(logo);
    // The crest list keeps the crest alive; its text outlives our reference.
    if (logo != nullptr) {
        logo->Release();
    }
    return name != nullptr ? name : "";
}

// Reads the crest held by the player itself, not the faction's, and returns null without one,
// where GetFactionLogoName returns an empty string.
const char* CPlayer::GetLogoName() const
{
    return MainLogoOf(m_LogoType);
}

// The major and minor tests below compare this value with one kind each, so a faction of any other
// kind answers 0 to both.
int32_t CPlayer::GetFactionKind() const
{
    return m_Faction != nullptr ? m_Faction->GetFactionKind() : -1;
}

int32_t CPlayer::IsMajorFaction() const
{
    return GetFactionKind() == FACTION_KIND_STANDARD ? 1 : 0;
}

int32_t CPlayer::IsMinorFaction() const
{
    return GetFactionKind() == FACTION_KIND_MINOR ? 1 : 0;
}

// The fallback is -1 because 0 is a real allegiance, the one IsKingdom tests for; a player without
// a faction is therefore no kingdom.
int32_t CPlayer::GetAllegiance() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetAllegiance() : -1;
}

int32_t CPlayer::IsKingdom() const
{
    return GetAllegiance() == 0 ? 1 : 0;
}

int32_t CPlayer::IsClassifiedAsMen() const
{
    const CFactionConfig* faction = m_Faction;
    // The classification is compared as text without regard to case, and a player without a
    // faction belongs to no class.
    return faction != nullptr && platform::EqualsNoCase(faction->GetRaceClassification(), "Men") ? 1 : 0;
}

int32_t CPlayer::IsClassifiedAsGrumlins() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr && platform::EqualsNoCase(faction->GetRaceClassification(), "Grumlins") ? 1 : 0;
}

int32_t CPlayer::GetEnvironmentTerrainType() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetEnvironmentTerrainType() : -1;
}

int32_t CPlayer::HasKnownStartingTech(const char* techName) const
{
    const CFactionConfig* faction = m_Faction;
    if (faction == nullptr || techName == nullptr) {
        return 0;
    }
    return faction->HasKnownStartingTech(techName) ? 1 : 0;
}

// The type is matched by its internal name, not by address. CanUseUnitType relies on this to keep
// starting unit types to the factions that list them.
int32_t CPlayer::HasStartingUnitType(const CDataDefObject* unitType) const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr && unitType != nullptr && faction->HasStartingUnitType(unitType->GetInternalName()) ? 1
                                                                                                                 : 0;
}

int32_t CPlayer::HasAbilityBonusOption(const char* optionName) const
{
    const CFactionConfig* faction = m_Faction;
    if (faction == nullptr || optionName == nullptr) {
        return 0;
    }
    return faction->HasAbilityBonusOption(optionName) ? 1 : 0;
}

float CPlayer::GetFactionAbilityValue(const char* abilityName) const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetAbilityValue(abilityName) : 0.0f;
}

// Returns 0 without a faction, whereas the getters made by the macro below return UNSET_COLOR.
uint32_t CPlayer::GetFactionColor() const
{
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetPackedColor(CFactionConfig::COLOR_ZONE_OF_CONTROL) : 0;
}

// Each use defines one getter that reads a single packed colour from the faction, so a new colour
// needs only another line below and a declaration in the class.
#define PLAYER_FACTION_COLOR(Operation, which)                                                  \
    uint32_t CPlayer::Operation() const                                                         \
    {                                                                                           \
        const CFactionConfig* faction = m_Faction;                                              \
        return faction != nullptr ? faction->GetPackedColor(CFactionConfig::which) : UNSET_COLOR; \
    }

PLAYER_FACTION_COLOR(GetUnitSkinColor, COLOR_UNIT_SKIN)
PLAYER_FACTION_COLOR(GetUnitHairColor, COLOR_UNIT_HAIR)
PLAYER_FACTION_COLOR(GetUnitClothing1Color, COLOR_UNIT_CLOTHING1)
PLAYER_FACTION_COLOR(GetUnitClothing2Color, COLOR_UNIT_CLOTHING2)
PLAYER_FACTION_COLOR(GetBuildingPrimaryColor, COLOR_BUILDING_PRIMARY)
PLAYER_FACTION_COLOR(GetBuildingSecondaryColor, COLOR_BUILDING_SECONDARY)
PLAYER_FACTION_COLOR(GetBuildingRoofColor, COLOR_BUILDING_ROOF)

#undef PLAYER_FACTION_COLOR

void CPlayer::GetFactionColors(float (*out)[4], int32_t count) const
{
    if (out == nullptr || count <= 0) {
        return;
    }
    // All rows are zeroed first, so the caller gets defined values without a faction and in any
    // row the faction leaves alone. The array must have room for count rows of four floats.
    for (int32_t index = 0; index < count; ++index) {
        for (float& channel : out[index]) {
            channel = 0.0f;
        }
    }
    const CFactionConfig* faction = m_Faction;
    if (faction != nullptr) {
        faction->GetColorTable(out, count);
    }
}

// A player without cities gets the capital's hub type and one with cities the type for new cities,
// so the answer changes once the first city is in the list. CheckCityFoundingSite tests the
// terrain against this type.
void CPlayer::GetCityHubTypeName(std::string& out) const
{
    const CFactionConfig* faction = m_Faction;
    const char* name = nullptr;
    if (faction != nullptr) {
        name = !m_Cities.empty() ? faction->GetNewCityHubType().c_str() : faction->GetCapitalHubType().c_str();
    }
    // A missing faction and an empty name both fall back to the default hub, so the output is
    // never empty.
    out = name != nullptr && name[0] != '\0' ? name : DEFAULT_CITY_HUB;
}

const char* CPlayer::GetSovereignName() const
{
    return m_Sovereign != nullptr ? m_Sovereign->GetName().c_str() : "";
}

// Gives a fixed English word, not a game text, and only for a female sovereign. Null covers a male
// one, a missing one and one without a type, so it cannot tell these apart.
const char* CPlayer::GetSovereignGender() const
{
    const CUnit* unit = m_Sovereign;
    const CUnitType* type = unit != nullptr ? unit->GetUnitType() : nullptr;
    return type != nullptr && type->GetGender() != 0 ? "Female" : nullptr;
}

const char* CPlayer::GetSovereignPossessive() const
{
    // This and the four getters below differ only in their pair of keys; all return null while
    // there is no sovereign.
    return GenderWord(m_Sovereign, "His", "Her");
}

const char* CPlayer::GetSovereignTitle() const
{
    return GenderWord(m_Sovereign, "MLord", "MLady");
}

const char* CPlayer::GetSovereignRank() const
{
    return GenderWord(m_Sovereign, "King", "Queen");
}

const char* CPlayer::GetSovereignSibling() const
{
    return GenderWord(m_Sovereign, "Brother", "Sister");
}

const char* CPlayer::GetSovereignNoun() const
{
    return GenderWord(m_Sovereign, "Man", "Woman");
}

// Without a sovereign both coordinates keep their old values, so the caller should set them to
// something recognisable beforehand.
void CPlayer::GetSovereignTile(int32_t& x, int32_t& y) const
{
    if (m_Sovereign != nullptr) {
        x = m_Sovereign->GetTileX();
        y = m_Sovereign->GetTileY();
    }
}

float CPlayer::GetSovereignStat(const char* statName) const
{
    const CUnit* unit = m_Sovereign;
    return unit != nullptr && statName != nullptr ? unit->GetUnitStat(statName) : 0.0f;
}

// Prefers the type of the living sovereign and otherwise looks up the stored type name, which lets
// the type be known while there is no unit. Null means that neither is available.
CDataDefObject* CPlayer::GetSovereignUnitType() const
{
    const CUnit* unit = m_Sovereign;
    if (unit != nullptr && unit->GetUnitType() != nullptr) {
        CUnitType* type = unit->GetUnitType();
        // The added reference makes this path match the lookup by name below: either way the
        // caller receives a reference and must release it.
        type->AddRef();
        return type;
    }
    if (m_SovereignTypeName.empty()) {
        return nullptr;
    }
    return FindUnitTypeByName(m_SovereignTypeName.c_str());
}

// From here on the technology methods pass the call to the tech manager. Without one they give an
// answer that reads as nothing known: 0, null or -1.
int32_t CPlayer::IsTechUnlocked(const char* techName) const
{
    return m_TechManager != nullptr ? m_TechManager->IsTechUnlocked(techName) : 0;
}

int32_t CPlayer::HasTech(const char* techName) const
{
    return m_TechManager != nullptr ? m_TechManager->HasTech(techName) : 0;
}

float CPlayer::GetTechTotalCostWithPrereqs(const char* techName) const
{
    // The fallback is the largest float, not 0, so that without a manager a tech looks out of
    // reach instead of free.
    return m_TechManager != nullptr ? m_TechManager->GetTotalCostWithPrereqs(techName) : FLT_MAX;
}

const char* CPlayer::GetLastUnlockedTechDisplayName() const
{
    return m_TechManager != nullptr ? m_TechManager->GetLastUnlockedTechDisplayName() : nullptr;
}

const char* CPlayer::GetTechCategoryDisplayName(int32_t index) const
{
    return m_TechManager != nullptr ? m_TechManager->GetTechCategoryDisplayName(index) : nullptr;
}

const char* CPlayer::GetTechCategoryThumbnail(int32_t index) const
{
    return m_TechManager != nullptr ? m_TechManager->GetTechCategoryThumbnail(index) : nullptr;
}

int32_t CPlayer::FindTechCategoryIndex(const char* categoryName) const
{
    // The fallback is -1 because 0 would be a valid category index.
    return m_TechManager != nullptr ? m_TechManager->FindTechCategoryIndex(categoryName) : -1;
}

int32_t CPlayer::GetUnlockedCountInCategory(int32_t index) const
{
    return m_TechManager != nullptr ? m_TechManager->GetUnlockedCountInCategory(index) : 0;
}

int32_t CPlayer::GetUnlockedTechCount() const
{
    return m_TechManager != nullptr ? m_TechManager->GetUnlockedCount() : 0;
}

int CPlayer::SaveTechCampaignState(CSaveArchive* archive) const
{
    // A return of 0 without a manager also means that nothing was written to the archive.
    return m_TechManager != nullptr ? m_TechManager->SaveCampaignState(archive) : 0;
}

int CPlayer::LoadTechCampaignState(CSaveArchive* archive)
{
    // Without a manager the archive is not read and its position does not move, which mirrors the
    // save above.
    return m_TechManager != nullptr ? m_TechManager->LoadCampaignState(archive) : 0;
}

CTechCategory* CPlayer::GetTechCategory(int32_t index) const
{
    return m_TechManager != nullptr ? m_TechManager->GetTechCategory(index) : nullptr;
}

float CPlayer::GetKnowledgeForCategory(const CTechCategory* category) const
{
    return m_TechManager != nullptr ? m_TechManager->GetKnowledgeForCategory(category) : 0.0f;
}

// Knowledge given to a player without a tech manager is dropped silently, and the same holds for
// traded knowledge below.
void CPlayer::AddKnowledge(const CTechCategory* category, float amount)
{
    if (m_TechManager != nullptr) {
        m_TechManager->AddKnowledge(category, amount);
    }
}

void CPlayer::ApplyTradedTechKnowledge(const CTechCategory* category, int32_t points)
{
    if (m_TechManager != nullptr) {
        m_TechManager->ApplyTradedTechKnowledge(category, points);
    }
}

CQuestData* CPlayer::FindQuest(int32_t instance) const
{
    CQuestData* quest = m_QuestManager != nullptr ? m_QuestManager->FindActiveQuest(instance) : nullptr;
    if (quest != nullptr) {
        // The manager's pointer is only borrowed, so a reference is added for the caller, who must
        // release the quest when done.
        quest->AddRef();
    }
    return quest;
}

void CPlayer::SpawnQuestLocations(int32_t count, int32_t spread, int32_t minDistance)
{
    if (m_QuestManager != nullptr) {
        // The player passes itself along so that the manager knows for whom the locations are
        // made.
        m_QuestManager->SpawnQuestLocations(this, count, spread, minDistance);
    }
}

// Takes the first colour that applies: the relation colour if asked for and available, the
// player's own colour, the faction's, then UNSET_COLOR. The relation step can decline, for
// instance when the option is off, and the rest then applies as if it had not been asked for.
uint32_t CPlayer::GetDisplayColor(int32_t useRelations) const
{
    uint32_t color = 0;
    if (useRelations != 0 && GetRelationDisplayColor(*this, color)) {
        return color;
    }
    // A stored value of 0 means that the player has no colour of its own.
    if (m_ZoneOfControlColor != 0) {
        return uint32_t(m_ZoneOfControlColor);
    }
    const CFactionConfig* faction = m_Faction;
    return faction != nullptr ? faction->GetPackedColor(CFactionConfig::COLOR_ZONE_OF_CONTROL) : UNSET_COLOR;
}

// Uses the same order as GetDisplayColor with the cloth map's colours in the last steps. The
// relation colours are shared, so with them both views show a player in the same tone apart from
// the noise.
uint32_t CPlayer::GetClothMapDisplayColor(int32_t useRelations) const
{
    uint32_t color = 0;
    if (useRelations != 0 && GetRelationDisplayColor(*this, color)) {
        return color;
    }
    if (m_ClothMapColor != 0) {
        return uint32_t(m_ClothMapColor);
    }
    const CFactionConfig* faction = m_Faction;
    if (faction == nullptr) {
        return UNSET_COLOR;
    }
    return faction->GetClothMapColor();
}
