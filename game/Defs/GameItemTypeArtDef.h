#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <vector>

class CGameItemTypeModel;
class CGameItemTypeModelPack;

// How an item looks and sounds (XML element "GameItemTypeArtDef", type id
// 166): model packs, each for a group of unit model types, because the
// same sword needs other meshes on differently built bodies. An item type
// names its art def; the art answers from the pack that lists the wearer's
// unit model type, else from its default pack. The global list is
// GameItemTypeArtDefList.h.
//
// Threads: filled by one loading thread, then read only.
class CGameItemTypeArtDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "GameItemTypeArtDef";
    static constexpr int32_t TYPE_ID = 166;

    CGameItemTypeArtDef() = default;
    CGameItemTypeArtDef(const CGameItemTypeArtDef&) = delete;
    CGameItemTypeArtDef& operator=(const CGameItemTypeArtDef&) = delete;
    ~CGameItemTypeArtDef() override;

    // The base record, an int32 count and each pack's record. Load appends;
    // 1 when read whole, 0 for a null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // For "GameItemTypeModelPack": the pack of that name, with a reference.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // A pack not listed yet is referenced and appended; one already listed
    // is kept once. 1 for a pack, 0 otherwise.
    int AddChild(CDataDefObject* child) override;
    // The pack of that name when there is one (an element naming it again
    // reads into it), else a new one; with a reference. Null for other tags.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // An art def has no fields of its own: 0.
    int SetField(const char*, const char*) override { return 0; }
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    void ReleasePacks();

    // The first pack that lists the model type (any letter case), else the
    // default pack. A null model type is the default item model type
    // (GameItemTypeArtDefList.h). With a reference; null without packs.
    CGameItemTypeModelPack* FindPack(const char* modelType) const;
    // The first pack that lists no model type, else the first pack; with a
    // reference; null without packs.
    CGameItemTypeModelPack* GetDefaultPack() const;
    // A pack lists the model type or lists none.
    bool HasPackFor(const char* modelType) const;
    // Appends, with a reference each, the models of the first pack that
    // lists the model type, else those of the default pack. A null model
    // type matches no list here.
    void GetModels(std::vector<CGameItemTypeModel*>& out, const char* modelType) const;
    // The chosen pack's model; with a reference; null out of range.
    CGameItemTypeModel* GetModel(int32_t index, const char* modelType) const;

    const std::vector<CGameItemTypeModelPack*>& GetPacks() const { return m_Packs; }

private:
    // The first pack listing the model type; borrowed; null when none.
    CGameItemTypeModelPack* FindListingPack(const char* modelType) const;

    std::vector<CGameItemTypeModelPack*> m_Packs;   // in the order read, one reference each
};
