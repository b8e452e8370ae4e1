#include "game/Defs/Terrain/ForestType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
constexpr int32_t MAX_TREES_PER_TILE = 99;

void AddOnce(std::vector<std::string>& list, const char* name)
{
    const std::string text = name != nullptr ? name : "";
    if (std::find(list.begin(), list.end(), text) == list.end()) {
        list.push_back(text);
    }
}

void ReadList(CSaveArchive* archive, std::vector<std::string>& list)
{
    list.clear();
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string text;
        archive->ReadString(text);
        list.push_back(text);
    }
}

CNamedDefList<CForestType>& GetForestTypeList()
{
    static CNamedDefList<CForestType> list("ForestType");
    return list;
}
} // namespace

CForestType::CForestType() = default;

CForestType::~CForestType() = default;

int CForestType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    if (archive->GetVersion() < VERSION_NAME_IN_BASE) {
        std::string name;
        archive->ReadString(name);
        SetInternalName(name.c_str(), 1);
    }
    m_MinTreeScale = archive->ReadFloat();
    m_MaxTreeScale = archive->ReadFloat();
    m_MaxTreesPerTile = archive->ReadInt32();
    m_MinTreesPerTile = archive->ReadInt32();
    ReadList(archive, m_Trees);
    ReadList(archive, m_FullTileTrees);
    ReadList(archive, m_CornerTrees);
    ReadList(archive, m_AmbientSFX);
    return archive->HasError() ? 0 : 1;
}

int CForestType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteFloat(m_MinTreeScale);
    archive->WriteFloat(m_MaxTreeScale);
    archive->WriteInt32(m_MaxTreesPerTile);
    archive->WriteInt32(m_MinTreesPerTile);
    archive->WriteStringVector(m_Trees);
    archive->WriteStringVector(m_FullTileTrees);
    archive->WriteStringVector(m_CornerTrees);
    archive->WriteStringVector(m_AmbientSFX);
    return 1;
}

CDataDefObject* CForestType::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CForestType::AddChild(CDataDefObject* child)
{
    return 0;
}

int CForestType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "Tree")) {
        AddTree(value);
    } else if (platform::EqualsNoCase(name, "MinTreeScale")) {
        // The XML gives percent.
        m_MinTreeScale = ParseDefFloat(value) * 0.01f;
    } else if (platform::EqualsNoCase(name, "MaxTreeScale")) {
        m_MaxTreeScale = ParseDefFloat(value) * 0.01f;
    } else if (platform::EqualsNoCase(name, "MaxTreesPerTile")) {
        m_MaxTreesPerTile = std::clamp(ParseDefInt(value), 0, MAX_TREES_PER_TILE);
    } else if (platform::EqualsNoCase(name, "MinTreesPerTile")) {
        m_MinTreesPerTile = std::clamp(ParseDefInt(value), 0, MAX_TREES_PER_TILE);
    } else if (platform::EqualsNoCase(name, "AmbientSFX")) {
        AddAmbientSFX(value);
    } else {
        return 0;
    }
    return 1;
}

int CForestType::OnEndLoadData()
{
    return 1;
}

HRESULT CForestType::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CForestType::ClearData()
{
    m_MinTreeScale = 0.0f;
    m_MaxTreeScale = 0.0f;
    m_MaxTreesPerTile = 0;
    m_MinTreesPerTile = 0;
    m_Trees.clear();
    m_FullTileTrees.clear();
    m_CornerTrees.clear();
    m_AmbientSFX.clear();
}

void CForestType::AddTree(const char* name)
{
    // TODO: sort the tree into the full-tile or corner list by its tree type
    // once tree types are loaded here; until then it is in the trees list only.
    AddOnce(m_Trees, name);
}

void CForestType::AddAmbientSFX(const char* name)
{
    AddOnce(m_AmbientSFX, name);
}

CForestType* FindForestType(const char* name)
{
    return GetForestTypeList().Find(name);
}

CForestType* FindOrCreateForestType(const char* name)
{
    return GetForestTypeList().FindOrCreate(name);
}

int32_t GetForestTypeCount()
{
    return int32_t(GetForestTypeList().GetCount());
}

void SaveAllForestTypes(CSaveArchive* archive)
{
    if (archive != nullptr) {
        GetForestTypeList().SaveAll(*archive);
    }
}

int LoadAllForestTypes(CSaveArchive* archive)
{
    return GetForestTypeList().LoadAllOrNothing(archive);
}

void ResetForestTypes()
{
    GetForestTypeList().ClearPass();
}

void DeleteAllForestTypes()
{
    GetForestTypeList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateForestTypeDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetForestTypeList());
}
