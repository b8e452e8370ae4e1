#pragma once

#include "engine/GUI/CustomToolTipWin.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/ToolTipData.h"

#include <cstdint>
#include <string>

// The tooltip of a row of the main game screen's notice list: the notice's
// text and its picture. The rows attach one to their back as control
// tooltip; the tooltip manager hands it to the window of its kind (4).
//
// Threads: main thread (reference counted like every tooltip).
class CEventListEntryTooltipData : public CToolTipData
{
public:
    static constexpr int32_t NOTICE_TOOLTIP_KIND = 4;

    // Both copied; null gives an empty text.
    CEventListEntryTooltipData(const char* image, const char* text);
    ~CEventListEntryTooltipData() override;

    // The picture's name as the notice carries it (data: resolved by the
    // window before it is shown).
    const std::string& GetImage() const { return m_Image; }

private:
    std::string m_Image;
};

// The window of the notice tooltips (kind 4): a picture and a wrapped text
// that grows the window downwards by whole lines, the width fixed to the
// layout's container. The layout's space around the title stays, and the
// window is never smaller than the layout: a text that fits the title's
// layout height shows the layout's size. It opens to the left of its owner's right edge, one
// pixel above the owner's top. Shown at once (no hover delay); mouse-
// transparent, so it never takes the hover from the row under it.
//
// One window for the whole run (GetNoticeToolTipWindow), a child of the
// shell's root; the tooltip manager borrows it and the window unregisters
// itself when it goes.
//
// Threads: main thread.
class CEventListEntryTooltip : public classEditFieldWin, public CCustomToolTipWin
{
public:
    static constexpr uint32_t CONTROL_CONTAINER = 0;
    static constexpr uint32_t CONTROL_BACK = 1;
    static constexpr uint32_t CONTROL_IMAGE = 2;
    static constexpr uint32_t CONTROL_TITLE = 3;

    // Hidden; the layout and its texture pack are requested at once.
    explicit CEventListEntryTooltip(MWin* parent);
    ~CEventListEntryTooltip() override;

    // Once: the controls; the window takes the container's rectangle and
    // size (the tooltip's base size), the container moves to (0, 0).
    void Initialize() override;

    // Only a CEventListEntryTooltipData fills and places the window; any
    // other tooltip (or null) leaves it as it is (0). ownerRect null: the
    // screen point stands for the owner's top right corner. 1 when filled.
    int SetToolTip(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY,
                   const platform::RECT* ownerRect, CToolTipData* tip) override;
    // The window stays where SetToolTip put it.
    void AvoidCursor(int32_t mouseX, int32_t mouseY) override;
    int ShowToolTipWindow(bool show) override;
    bool UsesDelay() const override { return false; }

protected:
    // A tooltip node: the windows batched before the tooltip are drawn
    // first, their texts included, so it lies over them.
    CMWinNode* MakeNode() override;

private:
    // The title's text height in its font within its width; 0 when the font
    // is not loaded (the window then keeps the layout's size).
    int32_t MeasureTitleHeight(const char* text) const;

    uint16_t m_BackHeight = 0;    // control 1's layout height
    uint16_t m_TitleHeight = 0;   // control 3's layout height
};

// The one notice tooltip window, made under parent on the first call; null
// when it cannot be made (the next call tries again).
CCustomToolTipWin* GetNoticeToolTipWindow(MWin* parent);
// The shell forgets the window at shut-down (the window tree deletes it).
void ForgetNoticeToolTipWindow();
