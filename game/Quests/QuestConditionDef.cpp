/*
 * Fills a quest condition from a binary archive or from named text fields, and writes the binary
 * form back. Load and Save walk the same members in the same order, so a change to one needs the
 * matching change in the other. For text input, SetField turns tags and names into members and
 * enum numbers through the tables below, while CreateChild makes a child that AddChild later
 * attaches. The treasures and the objective line are held by reference count, and both Clear and
 * the destructor give them up through ReleaseChildren.
 */
#include "game/Quests/QuestConditionDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/TreasureDef.h"
#include "game/Quests/ObjectiveDef.h"
#include "game/Quests/QuestDefFields.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <iterator>

namespace
{
// Failure has no row here. SetField passes CLASS_FAILURE as the fallback, so "Failure" and any
// other unlisted name both end as 1.
constexpr SQuestNameNumber QUEST_CONDITION_CLASSES[] = {
    {"Success", CQuestConditionDef::CLASS_SUCCESS},
    {"ChoiceUnlock", CQuestConditionDef::CLASS_CHOICE_UNLOCK},
};

// Two names may share a number: "KillMonster" and "UnitKilled" both give 1. The rows need not
// follow the enum's order, but the enum values are what Save writes, so renumbering them would
// change the meaning of stored conditions.
constexpr SQuestNameNumber QUEST_CONDITION_TYPES[] = {
    {"ClearGoodieHut", CQuestConditionDef::TYPE_CLEAR_GOODIE_HUT},
    {"KillMonster", CQuestConditionDef::TYPE_UNIT_KILLED},
    {"UnitKilled", CQuestConditionDef::TYPE_UNIT_KILLED},
    {"BuildImprovement", CQuestConditionDef::TYPE_BUILD_IMPROVEMENT},
    {"AcquireItem", CQuestConditionDef::TYPE_ACQUIRE_ITEM},
    {"UnitEntersCapital", CQuestConditionDef::TYPE_UNIT_ENTERS_CAPITAL},
    {"UnitEntersQuestLocation", CQuestConditionDef::TYPE_UNIT_ENTERS_QUEST_LOCATION},
    {"CheckForItem", CQuestConditionDef::TYPE_CHECK_FOR_ITEM},
    {"UnitLevelUp", CQuestConditionDef::TYPE_UNIT_LEVEL_UP},
    {"UnitEntersOriginCity", CQuestConditionDef::TYPE_UNIT_ENTERS_ORIGIN_CITY},
    {"CheckForResource", CQuestConditionDef::TYPE_CHECK_FOR_RESOURCE},
    {"BattleFinished", CQuestConditionDef::TYPE_BATTLE_FINISHED},
};

constexpr SQuestNameNumber QUEST_CONDITION_FLAGS[] = {
    {"DestroyUnit", CQuestConditionDef::FLAG_DESTROY_UNIT},
    {"UnitMustBeEscorted", CQuestConditionDef::FLAG_UNIT_MUST_BE_ESCORTED},
    {"UnitUnescorted", CQuestConditionDef::FLAG_UNIT_UNESCORTED},
    {"QuestUnit", CQuestConditionDef::FLAG_QUEST_UNIT},
    {"RevealTarget", CQuestConditionDef::FLAG_REVEAL_TARGET},
    {"AllConditionsMet", CQuestConditionDef::FLAG_ALL_CONDITIONS_MET},
    {"SetQuestVictory", CQuestConditionDef::FLAG_SET_QUEST_VICTORY},
};

int32_t ParseQuestConditionType(const char* text)
{
    // No type is negative, so -1 can stand for "not found" and be told apart from
    // TYPE_CLEAR_GOODIE_HUT, which is 0.
    const int32_t type = LookUpQuestNameNumber(QUEST_CONDITION_TYPES, std::size(QUEST_CONDITION_TYPES), text, -1);
    if (type == -1) {
        EchoDebugMessage("WARNING: Invalid quest condition type %s", text != nullptr ? text : "");
        return CQuestConditionDef::TYPE_UNIT_KILLED;
    }
    return type;
}
} // namespace

CQuestConditionDef::~CQuestConditionDef()
{
    ReleaseChildren();
}

int CQuestConditionDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The lists below are appended to, so old entries must go first. A load that fails later
    // therefore leaves a partly filled condition, not the previous one; only a null archive leaves
    // it untouched.
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // This order is the stream order. The target count sits among the texts in the class but is
    // read later with the other numbers.
    for (std::string* text : {&m_Description, &m_Faction, &m_Target, &m_SecondTarget, &m_CompletionText,
                              &m_CannotCompleteText}) {
        archive->ReadString(*text);
    }
    m_Class = archive->ReadInt32();
    m_Type = archive->ReadInt32();
    m_ID = archive->ReadInt32();
    m_TargetCount = archive->ReadInt32();
    m_Count = archive->ReadInt32();
    ReadQuestNumberList(archive, m_DependentConditions);
    ReadQuestNumberList(archive, m_Flags);
    if (!AppendDefChildren(archive, CTreasureDef::TYPE_ID, m_Treasures, &NewOwnedDefChild<CTreasureDef>)) {
        return 0;
    }
    // The version test has to come first, because ReadInt32 consumes data: in an archive of
    // version 141 the next number belongs to whatever follows this condition. Any value other than
    // 1 counts as no objective line.
    if (archive->GetVersion() >= VERSION_OBJECTIVE && archive->ReadInt32() == 1) {
        CObjectiveDef* objective = NewOwnedDefChild<CObjectiveDef>();
        // The new objective becomes a member only after it has loaded whole, so a failed one is
        // released here and m_Objective never points at it.
        if (objective == nullptr || objective->Load(archive) == 0) {
            ReleaseOwnedDataDef(objective);
            archive->SetError("a quest condition's objective line could not be read");
            return 0;
        }
        ReleaseOwnedDataDef(m_Objective);
        m_Objective = objective;
    }
    // The single reads above are not checked one by one; an archive that ran short among them is
    // caught here.
    return archive->HasError() ? 0 : 1;
}

int CQuestConditionDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_Description, &m_Faction, &m_Target, &m_SecondTarget, &m_CompletionText,
                                    &m_CannotCompleteText}) {
        archive->WriteString(*text);
    }
    archive->WriteInt32(m_Class);
    archive->WriteInt32(m_Type);
    archive->WriteInt32(m_ID);
    archive->WriteInt32(m_TargetCount);
    archive->WriteInt32(m_Count);
    WriteQuestNumberList(archive, m_DependentConditions);
    WriteQuestNumberList(archive, m_Flags);
    if (WriteDefChildren(archive, m_Treasures) == 0) {
        return 0;
    }
    // Mirrors the test in Load. From version 142 on, a condition with an objective writes 1 and
    // then the objective, and one without writes just 0; before that, nothing is written.
    if (archive->GetVersion() >= VERSION_OBJECTIVE) {
        archive->WriteInt32(m_Objective != nullptr ? 1 : 0);
        if (m_Objective != nullptr && m_Objective->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

int CQuestConditionDef::AddChild(CDataDefObject* child)
{
    if (auto* objective = dynamic_cast<CObjectiveDef*>(child)) {
        // The new reference is taken before the old one is dropped, so adding the objective
        // already held is harmless: its count goes from 1 to 2 and back to 1. The caller keeps its
        // own reference.
        objective->AddRef();
        CObjectiveDef* previous = m_Objective;
        m_Objective = objective;
        ReleaseOwnedDataDef(previous);
        return 1;
    }
    return AdoptDefChild(child, m_Treasures);
}

// The child is only made here, not attached; it joins the condition when it is passed to AddChild.
// The name is used for a treasure and ignored for an objective line.
CDataDefObject* CQuestConditionDef::CreateChild(const char* tag, const char* name)
{
    const int32_t typeID = GetDataDefTypeIDByTag(tag);
    if (typeID == CObjectiveDef::TYPE_ID) {
        return NewOwnedDefChild<CObjectiveDef>();
    }
    if (typeID == CTreasureDef::TYPE_ID) {
        CTreasureDef* treasure = NewOwnedDefChild<CTreasureDef>();
        if (treasure != nullptr) {
            treasure->SetInternalName(name, 0);
        }
        return treasure;
    }
    return nullptr;
}

int CQuestConditionDef::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const std::string text = DefText(value);
    const auto is = [name](const char* tag) { return platform::EqualsNoCase(name, tag); };
    if (is("InternalName")) {
        SetInternalName(value, 0);
    } else if (is("Description")) {
        m_Description = text;
    } else if (is("Faction")) {
        m_Faction = text;
    } else if (is("TextData") || is("TargetClass")) {
        // Both tags write the same member, so if a condition gives both, the later one wins. The
        // next two pairs work the same way.
        m_Target = text;
    } else if (is("MoreTextData") || is("TargetName")) {
        m_SecondTarget = text;
    } else if (is("NumericData") || is("TargetCount")) {
        m_TargetCount = ParseDefInt(value);
    } else if (is("CompletionText")) {
        m_CompletionText = text;
    } else if (is("CannotCompleteText")) {
        m_CannotCompleteText = text;
    } else if (is("Class")) {
        m_Class = LookUpQuestNameNumber(QUEST_CONDITION_CLASSES, std::size(QUEST_CONDITION_CLASSES), value, CLASS_FAILURE);
    } else if (is("Type")) {
        m_Type = ParseQuestConditionType(value);
    } else if (is("Count")) {
        m_Count = ParseDefInt(value);
    } else if (is("ID")) {
        m_ID = ParseDefInt(value);
    } else if (is("DependentCondition")) {
        // Each occurrence adds one entry: 5 and then 7 gives the list 5, 7. Repeats are kept.
        m_DependentConditions.push_back(ParseDefInt(value));
    } else if (is("Flag")) {
        const int32_t flag = LookUpQuestNameNumber(QUEST_CONDITION_FLAGS, std::size(QUEST_CONDITION_FLAGS), value, -1);
        // An unknown flag name is dropped, yet the method still returns 1 because the tag itself
        // was recognised.
        if (flag != -1) {
            m_Flags.push_back(flag);
        }
    } else {
        return 0;
    }
    return 1;
}

void CQuestConditionDef::Clear()
{
    ReleaseChildren();
    m_Description.clear();
    m_Faction.clear();
    m_Target.clear();
    m_SecondTarget.clear();
    m_TargetCount = 0;
    m_CompletionText.clear();
    m_CannotCompleteText.clear();
    m_Class = CLASS_SUCCESS;
    m_Type = TYPE_CLEAR_GOODIE_HUT;
    m_Count = 0;
    m_ID = -1;
    m_DependentConditions.clear();
    m_Flags.clear();
}

int32_t CQuestConditionDef::GetDependentConditionID(int32_t index) const
{
    // With the list 5, 7, index 1 gives 7 and index 2 gives -1.
    if (index < 0 || size_t(index) >= m_DependentConditions.size()) {
        return -1;
    }
    return m_DependentConditions[size_t(index)];
}

bool CQuestConditionDef::HasDependentCondition(int32_t id) const
{
    // -1 is the id of a condition that was given none, so it must not match even if the list holds
    // a -1.
    return id != -1 && std::find(m_DependentConditions.begin(), m_DependentConditions.end(), id) !=
                           m_DependentConditions.end();
}

CTreasureDef* CQuestConditionDef::GetTreasure(int32_t index) const
{
    return GetQuestDefChild(m_Treasures, index);
}

bool CQuestConditionDef::HasFlag(int32_t flag) const
{
    // Flags are a list of numbers, not a bit mask: FLAG_DESTROY_UNIT is 0 and could not be tested
    // with a bitwise and.
    return std::find(m_Flags.begin(), m_Flags.end(), flag) != m_Flags.end();
}

const char* CQuestConditionDef::GetObjectiveText() const
{
    return m_Objective != nullptr ? m_Objective->GetText().c_str() : nullptr;
}

int32_t CQuestConditionDef::GetObjectiveIsOptional() const
{
    return m_Objective != nullptr ? m_Objective->IsOptional() : 0;
}

void CQuestConditionDef::ReleaseChildren()
{
    // The member is emptied before the release, so it never points at an object already given up,
    // and a second call, as when the destructor follows Clear, finds no objective to release.
    CObjectiveDef* objective = m_Objective;
    m_Objective = nullptr;
    ReleaseOwnedDataDef(objective);
    ReleaseDefChildren(m_Treasures);
}
