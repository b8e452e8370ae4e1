#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// One tree model a forest tile can show (XML element "TreeType", type id
// 24), drawn through a tile design. Forests sort the trees they name into
// full-tile and corner trees by the tree's type, and pick among them by the
// tree's likelihood.
//
// The tree keeps its name in a field of its own ("InternalName" sets it);
// look-ups compare that field, not the definition's internal name.
//
// Threads: filled by one loading thread, then read only.
class CTreeType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "TreeType";
    static constexpr int32_t TYPE_ID = 24;
    static constexpr int32_t MAX_LIKELIHOOD = 100;

    CTreeType();
    ~CTreeType() override;

    // After the base: name, type, tile design (texts), likelihood (int32).
    // 1 when read whole; on 0 the fields are unchanged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override { return nullptr; }
    int AddChild(CDataDefObject* child) override { return 0; }
    // Tags compared without letter case; 0 for a tag not listed.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }
    // Name, type and tile design emptied, likelihood back to 100.
    void ClearData() override;

    const std::string& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }
    const std::string& GetTileDesign() const { return m_TileDesign; }
    // Percent, 1..100: the chance that a random pick keeps this tree.
    int32_t GetLikelihood() const { return m_Likelihood; }
    const std::string& GetType() const { return m_Type; }
    // The two types forests sort by, compared without letter case.
    bool IsFullTile() const;
    bool IsCorner() const;

private:
    std::string m_Name;
    std::string m_TileDesign;
    int32_t m_Likelihood = MAX_LIKELIHOOD;
    std::string m_Type = "unknown";
};

// The list of tree types; one reference held on each. Functions returning a
// type add a reference for the caller. Threads: every function locks.

// Exact compare on the tree's own name; null when unknown.
CTreeType* FindTreeType(const char* name);
// The tree of that own name as it is, or a new one appended with that name
// (as own and internal name).
CTreeType* FindOrCreateTreeType(const char* name);
int32_t GetTreeTypeCount();
void SaveAllTreeTypes(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's types dropped again.
int LoadAllTreeTypes(CSaveArchive* archive);
// ClearData on every type.
void ResetTreeTypes();
void DeleteAllTreeTypes();

// A forwarder to the list, for the definition registry, which drives it (tag "TreeType").
std::unique_ptr<IDataDefTypeList> CreateTreeTypeDefList();
