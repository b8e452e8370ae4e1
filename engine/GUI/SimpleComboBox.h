#pragma once

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/MWinNode.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ListBox;
class PushButton;
class StaticText;

// The drop-down choice of a layout ("ComboBox"), made of three of its
// layout children: a list box of the choices, a static text showing the
// choice and a button that opens the list. While open, the list is drawn
// above everything and the box's hit area covers the list too, as do its
// ancestors' (their own areas come back when it closes). Typing
// while it has the keys jumps to the first choice that starts with what
// was typed. Choosing an item closes the list and tells the owner 0x8045
// with the item's value.
//
// Threads: main thread.
class CSimpleComboBox : public MWin
{
public:
    static constexpr uint32_t MSG_ITEM_CHOSEN = 0x8045;

    CSimpleComboBox(MWin* parent, uint16_t controlId);
    ~CSimpleComboBox() override;

    // Once: finds the list box (type 15), text (13, 44) and button (14, 45)
    // among the descendants unless given, then the open and closed areas.
    void Initialize() override;
    // The box, its list and text; the button hides while disabled.
    void SetDisabled(bool disabled, bool grey) override;
    // Open: the open area; closed: as every window.
    bool HitTest(int32_t x, int32_t y) override;
    // The closed area is the box, the open area the box with its children.
    void ExpandRectToChildren() override;
    // The list comes to the front with the box.
    void BringToFront(bool on) override;

    virtual void OnOpenChanged();
    virtual intptr_t HandleMessage(uint32_t message, uintptr_t param, uintptr_t data);

    // Closing hides the list, opening shows it above the rest; the typed
    // prefix is cleared and the hit area follows. Opening widens every
    // ancestor's hit area to the open area; closing gives each ancestor back
    // the area it had before the list opened, then the closed area.
    void SetOpen(bool open);
    bool IsOpen() const { return m_Open; }
    // Backspace and Delete take the last typed character back; letters,
    // digits and "-" are added; then SearchList.
    void TypeAhead(uint32_t key);
    // The first item not sorting before (forward) or after (backward) the
    // typed prefix becomes the current item, scrolled into the list.
    void SearchList();
    const std::string& GetTypedPrefix() const { return m_TypedPrefix; }
    int32_t GetSelectedValue() const { return m_SelectedValue; }

    // The factory's: a list box, static text or button made under a combo
    // box becomes its list (single choice, hidden), its text or its drop
    // button (no hover image, notifying the box). Nothing when the owner is
    // not a combo box.
    static void AdoptPart(MWin* owner, MWin* part);
    // The parts made from the layout's children.
    void SetListBox(ListBox* list) { m_List = list; }
    void SetTextWindow(StaticText* text) { m_Text = text; }
    void SetButton(PushButton* button) { m_Button = button; }
    ListBox* GetListBox() const { return m_List; }
    StaticText* GetTextWindow() const { return m_Text; }
    PushButton* GetButton() const { return m_Button; }

    static intptr_t CSimpleComboBoxCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);

protected:
    CMWinNode* MakeNode() override;

private:
    void ApplyHitArea();

    bool m_Open = false;
    std::string m_TypedPrefix;
    int32_t m_SelectedValue = -1;
    platform::RECT m_OpenRect;
    platform::RECT m_ClosedRect;
    bool m_PartsFound = false;
    // The ancestors' hit areas as the opening found them; empty while closed.
    std::vector<std::pair<CMWinHandle, platform::RECT>> m_AncestorAreas;
    ListBox* m_List = nullptr;        // borrowed: children of the box
    StaticText* m_Text = nullptr;
    PushButton* m_Button = nullptr;
};

// The combo box's node: its subtree (the open list) is drawn at strip depth
// 0 after everything queued before it, so the list covers what lies below.
class CSimpleComboBoxNode : public CMWinNode
{
public:
    // Flushes the strips, draws the queued text and sets depth 0.
    HRESULT PreRender(IRenderContext* context) override;
    // The depth replaced comes back.
    HRESULT PostRender(IRenderContext* context) override;

private:
    uint32_t m_SavedDepth = 0;   // drawing thread
};
