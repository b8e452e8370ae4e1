/*
 * Reads a campaign scenario from XML tags or from a saved image, saves it, and answers lookups on
 * it. For XML, SetField matches each tag against two tables of member pointers and then a few
 * special tags, while CreateChild and AddChild build the three child lists. Load and Save do not
 * use the tables: they name each field in a fixed stream order, so a new field has to be added in
 * both places. The def owns a reference on each child, and the methods that hand out a child add
 * one for the caller.
 */
#include "game/Triggers/CampaignDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Shell/PlayerSettings.h"
#include "game/Triggers/CampaignChapterDef.h"
#include "game/Triggers/StoryEntry.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstring>

namespace
{
// A name and an int32 cost at least.
constexpr size_t MIN_OVERRIDE_BYTES = 4 + 4;

// "name,15": the text before the first comma, the number after it (0 when
// there is none).
void ParseRecruitCostOverride(const char* value, std::string& name, int32_t& cost)
{
    // "Scout,15" gives "Scout" and 15, "Scout" alone gives "Scout" and 0, and ",7" gives an empty
    // name and 7. Nothing is trimmed, so a space before the comma stays in the name and a later
    // lookup must match it.
    const char* comma = std::strchr(value, ',');
    if (comma == nullptr) {
        name = value;
        cost = 0;
        return;
    }
    name.assign(value, size_t(comma - value));
    cost = ParseDefInt(comma + 1);
}

// The first child of the list whose name hash matches, with a reference.
template <class T>
CDataDefObject* FindNamedChild(const std::vector<T*>& list, const char* name)
{
    // Only hashes are compared, so of two children with the same hash the earlier one is found.
    // The caller must release the child it gets.
    const int32_t hash = HashDefName(name);
    for (T* child : list) {
        if (child != nullptr && child->GetNameHash() == hash) {
            child->AddRef();
            return child;
        }
    }
    return nullptr;
}

// Takes a null tag, so the callers need no check of their own. Letter case is ignored here, while
// SetField compares its tags exactly.
bool IsTag(const char* tag, const char* expected)
{
    return tag != nullptr && platform::EqualsNoCase(tag, expected);
}
} // namespace

// Used by both SetField and GetText: a row here makes a text settable from XML and readable by its
// tag. The order of rows has no bearing on the saved stream.
const CCampaignDef::STextField CCampaignDef::TEXT_FIELDS[] = {
    {"Map", &CCampaignDef::m_Map},
    {"PlayerFaction", &CCampaignDef::m_PlayerFaction},
    {"PlayerSovereign", &CCampaignDef::m_PlayerSovereign},
    {"DisplayName", &CCampaignDef::m_DisplayName},
    {"Description", &CCampaignDef::m_Description},
    {"Image_Wide", &CCampaignDef::m_ImageWide},
    {"Image_Square", &CCampaignDef::m_ImageSquare},
    {"IntroMovie", &CCampaignDef::m_IntroMovie},
    {"OutroMovie", &CCampaignDef::m_OutroMovie},
    {"LoadingScreenTips", &CCampaignDef::m_LoadingScreenTips},
    {"StartingMusicTheme", &CCampaignDef::m_StartingMusicTheme},
    {"YouLoseText", &CCampaignDef::m_YouLoseText},
    {"YouWinText", &CCampaignDef::m_YouWinText},
    {"NextCampaignScenario", &CCampaignDef::m_NextCampaignScenario},
    {"AutoSaveName", &CCampaignDef::m_AutoSaveName},
};

// The last column picks the parser: true reads the value as a flag, false as a number.
// "IsStartingCampaignScenario" is read as a number, and its getter returns that number rather than
// a bool.
const CCampaignDef::SIntField CCampaignDef::INT_FIELDS[] = {
    {"StartingYear", &CCampaignDef::m_StartingYear, false},
    {"ResearchCostMod", &CCampaignDef::m_ResearchCostMod, false},
    {"ProductionCostMod", &CCampaignDef::m_ProductionCostMod, false},
    {"AllowNormalVictories", &CCampaignDef::m_AllowNormalVictories, true},
    {"IsResearchAllowed", &CCampaignDef::m_IsResearchAllowed, true},
    {"IsFertileLandBonus", &CCampaignDef::m_IsFertileLandBonus, true},
    {"ShowGridOnWater", &CCampaignDef::m_ShowGridOnWater, true},
    {"PlayersGetSpellbooks", &CCampaignDef::m_PlayersGetSpellbooks, true},
    {"AutoTurn", &CCampaignDef::m_AutoTurn, true},
    {"IgnoreRulesOfPassage", &CCampaignDef::m_IgnoreRulesOfPassage, true},
    {"CanBuildPioneers", &CCampaignDef::m_CanBuildPioneers, true},
    {"CanBuildCities", &CCampaignDef::m_CanBuildCities, true},
    {"AreChampionsBound", &CCampaignDef::m_AreChampionsBound, true},
    {"ForceAIWonderingRadius", &CCampaignDef::m_ForceAIWonderingRadius, false},
    {"AICanRecruit", &CCampaignDef::m_AICanRecruit, true},
    {"AllowCreatureMovement", &CCampaignDef::m_AllowCreatureMovement, true},
    {"AllowAIBuildingAndTraining", &CCampaignDef::m_AllowAIBuildingAndTraining, true},
    {"HunterRange", &CCampaignDef::m_HunterRange, false},
    {"CreaturesFormArmies", &CCampaignDef::m_CreaturesFormArmies, true},
    {"IsStartingCampaignScenario", &CCampaignDef::m_IsStartingCampaignScenario, false},
    {"IsTutorial", &CCampaignDef::m_IsTutorial, true},
};

CCampaignDef::CCampaignDef()
{
    Reset();
}

CCampaignDef::~CCampaignDef()
{
    ReleaseChildren();
}

void CCampaignDef::ReleaseChildren()
{
    ReleaseDefChildren(m_PlayerSettings);
    ReleaseDefChildren(m_Chapters);
    ReleaseDefChildren(m_StoryEntries);
}

// The children and placeable lists have to be emptied because a reload appends to them. Recruit
// costs stay, but they are keyed by name, so a reload that gives a name again overwrites its cost.
void CCampaignDef::Reset()
{
    m_ImageWide.clear();
    m_ImageSquare.clear();
    ReleaseChildren();
    m_PlaceableGoodieHuts.clear();
    m_PlaceableQuestLocations.clear();
    m_IsStartingCampaignScenario = 1;
    m_NextCampaignScenario.clear();
    m_AutoSaveName.clear();
    m_CreatureAttackDecisionMultiplier = 1.0f;
    m_ResearchCostMod = 100;
    m_ProductionCostMod = 100;
    m_AllowCreatureMovement = 0;
    m_AllowAIBuildingAndTraining = 0;
    m_HunterRange = 25;
    m_CreaturesFormArmies = 0;
    m_IsTutorial = 0;
}

void CCampaignDef::ClearData()
{
    Reset();
}

int CCampaignDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The texts go out in stream order, which is not the order of the table. Save writes each
    // field whatever the version, so Load lines up with it only for a version above 229, the
    // highest of its limits.
    for (const std::string* text :
         {&m_ImageWide, &m_ImageSquare, &m_Map, &m_PlayerFaction, &m_PlayerSovereign, &m_DisplayName,
          &m_Description, &m_IntroMovie, &m_OutroMovie, &m_YouWinText, &m_YouLoseText, &m_NextCampaignScenario,
          &m_LoadingScreenTips, &m_StartingMusicTheme, &m_AutoSaveName}) {
        archive->WriteString(*text);
    }
    // The order must match the reads in Load one for one. These are bare int32 values, so two
    // swapped entries would load without an error and end up in each other's fields.
    for (int32_t value :
         {m_ForceAIWonderingRadius, m_StartingYear, m_ResearchCostMod, m_ProductionCostMod, m_HunterRange,
          m_AllowNormalVictories, m_IsResearchAllowed, m_IsFertileLandBonus, m_ShowGridOnWater,
          m_PlayersGetSpellbooks, m_AutoTurnGiven, m_AutoTurn, m_IgnoreRulesOfPassage, m_AICanRecruit,
          m_AllowCreatureMovement, m_AllowAIBuildingAndTraining, m_CanBuildPioneers, m_CanBuildCities,
          m_AreChampionsBound, m_IsStartingCampaignScenario, m_CreaturesFormArmies, m_IsTutorial}) {
        archive->WriteInt32(value);
    }
    archive->WriteFloat(m_CreatureAttackDecisionMultiplier);
    // The first list that fails ends the save with 0; what was written before it stays in the
    // archive.
    if (WriteDefChildren(archive, m_PlayerSettings) == 0 || WriteDefChildren(archive, m_Chapters) == 0 ||
        WriteDefChildren(archive, m_StoryEntries) == 0) {
        return 0;
    }
    // The map walks in name order, so the same overrides give the same bytes whatever order they
    // were set in.
    archive->WriteInt32(int32_t(m_RecruitCostOverrides.size()));
    for (const auto& [name, cost] : m_RecruitCostOverrides) {
        archive->WriteString(name);
        archive->WriteInt32(cost);
    }
    archive->WriteStringVector(m_PlaceableGoodieHuts);
    archive->WriteStringVector(m_PlaceableQuestLocations);
    return 1;
}

int CCampaignDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Each limit is the last version without the field. Version 205 has the hunter range (over
    // 200) but not the water grid flag (not over 205), and version 206 has both. A skipped field
    // keeps the value the def already had, which is the default on a new def.
    const int32_t version = archive->GetVersion();
    for (std::string* text : {&m_ImageWide, &m_ImageSquare, &m_Map, &m_PlayerFaction, &m_PlayerSovereign,
                              &m_DisplayName, &m_Description, &m_IntroMovie, &m_OutroMovie, &m_YouWinText,
                              &m_YouLoseText, &m_NextCampaignScenario}) {
        archive->ReadString(*text);
    }
    if (version > LOADING_TEXTS_AFTER_VERSION) {
        archive->ReadString(m_LoadingScreenTips);
        archive->ReadString(m_StartingMusicTheme);
    }
    if (version > AUTO_SAVE_NAME_AFTER_VERSION) {
        archive->ReadString(m_AutoSaveName);
    }
    m_ForceAIWonderingRadius = archive->ReadInt32();
    m_StartingYear = archive->ReadInt32();
    if (version > RESEARCH_COST_AFTER_VERSION) {
        m_ResearchCostMod = archive->ReadInt32();
    }
    if (version > PRODUCTION_COST_AFTER_VERSION) {
        m_ProductionCostMod = archive->ReadInt32();
    }
    if (version > HUNTER_RANGE_AFTER_VERSION) {
        m_HunterRange = archive->ReadInt32();
    }
    m_AllowNormalVictories = archive->ReadInt32();
    m_IsResearchAllowed = archive->ReadInt32();
    if (version > ENVIRONMENT_FLAGS_AFTER_VERSION) {
        m_IsFertileLandBonus = archive->ReadInt32();
    }
    if (version > GRID_ON_WATER_AFTER_VERSION) {
        m_ShowGridOnWater = archive->ReadInt32();
    }
    // These nine are read at any version, in the order Save writes them.
    for (int32_t* value : {&m_PlayersGetSpellbooks, &m_AutoTurnGiven, &m_AutoTurn, &m_IgnoreRulesOfPassage,
                           &m_AICanRecruit, &m_AllowCreatureMovement, &m_AllowAIBuildingAndTraining,
                           &m_CanBuildPioneers, &m_CanBuildCities}) {
        *value = archive->ReadInt32();
    }
    if (version > CHAMPIONS_BOUND_AFTER_VERSION) {
        m_AreChampionsBound = archive->ReadInt32();
    }
    m_IsStartingCampaignScenario = archive->ReadInt32();
    m_CreaturesFormArmies = archive->ReadInt32();
    if (version > IS_TUTORIAL_AFTER_VERSION) {
        m_IsTutorial = archive->ReadInt32();
    } else {
        // Older images hold no tutorial flag, so the scenario's name decides, letter case
        // included. This has to come after the base class's Load, which reads the base block.
        m_IsTutorial = std::strcmp(GetInternalName(), TUTORIAL_SCENARIO) == 0 ? 1 : 0;
    }
    m_CreatureAttackDecisionMultiplier = archive->ReadFloat();
    // Stop here on failure: the place in the stream is no longer known, so the overrides after the
    // children cannot be read.
    if (!LoadChildren(archive)) {
        return 0;
    }
    m_RecruitCostOverrides.clear();
    // The size given is the least one entry can take, 4 bytes for the name's length and 4 for the
    // cost. It bounds the count by the data left: 80 bytes can hold at most 10 entries.
    const uint32_t overrides = archive->ReadCount(MIN_OVERRIDE_BYTES);
    // The error test ends the loop early on a short stream. An entry read while the stream failed
    // may be stored, but Load then answers 0.
    for (uint32_t i = 0; i < overrides && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        // A name that comes twice keeps its last cost.
        m_RecruitCostOverrides[name] = archive->ReadInt32();
    }
    ReadDefStrings(archive, m_PlaceableGoodieHuts);
    ReadDefStrings(archive, m_PlaceableQuestLocations);
    return archive->HasError() ? 0 : 1;
}

// Drops the children held so far, then reads the lists in the order Save writes them: computer
// players, chapters, story entries. The first failure skips the rest. Children read before it stay
// in their lists and are released by the next ReleaseChildren.
bool CCampaignDef::LoadChildren(CSaveArchive* archive)
{
    ReleaseChildren();
    return AppendDefChildren(archive, CPlayerSettings::TYPE_ID, m_PlayerSettings,
                             [] { return NewOwnedDefChild<CPlayerSettings>(); }) &&
           AppendDefChildren(archive, CCampaignChapterDef::TYPE_ID, m_Chapters,
                             [] { return NewOwnedDefChild<CCampaignChapterDef>(); }) &&
           AppendDefChildren(archive, CStoryEntry::TYPE_ID, m_StoryEntries,
                             [] { return NewOwnedDefChild<CStoryEntry>(); });
}

CDataDefObject* CCampaignDef::FindChild(const char* tag, const char* name)
{
    // The name is hashed for the search, so null is turned away before that.
    if (name == nullptr) {
        return nullptr;
    }
    if (IsTag(tag, CCampaignChapterDef::TAG)) {
        return FindNamedChild(m_Chapters, name);
    }
    if (IsTag(tag, CStoryEntry::TAG)) {
        return FindNamedChild(m_StoryEntries, name);
    }
    if (IsTag(tag, CPlayerSettings::TAG)) {
        return FindNamedChild(m_PlayerSettings, name);
    }
    return nullptr;
}

int CCampaignDef::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    // The object's type id picks the list, not the tag it was read under. A new kind of child
    // needs a case here and a branch in CreateChild, FindChild, LoadChildren and Save.
    switch (child->GetTypeID()) {
    case CCampaignChapterDef::TYPE_ID:
        return AdoptDefChild(child, m_Chapters);
    case CStoryEntry::TYPE_ID:
        return AdoptDefChild(child, m_StoryEntries);
    case CPlayerSettings::TYPE_ID:
        return AdoptDefChild(child, m_PlayerSettings);
    default:
        return 0;
    }
}

// The new child is in no list yet: AddChild has to be called with it. The reference returned
// belongs to the caller.
CDataDefObject* CCampaignDef::CreateChild(const char* tag, const char* /*name*/)
{
    if (IsTag(tag, CCampaignChapterDef::TAG)) {
        return NewOwnedDefChild<CCampaignChapterDef>();
    }
    if (IsTag(tag, CStoryEntry::TAG)) {
        return NewOwnedDefChild<CStoryEntry>();
    }
    if (IsTag(tag, CPlayerSettings::TAG)) {
        return NewOwnedDefChild<CPlayerSettings>();
    }
    return nullptr;
}

int CCampaignDef::SetField(const char* name, const char* value)
{
    // An empty value is refused, so a tag without content cannot blank a text or zero a number
    // that is already set.
    if (name == nullptr || value == nullptr || name[0] == '\0' || value[0] == '\0') {
        return 0;
    }
    if (std::strcmp(name, "InternalName") == 0) {
        // The walker gives again the name the list found or made the
        // campaign by: written anew, it raced with the other loading
        // threads, which read the listed names under the list's lock.
        if (std::strcmp(GetInternalName(), value) != 0) {
            SetInternalName(value, 1);
        }
        return 1;
    }
    for (const STextField& entry : TEXT_FIELDS) {
        if (std::strcmp(name, entry.tag) == 0) {
            this->*entry.field = value;
            return 1;
        }
    }
    for (const SIntField& entry : INT_FIELDS) {
        if (std::strcmp(name, entry.tag) == 0) {
            // The member pointer from the table is applied to this def, so one loop serves both
            // the flags and the numbers.
            this->*entry.field = entry.boolean ? ParseDefFlag(value) : ParseDefInt(value);
            // The tag's presence is what counts here, so an "AutoTurn" that switches the rule off
            // is still marked as given.
            if (entry.field == &CCampaignDef::m_AutoTurn) {
                m_AutoTurnGiven = 1;
            }
            return 1;
        }
    }
    if (std::strcmp(name, "CreatureAttackDecisionMultiplier") == 0) {
        m_CreatureAttackDecisionMultiplier = ParseDefFloat(value);
    } else if (std::strcmp(name, "RecruitCostOverride") == 0) {
        // A repeated unit name replaces the earlier cost: "Scout,15" and then "Scout,20" leaves
        // 20.
        std::string unitName;
        int32_t cost = 0;
        ParseRecruitCostOverride(value, unitName, cost);
        m_RecruitCostOverrides[unitName] = cost;
    } else if (std::strcmp(name, "PlaceableGoodieHut") == 0) {
        // Each such tag adds one entry, and a repeated name is kept twice. The same holds for the
        // quest locations below.
        m_PlaceableGoodieHuts.emplace_back(value);
    } else if (std::strcmp(name, "PlaceableQuestLocation") == 0) {
        m_PlaceableQuestLocations.emplace_back(value);
    } else {
        return 0;
    }
    return 1;
}

// Nothing is put off until the end: SetField and AddChild take effect at once.
int CCampaignDef::OnEndLoadData()
{
    return 1;
}

HRESULT CCampaignDef::WriteXML(const char* /*path*/, int /*flag*/)
{
    return E_FAIL;
}

CPlayerSettings* CCampaignDef::GetPlayerSettings(int32_t index) const
{
    // Checked while the index is still signed: as a size_t, -1 would become a huge index. The
    // caller must release the settings it gets.
    if (index < 0 || index >= int32_t(m_PlayerSettings.size())) {
        return nullptr;
    }
    m_PlayerSettings[size_t(index)]->AddRef();
    return m_PlayerSettings[size_t(index)];
}

int CCampaignDef::GetRecruitCostOverride(const char* name, int32_t& cost) const
{
    // The lookup builds a std::string from the name, which must not be done from null.
    if (name == nullptr) {
        return 0;
    }
    const auto found = m_RecruitCostOverrides.find(name);
    if (found == m_RecruitCostOverrides.end()) {
        // The cost is left untouched when there is no override, so a caller can put its own
        // default there first.
        return 0;
    }
    cost = found->second;
    return 1;
}

// Letter case counts, and an empty list answers 0 for every name.
int CCampaignDef::IsGoodieHutPlaceable(const char* name) const
{
    if (name == nullptr) {
        return 0;
    }
    return std::find(m_PlaceableGoodieHuts.begin(), m_PlaceableGoodieHuts.end(), name) !=
                   m_PlaceableGoodieHuts.end()
               ? 1
               : 0;
}

// The pointer leads into this def, so it is valid only as long as the def and shows later changes
// such as SetYouWinText. A known tag never given a value returns an empty text, not null.
const std::string* CCampaignDef::GetText(const char* tag) const
{
    if (tag == nullptr) {
        return nullptr;
    }
    for (const STextField& entry : TEXT_FIELDS) {
        if (std::strcmp(tag, entry.tag) == 0) {
            return &(this->*entry.field);
        }
    }
    return nullptr;
}
