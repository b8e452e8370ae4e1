/*
 * Holds the computer-player definitions in one list, built on first use, that stands behind the
 * free functions at the end. Those functions find or create a slot by name, find one by ID, and
 * count, save, load or delete the slots. A slot takes its fields as text through SetField or from
 * an archive through Load, and ClearData returns them to their defaults. Load and Save have to
 * keep the same field order, since the archive calls pass no field names.
 */
#include "game/AI/AIPlayerData.h"

#include "engine/Core/SaveArchive.h"
#include "game/AI/AIDefList.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"

#include <cstring>

namespace
{
CAIDefList<CAIPlayerData>& GetAIPlayerDataList()
{
    // Allocated once and not deleted here, so the list stays usable while other static objects are
    // being destroyed.
    static auto* list = new CAIDefList<CAIPlayerData>("AIPlayer", AI_DEF_LIST_SORTED_BY_HASH);
    return *list;
}
} // namespace

int CAIPlayerData::Load(CSaveArchive* archive)
{
    // The base part comes first in the archive; if it fails, the fields of this class keep their
    // earlier values.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    m_ID = archive->ReadInt32();
    m_Level = archive->ReadInt32();
    archive->ReadString(m_Faction);
    m_KeptValues[0] = archive->ReadInt32();
    // Index 2 (player index) comes before index 1 (further value), as in Save. Putting just one
    // side in numeric order would swap the two values on load.
    m_KeptValues[2] = archive->ReadInt32();
    m_KeptValues[1] = archive->ReadInt32();
    archive->ReadString(m_KeptText);
    // The reads are not checked one by one. After an error the object may be partly overwritten,
    // so a result of 0 means its fields are not to be used.
    return archive->HasError() ? 0 : 1;
}

int CAIPlayerData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteInt32(m_ID);
    archive->WriteInt32(m_Level);
    archive->WriteString(m_Faction);
    archive->WriteInt32(m_KeptValues[0]);
    archive->WriteInt32(m_KeptValues[2]);
    archive->WriteInt32(m_KeptValues[1]);
    archive->WriteString(m_KeptText);
    return 1;
}

int CAIPlayerData::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (std::strcmp(name, "InternalName") == 0) {
        // Listed by its name hash: a listed slot keeps its name.
        SetInternalName(value, 0);
    } else if (std::strcmp(name, "DisplayName") == 0) {
        m_DisplayName = DefText(value);
    } else if (std::strcmp(name, "ID") == 0) {
        m_ID = ParseDefInt(value);
    } else if (std::strcmp(name, "Level") == 0) {
        m_Level = ParseDefInt(value);
    } else if (std::strcmp(name, "Faction") == 0) {
        m_Faction = DefText(value);
    } else {
        return 0;
    }
    return 1;
}

void CAIPlayerData::ClearData()
{
    // Same default as the member initialiser: a cleared slot shows "AIPlayer", not an empty name.
    m_DisplayName = "AIPlayer";
    m_ID = 0;
    m_Level = 0;
    m_Faction.clear();
    m_KeptValues[0] = m_KeptValues[1] = m_KeptValues[2] = 0;
    m_KeptText.clear();
}

CAIPlayerData* FindAIPlayerData(const char* name)
{
    return GetAIPlayerDataList().FindByName(name);
}

CAIPlayerData* GetOrCreateAIPlayerData(const char* name)
{
    return GetAIPlayerDataList().FindOrCreate(name);
}

CAIPlayerData* FindAIPlayerDataByID(int32_t id)
{
    CAIPlayerData* found = nullptr;
    GetAIPlayerDataList().ForEach([&found, id](CAIPlayerData* slot) {
        // The walk has no early exit, so the null test is what keeps the first match. With IDs 3,
        // 7, 7 a search for 7 returns the second slot and adds one reference, to that slot alone.
        if (found == nullptr && slot->GetID() == id) {
            found = slot;
            found->AddRef();
        }
    });
    return found;
}

int32_t GetAIPlayerDataCount()
{
    return int32_t(GetAIPlayerDataList().GetCount());
}

int SaveAIPlayerDataList(CSaveArchive* archive)
{
    return archive != nullptr ? GetAIPlayerDataList().SaveAll(*archive) : 0;
}

int LoadAIPlayerDataList(CSaveArchive* archive)
{
    return archive != nullptr ? GetAIPlayerDataList().LoadAll(*archive) : 0;
}

void DeleteAIPlayerDataList()
{
    GetAIPlayerDataList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateAIPlayerDataDefList()
{
    // The wrapper receives the address of the shared list, not a list of its own.
    return std::make_unique<CForwardingDefTypeList>(&GetAIPlayerDataList());
}
