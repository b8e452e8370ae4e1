#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IDataDefTypeList;

// The set of animation sub packs a kind of unit model plays
// ("AnimationPack", type id 60): the sub packs' internal names in file
// order, one "AnimationSubPack" key each; the name and icon shown to the
// player; the unit model types that can use it ("SupportedUnitModelType",
// repeated, in file order); and whether the sovereign-creation screen offers
// it ("IsAvailableForSovereignCustomization", 1 unless set). Keyed by its
// internal name; every element makes a new definition, so of two of one
// name the first is found.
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

    // After the base: DisplayName, Icon, the availability flag (int32), an
    // int32 count and the sub-pack names, an int32 count and the supported
    // model types. 1 when read whole; 0 for a null archive or a record cut
    // short, and then no field changes.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // Any letter case: "AnimationSubPack" and "SupportedUnitModelType"
    // append, "DisplayName", "Icon" and "IsAvailableForSovereignCustomization"
    // store; other keys are ignored. Always 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // Never written back as XML: E_FAIL.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    int32_t GetNumSubPacks() const { return int32_t(m_SubPackNames.size()); }
    // Null when the index is outside the names.
    const char* GetSubPackName(int32_t index) const;
    int32_t GetNumSupportedUnitModelTypes() const { return int32_t(m_SupportedUnitModelTypes.size()); }
    // Null when the index is outside the types.
    const char* GetSupportedUnitModelType(int32_t index) const;
    const std::vector<std::string>& GetSupportedUnitModelTypes() const { return m_SupportedUnitModelTypes; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetIcon() const { return m_Icon; }
    // 0 keeps the pack off the sovereign-creation screen unless it shows all.
    int32_t GetAvailableForSovereignCustomization() const { return m_AvailableForCustomization; }

private:
    std::vector<std::string> m_SubPackNames;
    std::string m_DisplayName;
    std::string m_Icon;
    std::vector<std::string> m_SupportedUnitModelTypes;
    int32_t m_AvailableForCustomization = 1;
};

// The packs in the order they were made or read; one reference held on
// each.

// The first pack whose name matches in any letter case, with a reference
// for the caller; null for a null name or when none matches. Two names of
// one hash are told apart.
COrvaneAnimationPack* FindAnimationPack(const char* name);
int32_t GetNumAnimationPacks();
// In list order, with a reference for the caller; null outside the list.
COrvaneAnimationPack* GetAnimationPackAt(int32_t index);
// A new pack of that name appended, with a reference for the caller; null
// (logged) when memory runs out.
COrvaneAnimationPack* NewAnimationPack(const char* name);

// Deletes every pack, whatever references remain, and empties the list: the
// first step of UnloadAnimationDefs (OrvaneAnimation.h).
void DestroyAllAnimationPacks();

// The list for the definition registry (tag "AnimationPack").
std::unique_ptr<IDataDefTypeList> CreateAnimationPackDefList();
