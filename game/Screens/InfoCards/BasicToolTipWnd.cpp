/*
 * Runs the one shared window that shows plain text tooltips. GetBasicToolTipWnd makes it on first
 * use, and ReleaseBasicToolTipWnd destroys it. SetToolTip measures a text with the control's font,
 * sizes the window around it and keeps it on the screen. AvoidCursor then only moves the window,
 * and ShowToolTipWindow only shows or hides it. Initialize has to come before measuring, as it
 * sets the base and largest sizes that the measuring reads.
 */
#include "game/Screens/InfoCards/BasicToolTipWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "game/Screens/Nodes/ToolTipWndNode.h"
#include "platform/gfx/GfxRecords.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
constexpr const char* BASIC_TOOLTIP_LAYOUT = "screens/ToolTipWnd.zudedo";
constexpr const char* BASIC_TOOLTIP_TEXT = "Tooltip_PictureTip_Title";
constexpr const char* BASIC_TOOLTIP_BACK = "Tooltip_PictureTip_Back";
// The measure does not centre vertically and does not clip: the text's
// own rectangle, however many lines it takes.
constexpr int32_t MEASURE_FLAGS_CLEARED = 0x4;
constexpr int32_t MEASURE_FLAGS_SET = 0x100;
constexpr int32_t MOUSE_CLEARANCE = 12;

// Set by GetBasicToolTipWnd and reset by the destructor, so a call after the release makes a new
// window.
CBasicToolTipWnd* g_BasicToolTipWnd = nullptr;

// The text without one trailing line break: a table text ending in one
// would show an empty last line.
std::string WithoutTrailingBreak(const std::string& text)
{
    // Only one break is taken off: a text ending in two keeps the first of them.
    if (!text.empty() && text.back() == '\n') {
        return text.substr(0, text.size() - 1);
    }
    return text;
}
} // namespace

CBasicToolTipWnd::CBasicToolTipWnd(MWin* parent, int32_t kind) : classEditFieldWin(parent), CCustomToolTipWin(kind)
{
    // Hiding the tooltip sends no fresh mouse move to the window under it.
    SetRefreshHoverOnHide(false);
    SetName("BasicToolTipWnd");
    SetLayoutFile(BASIC_TOOLTIP_LAYOUT);
}

CBasicToolTipWnd::~CBasicToolTipWnd()
{
    // The check lets another instance of the class be destroyed without losing the shared one.
    if (g_BasicToolTipWnd == this) {
        g_BasicToolTipWnd = nullptr;
    }
    // The manager may already be gone at shutdown. While it exists, it must not go on listing a
    // window that is being destroyed.
    if (CToolTipManager* manager = GetToolTipManager()) {
        manager->UnregisterToolTipWindow(this);
    }
    CancelToolTipDelays();
}

void CBasicToolTipWnd::Initialize()
{
    // SetToolTip calls this for every tooltip, so later calls must return at once and keep the
    // sizes set the first time.
    if (IsInitialized()) {
        return;
    }
    // The name is tied to its index before the controls are created from the layout; SetToolTip
    // later fetches the control by that index.
    SetControlName(BASIC_TOOLTIP_TEXT, CONTROL_TEXT);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    const char* const names[] = {BASIC_TOOLTIP_TEXT};
    WarnMissingControls("BasicToolTipWnd", names, 1, "plain tooltips show no text");
    if (const MWin* back = FindDescendantByName(BASIC_TOOLTIP_BACK)) {
        // A back without an area is ignored, and the window keeps the size it has.
        if (back->GetWidth() > 0 && back->GetHeight() > 0) {
            SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
        }
    }
    // Base, design and largest size are all read from the current size, so they must follow the
    // resize to the back.
    SetBaseSize(uint16_t(GetWidth()), uint16_t(GetHeight()));
    SetDesignSize(std::max<int16_t>(GetWidth(), 1), std::max<int16_t>(GetHeight(), 1));
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    GetToolTipScreenSize(screenWidth, screenHeight);
    SetMaxSize(uint16_t(std::min<int32_t>(2 * GetWidth(), UINT16_MAX)), uint16_t(screenHeight));
    classEditFieldWin::Initialize();
}

int CBasicToolTipWnd::SetToolTip(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY,
                                 const platform::RECT* /*ownerRect*/, CToolTipData* tip)
{
    // Result 0 means that the tooltip could not be set up: no layout, text control, font manager
    // or font. Those checks come before the window is resized or given new text. Result 1 also
    // covers an empty tooltip and an unchanged one.
    if (!HasLayout()) {
        return 0;
    }
    Initialize();
    MWin* control = GetControl(CONTROL_TEXT);
    // A null tip and an empty text are handled alike: the old text is wiped, so it cannot show up
    // again, and nothing is measured.
    if (tip == nullptr || tip->GetText().empty()) {
        SetPosition(localX, localY);
        if (control != nullptr) {
            SetStaticText(CONTROL_TEXT, "");
        }
        return 1;
    }
    if (control == nullptr) {
        return 0;
    }
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    GetToolTipScreenSize(screenWidth, screenHeight);
    int32_t x = screenX;
    int32_t y = screenY;
    // Changes x and y through the captured references. On a screen 1920 wide, a window 300 wide at
    // x 1700 would end at 2000, so x becomes 1619.
    const auto keepOnScreen = [&](int32_t width, int32_t height) {
        if (x + width > screenWidth) {
            x = screenWidth - width - 1;
        }
        if (y + height > screenHeight) {
            y = screenHeight - height - 1;
        }
    };
    // A non-zero refresh value forces a new measurement even when the text is the same.
    if (tip->GetRefresh() == 0 && tip->GetText() == control->GetText()) {
        // The same text again: a shown tooltip stays where it is.
        if (IsHidden(true)) {
            // The window still has the size worked out for this text, so only its position is
            // brought up to date.
            keepOnScreen(GetWidth(), GetHeight());
            SetPosition(x, y);
            RecalculateRects();
        }
        return 1;
    }
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    if (fonts == nullptr) {
        return 0;
    }
    SmartPtr<CFontWrapper> font;
    font.Attach(fonts->FindFont(control->GetFontName()));
    if (!font) {
        return 0;
    }
    const std::string text = WithoutTrailingBreak(tip->GetText());
    const uint32_t flags = uint32_t((control->GetTextFormatFlags() & ~MEASURE_FLAGS_CLEARED) | MEASURE_FLAGS_SET);
    const int32_t baseWidth = GetBaseWidth();
    const int32_t maxWidth = GetMaxWidth();
    const int32_t maxHeight = GetMaxHeight();
    int32_t width = baseWidth;
    int32_t height = GetBaseHeight();
    // Wider candidates, in whole base widths, until the text fits the
    // screen's height.
    const int32_t steps = baseWidth > 0 ? maxWidth / baseWidth : 0;
    // With a base width of 200 and a largest width of 400, steps is 2 and the loop runs once, for
    // 400. The first candidate whose height fits wins; if none fits, the last one stands and is
    // cut to the screen below. Without any step the base size is used.
    for (int32_t multiple = 2; multiple <= steps; ++multiple) {
        const int32_t candidate = baseWidth * multiple;
        std::string wrapped;
        // When wrapping fails, the text is measured as it came.
        if (FAILED(fonts->FitTextToWidth(control->GetFontName(), text.c_str(), candidate, wrapped))) {
            wrapped = text;
        }
        GFXRect rect;
        rect.left = 0;
        rect.top = 0;
        rect.right = candidate;
        rect.bottom = maxHeight;
        font->CalcTextRect(wrapped.c_str(), rect, flags, -1);
        // The measured text replaces the control's share of the window, so the margins stay. With
        // a window 200 wide, a control 180 wide and a text 300 wide, the result is 200 + 300 - 180
        // = 320.
        width = GetWidth() + (rect.right - rect.left) - control->GetWidth();
        height = GetHeight() + (rect.bottom - rect.top) - control->GetHeight();
        if (height <= maxHeight) {
            break;
        }
    }
    // One pixel less than the screen leaves keepOnScreen a valid place: on a height of 1080, a
    // window cut to 1079 at y 50 moves to 1080 - 1079 - 1 = 0.
    if (width > screenWidth) {
        width = screenWidth - 1;
    }
    if (height > screenHeight) {
        height = screenHeight - 1;
    }
    keepOnScreen(width, height);
    // The controls are laid out again only when the size changes; otherwise moving the window is
    // enough.
    if (width == GetWidth() && height == GetHeight()) {
        SetPosition(x, y);
        RecalculateRects();
    } else {
        SetRectAndRelayout(width, height, x, y);
    }
    // Unwrapped: the control wraps it as it draws.
    SetStaticText(CONTROL_TEXT, text.c_str());
    return 1;
}

void CBasicToolTipWnd::AvoidCursor(int32_t /*mouseX*/, int32_t mouseY)
{
    const int32_t top = GetY();
    const int32_t height = GetHeight();
    // Only the height counts, so a mouse beside the window moves it too. A mouse exactly on the
    // top or bottom edge does not.
    if (!(top < mouseY && mouseY < top + height)) {
        return;
    }
    // With the mouse at 330 and a height of 60, the new top is 330 - 60 - 12 = 258 and the window
    // ends at 318.
    const int32_t newTop = std::max(mouseY - height - MOUSE_CLEARANCE, 0);
    if (newTop != top) {
        SetPosition(GetX(), newTop);
        RecalculateRects();
    }
}

int CBasicToolTipWnd::ShowToolTipWindow(bool show)
{
    if (!show) {
        Hide(false);
    } else if (IsHidden(false)) {
        // A window already visible is neither raised nor shown again.
        BringToFront(true);
        Show();
    }
    // Reports the state the window really ended in, not the one asked for.
    return IsHidden(false) ? 0 : 1;
}

CMWinNode* CBasicToolTipWnd::MakeNode()
{
    return new (std::nothrow) CToolTipWndNode();
}

CCustomToolTipWin* GetBasicToolTipWnd(int32_t kind)
{
    // The kind counts only when the window is made; later calls get the same window whatever kind
    // they pass. Without a root window nothing is stored, so the next call tries again.
    if (g_BasicToolTipWnd == nullptr) {
        MWin* root = MWin::GetAnchorWindow();
        if (root == nullptr) {
            return nullptr;
        }
        g_BasicToolTipWnd = new (std::nothrow) CBasicToolTipWnd(root, kind);
        if (g_BasicToolTipWnd != nullptr) {
            g_BasicToolTipWnd->LoadResources();
        }
    }
    return g_BasicToolTipWnd;
}

void ReleaseBasicToolTipWnd()
{
    // The destructor forgets the instance; a window's destructor leaves its
    // children, so the layout's controls go first.
    if (g_BasicToolTipWnd != nullptr) {
        g_BasicToolTipWnd->DeleteAllChildren();
    }
    // Deleting null does nothing, so a release without a window, or a second one, is harmless.
    delete g_BasicToolTipWnd;
}
