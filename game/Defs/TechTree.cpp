/*
 * Holds one tech tree as references to categories and technologies that live in other lists. Names
 * arrive through SetField or Load and are turned into references by look-up. A name from SetField
 * that cannot be found yet waits in a pending list until OnEndLoadData tries it once more. Save
 * writes names and not definitions, so Load needs the categories and technologies to be listed
 * already.
 */
#include "game/Defs/TechTree.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechTreeLists.h"

#include <strings.h>

namespace
{
template <class T>
void WriteTechTreeNames(CSaveArchive* archive, const std::vector<T*>& held, const std::vector<std::string>& pending)
{
    // The count covers both sources: three resolved definitions and one pending name write 4, with
    // the pending name last.
    archive->WriteInt32(int32_t(held.size() + pending.size()));
    for (const T* definition : held) {
        archive->WriteCString(definition->GetInternalName());
    }
    for (const std::string& name : pending) {
        archive->WriteString(name);
    }
}

// Resolves each non-empty name, appending what is found (with the look-up's
// reference); the names are then dropped.
template <class T, class Find>
void ResolveTechTreeNames(std::vector<std::string>& names, std::vector<T*>& held, Find find)
{
    for (const std::string& name : names) {
        if (name.empty()) {
            continue;
        }
        if (T* found = find(name.c_str())) {
            // The reference from the look-up moves into the vector, so there is no AddRef here and
            // no Release after it.
            held.push_back(found);
        }
    }
    names.clear();
}

// The tree holds references on definitions its lists own: a plain release.
template <class T>
void ReleaseTechTreeRefs(std::vector<T*>& held)
{
    std::vector<T*> dropped;
    // The member is emptied before the first Release, so code run by a destructor finds an empty
    // list and not pointers that are being released.
    dropped.swap(held);
    for (T* definition : dropped) {
        definition->Release();
    }
}
} // namespace

CTechTree::~CTechTree()
{
    Reset();
}

int CTechTree::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Reset();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    std::vector<std::string> categoryNames;
    std::vector<std::string> techNames;
    ReadDefStrings(archive, categoryNames);
    ReadDefStrings(archive, techNames);
    // Checked before any look-up, so a damaged record takes no references.
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CTechTree::Load: the record of '%s' could not be read", GetInternalName());
        Reset();
        return 0;
    }
    // The names are local and go through one attempt only: a name that is not found is dropped,
    // not kept as pending as in SetField.
    ResolveTechTreeNames(categoryNames, m_Categories, &FindTechCategory);
    ResolveTechTreeNames(techNames, m_Techs, &FindTechData);
    return 1;
}

int CTechTree::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    WriteTechTreeNames(archive, m_Categories, m_PendingCategoryNames);
    WriteTechTreeNames(archive, m_Techs, m_PendingTechNames);
    return archive->HasError() ? 0 : 1;
}

int CTechTree::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (strcasecmp(name, "InternalName") == 0) {
        SetInternalName(value, 0);
    } else if (strcasecmp(name, "DisplayName") == 0) {
        m_DisplayName = value != nullptr ? value : "";
    } else if (strcasecmp(name, "Tech") == 0) {
        // Repeated Tech and Category tags add up, while the other tags overwrite. An empty name
        // adds nothing but still returns 1.
        AddTechByName(value, 1);
    } else if (strcasecmp(name, "Category") == 0) {
        AddCategoryByName(value, 1);
    } else {
        return 0;
    }
    return 1;
}

// Must run once the technologies and categories are listed, since names still not found are
// dropped. Late finds go to the end: for A, B, C with B found only now, the order becomes A, C, B.
int CTechTree::OnEndLoadData()
{
    ResolveTechTreeNames(m_PendingTechNames, m_Techs, &FindTechData);
    ResolveTechTreeNames(m_PendingCategoryNames, m_Categories, &FindTechCategory);
    return 1;
}

void CTechTree::Reset()
{
    m_DisplayName.clear();
    ReleaseTechTreeRefs(m_Categories);
    ReleaseTechTreeRefs(m_Techs);
    m_PendingTechNames.clear();
    m_PendingCategoryNames.clear();
}

void CTechTree::AddTechByName(const char* name, int keepIfMissing)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    if (CTechData* tech = FindTechData(name)) {
        // Keeps the look-up's reference, which Reset releases. A technology named twice is held
        // twice.
        m_Techs.push_back(tech);
    } else if (keepIfMissing != 0) {
        m_PendingTechNames.emplace_back(name);
    }
}

void CTechTree::AddCategoryByName(const char* name, int keepIfMissing)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    if (CTechCategory* category = FindTechCategory(name)) {
        m_Categories.push_back(category);
    } else if (keepIfMissing != 0) {
        m_PendingCategoryNames.emplace_back(name);
    }
}

CTechCategory* CTechTree::GetCategory(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Categories.size()) {
        return nullptr;
    }
    // The added reference is the caller's to release, unlike the borrowed result of
    // CTechData::GetPrereq. Pending names have no index.
    m_Categories[size_t(index)]->AddRef();
    return m_Categories[size_t(index)];
}

CTechData* CTechTree::GetTech(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Techs.size()) {
        return nullptr;
    }
    m_Techs[size_t(index)]->AddRef();
    return m_Techs[size_t(index)];
}
