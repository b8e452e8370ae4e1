#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CCreateSovereignCategoryEntryWnd;
class CCreateSovereignItemEntryWnd;
class CCustomListBox;
class CGameItemType;
class COrvaneAnimationPack;
class CUnitEyeTextureDef;
class CUnitSkinTextureDef;
class CUnitType;

// Page 3 of the sovereign creator: how the new sovereign looks. Four
// sub-pages filter one shared list: body (animation packs), head (hair and
// face items, eye and skin textures), clothes and equipment (gear, the only
// choices that cost customisation points). Every choice changes the
// creator's unit type at once and shows on the preview.
//
// The page keeps the sovereign's look items (the hair and clothes it wears)
// so that gear covering one of their slots hides them only while worn:
// taking the gear off puts the look back.
//
// Files by concern: CreateSovereignAppearanceSubWnd.cpp (window slots,
// messages, sub-pages, colours, keys), CreateSovereignAppearanceLists.cpp
// (rows and the four fills), CreateSovereignAppearanceEquip.cpp (applying
// rows, look items, costs).
//
// Ownership: the rows and headers are made lazily by the fills and owned
// here (the main list does not own them); the unit type and the look items
// are held with a reference each. The dragged row is borrowed.
//
// Threads: main thread.
class CCreateSovereignAppearanceSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CCreateSovereignAppearanceSubWnd";
    static constexpr const char* WINDOW_NAME = "CreateSovereignAppearanceSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/CreateSovereignAppearanceSubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "CreateSovereignAppearanceSubWnd";
    static constexpr const char* KEY_MAP_NAME = "CreateSovereignWndKeys";

    enum EControl : uint32_t
    {
        CONTROL_BODY_BUTTON = 0,        // "Sovereign_Appearance_Skin_Button"
        CONTROL_BODY_TITLE = 1,         // "Sovereign_Appearance_Skin_Button_Title"
        CONTROL_HEAD_BUTTON = 2,        // "Sovereign_Appearance_Hair_Button"
        CONTROL_HEAD_TITLE = 3,         // "Sovereign_Appearance_Hair_Button_Title"
        CONTROL_CLOTHES_BUTTON = 4,     // "Sovereign_Appearance_Cloths_Button"
        CONTROL_CLOTHES_TITLE = 5,      // "Sovereign_Appearance_Cloths_Button_Title"
        CONTROL_EQUIPMENT_BUTTON = 6,   // "Sovereign_Appearance_Equipment_Button"
        CONTROL_EQUIPMENT_TITLE = 7,    // "Sovereign_Appearance_Equipment_Button_Title"
        CONTROL_DETAILS_TITLE = 8,      // "Sovereign_Appearance_Details_Title"
        CONTROL_DETAILS_TEXT = 9,       // "Sovereign_Appearance_Details_Text"
        CONTROL_COST_TITLE = 10,        // "Sovereign_Appearance_Cost_Title"
        CONTROL_EFFECTS_LIST = 11,      // "Sovereign_Appearance_Effects_ListGrid"
        CONTROL_COLOR_TITLE_1 = 12,     // "Sovereign_Appearance_Color_Title_1"
        CONTROL_COLOR_SWATCH_1 = 13,    // "Sovereign_Appearance_Color_Swatch_1"
        CONTROL_COLOR_BUTTON_1 = 14,    // "Sovereign_Appearance_Color_Button_1"
        CONTROL_COLOR_TITLE_2 = 15,     // "Sovereign_Appearance_Color_Title_2"
        CONTROL_COLOR_SWATCH_2 = 16,    // "Sovereign_Appearance_Color_Swatch_2"
        CONTROL_COLOR_BUTTON_2 = 17,    // "Sovereign_Appearance_Color_Button_2"
        CONTROL_MAIN_LIST = 18,         // "Sovereign_Appearance_ListGrid"
        CONTROL_COUNT = 19
    };

    static constexpr int32_t SUBPAGE_BODY = 1;
    static constexpr int32_t SUBPAGE_HEAD = 2;
    static constexpr int32_t SUBPAGE_CLOTHES = 3;
    static constexpr int32_t SUBPAGE_EQUIPMENT = 4;

    // The unit type's colour indices.
    static constexpr int32_t COLOR_SKIN = 1;
    static constexpr int32_t COLOR_HAIR = 2;
    static constexpr int32_t COLOR_CLOTHING_1 = 3;
    static constexpr int32_t COLOR_CLOTHING_2 = 4;
    static constexpr int32_t COLOR_METAL = 5;

    // The creator's key commands (Ctrl+U, Ctrl+I, Ctrl+P).
    static constexpr int32_t KEY_SHOW_ALL = 0;
    static constexpr int32_t KEY_IGNORE_MODEL_TYPE = 1;
    static constexpr int32_t KEY_PARTICLE_PAGE = 2;

    static const char* const* GetControlNames();

    // Hidden, without parent unless given; named "CreateSovereignAppearanceSubWnd",
    // on sub-page 3. Becomes g_pCreateSovereignAppearanceSubWnd.
    explicit CCreateSovereignAppearanceSubWnd(MWin* parent = nullptr);
    // Rows, headers, unit type and look items released.
    ~CCreateSovereignAppearanceSubWnd() override;

    // ---- Window slots ----
    // Once: the controls, the key map "CreateSovereignWndKeys".
    void Initialize() override;
    // The row layouts with their texture packs, then the page's own.
    void LoadResources() override;
    // 0 until the row layouts' textures are in; then the base's answer.
    int PollResources() override;
    // SetSubPage of the current sub-page.
    void Refresh() override;
    // Both lists emptied; rows, headers, unit type and look items go.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // ---- The creator's operations ----
    // A different type replaces the held one (reference added) and gives its
    // look items; the same type changes nothing; null lets go of it.
    void SetUnitType(CUnitType* type);
    // Borrowed; null without one.
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }
    // The look items become the type's worn hair and clothes items; none
    // without a type.
    void SetLookItems(CUnitType* type);
    const std::vector<SmartPtr<CGameItemType>>& GetLookItems() const { return m_LookItems; }
    // The mouse button went up over the preview: on sub-pages 2-4 the
    // remembered row is applied as if clicked and forgotten; nothing on 1.
    void ApplyDraggedRow();
    // An item row on which the mouse button went down (borrowed; forgotten
    // when the list is refilled or the rows go).
    void SetDraggedRow(CCreateSovereignItemEntryWnd* row);
    CCreateSovereignItemEntryWnd* GetDraggedRow() const { return m_DraggedRow; }
    // The colour picker's result for the channel it was opened for
    // ("Primary" or "Secondary"), as bytes.
    void OnColorPicked(const char* channel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
    // 1 body, 2 head, 3 clothes, 4 equipment.
    int32_t GetSubPage() const { return m_SubPage; }

    // Every row and header (the spacers aside), the look items and the unit
    // type let go: what holds definitions goes before they are unloaded
    // (animation packs are deleted whoever holds them). The rows are made
    // again by the next fill.
    void ReleaseChoices();

    // ---- Sub-pages and buttons ----
    void OnButton(uint32_t index);
    // The button, list, cut-scene, swatches and titles of page 1-4; the
    // sub-page becomes page (any value).
    void SetSubPage(int32_t page);

    // ---- Developer switches ----
    // Offer items not available for sovereign customisation; rows remade.
    void ToggleShowAll();
    // Show rows that do not fit the type's "UnitModelType".
    void ToggleIgnoreModelType();
    int32_t IsShowAll() const { return m_ShowAll; }
    int32_t IsIgnoreModelType() const { return m_IgnoreModelType; }

    // ---- Lists (CreateSovereignAppearanceLists.cpp) ----
    void FillBodyList();
    void FillHeadList();
    void FillClothesList();
    void FillEquipmentList();
    // The main list emptied; every row and header deleted except the spacers.
    void ClearRows();
    // The details of the hot row: name, cost, description, stat effects.
    void ShowRowDetails(CCreateSovereignItemEntryWnd* row);

    // ---- Applying (CreateSovereignAppearanceEquip.cpp) ----
    // Sub-page 1: the pack row becomes the type's "AnimationPack".
    void SelectAnimationPack(CCreateSovereignItemEntryWnd* row);
    // Sub-pages 2-4: a texture set, or an item put on or taken off; the
    // points corrected by the change of equipment cost.
    void ApplyRow(CCreateSovereignItemEntryWnd* row);
    void EquipItem(CGameItemType* item);
    void EquipLookItem(CGameItemType* item);
    void UnequipItem(CGameItemType* item);
    void RemoveLookItem(CGameItemType* item);
    // Each equipment row enabled when worn or its net cost is affordable.
    void UpdateAffordability();

    // ---- Rules without the window ----
    // The sum of the "CustomizationPointCost" of the type's equipment.
    static int32_t GetEquipmentCost(const CUnitType* type);
    // What wearing item costs beyond the worn gear (not clothes nor hair)
    // that shares a slot kind with it.
    static int32_t GetNetCost(const CUnitType* type, const CGameItemType* item);
    // The preview animation of the type's weapon kind, computed from the
    // type alone (no unit made); 2 without a type.
    static int32_t GetWeaponAnimation(const CUnitType* type);
    // A colour as a swatch shows it: 0xAARRGGBB, each channel c >= 1 -> 255,
    // c <= 0 -> 0, else floor(255 c + 0.5).
    static uint32_t ColorToSwatch(float red, float green, float blue, float alpha);
    // The colour index a pick stores on sub-page for channel; 0 for none.
    static int32_t GetPickedColorIndex(int32_t subPage, const char* channel);

    // ---- Rows (borrowed) ----
    CCustomListBox* GetMainList() const { return m_MainList; }
    CCustomListBox* GetEffectsList() const { return m_EffectsList; }
    // The item, texture or pack row made for a definition; null when none.
    CCreateSovereignItemEntryWnd* FindItemRow(const CGameItemType* item) const;
    CCreateSovereignItemEntryWnd* FindSkinTextureRow(const CUnitSkinTextureDef* texture) const;
    CCreateSovereignItemEntryWnd* FindEyeTextureRow(const CUnitEyeTextureDef* texture) const;
    CCreateSovereignItemEntryWnd* FindAnimationPackRow(const COrvaneAnimationPack* pack) const;

private:
    void CreateControls();
    // The list pointers of controls the window tree deleted set to null.
    void ForgetDeletedControls();
    void SelectSubPageButton(int32_t page, bool selected);
    // The swatch tinted with the unit type's colour of the index (zeros
    // without one).
    void ShowSwatch(uint32_t control, int32_t colorIndex);
    void OpenColorPicker(uint32_t button);
    // The second colour's title, swatch and button shown or hidden together.
    void ShowSecondColor(bool show);
    // Every row made for the item.
    void TickItemRow(const CGameItemType* item, bool ticked);
    // The rows of what the type wears in any of the item's slots.
    void UntickWornRowsInSlots(const CGameItemType* item);
    // Each look item not worn whose slots are all free put on again, its
    // rows ticked.
    void PutBackLookItems();
    void NotifyUnitTypeChanged(int32_t animation);
    // The header of the slot kind (made once); null outside 0..11.
    CCreateSovereignCategoryEntryWnd* EnsureSlotHeader(int32_t slot);
    CCreateSovereignCategoryEntryWnd* EnsureHeader(CCreateSovereignCategoryEntryWnd*& header, const char* key);
    // The item rows in slot order, a slot's header before its first row.
    void AddItemRowsWithHeaders(const std::vector<CCreateSovereignItemEntryWnd*>& rows);
    // The four empty, disabled rows that end every fill (made once more after
    // the resources were released).
    void EnsureSpacerRows();
    // The main list emptied, every row and header hidden, the drag forgotten.
    void EmptyMainList();
    // The main list ends with the spacers and is laid out again.
    void FinishFill();
    bool ItemFits(const CGameItemType* item) const;
    bool IsItemOffered(const CGameItemType* item) const;
    // Rows and headers deleted; the spacers too when asked.
    void DeleteAllRows(bool spacersToo);

    CCustomListBox* m_MainList = nullptr;      // control 18
    CCustomListBox* m_EffectsList = nullptr;   // control 11
    std::vector<CCreateSovereignItemEntryWnd*> m_SkinTextureRows;
    std::vector<CCreateSovereignItemEntryWnd*> m_EyeTextureRows;
    std::vector<CCreateSovereignItemEntryWnd*> m_AnimationPackRows;
    std::vector<CCreateSovereignItemEntryWnd*> m_HeadItemRows;
    std::vector<CCreateSovereignItemEntryWnd*> m_ClothesRows;
    std::vector<CCreateSovereignItemEntryWnd*> m_EquipmentRows;
    // Index = slot kind 0..11; made once, shared by sub-pages 2-4.
    std::vector<CCreateSovereignCategoryEntryWnd*> m_SlotHeaders;
    CCreateSovereignCategoryEntryWnd* m_AccessoryHeader = nullptr;
    std::vector<CCreateSovereignCategoryEntryWnd*> m_SpacerRows;
    CCreateSovereignCategoryEntryWnd* m_SkinTextureHeader = nullptr;
    CCreateSovereignCategoryEntryWnd* m_AnimationPackHeader = nullptr;
    CCreateSovereignCategoryEntryWnd* m_EyeTextureHeader = nullptr;
    CCreateSovereignItemEntryWnd* m_DraggedRow = nullptr;
    MWin* m_Swatch1 = nullptr;   // control 13
    MWin* m_Swatch2 = nullptr;   // control 16
    SmartPtr<CUnitType> m_UnitType;
    int32_t m_SubPage = SUBPAGE_CLOTHES;
    std::vector<SmartPtr<CGameItemType>> m_LookItems;
    int32_t m_ShowAll = 0;
    int32_t m_IgnoreModelType = 0;
    bool m_ControlsCreated = false;
    bool m_KeyMapSet = false;
    bool m_RowLayoutsQueued = false;
};

// The creator's key callback ("CreateSovereignWndKeys"): with the
// appearance page, the shell's cheat switch on and a key down, command 0
// toggles show-all, 1 ignore-model-type, 2 shows the creator's page 5.
int OnCreateSovereignKey(void* context, int32_t command, intptr_t value);

// The one page; null before it is made and once it is deleted.
extern CCreateSovereignAppearanceSubWnd* g_pCreateSovereignAppearanceSubWnd;
