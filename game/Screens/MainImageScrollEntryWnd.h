#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// A square picture row of the main screen's context panels: a layered
// picture (background, icon, overlay) over a button, with a short title.
// The vitals panel shows abilities and attached improvements with it; the
// item row (CMainImageScrollItemEntry) extends it for an inventory item.
//
// Ownership: the panel that makes a row keeps it in a pool; the lists the
// rows go into do not own them.
//
// Threads: main thread.
class CMainImageScrollEntryWnd : public CCustomListBoxEntry
{
public:
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_BUTTON = 1,   // shows the pressed state; the back takes the pointer
        CONTROL_IMAGE = 2,    // multi-layer picture frame
        CONTROL_TITLE = 3,
        CONTROL_COUNT = 4
    };

    // What a click on the row does in its panel.
    static constexpr int32_t KIND_NONE = 0;
    static constexpr int32_t KIND_SHOW_DETAILS = 2;
    static constexpr int32_t KIND_USE_ITEM = 3;
    // The edge of a tiny row, in pixels, whatever the layout's size.
    static constexpr uint16_t TINY_SIZE = 38;

    // The row's layout; the strip and the vitals panel preload its pack.
    static const char* GetLayoutFileName();

    // Tiny: 38 by 38; small: half the background's size less 1 pixel each
    // way; else the background's size.
    CMainImageScrollEntryWnd(CCustomListBox* list, bool small, bool tiny);
    ~CMainImageScrollEntryWnd() override;

    // Layer 0 the background (tinted by r, g, b, a in 0..1), layer 1 the
    // icon, layer 2 the overlay when one is given. Null or empty files
    // leave their layer without a picture.
    void SetImages(const char* icon, const char* background, const float tint[4], const char* overlay);
    // A null text changes nothing; small and tiny rows show control 3.
    void SetTitle(const char* text);
    void SetLocked(bool locked) { m_Locked = locked; }
    bool IsLocked() const { return m_Locked; }
    void SetButtonDisabled(bool disabled);
    // The row's tooltip, on the back: it takes the pointer for the row (a
    // pressed button would hold every pointer message, so no drag could
    // start; see the constructor).
    void SetRowToolTip(const char* text);
    void SetKind(int32_t kind) { m_Kind = kind; }
    int32_t GetKind() const { return m_Kind; }
    void SetPayload(int32_t payload) { m_Payload = payload; }
    int32_t GetPayload() const { return m_Payload; }
    bool IsSmall() const { return m_Small; }
    bool IsTiny() const { return m_Tiny; }
    // The text control 3 shows ("" without one).
    const char* GetTitleText() const;

    // States 1, 3 and 4 also go to the button, which stays pressed (2) for
    // 1 and 3 while it is pressed or checked on an unlocked row.
    void SetImageState(int32_t state) override;
    // The row becomes its list's hot row unless it is hot or locked; 0 for
    // a hot or locked row, else 1.
    // (The list row routes a hover as a focus gain; HandleMessage calls it.)
    int OnMouseHover();
    // 0x8020 selects the row in its list; 0x8100 starts a drag of a
    // draggable row while nothing else is dragged. Both consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

protected:
    // Tiny sizing after the layout, for a row made with neither flag.
    void MakeTiny();

private:
    bool m_Small = false;
    bool m_Tiny = false;
    int32_t m_Kind = KIND_NONE;
    int32_t m_Payload = 0;
    bool m_Locked = false;
};
