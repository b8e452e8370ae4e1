/*
 * Keeps tile names for rivers in six lists, one for each piece kind, and holds the sets in a
 * single list shared by the whole program. Names arrive one at a time through SetField or the
 * named adders, which meet in AddTile, or as whole lists through Load. The getters all go through
 * PickTile. The piece kind is the array index everywhere, so its order also fixes the tag table
 * and the archive layout.
 */
#include "game/Defs/RiverData.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

namespace
{
// In the order of the piece kinds.
const char* const RIVER_TILE_TAGS[] = {
    "StraightTile", "LeftTurnTile", "RightTurnTile", "SourceTile", "BeachEndTile", "CliffEndTile",
};

CNamedDefList<CRiverData>& GetRiverDataList()
{
    // Built on the first call, so code running during static initialisation elsewhere can use the
    // list without depending on link order.
    static CNamedDefList<CRiverData> list("RiverData", NAMED_DEF_ALWAYS_NEW);
    return list;
}
} // namespace

CRiverData::CRiverData() = default;

CRiverData::~CRiverData() = default;

int CRiverData::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The stream carries no piece tags: position alone says which list comes next, so Save must
    // walk the same array in the same order.
    for (std::vector<std::string>& list : m_Tiles) {
        ReadDefStrings(archive, list);
    }
    // Errors are checked once at the end, so a set that answers 0 may already hold part of its
    // lists.
    return archive->HasError() ? 0 : 1;
}

int CRiverData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::vector<std::string>& list : m_Tiles) {
        archive->WriteStringVector(list);
    }
    return 1;
}

CDataDefObject* CRiverData::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CRiverData::AddChild(CDataDefObject* child)
{
    return 0;
}

int CRiverData::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
        return 1;
    }
    // The index of the matching tag becomes the piece kind: "SourceTile" matches at 3, which is
    // RIVER_SOURCE. The tag table needs an entry for each kind, or this loop reads past its end.
    for (int i = 0; i < RIVER_PIECE_COUNT; ++i) {
        if (platform::EqualsNoCase(name, RIVER_TILE_TAGS[i])) {
            AddTile(EPiece(i), value);
            return 1;
        }
    }
    return 0;
}

int CRiverData::OnEndLoadData()
{
    return 0;
}

HRESULT CRiverData::WriteXML(const char* path, int flag)
{
    return 0;
}

void CRiverData::ClearData()
{
    for (std::vector<std::string>& list : m_Tiles) {
        list.clear();
    }
}

void CRiverData::AddStraightTile(const char* name)
{
    AddTile(RIVER_STRAIGHT, name);
}

void CRiverData::AddLeftTurnTile(const char* name)
{
    AddTile(RIVER_LEFT_TURN, name);
}

void CRiverData::AddRightTurnTile(const char* name)
{
    AddTile(RIVER_RIGHT_TURN, name);
}

void CRiverData::AddSourceTile(const char* name)
{
    AddTile(RIVER_SOURCE, name);
}

void CRiverData::AddBeachEndTile(const char* name)
{
    AddTile(RIVER_BEACH_END, name);
}

void CRiverData::AddCliffEndTile(const char* name)
{
    AddTile(RIVER_CLIFF_END, name);
}

const char* CRiverData::GetStraightTile(uint32_t n) const
{
    return PickTile(RIVER_STRAIGHT, n);
}

const char* CRiverData::GetLeftTurnTile(uint32_t n) const
{
    return PickTile(RIVER_LEFT_TURN, n);
}

const char* CRiverData::GetRightTurnTile(uint32_t n) const
{
    return PickTile(RIVER_RIGHT_TURN, n);
}

const char* CRiverData::GetSourceTile(uint32_t n) const
{
    return PickTile(RIVER_SOURCE, n);
}

const char* CRiverData::GetCliffEndTile(uint32_t n) const
{
    return PickTile(RIVER_CLIFF_END, n);
}

const char* CRiverData::PickTile(EPiece piece, uint32_t n) const
{
    const std::vector<std::string>& list = m_Tiles[piece];
    // The empty test must come first, since a modulo by zero is undefined. With three names, n = 7
    // gives 7 % 3 = 1, the second name. The pointer belongs to the stored string, so adding to or
    // clearing that list can invalidate it.
    return list.empty() ? nullptr : list[n % list.size()].c_str();
}

void CRiverData::AddTile(EPiece piece, const char* name)
{
    // Duplicates are kept, so a name added twice fills two slots and comes up twice per round of
    // n.
    m_Tiles[piece].push_back(DefText(name));
}

CRiverData* CreateRiverData(const char* name)
{
    return GetRiverDataList().CreateNew(name);
}

CRiverData* FindRiverData(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    // The counter and timer cover only the hashing, not the list search; a null name is not
    // counted.
    CountNameHashLookup();
    StartNameHashTimer();
    const int32_t nameHash = HashDefName(name);
    StopNameHashTimer();
    return GetRiverDataList().FindIf([nameHash](const CRiverData* set) { return set->GetNameHash() == nameHash; });
}

void SaveAllRiverData(CSaveArchive* archive)
{
    if (archive != nullptr) {
        GetRiverDataList().SaveAll(*archive);
    }
}

int LoadAllRiverData(CSaveArchive* archive)
{
    return GetRiverDataList().LoadAllOrNothing(archive);
}

void ResetRiverData()
{
    GetRiverDataList().ClearPass();
}

void DeleteAllRiverData()
{
    GetRiverDataList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateRiverDataDefList()
{
    // The forwarder gets the address of a static list, which stays valid until program exit.
    return std::make_unique<CForwardingDefTypeList>(&GetRiverDataList());
}
