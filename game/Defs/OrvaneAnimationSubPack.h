#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IDataDefTypeList;

// One animation of a sub pack ("AnimationInSubPack", type id 172, made only
// by its sub pack): the animation's internal name and its likelihood, the
// weight it has when one of the sub pack's animations is picked.
class COrvaneAnimationInSubPack : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AnimationInSubPack";
    static constexpr int32_t TYPE_ID = 172;
    static constexpr int32_t DEFAULT_LIKELIHOOD = 100;

    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "Animation" and "Likelihood" in any letter case; other keys are
    // ignored. Always 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    const std::string& GetAnimationName() const { return m_AnimationName; }
    int32_t GetLikelihood() const { return m_Likelihood; }
    void Set(const std::string& animationName, int32_t likelihood);

private:
    std::string m_AnimationName;
    int32_t m_Likelihood = DEFAULT_LIKELIHOOD;
};

// The interchangeable animations of one animation type ("AnimationSubPack",
// type id 61): the type, from its "Type" name (AnimationTypeNames.h), and
// its animations in file order, one child element "AnimationInSubPack"
// each. Keyed by its internal name; every element makes a new definition,
// so of two of one name the first is found. It holds one reference on each
// of its entries.
//
// Threads: filled by one loading thread, then read only; the list's lock
// guards the list.
class COrvaneAnimationSubPack : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AnimationSubPack";
    static constexpr int32_t TYPE_ID = 61;
    // The type of a sub pack whose "Type" was never read or not known.
    static constexpr int32_t NO_TYPE = -1;

    COrvaneAnimationSubPack();
    ~COrvaneAnimationSubPack() override;
    COrvaneAnimationSubPack(const COrvaneAnimationSubPack&) = delete;
    COrvaneAnimationSubPack& operator=(const COrvaneAnimationSubPack&) = delete;

    // After the base: the type (int32), an int32 entry count, then per entry
    // the animation's name and the likelihood (int32). Load appends the
    // entries. 1 when read whole; 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // An entry (type id 172), with a reference: 1; anything else 0.
    int AddChild(CDataDefObject* child) override;
    // A new entry for the tag of type id 172, one reference for the caller;
    // null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Only "Type" (any letter case): its exact type name. An unknown name
    // keeps the type and logs "WARNING: Orvane Sub Pack '%s' was set to
    // unrecognized animation type: '%s'". Always 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // Never written back as XML: E_FAIL.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    int32_t GetType() const { return m_Type; }
    int32_t GetNumAnimations() const { return int32_t(m_Entries.size()); }
    // Null outside the entries and for an entry that names no animation.
    const char* GetAnimationName(int32_t index) const;
    // 0 outside the entries.
    int32_t GetAnimationLikelihood(int32_t index) const;

private:
    int32_t m_Type = NO_TYPE;
    std::vector<COrvaneAnimationInSubPack*> m_Entries;   // one reference each
};

// The sub packs in the order they were made or read; one reference held on
// each.

// The first sub pack whose name matches in any letter case, with a
// reference for the caller; null for a null name or when none matches. Two
// names of one hash are told apart.
COrvaneAnimationSubPack* FindAnimationSubPack(const char* name);
// A new sub pack of that name appended, with a reference for the caller;
// null (logged) when memory runs out.
COrvaneAnimationSubPack* NewAnimationSubPack(const char* name);

// Deletes every sub pack, whatever references remain, and empties the
// list: the second step of UnloadAnimationDefs (OrvaneAnimation.h).
void DestroyAllAnimationSubPacks();

// The list for the definition registry (tag "AnimationSubPack").
std::unique_ptr<IDataDefTypeList> CreateAnimationSubPackDefList();
