/*
 * Holds one dungeon type definition and moves it between text fields, the binary archive and
 * memory. Two paths fill an object: Load reads a whole record, while SetField, CreateChild and
 * AddChild take it tag by tag, with OnEndLoadData checking the rooms afterwards. Load and Save
 * must keep exactly the same field order, because the record carries no field names. The object
 * owns one reference on each child, and Clear is the single place where they are given back; the
 * constructor, the destructor and Load all go through it.
 */
#include "game/Defs/DungeonType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/DungeonRoomDef.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/OwnedDefChild.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

namespace
{
// CreateChild and Load use the same tag, so prerequisites from text and from an archive are made
// under one name.
constexpr const char* DUNGEON_PREREQ_TAG = "Prereq";
// AddChild recognises a prerequisite by this number alone and stores it as a plain CDataDefObject,
// so no cast is needed.
constexpr int32_t DUNGEON_PREREQ_TYPE_ID = 63;

} // namespace

CDungeonType::CDungeonType()
{
    Clear();
}

CDungeonType::~CDungeonType()
{
    Clear();
}

int CDungeonType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The list readers below append, so old contents have to go first; otherwise loading a record
    // with two names into a filled object would leave its earlier names in front of them.
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    for (std::string* text :
         {&m_Description, &m_DungeonCategory, &m_TerrainPlacement, &m_EnvironmentType, &m_TileDesign}) {
        archive->ReadString(*text);
    }
    for (int32_t* number : {&m_Reserved, &m_Rarity, &m_EnvironmentSpread, &m_EntranceID}) {
        *number = archive->ReadInt32();
    }
    // The flag word is read only while the archive is still good, and a nonzero value means that a
    // medallion record follows directly.
    if (!archive->HasError() && archive->ReadInt32() != 0) {
        m_Medallions = NewOwnedDefChild<CMedallionList>();
        if (m_Medallions == nullptr) {
            archive->SetError("out of memory for a dungeon type's medallions");
            return 0;
        }
        // The list is already held by the member at this point, so if its Load fails the next
        // Clear or the destructor still releases it.
        if (m_Medallions->Load(archive) == 0) {
            return 0;
        }
    }
    AppendDefStrings(archive, m_Names);
    // The string and number reads above return no status, so their errors are picked up here
    // before children are read. A failure returns 0 with the object partly filled; the caller has
    // to drop or clear it.
    if (archive->HasError() || !AppendTaggedDefChildren(archive, DUNGEON_PREREQ_TAG, m_Prereqs) ||
        !AppendDefChildren(archive, CDungeonRoomDef::TYPE_ID, m_Rooms, &NewOwnedDefChild<CDungeonRoomDef>) ||
        !AppendDefChildren(archive, CEncounterDef::TYPE_ID, m_Encounters, &NewOwnedDefChild<CEncounterDef>)) {
        return 0;
    }
    return 1;
}

int CDungeonType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text :
         {&m_Description, &m_DungeonCategory, &m_TerrainPlacement, &m_EnvironmentType, &m_TileDesign}) {
        archive->WriteString(*text);
    }
    for (int32_t number : {m_Reserved, m_Rarity, m_EnvironmentSpread, m_EntranceID}) {
        archive->WriteInt32(number);
    }
    // Load decides by this word whether to read a medallion record, so it is written even when
    // there is no list.
    archive->WriteInt32(m_Medallions != nullptr ? 1 : 0);
    if (m_Medallions != nullptr && m_Medallions->Save(archive) == 0) {
        return 0;
    }
    archive->WriteStringVector(m_Names);
    if (WriteDefChildren(archive, m_Prereqs) == 0 || WriteDefChildren(archive, m_Rooms) == 0 ||
        WriteDefChildren(archive, m_Encounters) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CDungeonType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    switch (child->GetTypeID()) {
    case DUNGEON_PREREQ_TYPE_ID:
        // The caller keeps its own reference; this one belongs to the vector and is released in
        // Clear.
        child->AddRef();
        m_Prereqs.push_back(child);
        return 1;
    case CDungeonRoomDef::TYPE_ID:
        return AdoptDefChild(child, m_Rooms);
    case CEncounterDef::TYPE_ID:
        return AdoptDefChild(child, m_Encounters);
    case CMedallionList::TYPE_ID:
        if (auto* medallions = dynamic_cast<CMedallionList*>(child)) {
            // The new list is referenced before the old one is released. If the same list is added
            // again while this type holds its only reference, the count goes 1, 2, 1 instead of
            // reaching zero while still in use.
            medallions->AddRef();
            CMedallionList* previous = m_Medallions;
            m_Medallions = medallions;
            ReleaseOwnedDataDef(previous);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

CDataDefObject* CDungeonType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, DUNGEON_PREREQ_TAG)) {
        // The new child is only returned, not attached. It becomes part of this type when it is
        // passed to AddChild.
        return CreateUnlistedDataDef(DUNGEON_PREREQ_TAG, name);
    }
    if (platform::EqualsNoCase(tag, CMedallionList::TAG)) {
        return NewOwnedDefChild<CMedallionList>();
    }
    if (platform::EqualsNoCase(tag, CDungeonRoomDef::TAG)) {
        return NewOwnedDefChild<CDungeonRoomDef>();
    }
    if (platform::EqualsNoCase(tag, CEncounterDef::TAG)) {
        return NewOwnedDefChild<CEncounterDef>();
    }
    return nullptr;
}

int CDungeonType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const std::string text = DefText(value);
    if (platform::EqualsNoCase(name, "Name")) {
        // Each "Name" adds another entry, whereas a repeated text or number tag overwrites the
        // earlier value.
        AddName(value);
    } else if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "Description")) {
        m_Description = text;
    } else if (platform::EqualsNoCase(name, "TerrainPlacement")) {
        m_TerrainPlacement = text;
    } else if (platform::EqualsNoCase(name, "DungeonCategory")) {
        m_DungeonCategory = text;
    } else if (platform::EqualsNoCase(name, "EnvironmentType")) {
        m_EnvironmentType = text;
    } else if (platform::EqualsNoCase(name, "TileDesign")) {
        m_TileDesign = text;
    } else if (platform::EqualsNoCase(name, "Rarity")) {
        m_Rarity = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "EnvironmentSpread")) {
        m_EnvironmentSpread = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "EntranceID")) {
        m_EntranceID = ParseDefInt(value);
    } else {
        return 0;
    }
    return 1;
}

int CDungeonType::OnEndLoadData()
{
    // The check waits for the end of loading because a room's level bounds may still be unset when
    // AddChild receives it. It only reports; no room is changed or removed.
    for (const CDungeonRoomDef* room : m_Rooms) {
        if (room->HasEmptyLevelRange()) {
            EchoDebugMessage("WARNING: DungeonType %s: room %d has LvlHi %d not above LvlBase %d; its level is "
                             "always %d",
                             GetInternalName(), room->GetID(), room->GetLvlHi(), room->GetLvlBase(),
                             room->GetLvlBase());
        }
    }
    return 1;
}

void CDungeonType::Clear()
{
    // The internal name is left alone, so a listed type can still be found by name after being
    // cleared.
    m_Names.clear();
    m_Description.clear();
    m_DungeonCategory.clear();
    m_TerrainPlacement.clear();
    m_EnvironmentType.clear();
    m_TileDesign.clear();
    m_Reserved = -1;
    m_Rarity = -1;
    m_EnvironmentSpread = -1;
    m_EntranceID = -1;
    ReleaseDefChildren(m_Prereqs);
    ReleaseDefChildren(m_Rooms);
    ReleaseDefChildren(m_Encounters);
    CMedallionList* medallions = m_Medallions;
    // The member is emptied before the release, so it never points at a list that may just have
    // been destroyed.
    m_Medallions = nullptr;
    ReleaseOwnedDataDef(medallions);
}

void CDungeonType::AddName(const char* name)
{
    m_Names.push_back(DefText(name));
}

const char* CDungeonType::GetName(int32_t index) const
{
    if (index == -1 && !m_Names.empty()) {
        // The remainder keeps the pick inside the list: with 3 names, a draw of 7 gives index 1.
        // The unsigned casts keep the result from being negative. No number is drawn when there
        // are no names; -1 then falls through to the range check.
        index = int32_t(uint32_t(platform::CrtRand()) % uint32_t(m_Names.size()));
    }
    if (index < 0 || size_t(index) >= m_Names.size()) {
        return "";
    }
    // The pointer refers to the stored string, so it is good only until the names change.
    return m_Names[size_t(index)].c_str();
}

CEncounterDef* CDungeonType::GetEncounter(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Encounters.size()) {
        return nullptr;
    }
    // Each successful call must be matched by a Release, unlike GetRoom, which hands out its
    // pointer without a reference.
    m_Encounters[size_t(index)]->AddRef();
    return m_Encounters[size_t(index)];
}

CDungeonRoomDef* CDungeonType::GetRoom(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Rooms.size()) {
        return nullptr;
    }
    return m_Rooms[size_t(index)];
}
