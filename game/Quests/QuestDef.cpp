/*
 * Holds the definition of a quest: it is filled from named text fields or from an archive, written
 * back to one, and asked for its objectives and rewards. On the text path, CreateChild makes a
 * child for a tag, AddChild puts it into the list of its type, SetField takes one value at a time,
 * and OnEndLoadData checks the result and refuses a quest whose objectives would pass on to each
 * other endlessly. Load and Save share one field order with the same version tests, so they have
 * to change together. The definition owns its objectives and treasures and releases them through
 * ReleaseChildren.
 */
#include "game/Quests/QuestDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/TreasureDef.h"
#include "game/Quests/QuestDefFields.h"
#include "game/Quests/QuestObjectiveDef.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

#include <iterator>
#include <string>
#include <vector>

namespace
{
// Names accepted for QuestClass. CLASS_MAJOR matters beyond this class: CQuestData::EndQuest asks
// for it before a quest can win the game.
constexpr SQuestNameNumber QUEST_DEF_CLASSES[] = {
    {"Major", CQuestDef::CLASS_MAJOR},
    {"Minor", CQuestDef::CLASS_MINOR},
};

// A new trigger type needs a row here, or SetField stores its name as TRIGGER_OTHER.
constexpr SQuestNameNumber QUEST_TRIGGER_TYPES[] = {
    {"GoodieHut", CQuestDef::TRIGGER_GOODIE_HUT},
    {"CityPopulation", CQuestDef::TRIGGER_CITY_POPULATION},
    {"TotalPopulation", CQuestDef::TRIGGER_TOTAL_POPULATION},
    {"UnitLevel", CQuestDef::TRIGGER_UNIT_LEVEL},
    {"ImprovementBuilt", CQuestDef::TRIGGER_IMPROVEMENT_BUILT},
    {"TechnologyResearched", CQuestDef::TRIGGER_TECHNOLOGY_RESEARCHED},
    {"SpellResearched", CQuestDef::TRIGGER_SPELL_RESEARCHED},
    {"QuestLocation", CQuestDef::TRIGGER_QUEST_LOCATION},
    {"TurnNumber", CQuestDef::TRIGGER_TURN_NUMBER},
};

// A name not listed becomes ORIGIN_OTHER, which differs from leaving the field out: SetDefaults
// then leaves ORIGIN_FACTION_LEADER.
constexpr SQuestNameNumber QUEST_TRIGGER_ORIGINS[] = {
    {"CapitalCity", CQuestDef::ORIGIN_CAPITAL_CITY},
    {"EventLocation", CQuestDef::ORIGIN_EVENT_LOCATION},
    {"FactionLeader", CQuestDef::ORIGIN_FACTION_LEADER},
};

// Names the child as it is made; a null from NewOwnedDefChild is handed on to the caller.
template <class T>
T* NewNamedQuestDefChild(const char* name)
{
    T* child = NewOwnedDefChild<T>();
    if (child != nullptr) {
        child->SetInternalName(name, 0);
    }
    return child;
}

// An objective that, once set up, finishes at once and sets up the next
// one: nothing to wait for and no choice to ask.
bool ObjectivePassesOnAtOnce(const CQuestObjectiveDef& objective)
{
    // Auto-fulfil makes conditions irrelevant, but a choice or the quest-end flag stops the chain
    // in any case. An objective with two success conditions and auto-fulfil passes on; give it one
    // choice and it does not.
    const bool noConditions = objective.GetNumSuccessConditions() == 0 && objective.GetNumFailureConditions() == 0;
    return (noConditions || objective.IsAutoFulfill() != 0) && objective.GetNumChoices() == 0 &&
           objective.IsQuestEnd() == 0;
}
} // namespace

CQuestDef::CQuestDef() = default;

CQuestDef::~CQuestDef()
{
    ReleaseChildren();
}

// Returns 1 only if everything was read. After a 0 the definition may be partly filled.
int CQuestDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Has to come first: it releases earlier children, since the new ones are appended, and it
    // gives fields that an older archive lacks their default values.
    SetDefaults();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // The order of this list is the order in the archive and must match the one in Save.
    for (std::string* text : {&m_DisplayName, &m_Description, &m_SuccessText, &m_FailureText, &m_TriggerStringData,
                              &m_ReqsNotMetText, &m_PrefQuestLoc, &m_Image}) {
        archive->ReadString(*text);
    }
    // This text sits between m_Image and m_ShortTextAccept, not at the end, so its version test
    // must be the same as in Save or every field after it shifts.
    if (version >= VERSION_FULLSCREEN_MOVIE) {
        archive->ReadString(m_FullscreenMovie);
    }
    for (std::string* text : {&m_ShortTextAccept, &m_ShortTextDeny, &m_LongTextAccept, &m_LongTextDeny,
                              &m_SuccessImage, &m_RewardText, &m_RewardImage}) {
        archive->ReadString(*text);
    }
    if (version >= VERSION_SUCCESS_CUTSCENE) {
        archive->ReadString(m_SuccessCutscene);
    }
    for (int32_t* number : {&m_QuestClass, &m_TriggerType, &m_TriggerData, &m_TriggerOrigin, &m_TriggerChance,
                            &m_PostTriggerChance, &m_QuestDefID, &m_AppearanceChance, &m_QuestLevel,
                            &m_SpawnRating, &m_AIAcceptChance, &m_Repeatable}) {
        *number = archive->ReadInt32();
    }
    // Archives from before these versions keep the defaults: rejection allowed (1), the computer
    // may go on the quest (1), not a starting point quest (0).
    if (version >= VERSION_ALLOW_REJECTION) {
        m_AllowQuestRejection = archive->ReadInt32();
    }
    if (version >= VERSION_AI_AND_STARTING_POINT) {
        m_AICanGoOnQuest = archive->ReadInt32();
        m_StartingPoint = archive->ReadInt32();
    }
    // Objectives come before treasures, as Save writes them. If the objectives fail, the treasures
    // are not tried.
    if (!AppendDefChildren(archive, CQuestObjectiveDef::TYPE_ID, m_Objectives,
                           &NewOwnedDefChild<CQuestObjectiveDef>) ||
        !AppendDefChildren(archive, CTreasureDef::TYPE_ID, m_Treasures, &NewOwnedDefChild<CTreasureDef>)) {
        return 0;
    }
    // Three texts' lengths and a number: 12 bytes at the least.
    const uint32_t count = archive->ReadCount(3 * sizeof(int32_t));
    // Tested before the resize, so a damaged count cannot ask for a huge amount of memory.
    if (count > MAX_STORED_REQUIREMENTS) {
        archive->SetError("a quest def holds too many requirements");
        return 0;
    }
    m_Requirements.resize(count);
    for (SQuestRequirementData& requirement : m_Requirements) {
        if (requirement.Load(archive) == 0) {
            return 0;
        }
    }
    // The plain reads above are not checked one by one; a failure in any of them shows up here.
    return archive->HasError() ? 0 : 1;
}

// Writes the layout that belongs to the archive's own version, so one of an older version leaves
// out the newer fields exactly where Load does not look for them.
int CQuestDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    for (const std::string* text : {&m_DisplayName, &m_Description, &m_SuccessText, &m_FailureText,
                                    &m_TriggerStringData, &m_ReqsNotMetText, &m_PrefQuestLoc, &m_Image}) {
        archive->WriteString(*text);
    }
    if (version >= VERSION_FULLSCREEN_MOVIE) {
        archive->WriteString(m_FullscreenMovie);
    }
    for (const std::string* text : {&m_ShortTextAccept, &m_ShortTextDeny, &m_LongTextAccept, &m_LongTextDeny,
                                    &m_SuccessImage, &m_RewardText, &m_RewardImage}) {
        archive->WriteString(*text);
    }
    if (version >= VERSION_SUCCESS_CUTSCENE) {
        archive->WriteString(m_SuccessCutscene);
    }
    for (int32_t number : {m_QuestClass, m_TriggerType, m_TriggerData, m_TriggerOrigin, m_TriggerChance,
                           m_PostTriggerChance, m_QuestDefID, m_AppearanceChance, m_QuestLevel, m_SpawnRating,
                           m_AIAcceptChance, m_Repeatable}) {
        archive->WriteInt32(number);
    }
    if (version >= VERSION_ALLOW_REJECTION) {
        archive->WriteInt32(m_AllowQuestRejection);
    }
    if (version >= VERSION_AI_AND_STARTING_POINT) {
        archive->WriteInt32(m_AICanGoOnQuest);
        archive->WriteInt32(m_StartingPoint);
    }
    // The child lists follow the definition's own fields, and the requirements come last behind
    // their count.
    if (WriteDefChildren(archive, m_Objectives) == 0 || WriteDefChildren(archive, m_Treasures) == 0) {
        return 0;
    }
    archive->WriteInt32(int32_t(m_Requirements.size()));
    for (SQuestRequirementData& requirement : m_Requirements) {
        if (requirement.Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

// Tries the objectives first and the treasures only if those did not take the child, so it cannot
// land in both lists. The result is 0 if neither took it.
int CQuestDef::AddChild(CDataDefObject* child)
{
    return AdoptDefChild(child, m_Objectives) != 0 || AdoptDefChild(child, m_Treasures) != 0 ? 1 : 0;
}

// Only makes the child; it enters a list through AddChild. The case of the tag is ignored, and a
// null or unknown tag gives null.
CDataDefObject* CQuestDef::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CQuestObjectiveDef::TAG)) {
        return NewNamedQuestDefChild<CQuestObjectiveDef>(name);
    }
    if (platform::EqualsNoCase(tag, CTreasureDef::TAG)) {
        return NewNamedQuestDefChild<CTreasureDef>(name);
    }
    return nullptr;
}

// Returns 1 if the name is known and 0 if it is null or unknown, ignoring case. The 1 says nothing
// about the value: an unlisted class name still returns 1, and so does requirement data that
// arrives before any requirement and is dropped.
int CQuestDef::SetField(const char* name, const char* value)
{
    // Pairs a tag with a pointer to a member, so a plain text or number field needs just one row
    // in a table and no branch of its own.
    struct STextTag
    {
        const char* tag;
        std::string CQuestDef::*field;
    };
    struct SNumberTag
    {
        const char* tag;
        int32_t CQuestDef::*field;
    };
    static const STextTag texts[] = {
        {"DisplayName", &CQuestDef::m_DisplayName},
        {"Description", &CQuestDef::m_Description},
        {"SuccessText", &CQuestDef::m_SuccessText},
        {"SuccessImage", &CQuestDef::m_SuccessImage},
        {"SuccessCutscene", &CQuestDef::m_SuccessCutscene},
        {"FailureText", &CQuestDef::m_FailureText},
        {"ReqsNotMetText", &CQuestDef::m_ReqsNotMetText},
        {"Image", &CQuestDef::m_Image},
        {"FullscreenMovie", &CQuestDef::m_FullscreenMovie},
        {"ShortTextAccept", &CQuestDef::m_ShortTextAccept},
        {"LongTextAccept", &CQuestDef::m_LongTextAccept},
        {"ShortTextDeny", &CQuestDef::m_ShortTextDeny},
        {"LongTextDeny", &CQuestDef::m_LongTextDeny},
        {"RewardText", &CQuestDef::m_RewardText},
        {"RewardImage", &CQuestDef::m_RewardImage},
        {"PrefQuestLoc", &CQuestDef::m_PrefQuestLoc},
        {"TriggerStringData", &CQuestDef::m_TriggerStringData},
    };
    // m_QuestDefID has no row here, so a text definition cannot set it through SetField; Load
    // reads it from the archive.
    static const SNumberTag numbers[] = {
        {"TriggerData", &CQuestDef::m_TriggerData},
        {"TriggerChance", &CQuestDef::m_TriggerChance},
        {"PostTriggerChance", &CQuestDef::m_PostTriggerChance},
        {"AppearanceChance", &CQuestDef::m_AppearanceChance},
        {"QuestLevel", &CQuestDef::m_QuestLevel},
        {"Repeatable", &CQuestDef::m_Repeatable},
        {"IsStartingPointQuest", &CQuestDef::m_StartingPoint},
        {"SpawnRating", &CQuestDef::m_SpawnRating},
        {"AIAcceptChance", &CQuestDef::m_AIAcceptChance},
        {"AICanGoOnQuest", &CQuestDef::m_AICanGoOnQuest},
        {"AllowQuestRejection", &CQuestDef::m_AllowQuestRejection},
    };
    if (name == nullptr) {
        return 0;
    }
    const auto is = [name](const char* tag) { return platform::EqualsNoCase(name, tag); };
    for (const STextTag& entry : texts) {
        if (is(entry.tag)) {
            this->*entry.field = DefText(value);
            return 1;
        }
    }
    for (const SNumberTag& entry : numbers) {
        if (is(entry.tag)) {
            this->*entry.field = ParseDefInt(value);
            return 1;
        }
    }
    // The remaining names do not fit the tables because their values are looked up, appended to a
    // list or passed to a setter.
    if (is("InternalName")) {
        SetInternalName(value, 0);
    } else if (is("QuestClass")) {
        m_QuestClass = LookUpQuestNameNumber(QUEST_DEF_CLASSES, std::size(QUEST_DEF_CLASSES), value, CLASS_OTHER);
    } else if (is("TriggerType")) {
        m_TriggerType = LookUpQuestNameNumber(QUEST_TRIGGER_TYPES, std::size(QUEST_TRIGGER_TYPES), value, TRIGGER_OTHER);
    } else if (is("TriggerOrigin")) {
        m_TriggerOrigin = LookUpQuestNameNumber(QUEST_TRIGGER_ORIGINS, std::size(QUEST_TRIGGER_ORIGINS), value, ORIGIN_OTHER);
    } else if (is("Requirement")) {
        // Each Requirement opens a new entry, and the two data fields fill the latest one, so the
        // order of the fields matters. Requirement A, string x, Requirement B, number 5 gives A
        // the text x and B the number 5.
        SQuestRequirementData requirement;
        requirement.name = DefText(value);
        m_Requirements.push_back(requirement);
    } else if (is("RequirementStringData")) {
        // Belongs to the last requirement; before any there is none to set.
        if (!m_Requirements.empty()) {
            m_Requirements.back().text = DefText(value);
        }
    } else if (is("RequirementNumericData")) {
        if (!m_Requirements.empty()) {
            m_Requirements.back().number = ParseDefInt(value);
        }
    } else {
        return 0;
    }
    return 1;
}

// Lets the objectives finish their own loading first, because the cycle check reads their
// conditions, choices and next objectives. A result of 0 refuses the quest.
int CQuestDef::OnEndLoadData()
{
    for (CQuestObjectiveDef* objective : m_Objectives) {
        objective->OnEndLoadData();
    }
    const int32_t cycleStart = FindObjectiveCycle();
    if (cycleStart != -1) {
        EchoDebugMessage("ERROR: quest def '%s': from objective %d the objectives pass on to each other without "
                         "a condition or a choice; the quest is refused",
                         GetInternalName(), cycleStart);
        return 0;
    }
    return 1;
}

// Releases the children and gives the fields below the same values as SetDefaults does. The
// others, such as the trigger fields and m_Requirements, keep what they hold.
void CQuestDef::Reset()
{
    ReleaseChildren();
    m_SpawnRating = -1;
    m_AIAcceptChance = 100;
    m_AICanGoOnQuest = 1;
    m_AllowQuestRejection = 1;
    m_StartingPoint = 0;
    m_SuccessText.clear();
    m_SuccessImage.clear();
    m_SuccessCutscene.clear();
    m_RewardText.clear();
    m_RewardImage.clear();
}

// Falls back to the game's standard text if the quest has none. A pointer to the quest's own text
// is good only until that text changes.
const char* CQuestDef::GetAcceptButtonText() const
{
    return !m_ShortTextAccept.empty() ? m_ShortTextAccept.c_str() : GetGameText("QuestText", "DefaultAcceptBtn");
}

const char* CQuestDef::GetDenyButtonText() const
{
    return !m_ShortTextDeny.empty() ? m_ShortTextDeny.c_str() : GetGameText("QuestText", "DefaultDenyBtn");
}

// Gives null for an empty text, so callers can tell a missing preference by the pointer alone.
const char* CQuestDef::GetPrefQuestLoc() const
{
    return m_PrefQuestLoc.empty() ? nullptr : m_PrefQuestLoc.c_str();
}

// The callers in CQuestData take the result with Attach, so it comes with a reference that they
// have to give back.
CQuestObjectiveDef* CQuestDef::GetObjective(int32_t index) const
{
    return GetQuestDefChild(m_Objectives, index);
}

CTreasureDef* CQuestDef::GetTreasure(int32_t index) const
{
    return GetQuestDefChild(m_Treasures, index);
}

// Shared by the destructor, Reset and SetDefaults, so a new list of owned children has to be
// released here as well.
void CQuestDef::ReleaseChildren()
{
    ReleaseDefChildren(m_Objectives);
    ReleaseDefChildren(m_Treasures);
}

void CQuestDef::SetDefaults()
{
    ReleaseChildren();
    for (std::string* text : {&m_DisplayName, &m_Description, &m_SuccessText, &m_SuccessImage, &m_SuccessCutscene,
                              &m_FailureText, &m_ReqsNotMetText, &m_FullscreenMovie, &m_ShortTextAccept,
                              &m_LongTextAccept, &m_ShortTextDeny, &m_LongTextDeny, &m_RewardText,
                              &m_RewardImage, &m_PrefQuestLoc, &m_TriggerStringData}) {
        text->clear();
    }
    // Left out of the loop above because its default is an image name rather than an empty text.
    m_Image = DEFAULT_IMAGE;
    m_QuestClass = CLASS_OTHER;
    m_TriggerType = TRIGGER_OTHER;
    m_TriggerData = -1;
    m_TriggerOrigin = ORIGIN_FACTION_LEADER;
    m_TriggerChance = 10000;
    m_PostTriggerChance = 0;
    m_AppearanceChance = 100;
    m_QuestLevel = 0;
    m_QuestDefID = -1;
    m_Repeatable = 0;
    m_StartingPoint = 0;
    m_Requirements.clear();
    m_SpawnRating = -1;
    m_AIAcceptChance = 100;
    m_AICanGoOnQuest = 1;
    m_AllowQuestRejection = 1;
}

// Follows the chain from every objective in turn and returns the first start whose walk comes back
// on itself, or -1. The start need not be part of the loop: if 0 leads to 1, 1 to 2 and 2 back to
// 1, the result is 0.
int32_t CQuestDef::FindObjectiveCycle() const
{
    const int32_t count = int32_t(m_Objectives.size());
    for (int32_t start = 0; start < count; ++start) {
        // The marks belong to one walk. If they were kept between starts, two objectives that lead
        // to the same third one would look like a cycle.
        std::vector<bool> passed(size_t(count), false);
        int32_t index = start;
        // An objective past the end completes the quest; a negative one
        // stops it: both leave the walk.
        while (index >= 0 && index < count && ObjectivePassesOnAtOnce(*m_Objectives[size_t(index)])) {
            if (passed[size_t(index)]) {
                return start;
            }
            // Each step marks an objective not passed before, so a walk ends after at most count
            // steps, by leaving the chain or by meeting a mark.
            passed[size_t(index)] = true;
            const CQuestObjectiveDef& objective = *m_Objectives[size_t(index)];
            // Without a next objective of its own, the one after it in the list follows. For the
            // last of three, index 2 gives 3, which ends the walk.
            index = objective.HasNext() != 0 ? objective.GetNextObjectiveID() : index + 1;
        }
    }
    return -1;
}
