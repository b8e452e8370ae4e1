#pragma once

#include "game/Objects/Unit.h"

#include <cstdint>
#include <vector>

class CCoreRefCount;
class CDataDefObject;
class CGameItem;
class CGameItemType;
class CSaveArchive;

// A hero unit: a player's sovereign, a recruited or hired champion, or a
// wandering champion (CNPCChamp). Beyond the unit it keeps its worn
// equipment and accessories, a personal model scale, and for a sovereign the
// computer-player traits and military strategy chosen at construction.
//
// Ownership: kept alive from construction like every unit. The champion
// holds one reference on each worn item, each trait and its strategy, and
// releases them on teardown.
//
// Threads: the game thread only.
class CChampion : public CUnit
{
public:
    // Equipment slot kinds of an item type; SLOT_KIND_NONE stands for none.
    static constexpr int32_t SLOT_KIND_WEAPON = 7;
    static constexpr int32_t SLOT_KIND_MOUNT = 11;
    static constexpr int32_t SLOT_KIND_NONE = 12;
    // The value every champion the world creates carries.
    static constexpr int32_t WORLD_CREATION_VALUE = 1000;

    // notSovereign 0 makes the owner's sovereign. A sovereign type
    // ("IsSovereign") gets its two traits and its military strategy here.
    CChampion(int32_t notSovereign, CUnitType* unitType, CUnitGroupingType* groupingType,
              CUnitFormation* formation);
    ~CChampion() override;

    EUnitClass GetUnitClass() const override { return UNIT_CLASS_CHAMPION; }
    bool IsChampion() const override { return true; }
    bool IsSovereign() const override { return m_NotSovereign == 0; }
    // Adds a unit action the champion may take (the sovereign's founding of
    // the realm).
    void AddUnitAction(int32_t action) { AddAvailableAction(action); }

    // ---- Saving ----
    // The champion's fields after the unit record. Load: 1 when read whole;
    // 0 ("ERROR: " logged) when the stream ends early, a count exceeds what
    // remains or an item record is unreadable; the champion's own fields are
    // then unchanged. Worn items are made by the world with their saved ids.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // The state record: the saved fields without notSovereign. ReadState
    // changes nothing unless the whole record reads.
    int WriteState(CSaveArchive* archive) override;
    int ReadState(CSaveArchive* archive) override;

    // ---- Fields ----
    // A surrendered sovereign becomes an ordinary champion.
    void SetNotSovereign(int32_t notSovereign) { m_NotSovereign = notSovereign != 0 ? 1 : 0; }
    int32_t GetCreationValue() const { return m_CreationValue; }
    void SetCreationValue(int32_t value) { m_CreationValue = value; }
    int32_t GetEquippedWeight() const { return m_EquippedWeight; }
    // The personal factor on the type's model scale, 1 at construction.
    float GetPersonalModelScale() const { return m_PersonalModelScale; }
    void SetPersonalModelScale(float scale) { m_PersonalModelScale = scale; }
    bool HasPermanentDeath() const { return m_PermanentDeath != 0; }
    void SetPermanentDeath(int32_t permanentDeath) { m_PermanentDeath = permanentDeath != 0 ? 1 : 0; }
    uint32_t GetEquippedItemCount() const { return uint32_t(m_EquippedItems.size()); }
    uint32_t GetAccessoryCount() const { return uint32_t(m_Accessories.size()); }

    // ---- Computer-player traits and strategy ----
    // The name is hashed (HashName) and compared with the traits' hashes.
    bool HasAITrait(const char* name) const;
    uint32_t GetAITraitCount() const { return uint32_t(m_AITraits.size()); }
    // The internal names of the two ends of the trait list; null when empty.
    const char* GetFirstAITraitName() const;
    const char* GetLastAITraitName() const;
    // The two ends with a reference for the caller; null when empty.
    CDataDefObject* GetFirstAITrait() const;
    CDataDefObject* GetLastAITrait() const;
    // With a reference for the caller, or null.
    CDataDefObject* GetMilitaryStrategy() const;
    // Takes a reference on strategy (null clears it).
    void SetMilitaryStrategy(CDataDefObject* strategy);

    // ---- Stats (ChampionStatItems.cpp) ----
    // The item types of the accessories worn, a reference each.
    void GetAccessoryItemTypes(std::vector<CGameItemType*>& out) const override;

protected:
    // The champion's saved fields after notSovereign; the state record
    // shares them. 0 on a stream out of step, nothing changed then.
    void WriteChampionFields(CSaveArchive& archive) const;
    int ReadChampionFields(CSaveArchive& archive, bool withSovereignFlag, bool stateRecord);

private:
    void ChooseAITraits();
    void ChooseMilitaryStrategy();
    // Each item list: a count, then per item a presence word and, when 1,
    // its personal-item record. Reading fills items (the caller's references)
    // and skips items whose type is unknown; 0 on a stream out of step, with
    // nothing left in items or in the world.
    static void WriteItemList(CSaveArchive& archive, const std::vector<CGameItem*>& items);
    int ReadItemList(CSaveArchive& archive, const char* what, std::vector<CGameItem*>& items);
    void ReleaseItems();

    int32_t m_NotSovereign = 0;
    int32_t m_CreationValue = 0;
    int32_t m_EquippedWeight = 0;
    std::vector<CGameItem*> m_EquippedItems;   // one reference each
    std::vector<CGameItem*> m_Accessories;     // one reference each
    std::vector<CDataDefObject*> m_AITraits;       // one reference each
    float m_PersonalModelScale = 1.0f;
    CDataDefObject* m_MilitaryStrategy = nullptr;  // one reference
    int32_t m_PermanentDeath = 0;
};
