#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <string>

class CGameItemType;
class CSaveArchive;
class CSpellDef;
class CUnit;

// One concrete item in play: the sword a hero carries, the potion in a
// unit's pocket, the artifact a treasure hands out. It adds an identity to
// its item type: an id unique within the world (assigned by
// CWorld::CreateItem), so that events, trades and saved games can name this
// very item. Every other question is its type's; without a type the item
// answers 0, -1 or null.
//
// Ownership: reference counted, made with new. The item holds one reference
// on its type; the world's item list holds one on every item it created.
//
// Threads: the game thread; the computer players' threads read it under the
// world's item lock.
class CGameItem : public CCoreRefCount
{
public:
    static constexpr int32_t NO_ID = -1;

    // Keeps the type (null allowed) with a reference; the id is NO_ID.
    explicit CGameItem(CGameItemType* itemType);
    ~CGameItem() override;
    CGameItem(const CGameItem&) = delete;
    CGameItem& operator=(const CGameItem&) = delete;

    // The item's record is its int32 id; the type is not part of it (the
    // holder records the type beside it). Load: 1 when read; 0 for a null
    // archive, a record cut short or an id below NO_ID ("ERROR: " logged),
    // the id then unchanged.
    virtual int Load(CSaveArchive* archive);
    virtual int Save(CSaveArchive* archive);

    int32_t GetItemID() const { return m_ItemID; }
    void SetItemID(int32_t id) { m_ItemID = id; }
    // Borrowed; null for an item without a type.
    CGameItemType* PeekItemType() const { return m_ItemType; }
    // With a reference for the caller; null without a type.
    CGameItemType* GetItemType() const;
    // The type's internal name; empty without a type.
    std::string GetTypeName() const;

    // A name and description of this item alone (an item given by a game
    // modifier carries the modifier's texts), leaving the shared type's
    // untouched; empty texts fall back to the type's. Not part of the
    // item's saved record.
    void SetTexts(const char* name, const char* description);
    std::string GetDisplayName() const;
    std::string GetDescription() const;
    // ---- Forwarded to the item type ----
    // The name hash of the type's internal name; -1 without a type.
    int32_t GetTypeNameHash() const;
    bool HasSlotType(int32_t slot) const;
    bool IsAccessory() const;
    bool IsEquippableWeapon() const;
    bool IsArmor() const;
    bool IsQuestItem() const;
    bool IsUsableInBattle() const;
    bool AffectsGlobalResources() const;
    int32_t GetValue(int32_t sell, float cityPriceFactor) const;
    bool HasUseSpellModifier() const;
    // With a reference for the caller; null without a type or spell.
    CSpellDef* GetUseSpell() const;
    // Refused (false) without a type, even for a null unit.
    bool CanApplyModifiersTo(const CUnit* unit, std::string* warningOut) const;

private:
    int32_t m_ItemID = NO_ID;
    std::string m_DisplayName;
    std::string m_Description;
    CGameItemType* m_ItemType = nullptr;   // one reference
};
