/*
 * Describes which trees and ambient sounds a forest has and picks among them at random. AddTree
 * files each name under the full-tile or corner list by asking the tree type, and the pick
 * functions draw from those two lists later. Trees and sounds are held as names, not pointers, so
 * a tree type is looked up again at each pick and returned with a reference for the caller. Picks
 * use the shared CrtRand sequence, so the number of draws made here affects all later ones.
 */
#include "game/Defs/Terrain/ForestType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "game/Defs/Terrain/TreeType.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>

namespace
{
constexpr int32_t MAX_TREES_PER_TILE = 99;
constexpr int32_t FOREST_TREE_PICK_TRIES = 100;

// Keeps the first occurrence and the order of the list. The comparison respects letter case, so
// "Oak" and "oak" are two entries; null is stored as an empty text.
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
    // Each text takes at least the 4 bytes of its length, which bounds the count by what the image
    // can hold.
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

CForestType::CForestType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CForestType::~CForestType() = default;

int CForestType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Older images carry the name here, after the base; it must be consumed or the scales below
    // would be read from its bytes.
    if (archive->GetVersion() < VERSION_NAME_IN_BASE) {
        std::string name;
        archive->ReadString(name);
        SetInternalName(name.c_str(), 1);
    }
    m_MinTreeScale = archive->ReadFloat();
    m_MaxTreeScale = archive->ReadFloat();
    // The maximum count comes before the minimum, the reverse of the scales above; Save writes it
    // the same way.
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
        // 80 becomes 0.8.
        m_MaxTreeScale = ParseDefFloat(value) * 0.01f;
    } else if (platform::EqualsNoCase(name, "MaxTreesPerTile")) {
        // Limits the count to 0..99: 150 gives 99 and -5 gives 0.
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

// The name always joins the full list, but the sorting needs the tree type to exist already: a
// tree defined later is not added to the corner or full-tile list by this call. Corner is tested
// first, so a tree that is both counts as corner only.
void CForestType::AddTree(const char* name)
{
    AddOnce(m_Trees, name);
    CTreeType* tree = FindTreeType(name);
    if (tree == nullptr) {
        return;
    }
    if (tree->IsCorner()) {
        AddOnce(m_CornerTrees, name);
    } else if (tree->IsFullTile()) {
        AddOnce(m_FullTileTrees, name);
    }
    tree->Release();
}

void CForestType::AddAmbientSFX(const char* name)
{
    AddOnce(m_AmbientSFX, name);
}

CTreeType* CForestType::PickFullTileTree() const
{
    return PickTree(m_FullTileTrees);
}

CTreeType* CForestType::PickCornerTree() const
{
    return PickTree(m_CornerTrees);
}

std::string CForestType::GetRandomAmbientSFX() const
{
    if (m_AmbientSFX.empty()) {
        return std::string();
    }
    // A single sound is returned without drawing a random number.
    if (m_AmbientSFX.size() == 1) {
        return m_AmbientSFX.front();
    }
    return m_AmbientSFX[size_t(platform::CrtRand()) % m_AmbientSFX.size()];
}

// Draws entries until one passes its likelihood roll, at most 100 times. If none passes, the last
// one drawn is returned, or null if its name is unknown. A list of one skips the draws and the
// roll altogether.
CTreeType* CForestType::PickTree(const std::vector<std::string>& trees)
{
    if (trees.empty()) {
        return nullptr;
    }
    CTreeType* current = FindTreeType(trees.front().c_str());
    if (trees.size() == 1) {
        return current;
    }
    // The draws and their order are those every forest of a seeded map
    // relies on: an entry, then (unless it is always kept) its roll.
    for (int32_t attempt = 0; attempt < FOREST_TREE_PICK_TRIES; ++attempt) {
        // Drops the reference of the tree rejected in the previous round, or of the first entry
        // looked up before the loop.
        if (current != nullptr) {
            current->Release();
        }
        const size_t entry = size_t(platform::CrtRand()) % trees.size();
        current = FindTreeType(trees[entry].c_str());
        if (current == nullptr) {
            continue;
        }
        // Taken without a roll; rolling anyway would use one more random number and shift all that
        // follow.
        if (current->GetLikelihood() == CTreeType::MAX_LIKELIHOOD) {
            break;
        }
        // With a likelihood of 30 the values 0 to 29 pass, about 30 in 100. With 0 none passes,
        // yet such a tree can still be returned if the tries run out on it.
        if (platform::CrtRand() % 100 < current->GetLikelihood()) {
            break;
        }
    }
    return current;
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

CForestType* GetForestTypeByIndex(int32_t index)
{
    return GetForestTypeList().GetAt(index);
}

// Returns 0 for an empty list too, to avoid dividing by zero, so the result is a valid index only
// when types exist. With one type it still draws a number, unlike PickTree.
int32_t GetRandomForestTypeIndex()
{
    const int32_t count = GetForestTypeCount();
    if (count == 0) {
        return 0;
    }
    return platform::CrtRand() % count;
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
