/*
 * Fills a room definition by one of two routes and then answers lookups and level rolls from it.
 * Load reads a binary record in exactly the order Save writes it; the text route sets fields by
 * name, with CreateChild making child objects and AddChild sorting them into lists by type id.
 * Both routes fill the same three owned lists, which Clear releases. The value -1 marks a number
 * that was not set.
 */
#include "game/Defs/DungeonRoomDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataLinker.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/TreasureDef.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

CDungeonRoomDef::CDungeonRoomDef()
{
    Clear();
}

CDungeonRoomDef::~CDungeonRoomDef()
{
    Clear();
}

int CDungeonRoomDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Name);
    // The order of these four must match the list in Save, since the record carries no field
    // names.
    for (int32_t* number : {&m_ID, &m_LvlBase, &m_LvlHi, &m_ExplorationCost}) {
        *number = archive->ReadInt32();
    }
    // The lists are read one after another and the first failure stops the rest. Fields read up to
    // then stay in the object until the next Clear.
    if (archive->HasError() ||
        !AppendDefChildren(archive, CDataLinker::TYPE_ID, m_Links, &NewOwnedDefChild<CDataLinker>) ||
        !AppendDefChildren(archive, CTreasureDef::TYPE_ID, m_Treasures, &NewOwnedDefChild<CTreasureDef>) ||
        !AppendDefChildren(archive, CEncounterDef::TYPE_ID, m_Encounters, &NewOwnedDefChild<CEncounterDef>)) {
        return 0;
    }
    return 1;
}

int CDungeonRoomDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Name);
    for (int32_t number : {m_ID, m_LvlBase, m_LvlHi, m_ExplorationCost}) {
        archive->WriteInt32(number);
    }
    if (WriteDefChildren(archive, m_Links) == 0 || WriteDefChildren(archive, m_Treasures) == 0 ||
        WriteDefChildren(archive, m_Encounters) == 0) {
        return 0;
    }
    // The string and number writes above are not checked one by one; an archive error from them
    // shows up here.
    return archive->HasError() ? 0 : 1;
}

int CDungeonRoomDef::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    switch (child->GetTypeID()) {
    case CDataLinker::TYPE_ID:
        return AdoptDefChild(child, m_Links);
    case CTreasureDef::TYPE_ID:
        return AdoptDefChild(child, m_Treasures);
    case CEncounterDef::TYPE_ID:
        return AdoptDefChild(child, m_Encounters);
    default:
        // A child of another type is not taken, and the 0 tells the caller so.
        return 0;
    }
}

CDataDefObject* CDungeonRoomDef::CreateChild(const char* tag, const char*)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CDataLinker::TAG)) {
        // The new object is in no list yet; it joins one only through AddChild.
        return NewOwnedDefChild<CDataLinker>();
    }
    if (platform::EqualsNoCase(tag, CTreasureDef::TAG)) {
        return NewOwnedDefChild<CTreasureDef>();
    }
    if (platform::EqualsNoCase(tag, CEncounterDef::TAG)) {
        return NewOwnedDefChild<CEncounterDef>();
    }
    return nullptr;
}

int CDungeonRoomDef::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "Name")) {
        m_Name = DefText(value);
    } else if (platform::EqualsNoCase(name, "ID")) {
        m_ID = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "LvlBase")) {
        m_LvlBase = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "LvlHi")) {
        m_LvlHi = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "ExplorationCost")) {
        m_ExplorationCost = ParseDefInt(value);
    } else {
        // An unknown name changes nothing. A known name given twice keeps the last value, and the
        // level bounds are not compared here because they can arrive in either order.
        return 0;
    }
    return 1;
}

void CDungeonRoomDef::Clear()
{
    m_Name.clear();
    m_ID = -1;
    m_LvlBase = -1;
    // For LvlHi, -1 means no upper bound, so RollLevel answers LvlBase without a draw.
    m_LvlHi = -1;
    m_ExplorationCost = -1;
    ReleaseDefChildren(m_Links);
    ReleaseDefChildren(m_Treasures);
    ReleaseDefChildren(m_Encounters);
}

int32_t CDungeonRoomDef::RollLevel() const
{
    // Past this check LvlHi is above LvlBase, so the range is at least 1 and the modulo below
    // cannot divide by zero.
    if (m_LvlHi == -1 || HasEmptyLevelRange()) {
        return m_LvlBase;
    }
    // The difference is taken in 64 bits: LvlHi - LvlBase overflows int32
    // for a base far below zero.
    const uint32_t range = uint32_t(int64_t(m_LvlHi) - int64_t(m_LvlBase));
    // LvlBase 3 and LvlHi 6 give a range of 3 and levels 3 to 5. The sum stays below LvlHi, so it
    // fits int32 again.
    return int32_t(int64_t(m_LvlBase) + int64_t(uint32_t(platform::CrtRand()) % range));
}

bool CDungeonRoomDef::HasEmptyLevelRange() const
{
    // Equal bounds count as empty: 5 and 5 leave no level, since LvlHi itself is excluded.
    return m_LvlHi != -1 && m_LvlHi <= m_LvlBase;
}

CDataLinker* CDungeonRoomDef::GetLink(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Links.size()) {
        return nullptr;
    }
    return m_Links[size_t(index)];
}

CEncounterDef* CDungeonRoomDef::GetEncounter(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Encounters.size()) {
        return nullptr;
    }
    // Unlike GetLink, this adds a reference that the caller must release; CDungeonRoom keeps it in
    // its encounter list.
    m_Encounters[size_t(index)]->AddRef();
    return m_Encounters[size_t(index)];
}
