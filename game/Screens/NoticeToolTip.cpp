/*
 * Shows a notice's picture and wrapped text in one shared tooltip window that grows downwards with
 * its text. SetToolTip does the work for each tip: it runs Initialize, which records the layout
 * heights once, then fills the picture and title, measures the text and places the window against
 * its owner. ShowToolTipWindow afterwards only raises and shows, or hides, what was placed. A
 * file-level pointer holds the window; the destructor and ForgetNoticeToolTipWindow both clear it,
 * after which GetNoticeToolTipWindow makes a new one.
 */
#include "game/Screens/NoticeToolTip.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/Renderer/GFXTypes.h"
#include "game/Screens/Nodes/ToolTipWndNode.h"
#include "game/Screens/ScreenPictures.h"
#include "platform/font/TextLayout.h"
#include "platform/gfx/GfxRecords.h"

#include <algorithm>
#include <new>

namespace
{
constexpr const char* NOTICE_TOOLTIP_LAYOUT = "screens/NoticeTooltipWnd.zudedo";
// The window's text wraps at words as the title control draws it; the
// measure itself neither clips nor stops at the box's bottom.
constexpr uint32_t NOTICE_TOOLTIP_MEASURE_FLAGS = 0x500u | platform::DT_WORDBREAK;

CEventListEntryTooltip* g_NoticeToolTipWindow = nullptr;
} // namespace

// A null image becomes "" because a std::string must not be built from a null pointer.
CEventListEntryTooltipData::CEventListEntryTooltipData(const char* image, const char* text)
    : CToolTipData(NOTICE_TOOLTIP_KIND), m_Image(image != nullptr ? image : "")
{
    SetText(text);
}

CEventListEntryTooltipData::~CEventListEntryTooltipData() = default;

CEventListEntryTooltip::CEventListEntryTooltip(MWin* parent)
    : classEditFieldWin(parent), CCustomToolTipWin(CEventListEntryTooltipData::NOTICE_TOOLTIP_KIND)
{
    SetName("EventListEntryToolTipWnd");
    SetLayoutFile(NOTICE_TOOLTIP_LAYOUT);
    LoadResources();
    SetMouseTransparent(true);
}

CEventListEntryTooltip::~CEventListEntryTooltip()
{
    // Cleared only while it points at this window, so the end of another instance leaves the
    // shared one reachable.
    if (g_NoticeToolTipWindow == this) {
        g_NoticeToolTipWindow = nullptr;
    }
    if (CToolTipManager* manager = GetToolTipManager()) {
        manager->UnregisterToolTipWindow(this);
    }
    // A pending delay must not show a window that is gone.
    CancelToolTipDelays();
}

void CEventListEntryTooltip::Initialize()
{
    // SetToolTip calls this for each tip and later resizes the back and title. Without the early
    // return a second run would record their grown heights as layout heights, and growth would be
    // measured from the wrong base.
    if (IsInitialized()) {
        return;
    }
    SetControlName("Notice_Tooltip_Entry_Container", CONTROL_CONTAINER);
    SetControlName("Notice_Tooltip_Entry_Back", CONTROL_BACK);
    SetControlName("Notice_Tooltip_Entry_Image", CONTROL_IMAGE);
    SetControlName("Notice_Tooltip_Entry_Tip_Title", CONTROL_TITLE);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // The window takes over the container's position before the container moves to (0, 0); in the
    // other order GetX and GetY would no longer give the layout's position. Without a container
    // the window's present size becomes the base size.
    if (MWin* container = GetControl(CONTROL_CONTAINER)) {
        const uint16_t width = container->GetWidth();
        const uint16_t height = container->GetHeight();
        SetRectAndRelayout(width, height, container->GetX(), container->GetY());
        container->SetPosition(0, 0);
        SetBaseSize(width, height);
        SetSize(width, height);
    } else {
        SetBaseSize(GetWidth(), GetHeight());
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        m_BackHeight = back->GetHeight();
    }
    if (const MWin* title = GetControl(CONTROL_TITLE)) {
        m_TitleHeight = title->GetHeight();
    }
    for (uint32_t control : {CONTROL_CONTAINER, CONTROL_BACK, CONTROL_TITLE, CONTROL_IMAGE}) {
        SetControlMouseTransparent(control, true, false);
    }
    classEditFieldWin::Initialize();
}

CMWinNode* CEventListEntryTooltip::MakeNode()
{
    return new (std::nothrow) CToolTipWndNode();
}

// CalcTextRect writes the wrapped text's extent back into the rectangle, so its height afterwards
// is the result. The bottom passed in is only a starting value, as the measure does not stop
// there.
int32_t CEventListEntryTooltip::MeasureTitleHeight(const char* text) const
{
    const MWin* title = GetControl(CONTROL_TITLE);
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    if (title == nullptr || fonts == nullptr) {
        return 0;
    }
    SmartPtr<CFontWrapper> font;
    font.Attach(fonts->FindFont(title->GetFontName()));
    if (!font) {
        return 0;
    }
    // Within the title's own width: the lines break where the title draws them.
    GFXRect rect;
    rect.right = title->GetWidth();
    rect.bottom = GetBaseHeight();
    font->CalcTextRect(text, rect, NOTICE_TOOLTIP_MEASURE_FLAGS, -1);
    return rect.bottom - rect.top;
}

int CEventListEntryTooltip::SetToolTip(int32_t /*localX*/, int32_t /*localY*/, int32_t screenX, int32_t screenY,
                                       const platform::RECT* ownerRect, CToolTipData* tip)
{
    if (tip == nullptr) {
        return 0;
    }
    Initialize();
    // A tip of another class is turned down here, before the picture, text or position is touched.
    const auto* notice = dynamic_cast<const CEventListEntryTooltipData*>(tip);
    if (notice == nullptr) {
        return 0;
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        // An empty picture rather than one the painter waits on for ever.
        const std::string picture = ResolveScreenPicture("CEventListEntryTooltip", notice->GetImage());
        SetPictureFrame(CONTROL_IMAGE, picture.c_str(), true);
    }
    // The window grows by what the text needs over the title's layout
    // height; the layout's space around the title stays. It never gets
    // smaller than the layout: a short or empty text still shows the
    // picture whole.
    int32_t growth = 0;
    MWin* title = GetControl(CONTROL_TITLE);
    if (title != nullptr) {
        title->SetText(notice->GetText().c_str());
        // Example: with a layout title height of 40, a text offset of 4 and a measured height of
        // 60, needed is 64 and growth 24. A measured height of 30 needs 34, and the negative
        // difference is held at 0.
        const int32_t needed = title->GetTextOffsetY() + MeasureTitleHeight(title->GetText());
        growth = std::max(0, needed - int32_t(m_TitleHeight));
    }
    const int32_t height = int32_t(GetBaseHeight()) + growth;
    const int32_t anchorRight = ownerRect != nullptr ? ownerRect->right : screenX;
    const int32_t anchorTop = ownerRect != nullptr ? ownerRect->top : screenY;
    // The window's right edge meets the anchor: an owner with right 500 and top 200 puts a window
    // 300 wide at x 200, y 199.
    SetRectAndRelayout(GetBaseWidth(), height, anchorRight - int32_t(GetWidth()), anchorTop - 1);
    // Back and title are sized from the recorded layout heights, not from their current ones, so
    // growth does not add up from one tip to the next and a short text shrinks them again.
    if (MWin* back = GetControl(CONTROL_BACK)) {
        back->SetSize(back->GetWidth(), uint16_t(int32_t(m_BackHeight) + growth));
    }
    if (title != nullptr) {
        title->SetSize(title->GetWidth(), uint16_t(int32_t(m_TitleHeight) + growth));
    }
    return 1;
}

void CEventListEntryTooltip::AvoidCursor(int32_t /*mouseX*/, int32_t /*mouseY*/) {}

int CEventListEntryTooltip::ShowToolTipWindow(bool show)
{
    if (show) {
        BringToFront(true);
        Show();
    } else {
        Hide(true);
    }
    // Reports the window's actual state after the call, 1 for visible, rather than echoing the
    // request.
    return IsHidden(false) ? 0 : 1;
}

// The parent counts only on the call that makes the window; later calls return the existing one
// whatever parent they pass.
CCustomToolTipWin* GetNoticeToolTipWindow(MWin* parent)
{
    if (g_NoticeToolTipWindow == nullptr) {
        g_NoticeToolTipWindow = new (std::nothrow) CEventListEntryTooltip(parent);
    }
    return g_NoticeToolTipWindow;
}

void ForgetNoticeToolTipWindow()
{
    // Deletes nothing. The window's destructor then finds a pointer that is not its own and leaves
    // it alone.
    g_NoticeToolTipWindow = nullptr;
}
