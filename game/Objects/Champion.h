#pragma once

#include "game/Objects/Unit.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CCoreRefCount;
class CDataDefObject;
class CGameItem;
class CGameItemType;
class CPlayer;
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
// Threads: the game thread, except the stat readers of the worn items
// (GetEquippedItemTypes, GetAccessoryItemTypes), which other threads call:
// the two item lists change under the unit's list lock.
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

    // ---- Worn items (ChampionEquipment.cpp) ----
    // Whether the champion may wear an item of the type: 1, or 0 with the
    // reason (when given): 1 no type; 2 neither slot kind nor accessory;
    // 3 no unit type; 4 too heavy (101% of the capacity or more); 5 level
    // too low; 6 the accessory limit reached; 7 the same accessory worn.
    int32_t CanEquip(CGameItemType* itemType, int32_t* reason) const;
    int32_t CanEquipItem(const CGameItem* item, int32_t* reason) const;
    // Wears the item (a reference taken), taking off whatever covers one of
    // its slot kinds first; it leaves the personal items. 0 for null or a
    // slot kind outside 0..11.
    int32_t EquipItem(int32_t slotKind, CGameItem* item);
    // Takes off the last worn item of the slot kind; 0 when none.
    int32_t UnequipSlot(int32_t slotKind);
    // The worn item goes back to the personal items; 0 when not worn.
    int32_t UnequipItem(CGameItem* item);
    // Wears the accessory (a reference taken) unless one of its type is
    // worn or "MaxEquippedAccessoryCount" is reached (-1: no limit), each
    // refusal logged; it leaves the personal items. 1 when worn.
    int32_t EquipAccessory(CGameItem* item);
    // The first accessory of that type name (exact) or type goes back to
    // the personal items; 0 when none is worn.
    int32_t UnequipAccessoryByName(const char* name);
    int32_t UnequipAccessoryByType(const CGameItemType* itemType);
    bool HasAccessoryNamed(const char* name) const;
    // Matched by the type's internal name.
    bool HasAccessoryOfType(const CGameItemType* itemType) const;
    bool HasAccessory(const CGameItem* item) const;
    bool IsItemEquipped(const CGameItem* item) const;
    bool HasItemWithSlotKind(int32_t slotKind) const;
    // With a reference for the caller; null when none (or outside 0..11).
    CGameItem* GetEquippedItem(int32_t slotKind) const;
    CGameItem* GetAccessory(uint32_t index) const;
    // The smallest item id over the worn items, -1 when none has one.
    int32_t GetLowestItemId() const;
    // The world's item of that id, worn; 0 when there is none.
    int32_t EquipItemById(int32_t slotKind, int32_t itemId);
    // A personal item of the type (or type name, any case) worn as an
    // accessory; 0 when none is carried or it cannot be worn.
    int32_t EquipAccessoryFromInventory(const CGameItemType* itemType);
    int32_t EquipAccessoryByName(const char* name);
    // Wears the other champion's worn items too (shared references).
    void CopyEquippedItems(const CChampion& other);
    // The type's starting items, made by the world from firstItemId on (-1:
    // the world's next ids) or, outside the world, as free items, and worn.
    void EquipStartingItems(int32_t firstItemId);
    // The set-up of a champion the world creates: its starting items unless
    // skipped, the creation value, its produced resources.
    void SetUpChampion(int32_t skipStartingEquipment, int32_t firstItemId);
    // The unit's produced resources; a sovereign adds "Sovereign_GoldPerTurn"
    // Gold, "Sovereign_ResearchPerTurn" Research and
    // "Sovereign_GlobalManaPerTurn" Mana.
    void RecalculateResourceProduction() override;

    // ---- Defeat, injury and surrender (ChampionDefeat.cpp) ----
    // Losing the last hit points: a champion with a retreat city is
    // defeated there (1) instead of dying; otherwise the unit's change.
    int32_t ChangeHitPoints(int32_t delta) override;
    // DestroyWithKiller with no killer.
    void Destroy(int32_t destroyed, int32_t ignored) override;
    // At the game's end the worn items go with the unit's other links.
    void DropObjectLinks() override;
    // The owner's dynasty records the killer; then DestroyWithKiller.
    void Disband(int32_t notify, int32_t killer) override;
    // The owner's city nearest the champion (with a reference) where a
    // defeated champion recovers: 1 and outCity set, else 0 (permanent
    // death, no living owner, no city). With avoidStationedCity, the city
    // it is stationed in does not count: the owner's next nearest is taken.
    int32_t FindRetreatCity(int32_t avoidStationedCity, CCity** outCity) const;
    // The champion survives with 1 hit point in the city: its owner pays
    // mana, it is immobilised ("ReviveSovereignImmobilizationDuration" +
    // "ReviveChampionImmobilizationMultiplier" x level turns) and may be
    // injured. victor is the winning player (-1 none). Nothing for null.
    void Defeat(CCity* city, int32_t victor);
    // Defeated in the retreat city when it has one (FindRetreatCity's
    // avoidStationedCity): 1. 0 when it has none and must die.
    int32_t Retreat(int32_t avoidStationedCity, int32_t victor);
    // A random injury the unit may suffer, asked for as an "ApplyUnitPerk"
    // order: its id (name hash), or 0 (a sovereign, none available, or an
    // easier computer player's luck). Deciding machine only.
    int32_t ChooseInjury();
    // After a fight survived: a quarter of the hit points (at least 1) and
    // maybe an injury. Nothing under permanent death.
    void Injure();
    // A sovereign's surrender: it becomes an ordinary champion with the
    // "SurrenderSovereignAbility" and serves the conqueror; its old owner
    // has no sovereign then.
    void Surrender(CPlayer* conqueror);
    // Takes the champion out of play; a sovereign's death (notify set, a
    // game being played) removes its living owner from the game, the killer
    // recorded.
    void DestroyWithKiller(int32_t notify, int32_t killer);

    // ---- Stats (ChampionStatItems.cpp) ----
    // The item types of the accessories worn, a reference each.
    void GetAccessoryItemTypes(std::vector<CGameItemType*>& out) const override;
    // The worn items' types, then each type of the design's equipment none
    // of whose slot kinds a worn item covers; a reference each.
    void GetEquippedItemTypes(std::vector<CGameItemType*>& out) const override;
    // The type of the first worn item of the slot kind, else (fromDesign)
    // the design's; with a reference, or null (also outside 0..11).
    CGameItemType* GetEquippedItemType(int32_t slotKind, int32_t fromDesign) const;
    // The worn item's type, else the design's: what the unit's look shows.
    CGameItemType* GetEquippedItemType(int32_t slotKind) const override
    {
        return GetEquippedItemType(slotKind, 1);
    }

protected:
    // The champion's saved fields after notSovereign; the state record
    // shares them. 0 on a stream out of step, nothing changed then.
    void WriteChampionFields(CSaveArchive& archive) const;
    int ReadChampionFields(CSaveArchive& archive, bool withSovereignFlag, bool stateRecord);

private:
    void ApplyImmobilization(int32_t turns);
    int32_t UnequipAccessoryAt(size_t index);
    // The local player's panels and the look of the champion (or of the
    // army it is hidden in).
    void RefreshEquipmentDisplay();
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
