#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWinHandle.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"

#include <cstdint>
#include <string>

class CAbilityBonusOption;
class CCoreRefCount;
class CCustomListBox;
class CCustomListGrid;
class CEquipmentUpgradeDef;
class CGameItem;
class CGameItemType;
class CInfoCardWnd;

// One choice row of the unit design page, the unit details screen and the
// trade-equipment window: an item type, a game item, a perk (ability bonus
// option) or an upgrade rule, with two pictures of it (the second is the
// one the player drags), a chosen mark, a greyed state with the reason as
// error text, and an info card (the item card for items, a generic card the
// row fills itself for perks and rules).
//
// Greyed is not disabled: a greyed row still takes the mouse and its owner
// decides what a click or a drop of it does; the row only shows its icons
// at GREYED_ICON_ALPHA and carries the error text on its card.
//
// The owner is the window the row reports drags to (the design page, the
// trade-equipment window, or none); the row asks the global design page
// when its owner is that page.
//
// Ownership: one reference on each subject; the owner is a checked handle
// (borrowed). The design page keeps its rows across refills and deletes
// them itself; the generic cards are detached from the row when it goes.
//
// Threads: main thread.
class CUnitDesignEntryWnd : public CCustomListBoxEntry, public IGenericInfoCardSubject
{
public:
    static constexpr const char* WINDOW_NAME = "UnitDesignEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDesignEntryWnd.zudedo";

    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,       // "Unit_Design_Entry_Back"
        CONTROL_IMAGE = 1,      // "Unit_Design_Entry_Image"
        CONTROL_IMAGE2 = 2,     // "Unit_Design_Entry_Image2"
        CONTROL_EQUIPPED = 3,   // "Unit_Design_Entry_Equiped"
        CONTROL_COUNT = 4
    };

    static constexpr float GREYED_ICON_ALPHA = 0.2f;
    static constexpr const char* ITEM_ICON_FOLDER = "gfx/items/";
    static constexpr const char* WEAPON_RULE_ICON = "Action_UpgradeWeapon.png";
    static constexpr const char* ARMOUR_RULE_ICON = "Action_UpgradeArmor.png";
    // Width of the gap between a perk card's title and its training turns.
    static constexpr uint16_t PERK_CARD_SPACER_WIDTH = 15;

    static const char* const* GetControlNames();
    // "LaborCost" of table "ItemTypeInfoCard" with the perk's additional
    // training turns truncated toward zero (held within an int).
    static std::string FormatPerkTrainingTurns(const CAbilityBonusOption& perk);

    // An item type row. gameObject is the unit or city the item card is
    // shown for (may be null; not kept); placement the card's
    // (EInfoCardPlacement; the design page passes INFO_CARD_BELOW_RIGHT).
    CUnitDesignEntryWnd(CCustomListBox* list, MWin* owner, CGameItemType* itemType,
                        const CCoreRefCount* gameObject, int32_t placement);
    // A row of one game item (the trade window's lists).
    CUnitDesignEntryWnd(CCustomListBox* list, MWin* owner, CGameItem* item, const CCoreRefCount* gameObject);
    CUnitDesignEntryWnd(CCustomListBox* list, MWin* owner, CAbilityBonusOption* perk);
    CUnitDesignEntryWnd(CCustomListBox* list, MWin* owner, CEquipmentUpgradeDef* rule);
    // Releases the four subjects; the row's generic cards forget it.
    ~CUnitDesignEntryWnd() override;

    // Each replaces its subject (old released, new held), shows its
    // pictures and gives controls 1 and 0 a new card. SetPerk and
    // SetUpgradeRule with null only drop that subject.
    void SetItemType(CGameItemType* itemType, const CCoreRefCount* gameObject, int32_t placement);
    void SetGameItem(CGameItem* item, const CCoreRefCount* gameObject);
    void SetPerk(CAbilityBonusOption* perk);
    void SetUpgradeRule(CEquipmentUpgradeDef* rule);

    // The mark and control 3 selected with it.
    void SetChosen(int chosen);
    int IsChosen() const { return m_Chosen; }
    // Why the row is greyed (null counts as ""); an item row's card shows
    // it as its note.
    void SetErrorText(const char* text);
    const std::string& GetErrorText() const { return m_ErrorText; }
    // The placement of control 1's item card; nothing without one.
    void SetItemCardPlacement(int32_t placement);

    // With a reference for the caller; null when the row shows no such
    // subject. GetItemType gives the game item's type on a game-item row.
    CGameItemType* GetItemType() const;
    CGameItem* GetGameItem() const;
    CAbilityBonusOption* GetPerk() const;
    CEquipmentUpgradeDef* GetUpgradeRule() const;
    // Borrowed peeks for the design page's walks over its rows.
    CGameItemType* PeekItemType() const;
    CAbilityBonusOption* PeekPerk() const { return m_Perk.Get(); }
    CEquipmentUpgradeDef* PeekUpgradeRule() const { return m_Rule.Get(); }
    // An item type row or a game item row: the row shows an item.
    bool IsItemTypeRow() const;
    // item is the row's item type (null never is).
    bool HasItemType(const CGameItemType* item) const;
    bool HasPerk(const CAbilityBonusOption* perk) const;
    // The rule would take the item (CEquipmentUpgradeDef::IsCandidateItem);
    // false without a rule.
    bool RuleAccepts(const CGameItemType* item) const;
    // The rule covers the Weapon slot; false without a rule.
    bool IsWeaponRuleRow() const;

    int IsGreyed() const { return m_Greyed; }
    // The design page's bookkeeping: the upgrade group, equipment slot or
    // perk group the row is listed under (-1 none).
    int32_t GetGroupKey() const { return m_GroupKey; }
    void SetGroupKey(int32_t key) { m_GroupKey = key; }
    // Off: the row never becomes its list's hot row by itself.
    void SetHotTracking(bool on) { m_HotTracking = on; }
    bool HasHotTracking() const { return m_HotTracking; }

    // Greys (or un-greys) the row: the icons at GREYED_ICON_ALPHA (or 1);
    // un-greying empties the error text. The window and its controls stay
    // enabled, grey is ignored.
    void SetDisabled(bool disabled, bool grey) override;
    void SetImageState(int32_t state) override;
    // 0x8100 (a drag starts on the row or a picture): the design page or
    // the trade window (when it is the owner) remembers the row. 0x8500:
    // the row becomes its list's hot row when the list hot-tracks and the
    // row's own tracking is on. Both handled (1); anything else 0.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // A perk's title, training turns and description; a rule's item and
    // description (only for the design page's rows); then the error text.
    void SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid) override;

private:
    // Names, layout, controls, size and the pictures' layers.
    void BuildRow(uint32_t layersImage1, uint32_t layersImage2);
    void ApplyRowPictures();
    void AttachItemCard(const CGameItemType* itemType, const CCoreRefCount* gameObject, int32_t placement);
    void AttachGenericCard();
    // The generic card given to controls 1 and 0 forgets this row.
    void DetachGenericCard();
    void FillPerkCard(CInfoCardWnd* window, CCustomListGrid* listGrid) const;
    void FillRuleCard(CInfoCardWnd* window, CCustomListGrid* listGrid) const;

    CMWinHandle m_RowOwner;
    SmartPtr<CGameItemType> m_ItemType;
    SmartPtr<CGameItem> m_GameItem;
    SmartPtr<CAbilityBonusOption> m_Perk;
    SmartPtr<CEquipmentUpgradeDef> m_Rule;
    SmartPtr<CGenericInfoCard> m_GenericCard;   // the card that names this row as its subject
    int m_Chosen = 0;
    int m_Greyed = 0;
    std::string m_ErrorText;
    int32_t m_GroupKey = -1;
    bool m_HotTracking = true;
};
