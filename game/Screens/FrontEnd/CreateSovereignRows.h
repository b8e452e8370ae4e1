#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CAbilityBonusOption;
class CCustomListBox;
class CDataDefObject;
class CGameItemType;
class COrvaneAnimationPack;
class CUnitEyeTextureDef;
class CUnitSkinTextureDef;

// The rows of the sovereign creator's lists: a category header (or an empty
// spacer), an ability option with a tick box (history, talents,
// weaknesses) and an appearance choice (an item type, a skin or eye
// texture, an animation pack). Each loads its row layout when it is made
// and takes the size of its first control; a row whose layout is missing
// stays empty.
//
// The tick and item rows keep a disabled mark of their own: the row window
// stays enabled, so that a choice the player cannot afford still becomes
// the hot row and shows its description; the pages read the mark and
// ignore its clicks.
//
// Ownership: the page that made a row keeps it in its row vectors and
// deletes it; each row holds one reference to what it shows.
//
// Threads: the main thread.

// The layout files, for the pages that preload them.
extern const char* const CREATE_SOVEREIGN_CATEGORY_ENTRY_LAYOUT;
extern const char* const CREATE_SOVEREIGN_CHECKBOX_ENTRY_LAYOUT;
extern const char* const CREATE_SOVEREIGN_ITEM_ENTRY_LAYOUT;

// A header of the appearance list, or an empty spacer row (disabled).
class CCreateSovereignCategoryEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_LINE = 2;

    explicit CCreateSovereignCategoryEntryWnd(CCustomListBox* list);

    // Into the title; null leaves it as it is.
    void SetText(const char* text) override;
    // The base disabling; the line under the title hides while disabled.
    void SetDisabled(bool disabled, bool grey) override;
};

// One ability bonus option with a tick box.
class CCreateSovereignCheckboxEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;
    static constexpr uint32_t CONTROL_CHECKBOX = 3;
    static constexpr uint32_t CONTROL_HELP = 4;
    // The tick box's tint while the row is marked disabled (A8R8G8B8).
    static constexpr uint32_t DISABLED_TINT = 0x33FFFFFFu;

    explicit CCreateSovereignCheckboxEntryWnd(CCustomListBox* list);
    ~CCreateSovereignCheckboxEntryWnd() override;

    // Kept with a reference, replacing one held; the title shows its
    // display name, the picture its icon. Null empties the row.
    void SetOption(CAbilityBonusOption* option);
    // Borrowed; null when empty.
    CAbilityBonusOption* GetOption() const { return m_Option.Get(); }
    // The definition the help button opens in the lore book (reference
    // kept; null for none). No page of the creator shows the button.
    void SetHelpDef(CDataDefObject* def);

    // The tick box shows image state 2 when ticked, else 1.
    void SetTicked(int32_t ticked);
    int32_t IsTicked() const { return m_Ticked; }
    // Marks the row and tints the tick box; the row window stays enabled
    // (grey is not used).
    void SetDisabled(bool disabled, bool grey) override;
    int32_t IsMarkedDisabled() const { return m_Disabled; }

    // State 1 also resets the help button, then the base behaviour.
    void SetImageState(int32_t state) override;
    // A press or click on the row (not the help button) selects it, or in
    // a list with several selections toggles it; nothing while marked
    // disabled. The pointer over the row (the hover, or a move its title
    // reports) makes it the hot row unless the row window itself is
    // disabled.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    SmartPtr<CAbilityBonusOption> m_Option;
    SmartPtr<CDataDefObject> m_HelpDef;
    int32_t m_Ticked = 0;
    int32_t m_Disabled = 0;
    MWin* m_HelpButton = nullptr;   // control 4, a child of the row
};

// One appearance choice; exactly one of the four objects is set, by the
// constructor used.
class CCreateSovereignItemEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_IMAGE2 = 2;
    static constexpr uint32_t CONTROL_CHECKBOX = 3;
    // Where every icon of the row lives.
    static constexpr const char* ICON_FOLDER = "gfx/items/";
    // The item icon's alpha while the row is marked disabled.
    static constexpr float DISABLED_ICON_ALPHA = 0.2f;

    // Each object is kept with a reference; a null object leaves the row
    // empty.
    CCreateSovereignItemEntryWnd(CCustomListBox* list, CGameItemType* item);
    CCreateSovereignItemEntryWnd(CCustomListBox* list, CUnitSkinTextureDef* texture);
    CCreateSovereignItemEntryWnd(CCustomListBox* list, CUnitEyeTextureDef* texture);
    CCreateSovereignItemEntryWnd(CCustomListBox* list, COrvaneAnimationPack* pack);
    ~CCreateSovereignItemEntryWnd() override;

    // Borrowed; null unless the row shows one.
    CGameItemType* GetItemType() const { return m_Item.Get(); }
    CUnitSkinTextureDef* GetSkinTexture() const { return m_SkinTexture.Get(); }
    CUnitEyeTextureDef* GetEyeTexture() const { return m_EyeTexture.Get(); }
    COrvaneAnimationPack* GetAnimationPack() const { return m_AnimationPack.Get(); }

    // The unit model type whose art the item icon shows (null or "" for
    // the default art); an item row redraws its icon.
    void SetUnitModelType(const char* name);
    const std::string& GetUnitModelType() const { return m_UnitModelType; }

    // The tick control is selected and shown when ticked, else deselected
    // and hidden.
    void SetTicked(int32_t ticked);
    int32_t IsTicked() const { return m_Ticked; }
    // Marks the row, makes both pictures inactive while marked and redraws
    // the item icon (at DISABLED_ICON_ALPHA); the row window stays enabled
    // (grey is not used).
    void SetDisabled(bool disabled, bool grey) override;
    int32_t IsMarkedDisabled() const { return m_Disabled; }

    // The mouse button down on the row tells the appearance page to
    // remember it for dragging; the pointer over the row makes it the hot
    // row unless the row window itself is disabled.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    // The names, layout and pictures every constructor sets up.
    void BuildRow();
    // Keeps the item, draws its icon and puts its tooltip card on both
    // pictures.
    void SetItem(CGameItemType* item);
    // The item's background (tinted) and icon for the model type on both
    // pictures.
    void DrawItemIcon();
    // One untinted layer: the definition's icon.
    void DrawDefinitionIcon(const std::string& icon);

    SmartPtr<CGameItemType> m_Item;
    SmartPtr<CUnitSkinTextureDef> m_SkinTexture;
    SmartPtr<CUnitEyeTextureDef> m_EyeTexture;
    SmartPtr<COrvaneAnimationPack> m_AnimationPack;
    int32_t m_Ticked = 0;
    int32_t m_Disabled = 0;
    std::string m_UnitModelType;
};
