#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAbilityBonusOption;
class CCoreRandomMT;
class CEquipmentUpgradeDef;
class CGameItemType;
class CPlayer;
class CUnit;
class CUnitType;

// ---- Item tests of the design rules ----
// A weapon: equippable, not an accessory, with the Weapon slot.
bool IsDesignWeapon(const CGameItemType* item);
// Armour: equippable, neither clothes nor hair, not an accessory, and none
// of the Face, Mount and Weapon slots.
bool IsDesignArmour(const CGameItemType* item);
// Hair, clothes or a Face piece: held aside so it comes back when its slot
// frees up.
bool IsAppearanceItem(const CGameItemType* item);
// A weapon or armour an automatic upgrade rule may stand for: equippable
// (or an accessory), available for unit design, and not hero-only unless
// peasants may carry it.
bool IsUpgradableItem(const CGameItemType* item);

// Whether the design page offers the item to the player for the design.
// *outFirstStage (when given) is 1 once the item passed every test but the
// full prerequisites (its technologies are known): an item that is coming.
bool IsDesignItemOffered(const CGameItemType* item, const CUnitType* design, const CPlayer* player,
                         int32_t* outFirstStage);

// A new upgrade rule standing for the item, with one reference for the
// caller (the last release frees it; null only when memory runs out): armour maximises the pierce defence, a weapon its
// physical attack stat (every magical attack stat when it has none), a bow
// or staff keeps its weapon type. *outKind (when given) is the design list
// tab of the rule: 1 weapon, 2 armour, 6 neither.
CEquipmentUpgradeDef* MakeUpgradeRule(const CGameItemType* item, int32_t forUpgradeActionOnly, int32_t* outKind);
// The rule's group title (table "UnitDesignWnd"): "UpgradeCategoryWeaponRanged",
// "...Magical", "...OneHand"/"...TwoHand" with the stat, or "UpgradeCategorySlot%ld".
void GetUpgradeCategoryText(const CEquipmentUpgradeDef* rule, std::string& out);
// "UpgradeDefDescription" / "UpgradeDefDescriptionMagical" with the stat;
// empty for a weapon rule whose stat does not exist.
void GetUpgradeDescription(const CEquipmentUpgradeDef* rule, std::string& out);
// A rule's score for an item: the sum (MaximizeSum) or the largest
// (MaximizeBest) of the item's bonuses to the comparison stats.
float GetUpgradeScore(const CEquipmentUpgradeDef* rule, const CGameItemType* item);

// A generator for the design pages' draws with explicit ranges, seeded
// from the game's stream so one game seed rolls the same design.
CCoreRandomMT MakeDesignRandom();
// The design model's scale for a new body: the base scale times a uniform
// draw in 0.98 .. 1.02.
float DrawDesignModelScale(float baseScale);
// 0 male or 1 female, for a design opened without a type.
int32_t DrawDesignBody();

// One choice of the design page: an item type, a perk or an upgrade rule,
// with the marks the page shows on its row (CUnitDesignEntryWnd). The rules
// hold one reference on the subject.
struct SUnitDesignChoice
{
    static constexpr int32_t SUBJECT_ITEM = 0;
    static constexpr int32_t SUBJECT_PERK = 1;
    static constexpr int32_t SUBJECT_UPGRADE = 2;

    int32_t subject = SUBJECT_ITEM;
    CGameItemType* item = nullptr;
    CAbilityBonusOption* perk = nullptr;
    CEquipmentUpgradeDef* rule = nullptr;
    // The tab (list filter value): 1 weapons, 2 armour, 3 equipment,
    // 4 clothing, 5 perks (6 for a rule that is neither weapon nor armour).
    int32_t kind = 3;
    // Accessories -1, weapons and armour their upgrade group, other items
    // their first slot, perks their perk group's index.
    int32_t groupKey = -1;
    int32_t chosen = 0;
    int32_t greyed = 0;
    // "TooltipError_*" key and its text of table "UnitDesignWnd"; both empty
    // while the choice is enabled.
    std::string errorKey;
    std::string errorText;
};

// One line of the design list, in list order.
struct SUnitDesignListEntry
{
    static constexpr int32_t CHOICE = 0;           // index: GetChoices()
    static constexpr int32_t UPGRADE = 1;          // index: upgrade group number, GetUpgrades()
    static constexpr int32_t SLOT_HEADER = 2;      // index: equipment slot 0..11
    static constexpr int32_t ACCESSORY_HEADER = 3; // index: -1
    static constexpr int32_t UPGRADE_HEADER = 4;   // index: upgrade group number
    static constexpr int32_t PERK_HEADER = 5;      // index: GetPerkGroups()

    int32_t what = CHOICE;
    int32_t index = 0;
    // The list filter value: a row's kind; slot and accessory headers 0
    // until a tab shows a row under them (SelectTab), upgrade headers their
    // rule's kind, perk headers 5.
    int32_t filter = 0;
};

// A perk group of the design list: options of one "Type" (hash of the
// text, -1 for none, which sorts last) under one header.
struct SUnitDesignPerkGroup
{
    uint32_t hash = 0xFFFFFFFFu;
    std::string title;   // the option's "Type", "Unknown" without one
};

// What the rules ask of the page that shows them. Every call has a neutral
// default, so tests and tools run the rules without a window.
class IUnitDesignRulesHost
{
public:
    virtual ~IUnitDesignRulesHost() = default;
    // The preview unit re-reads its equipment from the design.
    virtual void RefreshPreviewEquipment() {}
    // Stats, costs, traits and the Save button (RefreshDesignStats).
    virtual void RefreshDesignStats() {}
    // The page's refresh: RefreshDesignStats, then the preview's post effects.
    virtual void RefreshPage() {}
    // The preview shows the preview unit's weapon stance.
    virtual void ShowPreviewStance() {}
    // The details panel shows the choice (ShowRowDetails).
    virtual void ShowChoiceDetails(const SUnitDesignChoice& choice) { (void)choice; }
    virtual void PlayEquipSound(const CGameItemType* item) { (void)item; }
    // A new design is in place (after ChangeBody): the page makes its
    // preview unit and calls InitAppearanceItems and RefreshDesignStats.
    virtual void OnNewUnitTypeBeingDesigned(int32_t showStance) { (void)showStance; }
    // The design list was built again (FillDesignList): the page appends
    // its rows in GetListEntries order.
    virtual void OnDesignListFilled() {}
    // Choices were deleted (DeleteChoices, BuildUpgradeRows): rows made for
    // them must go; the indexes start again.
    virtual void OnChoicesDeleted() {}
};

// The rules by which the unit design page decides what a design may hold
// and how each choice changes it: offered items, upgrade groups, perks,
// choosing and un-choosing, appearance items, the backup weapon, greying,
// a new or changed body, Clear, and the upgrade rules of a saved design.
//
// It holds the page's model: the player (borrowed), the design (one
// reference), the appearance items (one reference each), the choices made
// so far (item and perk choices kept while the page lives, upgrade choices
// rebuilt from the catalogue) and the design list's order. The page keeps
// one row window per choice and mirrors the marks onto it after each call.
//
// Threads: game thread.
class CUnitDesignRules
{
public:
    static constexpr int32_t TAB_WEAPONS = 1;
    static constexpr int32_t TAB_ARMOUR = 2;
    static constexpr int32_t TAB_EQUIPMENT = 3;
    static constexpr int32_t TAB_CLOTHING = 4;
    static constexpr int32_t TAB_PERKS = 5;
    static constexpr const char* RANDOMIZED_TYPE_NAME = "UnitDesignRandomizedUnitType";

    // The host is borrowed and may be null (then nothing is shown).
    explicit CUnitDesignRules(IUnitDesignRulesHost* host = nullptr);
    CUnitDesignRules(const CUnitDesignRules&) = delete;
    CUnitDesignRules& operator=(const CUnitDesignRules&) = delete;
    ~CUnitDesignRules();

    void SetHost(IUnitDesignRulesHost* host) { m_Host = host; }
    // Borrowed; may be null.
    void SetPlayer(CPlayer* player) { m_Player = player; }
    CPlayer* GetPlayer() const { return m_Player; }
    // Holds a reference on the new design and drops the old one (null
    // clears it). The appearance items are not read again: InitAppearanceItems.
    void SetDesign(CUnitType* design);
    // Borrowed: the rules keep their reference.
    CUnitType* GetDesign() const { return m_Design; }
    int32_t GetCurrentTab() const { return m_CurrentTab; }
    void SetCurrentTab(int32_t tab) { m_CurrentTab = tab; }

    // Everything released: design, appearance items, choices, list, player;
    // the tab back to 1.
    void Reset();
    // The item and perk choices and the upgrade group headers go (the
    // upgrade choices are rebuilt by BuildUpgradeRows).
    void DeleteChoices();

    const std::vector<SUnitDesignChoice>& GetChoices() const { return m_Choices; }
    const std::vector<SUnitDesignChoice>& GetUpgrades() const { return m_Upgrades; }
    const std::vector<SUnitDesignListEntry>& GetListEntries() const { return m_List; }
    const std::vector<SUnitDesignPerkGroup>& GetPerkGroups() const { return m_PerkGroups; }
    // The choice a list entry shows (CHOICE or UPGRADE), or null.
    const SUnitDesignChoice* GetEntryChoice(const SUnitDesignListEntry& entry) const;
    // The index among GetChoices of the item's or perk's choice, -1 if none.
    int32_t FindItemChoice(const CGameItemType* item) const;
    int32_t FindPerkChoice(const CAbilityBonusOption* perk) const;
    // The upgrade group number of the rule (the same object), -1 if none.
    int32_t FindUpgradeGroup(const CEquipmentUpgradeDef* rule) const;
    // Whether the entry of that choice is in the design list now.
    bool IsChoiceListed(int32_t choiceIndex) const;
    bool IsUpgradeListed(int32_t group) const;
    // Whether the last FillDesignList gathered at least one perk (tab 5).
    bool HasOfferedPerks() const { return m_OfferedPerkCount > 0; }
    const std::vector<CGameItemType*>& GetAppearanceItems() const { return m_AppearanceItems; }

    // ---- Building the list ----
    // The choice of an offered item (made and kept on first use) with its
    // kind, group key and chosen mark set; -1 for an item not offered.
    // *outFirstStage as IsDesignItemOffered.
    int32_t MakeItemRow(CGameItemType* item, int32_t* outFirstStage);
    // Every upgrade choice deleted, then one rule per upgradable item of the
    // catalogue (slots 0..11, first slot order) that no rule accepts yet.
    void BuildUpgradeRows();
    // An upgrade choice (and its group header) for MakeUpgradeRule(item, 0).
    void AddUpgradeRow(const CGameItemType* item);
    // Weapons and armour into their upgrade groups, appended to the list:
    // each group's header, its items by rising score, its upgrade row.
    void ArrangeUpgradeGroups(const std::vector<CGameItemType*>& items);
    // The whole design list, without windows: slot headers with their
    // items, accessories, the upgrade groups, perk groups by "Type" (none
    // last); every upgrade un-chosen first. Nothing is listed without a
    // player and a design. Host: OnDesignListFilled, where the page appends
    // its rows and selects the current tab.
    void FillDesignList();
    // The tab's filter: headers of the equipment and clothing tabs take its
    // value where rows show under them. The choice whose details to show
    // (the first chosen row of the tab), or null.
    const SUnitDesignChoice* SelectTab(int32_t tab);

    // ---- Choosing ----
    // A click or a drop on a list entry (CHOICE or UPGRADE); the greyed mark
    // is not looked at (the page refuses clicks on greyed rows itself). 0 when
    // nothing happened (a chosen row on the weapons tab, or not a choice),
    // else 1: the marks changed and the greying ran again.
    int32_t ToggleRow(const SUnitDesignListEntry& entry);
    int32_t ToggleChoice(int32_t choiceIndex);
    int32_t ToggleUpgrade(int32_t group);
    // The design equips (drops) the item, the appearance items come back
    // where they fit, the preview re-reads, the page refreshes, with the log
    // line "UnitDesignWnd: Item Equiped, Memory Usage at %lu kb.".
    void EquipItem(CGameItemType* item);
    void UnequipItem(CGameItemType* item);

    // ---- Appearance items ----
    void InitAppearanceItems();
    void EquipAppearanceItem(CGameItemType* item);
    void RemoveAppearanceItem(CGameItemType* item);
    void ReapplyAppearanceItems();

    // Without a weapon or weapon rule, the first single-slot weapon choice
    // made so far that does not overencumber the design is equipped.
    void EnsureBackupWeapon();
    // Greys what cannot be chosen now: overencumbering items
    // ("TooltipError_Overencumbered"), accessories past the limit
    // ("TooltipError_MaxAccessories"; "MaxEquippedAccessoryCount" -1 is no
    // limit), upgrade rules of groups without an enabled item
    // ("TooltipError_NoUpgrade"), perks past the player's "A_Traits"
    // ("TooltipError_PerkSlots").
    void UpdateRowAvailability();

    // ---- Bodies ----
    // A new design of body 0 male, 1 female, 2 the faction's third body,
    // in place of the current one (which is released first). 1 when made;
    // 0 without a player, a base type, or when the randomizer fails
    // ("WARNING: Failed to randomize unit type in unit design screen").
    int32_t RandomizeDesign(int32_t body);
    // RandomizeDesign, keeping the items the new body can use (accessories
    // within the limit), the rules still offered and not greyed, the perks
    // within the perk slots, and the modifiers the new body lacks; the old
    // body's appearance items are dropped (InitAppearanceItems). The list is
    // filled again; host: OnNewUnitTypeBeingDesigned(0).
    void ChangeBody(int32_t body);
    // Every item and rule off and their choices un-chosen; the appearance
    // items come back, then a backup weapon, then the greying. The perks stay
    // on the design, and so do their marks.
    void ClearDesign();

    // ---- Opening and saving ----
    // A copied design's rules become the items they stand for: the item the
    // preview unit carries in the rule's first slot (the design's equipment
    // for the player when previewUnit is null).
    void ConvertUpgradesToItems(CUnit* previewUnit);
    // Every upgrade choice un-chosen.
    void MarkUpgradesNotChosen();
    // The saved form: the slots of the chosen rules emptied, then one rule
    // with "ForUpgradeActionOnly" 1 beside each upgradable item; the
    // appearance items back where their slots are free.
    void PrepareUpgradesForSave();

    // The player's perk slots ("A_Traits" truncated toward zero; 0 without
    // a player).
    int32_t GetPerkSlotCount() const;
    // "MaxEquippedAccessoryCount"; -1 for no limit.
    static int32_t GetAccessoryLimit();
    // Whether the design holds fewer accessories than the limit.
    bool HasAccessoryRoom() const;
    // Whether the item would take the design past its weight capacity for
    // the player.
    bool WouldOverencumber(const CGameItemType* item) const;

private:
    SUnitDesignChoice* PeekEntryChoice(const SUnitDesignListEntry& entry);
    void ReleaseChoice(SUnitDesignChoice& choice);
    void ReleaseChoiceList(std::vector<SUnitDesignChoice>& list);
    void ReleaseAppearanceItems();
    void SetChoiceGreyed(SUnitDesignChoice& choice, int32_t greyed, const char* errorKey);
    void AppendUpgradeGroup(int32_t group, int32_t& insertAt);
    void InsertEntry(int32_t at, const SUnitDesignListEntry& entry);
    void AddPerkRows();
    void MarkItemChoice(const CGameItemType* item, int32_t chosen);
    void MarkUpgradeForSlotNotChosen(int32_t slot);
    void ShowDetails(const SUnitDesignChoice& choice);

    IUnitDesignRulesHost* m_Host;
    CPlayer* m_Player = nullptr;
    CUnitType* m_Design = nullptr;                   // one reference
    std::vector<CGameItemType*> m_AppearanceItems;   // one reference each
    std::vector<SUnitDesignChoice> m_Choices;        // items and perks, in the order made
    std::vector<SUnitDesignChoice> m_Upgrades;       // position = upgrade group number
    std::vector<int32_t> m_ComingGroups;             // groups with an item known but not yet available
    std::vector<SUnitDesignListEntry> m_List;
    std::vector<SUnitDesignPerkGroup> m_PerkGroups;
    int32_t m_OfferedPerkCount = 0;
    int32_t m_CurrentTab = TAB_WEAPONS;
};
