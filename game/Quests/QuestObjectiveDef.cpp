/*
 * Fills a quest objective either from named tags or from a binary archive, and writes it back to
 * an archive. On the tag path CreateChild makes a child, AddChild takes it into a list and
 * SetField sets the plain values; conditions wait in one common list until OnEndLoadData sorts
 * them by class. FindCondition and the condition getters see only the sorted lists, so they depend
 * on that last step. The child lists own one reference per entry, and ReleaseChildren gives them
 * all back for both Clear and the destructor.
 */
#include "game/Quests/QuestObjectiveDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/TreasureDef.h"
#include "game/Quests/QuestChoiceDef.h"
#include "game/Quests/QuestConditionDef.h"
#include "game/Quests/QuestDefFields.h"
#include "platform/os/AsciiText.h"

namespace
{
// Passes a failed creation on as null instead of naming it.
template <class T>
T* NewNamedQuestChild(const char* name)
{
    T* child = NewOwnedDefChild<T>();
    if (child != nullptr) {
        child->SetInternalName(name, 0);
    }
    return child;
}
} // namespace

CQuestObjectiveDef::~CQuestObjectiveDef()
{
    // The lists hold raw pointers, so destroying the vectors alone would not give the references
    // back.
    ReleaseChildren();
}

int CQuestObjectiveDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The child lists are appended to below; without this a second Load would add to the children
    // of the first.
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Values are read by position, so the order of these texts, the ints and the lists must stay
    // the same as in Save.
    for (std::string* text : {&m_Description, &m_ChoiceText, &m_ChoiceMedallion, &m_ChoiceMedallionFrame,
                              &m_ChoiceBackground, &m_SuccessMessage, &m_FailureMessage}) {
        archive->ReadString(*text);
    }
    m_ObjectiveID = archive->ReadInt32();
    m_NextObjectiveID = archive->ReadInt32();
    m_PopupObjectiveMsg = archive->ReadInt32();
    m_HasNext = archive->ReadInt32();
    m_AllSuccessRequired = archive->ReadInt32();
    m_AllFailureRequired = archive->ReadInt32();
    m_QuestEnd = archive->ReadInt32();
    // For an older image the auto-fulfil value stays 0 and the choice-unlock list empty, as Clear
    // left them.
    const bool current = archive->GetVersion() >= VERSION_AUTO_FULFIL;
    if (current) {
        m_AutoFulfill = archive->ReadInt32();
    }
    const auto makeCondition = &NewOwnedDefChild<CQuestConditionDef>;
    const int32_t conditionType = CQuestConditionDef::TYPE_ID;
    // The chain stops at the first list that fails. Children read up to then stay owned by the
    // object until the next Clear or its destruction.
    const bool whole =
        AppendDefChildren(archive, conditionType, m_ConditionsRead, makeCondition) &&
        AppendDefChildren(archive, conditionType, m_SuccessConditions, makeCondition) &&
        AppendDefChildren(archive, conditionType, m_FailureConditions, makeCondition) &&
        (!current || AppendDefChildren(archive, conditionType, m_ChoiceUnlockConditions, makeCondition)) &&
        AppendDefChildren(archive, CQuestChoiceDef::TYPE_ID, m_Choices, &NewOwnedDefChild<CQuestChoiceDef>) &&
        AppendDefChildren(archive, CTreasureDef::TYPE_ID, m_Treasures, &NewOwnedDefChild<CTreasureDef>);
    // The texts and ints are not checked one by one; the archive's error state covers them here.
    return whole && !archive->HasError() ? 1 : 0;
}

int CQuestObjectiveDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text : {&m_Description, &m_ChoiceText, &m_ChoiceMedallion, &m_ChoiceMedallionFrame,
                                    &m_ChoiceBackground, &m_SuccessMessage, &m_FailureMessage}) {
        archive->WriteString(*text);
    }
    archive->WriteInt32(m_ObjectiveID);
    archive->WriteInt32(m_NextObjectiveID);
    archive->WriteInt32(m_PopupObjectiveMsg);
    archive->WriteInt32(m_HasNext);
    archive->WriteInt32(m_AllSuccessRequired);
    archive->WriteInt32(m_AllFailureRequired);
    archive->WriteInt32(m_QuestEnd);
    // Must be the same test as in Load, or the fields after it would shift. For an archive below
    // version 9 the auto-fulfil value and the choice-unlock conditions are left out.
    const bool current = archive->GetVersion() >= VERSION_AUTO_FULFIL;
    if (current) {
        archive->WriteInt32(m_AutoFulfill);
    }
    // The unsorted conditions are written too, so an objective saved before OnEndLoadData keeps
    // them and can still be sorted after loading.
    const bool written = WriteDefChildren(archive, m_ConditionsRead) != 0 &&
                         WriteDefChildren(archive, m_SuccessConditions) != 0 &&
                         WriteDefChildren(archive, m_FailureConditions) != 0 &&
                         (!current || WriteDefChildren(archive, m_ChoiceUnlockConditions) != 0) &&
                         WriteDefChildren(archive, m_Choices) != 0 && WriteDefChildren(archive, m_Treasures) != 0;
    return written && !archive->HasError() ? 1 : 0;
}

// The lists are tried in turn and the first that accepts the child ends the search, so it lands in
// one list only. A condition goes in unsorted whatever its class.
int CQuestObjectiveDef::AddChild(CDataDefObject* child)
{
    return AdoptDefChild(child, m_ConditionsRead) != 0 || AdoptDefChild(child, m_Choices) != 0 ||
                   AdoptDefChild(child, m_Treasures) != 0
               ? 1
               : 0;
}

// The new child is not yet part of the objective; it joins a list only through AddChild.
CDataDefObject* CQuestObjectiveDef::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CQuestConditionDef::TAG)) {
        return NewNamedQuestChild<CQuestConditionDef>(name);
    }
    if (platform::EqualsNoCase(tag, CQuestChoiceDef::TAG)) {
        return NewNamedQuestChild<CQuestChoiceDef>(name);
    }
    if (platform::EqualsNoCase(tag, CTreasureDef::TAG)) {
        return NewNamedQuestChild<CTreasureDef>(name);
    }
    return nullptr;
}

int CQuestObjectiveDef::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const auto is = [name](const char* tag) { return platform::EqualsNoCase(name, tag); };
    if (is("InternalName")) {
        SetInternalName(value, 0);
    } else if (is("Description")) {
        m_Description = DefText(value);
    } else if (is("PopupObjectiveMsg")) {
        m_PopupObjectiveMsg = ParseDefInt(value);
    } else if (is("ObjectiveID")) {
        m_ObjectiveID = ParseDefInt(value);
    } else if (is("NextObjectiveID")) {
        m_NextObjectiveID = ParseDefInt(value);
        // The flag is set by the tag's presence, whatever its number, and has no tag of its own
        // here.
        m_HasNext = 1;
    } else if (is("AllSuccessConditionsRequired")) {
        m_AllSuccessRequired = ParseDefInt(value);
    } else if (is("AllFailureConditionsRequired")) {
        // Both tags fill the same text; if both occur, the later one wins.
        m_AllFailureRequired = ParseDefInt(value);
    } else if (is("ChoiceText") || is("ConditionMetText")) {
        m_ChoiceText = DefText(value);
    } else if (is("ChoiceMedallion")) {
        m_ChoiceMedallion = DefText(value);
    } else if (is("ChoiceMedallionFrame")) {
        m_ChoiceMedallionFrame = DefText(value);
    } else if (is("ChoiceBackground")) {
        m_ChoiceBackground = DefText(value);
    } else if (is("QuestEnd")) {
        m_QuestEnd = ParseDefInt(value);
    } else if (is("SuccessMessage")) {
        m_SuccessMessage = DefText(value);
    } else if (is("FailureMessage")) {
        m_FailureMessage = DefText(value);
    } else if (is("AutoFulfillSuccessConditionsOnSetup")) {
        m_AutoFulfill = ParseDefInt(value);
    } else {
        return 0;
    }
    return 1;
}

int CQuestObjectiveDef::OnEndLoadData()
{
    std::vector<CQuestConditionDef*> read;
    // Taking the entries out first leaves the common list empty, so a second call finds nothing
    // and cannot enter a condition twice.
    read.swap(m_ConditionsRead);
    for (CQuestConditionDef* condition : read) {
        // The list's reference moves with the condition.
        switch (condition->GetClass()) {
        case CQuestConditionDef::CLASS_SUCCESS:
            m_SuccessConditions.push_back(condition);
            break;
        case CQuestConditionDef::CLASS_FAILURE:
            m_FailureConditions.push_back(condition);
            break;
        case CQuestConditionDef::CLASS_CHOICE_UNLOCK:
            m_ChoiceUnlockConditions.push_back(condition);
            break;
        default:
            // No list takes this condition over, so its reference has to be given back here.
            ReleaseOwnedDataDef(condition);
            break;
        }
    }
    return 1;
}

// The values set here match the member initialisers in the class; change both together, since Load
// relies on them for what an older image lacks.
void CQuestObjectiveDef::Clear()
{
    ReleaseChildren();
    m_Description.clear();
    m_PopupObjectiveMsg = 1;
    m_ObjectiveID = -1;
    m_HasNext = 0;
    m_NextObjectiveID = -1;
    m_AllSuccessRequired = 1;
    m_AllFailureRequired = 0;
    m_ChoiceText.clear();
    m_ChoiceMedallion.clear();
    m_ChoiceMedallionFrame.clear();
    m_ChoiceBackground.clear();
    m_QuestEnd = 0;
    m_SuccessMessage.clear();
    m_FailureMessage.clear();
    m_AutoFulfill = 0;
}

CQuestConditionDef* CQuestObjectiveDef::GetSuccessCondition(int32_t index) const
{
    return GetQuestDefChild(m_SuccessConditions, index);
}

CQuestConditionDef* CQuestObjectiveDef::GetFailureCondition(int32_t index) const
{
    return GetQuestDefChild(m_FailureConditions, index);
}

CQuestConditionDef* CQuestObjectiveDef::GetChoiceUnlockCondition(int32_t index) const
{
    return GetQuestDefChild(m_ChoiceUnlockConditions, index);
}

CQuestChoiceDef* CQuestObjectiveDef::GetChoice(int32_t index) const
{
    return GetQuestDefChild(m_Choices, index);
}

CTreasureDef* CQuestObjectiveDef::GetTreasure(int32_t index) const
{
    return GetQuestDefChild(m_Treasures, index);
}

// If a name occurs in several lists, a success condition wins over a failure one, and that over a
// choice-unlock one. Conditions not yet sorted are not searched.
CQuestConditionDef* CQuestObjectiveDef::FindCondition(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const std::vector<CQuestConditionDef*>* list :
         {&m_SuccessConditions, &m_FailureConditions, &m_ChoiceUnlockConditions}) {
        for (CQuestConditionDef* condition : *list) {
            if (platform::EqualsNoCase(condition->GetInternalName(), name)) {
                condition->AddRef();
                return condition;
            }
        }
    }
    return nullptr;
}

// A new child list must be added here as well, or its references would outlive the objective.
void CQuestObjectiveDef::ReleaseChildren()
{
    ReleaseDefChildren(m_ConditionsRead);
    ReleaseDefChildren(m_SuccessConditions);
    ReleaseDefChildren(m_FailureConditions);
    ReleaseDefChildren(m_ChoiceUnlockConditions);
    ReleaseDefChildren(m_Choices);
    ReleaseDefChildren(m_Treasures);
}
