#pragma once

#include "engine/GUI/CustomToolTipWin.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CToolTipData;

// The window of the plain text tooltips (tooltip window kind 1): built from
// "screens/ToolTipWnd.zudedo", one text control ("Tooltip_PictureTip_Title",
// control 0) on a back ("Tooltip_PictureTip_Back") whose size the window
// takes. It grows to the text, up to twice its layout width, stays on the
// screen and steps out from under the mouse. Drawn through a tooltip node
// of its own. Not mouse-transparent.
//
// Threads: main thread.
class CBasicToolTipWnd : public classEditFieldWin, public CCustomToolTipWin
{
public:
    static constexpr uint32_t CONTROL_TEXT = 0;

    CBasicToolTipWnd(MWin* parent, int32_t kind);
    ~CBasicToolTipWnd() override;

    // Once: the controls, the back's size as the base and tooltip size, the
    // largest size twice the width by the screen height.
    void Initialize() override;

    int SetToolTip(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY,
                   const platform::RECT* ownerRect, CToolTipData* tip) override;
    // With the mouse inside the window's height, the window moves up to end
    // 12 pixels above it (top at least 0).
    void AvoidCursor(int32_t mouseX, int32_t mouseY) override;
    int ShowToolTipWindow(bool show) override;
    bool UsesDelay() const override { return true; }

protected:
    CMWinNode* MakeNode() override;
};

// The game's basic tooltip window as its tooltip-window part, made under
// the shell's root window with kind on the first call; null when it cannot
// be made.
CCustomToolTipWin* GetBasicToolTipWnd(int32_t kind);
void ReleaseBasicToolTipWnd();
