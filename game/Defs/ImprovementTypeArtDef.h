#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/Defs/ImprovementTypeArtSubPack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSaveArchive;
class IDataDefTypeList;

// The look of one kind of improvement for the factions' building styles
// (XML element "ImprovementTypeArtDef", type id 167): its sub packs, in XML
// order. Improvements find their art by name and ask it, for their owner's
// building style, for designs, icons, medallions, stages and sounds.
//
// Threads: filled by one loading thread, then read only.
class CImprovementTypeArtDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "ImprovementTypeArtDef";
    static constexpr int32_t TYPE_ID = 167;

    CImprovementTypeArtDef();
    ~CImprovementTypeArtDef() override;

    // After the base: an int32 sub pack count and each sub pack's record.
    // 1 when read whole; 0 for a null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // The first sub pack of that name hash, for "ImprovementTypeArtSubPack"
    // (any letter case); a reference added. Null otherwise.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Appends a sub pack (1); 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // A sub pack for "ImprovementTypeArtSubPack" (any letter case), one
    // reference for the caller; null otherwise.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The art definition has no fields of its own: 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Releases and drops the sub packs.
    void ClearData() override;

    // The first sub pack serving the style (any letter case); else the
    // default sub pack. A reference for the caller; null without sub packs.
    CImprovementTypeArtSubPack* GetSubPackForStyle(const char* style) const;
    // The first sub pack without styles, else the first one; a reference
    // for the caller, null without sub packs.
    CImprovementTypeArtSubPack* GetDefaultSubPack() const;

    // Of the style's sub pack, borrowed from it; null without a sub pack.
    const char* GetTileDesign(const char* style) const;
    const char* GetDrawnIcon(const char* style) const;
    const char* GetThumbnail(const char* style) const;
    // The sub pack's medallion for the environment code; "" when the sub
    // pack has no medallion list, null without a sub pack.
    const char* GetMedallionImage(const char* style, int32_t environment) const;
    // Empty without a sub pack.
    const std::vector<STileDesignPair>& GetTileStages(const char* style) const;

    const std::vector<CImprovementTypeArtSubPack*>& GetSubPacks() const { return m_SubPacks; }

private:
    // Borrowed; null without sub packs.
    const CImprovementTypeArtSubPack* FindSubPackForStyle(const char* style) const;
    const CImprovementTypeArtSubPack* FindDefaultSubPack() const;

    std::vector<CImprovementTypeArtSubPack*> m_SubPacks;   // one reference each
};

// The list of art definitions; one reference held on each. Functions
// returning one add a reference for the caller. Threads: every function
// locks.

// Exact, case-sensitive internal name; null when none.
CImprovementTypeArtDef* FindImprovementTypeArtDef(const char* name);
// The definition of that name with its sub packs dropped (an element read
// again brings its own), or a new one appended.
CImprovementTypeArtDef* FindOrCreateImprovementTypeArtDef(const char* name);
void SaveAllImprovementTypeArtDefs(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's definitions dropped again.
int LoadAllImprovementTypeArtDefs(CSaveArchive* archive);
// Releases every definition's sub packs; the definitions stay.
void ResetImprovementTypeArtDefs();
void DeleteAllImprovementTypeArtDefs();

// A forwarder to the list for the definition registry (tag "ImprovementTypeArtDef").
std::unique_ptr<IDataDefTypeList> CreateImprovementTypeArtDefList();

// Makes the art definitions answer what improvement types ask of their art
// (SetImprovementTypeArt); Uninstall restores the default. Idempotent.
void InstallImprovementTypeArtSeam();
void UninstallImprovementTypeArtSeam();
