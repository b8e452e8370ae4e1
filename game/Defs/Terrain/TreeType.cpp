/*
 * Implements the tree record and the free functions that work on one shared list of such records.
 * A record takes its values tag by tag through SetField or whole through Load, which reads the
 * fields in the order Save writes them. Look-up, creation, the stream block and the clear and
 * destroy passes go through the same list, and the registry's forwarder is built on that list too.
 */
#include "game/Defs/Terrain/TreeType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
CNamedDefList<CTreeType>& GetTreeTypeList()
{
    // Constructed once, at the first call, even when several threads arrive together.
    static CNamedDefList<CTreeType> list("TreeType");
    return list;
}
} // namespace

CTreeType::CTreeType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CTreeType::~CTreeType() = default;

int CTreeType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Read into locals, so a stream that fails partway leaves the four members as they were; they
    // change only after the error test.
    std::string name;
    std::string type;
    std::string tileDesign;
    archive->ReadString(name);
    archive->ReadString(type);
    archive->ReadString(tileDesign);
    const int32_t likelihood = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    m_Name.swap(name);
    m_Type.swap(type);
    m_TileDesign.swap(tileDesign);
    m_Likelihood = likelihood;
    return 1;
}

int CTreeType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Name);
    archive->WriteString(m_Type);
    archive->WriteString(m_TileDesign);
    archive->WriteInt32(m_Likelihood);
    return 1;
}

int CTreeType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "InternalName")) {
        m_Name = text;
    } else if (platform::EqualsNoCase(name, "Likelihood") || platform::EqualsNoCase(name, "Frequency")) {
        // Both tags write the same field, so the later one in the text wins. A parsed 0 is stored
        // as 1 and 250 as 100.
        m_Likelihood = std::clamp(ParseDefInt(text), 1, MAX_LIKELIHOOD);
    } else if (platform::EqualsNoCase(name, "TileDesign")) {
        m_TileDesign = text;
    } else if (platform::EqualsNoCase(name, "Type")) {
        m_Type = text;
    } else {
        return 0;
    }
    return 1;
}

void CTreeType::ClearData()
{
    m_Name.clear();
    m_Type.clear();
    m_TileDesign.clear();
    // A cleared tree differs from a new one in its type, which is empty instead of "unknown";
    // neither text makes it a full-tile or corner tree.
    m_Likelihood = MAX_LIKELIHOOD;
}

bool CTreeType::IsFullTile() const
{
    return platform::EqualsNoCase(m_Type, "FullTile");
}

bool CTreeType::IsCorner() const
{
    return platform::EqualsNoCase(m_Type, "Corner");
}

CTreeType* FindTreeType(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return GetTreeTypeList().FindIf([name](const CTreeType* tree) { return tree->GetName() == name; });
}

CTreeType* FindOrCreateTreeType(const char* name)
{
    if (CTreeType* found = FindTreeType(name)) {
        return found;
    }
    // A tree whose own name a reset emptied is still found by its internal
    // name, so a reload does not list it twice.
    CTreeType* tree = GetTreeTypeList().FindOrAdd(name);
    if (tree != nullptr) {
        // Restores the own name, without which FindTreeType would keep missing this tree.
        tree->SetName(name);
    }
    return tree;
}

int32_t GetTreeTypeCount()
{
    return int32_t(GetTreeTypeList().GetCount());
}

void SaveAllTreeTypes(CSaveArchive* archive)
{
    if (archive != nullptr) {
        // The list takes the archive by reference, so null has to be stopped before this call.
        GetTreeTypeList().SaveAll(*archive);
    }
}

int LoadAllTreeTypes(CSaveArchive* archive)
{
    return GetTreeTypeList().LoadAllOrNothing(archive);
}

void ResetTreeTypes()
{
    GetTreeTypeList().ClearPass();
}

void DeleteAllTreeTypes()
{
    GetTreeTypeList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateTreeTypeDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetTreeTypeList());
}
