#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CTechCategory;
class CTechData;

// A named set of research categories and technologies (XML element
// "TechTree", type id 54) that a faction researches from; it holds the
// definitions themselves. A name read from XML before its definition exists
// (a technology of a later file) waits until the tree's post-load step. The
// global list is in TechTreeLists.h.
//
// Threads: filled by one loading thread, read-only afterwards.
class CTechTree : public CDataDefObject
{
public:
    static constexpr const char* TAG = "TechTree";
    static constexpr int32_t TYPE_ID = 54;
    // The tree a faction gets when it names none, or one that does not exist.
    static constexpr const char* DEFAULT_TREE = "TechTree_Vuzoviz";

    CTechTree() = default;
    CTechTree(const CTechTree&) = delete;
    CTechTree& operator=(const CTechTree&) = delete;
    ~CTechTree() override;

    // After the base: DisplayName, the category names, the technology names
    // (int32 count and texts each); names still waiting are written after
    // the resolved ones. Load resolves every name at once and drops those
    // no definition has, so categories and technologies load first. 1 when
    // read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // Any child element is accepted and ignored.
    int AddChild(CDataDefObject*) override { return 1; }
    // "InternalName", "DisplayName", "Tech" and "Category" (any letter
    // case); 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    // Resolves the waiting names; a name still unknown is dropped. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // DisplayName emptied, categories then technologies released, waiting
    // names dropped.
    void Reset();
    // An empty or null name is ignored; an unknown one waits when keepIfMissing.
    void AddTechByName(const char* name, int keepIfMissing);
    void AddCategoryByName(const char* name, int keepIfMissing);

    const std::string& GetDisplayName() const { return m_DisplayName; }
    int32_t GetCategoryCount() const { return int32_t(m_Categories.size()); }
    int32_t GetTechCount() const { return int32_t(m_Techs.size()); }
    // With a reference for the caller; null out of range.
    CTechCategory* GetCategory(int32_t index) const;
    CTechData* GetTech(int32_t index) const;
    const std::vector<std::string>& GetPendingTechNames() const { return m_PendingTechNames; }
    const std::vector<std::string>& GetPendingCategoryNames() const { return m_PendingCategoryNames; }

private:
    std::string m_DisplayName;
    std::vector<CTechData*> m_Techs;             // one reference each
    std::vector<CTechCategory*> m_Categories;    // one reference each
    std::vector<std::string> m_PendingTechNames;
    std::vector<std::string> m_PendingCategoryNames;
};
