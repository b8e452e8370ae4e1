#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IDataDefTypeList;

// The set of animation sub packs a kind of unit model plays
// ("AnimationPack", type id 60): the sub packs' internal names in file
// order, one "AnimationSubPack" key each. Keyed by its internal name; every
// element makes a new definition, so of two of one name the first is found.
//
// Threads: filled by one loading thread, then read only; the list's lock
// guards the list.
class COrvaneAnimationPack : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AnimationPack";
    static constexpr int32_t TYPE_ID = 60;

    COrvaneAnimationPack();
    ~COrvaneAnimationPack() override;

    // After the base: an int32 count and the sub-pack names. 1 when read
    // whole; 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "AnimationSubPack" (any letter case) appends a name; other keys are
    // ignored. Always 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // Never written back as XML: E_FAIL.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    int32_t GetNumSubPacks() const { return int32_t(m_SubPackNames.size()); }
    // Null when the index is outside the names.
    const char* GetSubPackName(int32_t index) const;

private:
    std::vector<std::string> m_SubPackNames;
};

// The packs in the order they were made or read; one reference held on
// each.

// The first pack whose name matches in any letter case, with a reference
// for the caller; null for a null name or when none matches.
COrvaneAnimationPack* FindAnimationPack(const char* name);
// A new pack of that name appended, with a reference for the caller; null
// (logged) when memory runs out.
COrvaneAnimationPack* NewAnimationPack(const char* name);

// The list for the definition registry (tag "AnimationPack").
std::unique_ptr<IDataDefTypeList> CreateAnimationPackDefList();
