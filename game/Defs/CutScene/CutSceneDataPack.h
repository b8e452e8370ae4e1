#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <vector>

class CCutSceneDataSubPack;
class CSaveArchive;

// A choice of cut scenes by a type word (XML element "CutSceneDataPack",
// type id 101): unit types name a pack, and the unit's kind picks the cut
// scene of the first sub-pack of that type.
//
// Threads: filled by one loading thread, then read only.
class CCutSceneDataPack : public CDataDefObject
{
public:
    static constexpr const char* TAG = "CutSceneDataPack";
    static constexpr int32_t TYPE_ID = 101;

    CCutSceneDataPack();
    // Releases the sub-packs.
    ~CCutSceneDataPack() override;
    // The children are held by reference: a copy would release them twice.
    CCutSceneDataPack(const CCutSceneDataPack&) = delete;
    CCutSceneDataPack& operator=(const CCutSceneDataPack&) = delete;

    // After the base: the number of sub-packs and each one's record. 1 when
    // read whole; 0 for a null archive, a short stream or a hostile count,
    // and then no sub-pack of the record is kept.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Keeps a "CutSceneDataSubPack" (with its own reference); 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // A new sub-pack for "CutSceneDataSubPack", with one reference for the
    // caller; null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "InternalName" names the pack; other fields are ignored (1).
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Releases the sub-packs.
    void ClearData() override;

    // The cut-scene name of the first sub-pack whose type equals the text
    // without regard to case; borrowed. Null for a null text or no match.
    const char* GetCutSceneNameByType(const char* type) const;

    const std::vector<CCutSceneDataSubPack*>& GetSubPacks() const { return m_SubPacks; }

private:
    std::vector<CCutSceneDataSubPack*> m_SubPacks;   // one reference each
};

// The registry's creator for "CutSceneDataPack" (a new pack, kept alive).
CDataDefObject* CreateCutSceneDataPack();
// The first listed pack of that internal name (name hash), with a reference
// for the caller; null when none.
CCutSceneDataPack* FindCutSceneDataPackByName(const char* name);
