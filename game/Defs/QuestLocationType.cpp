/*
 * Moves a quest site definition between element text, the binary image and the live object. From
 * text, SetField fills the plain values, and children made by CreateChild are attached by
 * AddChild; from an image, Load rebuilds the object in the order Save wrote it. Encounters and the
 * medallion list are counted references behind raw pointers, so they have to be released by hand,
 * and Reset, ClearChildLists and the destructor share ReleaseChildren for that.
 */
#include "game/Defs/QuestLocationType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/OwnedDefChild.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <functional>

namespace
{
// One row of the table in SetField: the element tag and the setter that converts the element's
// text and stores it in the given type.
struct SQuestLocationTag
{
    const char* tag;
    std::function<void(CQuestLocationType&, const char*)> set;
};

// A string list of the image; a count of 0 empties it (ReadStringVector
// keeps the list as it was).
void ReadQuestLocationTypeTexts(CSaveArchive* archive, std::vector<std::string>& texts)
{
    texts.clear();
    archive->ReadStringVector(texts);
}
} // namespace

// Reset also sets the rarity of 50, which the member initializers of this class do not cover.
CQuestLocationType::CQuestLocationType()
{
    Reset();
}

// The vector and the raw pointer would vanish without giving back their references, so these are
// released first.
CQuestLocationType::~CQuestLocationType()
{
    ReleaseChildren();
}

int CQuestLocationType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Images older than version 48 hold no placement record: at version 47 the read is skipped and
    // the placement values stay as Reset left them. Save makes the same test, and the two must
    // change together, or the fields that follow are read from the wrong position.
    if (archive->GetVersion() >= VERSION_PLACEMENT && CMapObjectPlacementDef::Load(archive) == 0) {
        return 0;
    }
    // The order of this list is the order in the stream. Save has the same list, so a text added
    // or moved here must be added or moved there as well.
    for (std::string* text :
         {&m_Description, &m_AcquiredDescription, &m_GuardedDescription, &m_EmptyDescription, &m_TileDesign,
          &m_DrawnIcon}) {
        archive->ReadString(*text);
    }
    m_LevelHi = archive->ReadInt32();
    m_LevelLo = archive->ReadInt32();
    m_IconSize = archive->ReadInt32();
    SetRarity(float(archive->ReadInt16()));
    m_Value = archive->ReadFloat();
    m_Destructable = archive->ReadInt32();
    m_ShowName = archive->ReadInt32();
    // Only a stored 1 is followed by a medallion record. The new list goes into the member before
    // it is read, so after a failed read the object still owns it and the next Reset or the
    // destructor releases it.
    if (archive->ReadInt32() == 1) {
        m_Medallions = NewOwnedDefChild<CMedallionList>();
        if (m_Medallions == nullptr || m_Medallions->Load(archive) == 0) {
            archive->SetError("a quest location type's medallions could not be read");
            return 0;
        }
    }
    ReadQuestLocationTypeTexts(archive, m_OnSelectSFX);
    ReadQuestLocationTypeTexts(archive, m_Names);
    ReadQuestLocationTypeTexts(archive, m_TextList);
    if (!AppendDefChildren(archive, CEncounterDef::TYPE_ID, m_Encounters, &NewOwnedDefChild<CEncounterDef>)) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CQuestLocationType::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    if (archive->GetVersion() >= VERSION_PLACEMENT && CMapObjectPlacementDef::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text :
         {&m_Description, &m_AcquiredDescription, &m_GuardedDescription, &m_EmptyDescription, &m_TileDesign,
          &m_DrawnIcon}) {
        archive->WriteString(*text);
    }
    archive->WriteInt32(m_LevelHi);
    archive->WriteInt32(m_LevelLo);
    archive->WriteInt32(m_IconSize);
    // The rarity is a float in memory but 16 bits in the image, so a fraction is lost on the way:
    // 12.75 is written as 12 and comes back as 12.0.
    archive->WriteInt16(int16_t(TruncateToInt32(double(GetRarity()))));
    archive->WriteFloat(m_Value);
    archive->WriteInt32(m_Destructable);
    archive->WriteInt32(m_ShowName);
    archive->WriteInt32(m_Medallions != nullptr ? 1 : 0);
    if (m_Medallions != nullptr && m_Medallions->Save(archive) == 0) {
        return 0;
    }
    archive->WriteStringVector(m_OnSelectSFX);
    archive->WriteStringVector(m_Names);
    archive->WriteStringVector(m_TextList);
    if (WriteDefChildren(archive, m_Encounters) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

// The object takes a reference of its own to an accepted child, and the caller keeps the one it
// had. Encounters accumulate and are not checked for duplicates, while a second medallion list
// replaces the first.
int CQuestLocationType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    if (auto* encounter = dynamic_cast<CEncounterDef*>(child)) {
        encounter->AddRef();
        m_Encounters.push_back(encounter);
        return 1;
    }
    if (auto* medallions = dynamic_cast<CMedallionList*>(child)) {
        // The new list is referenced before the old one is released. If the same list is passed
        // again, its count therefore cannot reach zero in between.
        medallions->AddRef();
        CMedallionList* previous = m_Medallions;
        m_Medallions = medallions;
        ReleaseOwnedDataDef(previous);
        return 1;
    }
    return 0;
}

// The new child is not attached here; it becomes part of the type only when it is passed to
// AddChild.
CDataDefObject* CQuestLocationType::CreateChild(const char* tag, const char*)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CEncounterDef::TAG)) {
        return NewOwnedDefChild<CEncounterDef>();
    }
    if (platform::EqualsNoCase(tag, CMedallionList::TAG)) {
        return NewOwnedDefChild<CMedallionList>();
    }
    return nullptr;
}

int CQuestLocationType::SetField(const char* name, const char* value)
{
    // Built once, on the first call. The setters are written inside this method so that they may
    // reach the private members. Name and OnSelectSFX append, so repeating them lengthens a list;
    // the other tags overwrite. Rarity is narrowed to 16 bits as in the image, so a text of 70000
    // ends up as 4464.
    static const SQuestLocationTag tags[] = {
        {"Name", [](CQuestLocationType& t, const char* v) { t.m_Names.push_back(DefText(v)); }},
        {"Description", [](CQuestLocationType& t, const char* v) { t.m_Description = DefText(v); }},
        {"AcquiredDescription", [](CQuestLocationType& t, const char* v) { t.m_AcquiredDescription = DefText(v); }},
        {"GuardedDescription", [](CQuestLocationType& t, const char* v) { t.m_GuardedDescription = DefText(v); }},
        {"EmptyDescription", [](CQuestLocationType& t, const char* v) { t.m_EmptyDescription = DefText(v); }},
        {"Rarity", [](CQuestLocationType& t, const char* v) { t.SetRarity(float(int16_t(ParseDefInt(v)))); }},
        {"LevelHi", [](CQuestLocationType& t, const char* v) { t.m_LevelHi = ParseDefInt(v); }},
        {"LevelLo", [](CQuestLocationType& t, const char* v) { t.m_LevelLo = ParseDefInt(v); }},
        {"TileDesign", [](CQuestLocationType& t, const char* v) { t.m_TileDesign = DefText(v); }},
        {"DrawnIcon", [](CQuestLocationType& t, const char* v) { t.m_DrawnIcon = DefText(v); }},
        {"IconSize", [](CQuestLocationType& t, const char* v) { t.m_IconSize = ParseDefInt(v); }},
        {"OnSelectSFX", [](CQuestLocationType& t, const char* v) { t.m_OnSelectSFX.push_back(DefText(v)); }},
        {"Destructable", [](CQuestLocationType& t, const char* v) { t.m_Destructable = ParseDefInt(v); }},
        // The tag alone shows the name, whatever its text says.
        {"ShowName", [](CQuestLocationType& t, const char*) { t.m_ShowName = 1; }},
    };
    if (CMapObjectPlacementDef::SetField(name, value) != 0) {
        return 1;
    }
    // A placement tag that the base did not accept is refused here, so it cannot go on to match
    // one of the type's own tags.
    if (name == nullptr || name[0] == '\0' || IsPlacementTag(name)) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
        return 1;
    }
    for (const SQuestLocationTag& entry : tags) {
        if (platform::EqualsNoCase(name, entry.tag)) {
            entry.set(*this, value);
            return 1;
        }
    }
    return 0;
}

void CQuestLocationType::Reset()
{
    CMapObjectPlacementDef::Reset();
    ReleaseChildren();
    m_Names.clear();
    m_Description.clear();
    m_AcquiredDescription.clear();
    m_GuardedDescription.clear();
    m_EmptyDescription.clear();
    m_TextList.clear();
    m_TileDesign.clear();
    m_DrawnIcon.clear();
    m_OnSelectSFX.clear();
    m_Value = 0.0f;
    SetRarity(50.0f);
    m_LevelHi = -1;
    m_LevelLo = -1;
    m_IconSize = 80;
    m_Destructable = 1;
    m_ShowName = 0;
}

// Empties what repeated elements would otherwise add to a second time. Single values such as the
// description and the levels stay until a new element overwrites them, and the text list stays
// because no tag refills it.
void CQuestLocationType::ClearChildLists()
{
    CMapObjectPlacementDef::ClearPlacementLists();
    ReleaseChildren();
    m_Names.clear();
    m_OnSelectSFX.clear();
}

const char* CQuestLocationType::GetName(int32_t index) const
{
    // With three names, a draw of 7 gives 7 % 3 = 1, the second name. The test for an empty list
    // avoids a division by zero; the index then stays -1 and the range check below returns the
    // empty string.
    if (index == -1 && !m_Names.empty()) {
        index = int32_t(uint32_t(platform::CrtRand()) % uint32_t(m_Names.size()));
    }
    if (index < 0 || size_t(index) >= m_Names.size()) {
        return "";
    }
    return m_Names[size_t(index)].c_str();
}

CEncounterDef* CQuestLocationType::GetEncounter(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Encounters.size()) {
        return nullptr;
    }
    // The added reference belongs to the caller, who must release it. GetEncounters hands out the
    // same pointers without one.
    m_Encounters[size_t(index)]->AddRef();
    return m_Encounters[size_t(index)];
}

// A missing medallion list and a list without a picture for the environment both give the empty
// string, so the caller never receives null.
const char* CQuestLocationType::GetMedallionImage(int32_t environment) const
{
    const char* image = m_Medallions != nullptr ? m_Medallions->GetMedallionForEnvironment(environment) : nullptr;
    return image != nullptr ? image : "";
}

const char* CQuestLocationType::GetMedallionBorderImage(int32_t environment) const
{
    const char* image = m_Medallions != nullptr ? m_Medallions->GetBorderForEnvironment(environment) : nullptr;
    return image != nullptr ? image : "";
}

void CQuestLocationType::ReleaseChildren()
{
    // The member is cleared before the release, so the object no longer points to the list while
    // it may be going away, and a second call finds nothing left to release.
    CMedallionList* medallions = m_Medallions;
    m_Medallions = nullptr;
    ReleaseOwnedDataDef(medallions);
    ReleaseDefChildren(m_Encounters);
}
