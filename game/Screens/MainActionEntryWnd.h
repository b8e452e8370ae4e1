#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/MainActionInfo.h"

#include <cstdint>
#include <string>

class COrvaneGameModifier;
class CSpellDef;
class CToolTipData;

// One button of the action panels: a list row that shows one action of the
// current selection (a unit's, a city's, the kingdom's, a resource site's or
// an outpost's action, a spell or an item), enabled or greyed, with a
// tooltip that says what it does or why it cannot be done. The row only
// presents the action and reports clicks to its list; the panel that filled
// it decides what is offered and carries it out.
//
// The four kinds (short, long, popup, hotkey) differ in their layout and in
// which controls they fill; this base presents the action by its kind
// (SetAction) and keeps the image states.
//
// Image states: 1 normal, 2 pressed, 3 hovered, 4 disabled.
//
// Ownership: a reference on each spell definition and on the item's use
// modifier; the row's controls are its children; the list (or the panel's
// pool) owns the row.
//
// Threads: main thread.
class CMainActionEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr int32_t NO_HOTKEY = -1;

    ~CMainActionEntryWnd() override;

    // With the disabled look the row shows 4; greyed, a hover shows 1; while
    // pressed a hover is ignored and any other state shows 2. After state 1
    // the press ends unless it is locked.
    void SetImageState(int32_t state) override;
    // Mouse moves over unit actions 1 and 2 turn the map's tile-yield icons
    // for city placement on (off over any other row); a left button down
    // presses the row (consumed). The rest is the list row's.
    intptr_t HandleListMessage(uint32_t message, uintptr_t param, uintptr_t data) override;

    // The kinds' own presentation; the base does nothing where a kind has
    // no such control.
    virtual void SetEnabledLook(bool enabled);
    // tint: four floats 0..1 (red, green, blue, alpha) for the background
    // layer; null names are no picture.
    virtual void SetIcon(const char* icon, const char* background, const float* tint, const char* overlay) = 0;
    // false for the title-only kinds: their pictures are named but never
    // drawn, so the names are kept as the tables give them, unlooked-up.
    virtual bool ShowsPicture() const { return true; }
    virtual void SetTitle(const char* text, uint32_t argb) = 0;
    virtual void UpdateCountText();
    virtual void SetCountText(const char* text);
    // The tooltip of control 0, every kind's back (named apart from MWin's
    // own tooltip of the row itself).
    void SetActionToolTipText(const char* text);
    void SetActionToolTipData(CToolTipData* toolTip);
    // Empties the row and presents the action by its kind. spell: kinds 4
    // and 5 (borrowed; the row takes its own reference). A number outside
    // the kind's table leaves the row empty after one "WARNING: " line.
    virtual void SetAction(int32_t actionId, CSpellDef* spell, bool enabled, bool showAntiOverlay, int32_t kind,
                           bool altTitle, const std::string& toolTipText, const std::string& extraText,
                           const std::string& itemName, int32_t count);

    // The record's spell looked up by name, then SetAction with its fields.
    // The record is kept as the row's info.
    void SetActionInfo(const SMainActionInfo& info);
    // Only the hover rule: a greyed row never lights up. (The row's
    // controls grey through SetGreyedRecursive, which comes here for the row
    // itself.)
    void SetGreyed(bool greyed) override { m_Greyed = greyed; }
    // The panel's highlight: the row stays pressed (state 2) until unlocked.
    void SetPressLocked(bool locked);
    bool IsPressLocked() const { return m_PressLocked; }
    bool IsPressed() const { return m_Pressed; }
    bool IsEntryGreyed() const { return m_Greyed; }
    bool HasDisabledLook() const { return m_DisabledLook; }

    bool HasSpell() const { return m_Spell.Get() != nullptr; }
    // A reference for the caller to release, or null.
    COrvaneGameModifier* GetItemUseModifier() const;
    bool ItemUsesSpell() const { return m_ItemUsesSpell; }

    const SMainActionInfo& GetInfo() const { return m_Info; }
    int32_t GetActionId() const { return m_ActionId; }
    int32_t GetKind() const { return m_Kind; }
    int32_t GetCount() const { return m_Count; }
    const std::string& GetItemName() const { return m_ItemName; }
    // Borrowed; null when the row shows no spell.
    CSpellDef* GetSpell() const { return m_Spell.Get(); }
    CSpellDef* GetInfoSpell() const { return m_InfoSpell.Get(); }
    const std::string& GetIconFile() const { return m_IconFile; }
    const std::string& GetBackgroundFile() const { return m_BackgroundFile; }
    // Short and hotkey kinds: the hotkey or favourite slot shown, or NO_HOTKEY.
    int32_t GetHotkeyNumber() const { return m_HotkeyNumber; }
    // The texts last shown (for panels and tests; the controls hold theirs).
    const std::string& GetTitleText() const { return m_TitleText; }
    uint32_t GetTitleColour() const { return m_TitleColour; }
    const std::string& GetToolTipTextShown() const { return m_ToolTipText; }

protected:
    // Named, the layout's controls named as given, the layout loaded and
    // the row sized to control 0. false when the layout does not load
    // (logged); the row is then empty and every setter does nothing.
    CMainActionEntryWnd(CCustomListBox* list, const SMainActionInfo& info);
    bool BuildFromLayout(const char* windowName, const char* layout, const char* const* controlNames,
                         uint32_t controlCount);
    // The icon's layers of a picture control: background, icon, overlay.
    void FillPictureLayers(uint32_t control, const char* icon, const char* background, const float* tint,
                           const char* overlay);
    // SetIcon of the kinds that draw it: the names kept; with the layout,
    // no picture shows the blank back over cleared layers, else the layers
    // are filled.
    void ShowIconPicture(uint32_t imageControl, uint32_t blankBackControl, const char* icon, const char* background,
                         const float* tint, const char* overlay);
    void StoreIcon(const char* icon, const char* background, const float* tint);
    // The left button down of the short, long and popup kinds.
    intptr_t PressFromList();
    void RememberTitle(const char* text, uint32_t argb);
    void RememberToolTip(const char* text);

    SMainActionInfo m_Info;
    int32_t m_HotkeyNumber = NO_HOTKEY;
    bool m_LayoutLoaded = false;

private:
    void ClearAction();
    void PresentTableAction(const std::string& toolTipText, const std::string& extraText, bool altTitle,
                            bool showAntiOverlay, bool enabled);
    void PresentSpell(CSpellDef* spell, bool enabled, bool withCard, const std::string& toolTipText,
                      const std::string& extraText);
    void PresentItem(const std::string& itemName);

    int32_t m_ActionId = -1;
    int32_t m_Kind = MAIN_ACTION_UNIT;
    bool m_Greyed = false;
    bool m_DisabledLook = false;
    bool m_Pressed = false;
    bool m_PressLocked = false;
    SmartPtr<CSpellDef> m_Spell;
    bool m_SpellEnabled = false;
    SmartPtr<CSpellDef> m_InfoSpell;
    bool m_InfoSpellEnabled = false;
    std::string m_IconFile;
    std::string m_BackgroundFile;
    float m_IconTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_Count = 1;
    std::string m_ItemName;
    bool m_ItemUsesSpell = false;
    SmartPtr<COrvaneGameModifier> m_ItemUseModifier;
    std::string m_TitleText;
    uint32_t m_TitleColour = 0;
    std::string m_ToolTipText;
};
