/*
 * Describes one choice in a quest: texts, numbers, the treasures and encounters it owns, and the
 * ids of its required conditions. It is filled either by Load from an archive, or from tagged text
 * through SetField, CreateChild and AddChild. Load and Save have to keep the same field order and
 * the same version tests, since the fields written here carry no names in the stream.
 */
#include "game/Quests/QuestChoiceDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/TreasureDef.h"
#include "game/Quests/QuestDefFields.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

CQuestChoiceDef::~CQuestChoiceDef()
{
    ReleaseChildren();
}

int CQuestChoiceDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Empties the child lists as well, so the appending below cannot mix in children from an
    // earlier load.
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Description);
    archive->ReadString(m_PopupMessage);
    m_NextObjectiveID = archive->ReadInt32();
    m_AutoSelect = archive->ReadInt32();
    m_AIChoiceWeight = archive->ReadInt32();
    // An older archive lacks this word, and reading it anyway would shift the fields after it. The
    // value then stays at the 0 that Clear gave it.
    if (archive->GetVersion() >= VERSION_QUEST_FAILURE) {
        m_QuestFailure = archive->ReadInt32();
    }
    if (!AppendDefChildren(archive, CTreasureDef::TYPE_ID, m_Treasures, &NewOwnedDefChild<CTreasureDef>) ||
        !AppendDefChildren(archive, CEncounterDef::TYPE_ID, m_Encounters, &NewOwnedDefChild<CEncounterDef>)) {
        return 0;
    }
    if (archive->GetVersion() >= VERSION_REQUIRED_CONDITIONS) {
        ReadQuestNumberList(archive, m_RequiredConditions);
    }
    return archive->HasError() ? 0 : 1;
}

int CQuestChoiceDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Description);
    archive->WriteString(m_PopupMessage);
    archive->WriteInt32(m_NextObjectiveID);
    archive->WriteInt32(m_AutoSelect);
    archive->WriteInt32(m_AIChoiceWeight);
    // Follows the version of the archive being written, so that Load, testing the same version,
    // finds the same layout.
    if (archive->GetVersion() >= VERSION_QUEST_FAILURE) {
        archive->WriteInt32(m_QuestFailure);
    }
    if (WriteDefChildren(archive, m_Treasures) == 0 || WriteDefChildren(archive, m_Encounters) == 0) {
        return 0;
    }
    if (archive->GetVersion() >= VERSION_REQUIRED_CONDITIONS) {
        WriteQuestNumberList(archive, m_RequiredConditions);
    }
    return archive->HasError() ? 0 : 1;
}

int CQuestChoiceDef::AddChild(CDataDefObject* child)
{
    // The encounters are tried only when the treasures refuse the child; 0 means that neither list
    // adopted it.
    return AdoptDefChild(child, m_Treasures) != 0 || AdoptDefChild(child, m_Encounters) != 0 ? 1 : 0;
}

// Makes a child of the tag's type but puts it in no list; that takes AddChild.
CDataDefObject* CQuestChoiceDef::CreateChild(const char* tag, const char*)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CTreasureDef::TAG)) {
        return NewOwnedDefChild<CTreasureDef>();
    }
    if (platform::EqualsNoCase(tag, CEncounterDef::TAG)) {
        return NewOwnedDefChild<CEncounterDef>();
    }
    return nullptr;
}

// Tags match in any letter case. A known tag gives 1 whatever its value, even when
// AddRequiredConditionID leaves out a repeated id.
int CQuestChoiceDef::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const auto is = [name](const char* tag) { return platform::EqualsNoCase(name, tag); };
    if (is("InternalName")) {
        SetInternalName(value, 0);
    } else if (is("Description")) {
        m_Description = DefText(value);
    } else if (is("PopupMessage")) {
        m_PopupMessage = DefText(value);
    } else if (is("NextObjectiveID")) {
        m_NextObjectiveID = ParseDefInt(value);
    } else if (is("QuestFailure")) {
        m_QuestFailure = ParseDefInt(value);
    } else if (is("AutoSelectChoice")) {
        m_AutoSelect = ParseDefInt(value);
    } else if (is("AIChoiceChance")) {
        m_AIChoiceWeight = ParseDefInt(value);
    } else if (is("RequiredConditionID")) {
        AddRequiredConditionID(ParseDefInt(value));
    } else {
        return 0;
    }
    return 1;
}

// The weight goes back to 1, not 0, and the next objective to -1. The internal name is not reset
// here.
void CQuestChoiceDef::Clear()
{
    ReleaseChildren();
    m_Description.clear();
    m_PopupMessage.clear();
    m_NextObjectiveID = -1;
    m_QuestFailure = 0;
    m_AutoSelect = 0;
    m_AIChoiceWeight = 1;
    m_RequiredConditions.clear();
}

CTreasureDef* CQuestChoiceDef::GetTreasure(int32_t index) const
{
    return GetQuestDefChild(m_Treasures, index);
}

CEncounterDef* CQuestChoiceDef::GetEncounter(int32_t index) const
{
    return GetQuestDefChild(m_Encounters, index);
}

int32_t CQuestChoiceDef::GetRequiredConditionID(int32_t index) const
{
    // An index out of range gives -1, which a caller cannot tell from a stored id of -1.
    if (index < 0 || size_t(index) >= m_RequiredConditions.size()) {
        return -1;
    }
    return m_RequiredConditions[size_t(index)];
}

void CQuestChoiceDef::AddRequiredConditionID(int32_t id)
{
    // Ids keep the order they came in: 4, 7, 4 is stored as 4, 7. Load fills the list through
    // ReadQuestNumberList and does not pass here.
    if (std::find(m_RequiredConditions.begin(), m_RequiredConditions.end(), id) == m_RequiredConditions.end()) {
        m_RequiredConditions.push_back(id);
    }
}

void CQuestChoiceDef::ReleaseChildren()
{
    ReleaseDefChildren(m_Treasures);
    ReleaseDefChildren(m_Encounters);
}
