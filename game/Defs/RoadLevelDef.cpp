/*
 * Holds the definitions of road grades and answers questions about them by level number.
 * Definitions are filled field by field through SetField or whole through Load, and sit in one
 * function-local static list. The level queries walk that list and compare levels as unsigned.
 * FindRoadLevelDef is the base of the name and existence queries, which give back the reference it
 * adds before they return.
 */
#include "game/Defs/RoadLevelDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
CNamedDefList<CRoadLevelDef>& GetRoadLevelList()
{
    static CNamedDefList<CRoadLevelDef> list("RoadLevelDef", NAMED_DEF_ALWAYS_NEW);
    return list;
}
} // namespace

CRoadLevelDef::CRoadLevelDef() = default;

CRoadLevelDef::~CRoadLevelDef() = default;

int CRoadLevelDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // This order is the archive format and differs from the order of the members in the class; a
    // change here needs the same change in Save.
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_Texture);
    m_RoadLevel = archive->ReadInt32();
    // Stored directly, without the lower limit of SetCyclesToReachLevel: a saved 0 comes back as
    // 0, while a 0 parsed from field text becomes 1.
    m_CyclesToReachLevel = archive->ReadInt32();
    m_TradeMultiplier = archive->ReadFloat();
    m_CityTileMultiplierBonus = archive->ReadFloat();
    return archive->HasError() ? 0 : 1;
}

int CRoadLevelDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Texture);
    archive->WriteInt32(m_RoadLevel);
    archive->WriteInt32(m_CyclesToReachLevel);
    archive->WriteFloat(m_TradeMultiplier);
    archive->WriteFloat(m_CityTileMultiplierBonus);
    return 1;
}

CDataDefObject* CRoadLevelDef::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CRoadLevelDef::AddChild(CDataDefObject* child)
{
    return 0;
}

int CRoadLevelDef::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // Each tag overwrites its value, so the last of several equal tags wins. The internal name is
    // not accepted as a field here and answers 0.
    if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = DefText(value);
    } else if (platform::EqualsNoCase(name, "RoadLevel")) {
        // A parsed -1 is kept as it is, but GetRoadLevel then reports 4294967295.
        m_RoadLevel = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "Texture")) {
        m_Texture = DefText(value);
    } else if (platform::EqualsNoCase(name, "TradeMultiplier")) {
        m_TradeMultiplier = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(name, "CityTileMultiplierBonus")) {
        m_CityTileMultiplierBonus = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(name, "CyclesToReachLevel")) {
        SetCyclesToReachLevel(ParseDefInt(value));
    } else {
        return 0;
    }
    return 1;
}

int CRoadLevelDef::OnEndLoadData()
{
    return 1;
}

HRESULT CRoadLevelDef::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CRoadLevelDef::ClearData()
{
    // These values repeat the member initialisers in the class, so both places must change
    // together. The internal name is left alone.
    m_DisplayName.clear();
    m_RoadLevel = 0;
    m_Texture.clear();
    m_TradeMultiplier = 1.0f;
    m_CityTileMultiplierBonus = 0.0f;
    m_CyclesToReachLevel = 1;
}

void CRoadLevelDef::SetCyclesToReachLevel(int32_t cycles)
{
    // 0 and -5 both become 1; 8 stays 8.
    m_CyclesToReachLevel = std::max(cycles, 1);
}

CRoadLevelDef* CreateRoadLevelDef()
{
    CRoadLevelDef* level = GetRoadLevelList().CreateNew(nullptr);
    if (level == nullptr) {
        EchoDebugMessage("NewRoadLevelDef FAILED - out of memory");
    }
    return level;
}

CRoadLevelDef* FindRoadLevelDef(uint32_t level)
{
    return GetRoadLevelList().FindIf([level](const CRoadLevelDef* def) { return def->GetRoadLevel() == level; });
}

const char* GetRoadLevelDefName(uint32_t level)
{
    CRoadLevelDef* found = FindRoadLevelDef(level);
    if (found == nullptr) {
        return nullptr;
    }
    // The list keeps the definition alive, and with it the name.
    const char* name = found->GetInternalName();
    // Gives back the reference added by the search; without this each query would raise the count
    // for good. The returned name is valid only while the definition stays listed and keeps its
    // name.
    found->Release();
    return name;
}

int32_t HasRoadLevel(uint32_t level)
{
    CRoadLevelDef* found = FindRoadLevelDef(level);
    if (found == nullptr) {
        return 0;
    }
    found->Release();
    return 1;
}

CRoadLevelDef* FindNextRoadLevelDef(uint32_t level)
{
    CRoadLevelDef* best = nullptr;
    // A candidate must lie strictly below the best bound so far, which
    // starts at all bits set.
    uint32_t bound = UINT32_MAX;
    // With levels 5, 1 and 3 listed and 2 asked for, 5 is taken first, 1 is too low, and 3
    // replaces 5. The strict comparison with the bound keeps the first of several definitions
    // sharing a level.
    GetRoadLevelList().ForEach([&](CRoadLevelDef* def) {
        const uint32_t candidate = def->GetRoadLevel();
        if (candidate >= level && candidate < bound) {
            best = def;
            bound = candidate;
        }
    });
    if (best != nullptr) {
        // The walk only notes a pointer; this adds the reference that the caller releases.
        best->AddRef();
    }
    return best;
}

uint32_t GetMaxRoadLevel()
{
    // Starting at 0 means an empty list and a list holding only level 0 give the same answer;
    // HasRoadLevel(0) tells them apart.
    uint32_t highest = 0;
    GetRoadLevelList().ForEach([&highest](const CRoadLevelDef* def) { highest = std::max(highest, def->GetRoadLevel()); });
    return highest;
}

void SaveAllRoadLevelDefs(CSaveArchive* archive)
{
    if (archive != nullptr) {
        GetRoadLevelList().SaveAll(*archive);
    }
}

int LoadAllRoadLevelDefs(CSaveArchive* archive)
{
    return GetRoadLevelList().LoadAllOrNothing(archive);
}

void ResetRoadLevelDefs()
{
    GetRoadLevelList().ClearPass();
}

void DeleteAllRoadLevelDefs()
{
    GetRoadLevelList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateRoadLevelDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetRoadLevelList());
}
