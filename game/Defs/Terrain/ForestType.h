#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSaveArchive;
class CTreeType;
class IDataDefTypeList;

// Which trees a forest tile shows, at what scale and how many (XML element
// "ForestType", type id 25). Environment types and terrain sub-types name
// their forest; the map grid finds it by name for a tile.
//
// The full-tile and corner lists sort the named trees by their tree type
// as each is added: a tree whose type is defined after the forest is in the
// trees list only.
//
// Threads: filled by one loading thread, then read only.
class CForestType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "ForestType";
    static constexpr int32_t TYPE_ID = 25;
    // Images older than this carry the forest's name as an extra text.
    static constexpr int32_t VERSION_NAME_IN_BASE = 106;

    CForestType();
    ~CForestType() override;

    // After the base: min and max tree scale (float32), max and min trees
    // per tile (int32), then the trees, full-tile, corner and ambient sound
    // lists. 1 when read whole, 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Tags compared without letter case; 0 for a tag not listed.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Scales and counts to 0, every list emptied.
    void ClearData() override;

    // Once: a name already listed is not added again. A tree whose tree
    // type is "Corner" (letter case ignored) also joins the corner trees,
    // one of type "FullTile" the full-tile trees.
    void AddTree(const char* name);
    void AddAmbientSFX(const char* name);

    // A tree drawn by likelihood (CrtRand): an entry is drawn and kept when
    // its likelihood is 100 or a roll below it succeeds, for up to 100
    // draws; after that the last tree found stands. With a reference for
    // the caller; null for an empty list or when the last draw names no
    // tree type.
    CTreeType* PickFullTileTree() const;
    CTreeType* PickCornerTree() const;
    // Empty for no sounds; the only one without a draw; else drawn.
    std::string GetRandomAmbientSFX() const;

    float GetMinTreeScale() const { return m_MinTreeScale; }
    float GetMaxTreeScale() const { return m_MaxTreeScale; }
    int32_t GetMinTreesPerTile() const { return m_MinTreesPerTile; }
    int32_t GetMaxTreesPerTile() const { return m_MaxTreesPerTile; }
    const std::vector<std::string>& GetTrees() const { return m_Trees; }
    const std::vector<std::string>& GetFullTileTrees() const { return m_FullTileTrees; }
    const std::vector<std::string>& GetCornerTrees() const { return m_CornerTrees; }
    const std::vector<std::string>& GetAmbientSFX() const { return m_AmbientSFX; }

private:
    static CTreeType* PickTree(const std::vector<std::string>& trees);

    float m_MinTreeScale = 0.0f;
    float m_MaxTreeScale = 0.0f;
    int32_t m_MaxTreesPerTile = 0;   // 0..99
    int32_t m_MinTreesPerTile = 0;   // 0..99
    std::vector<std::string> m_Trees;
    std::vector<std::string> m_FullTileTrees;
    std::vector<std::string> m_CornerTrees;
    std::vector<std::string> m_AmbientSFX;
};

// The list of forest types; one reference held on each. Functions returning
// a type add a reference for the caller. Threads: every function locks.

// Exact internal-name compare; null when unknown.
CForestType* FindForestType(const char* name);
// The type of that name cleared (ClearData), or a new one appended.
CForestType* FindOrCreateForestType(const char* name);
int32_t GetForestTypeCount();
// Null outside the list.
CForestType* GetForestTypeByIndex(int32_t index);
// CrtRand() % the number of forest types; 0 (no draw) when there is none.
int32_t GetRandomForestTypeIndex();
void SaveAllForestTypes(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's types dropped again.
int LoadAllForestTypes(CSaveArchive* archive);
// ClearData on every type.
void ResetForestTypes();
void DeleteAllForestTypes();

// A forwarder to the list, for the definition registry, which drives it (tag "ForestType").
std::unique_ptr<IDataDefTypeList> CreateForestTypeDefList();
