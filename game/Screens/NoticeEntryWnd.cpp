/*
 * Runs the two kinds of row in the main window's notice list: a category header, and a single
 * notice shown either as a small icon or opened with its text. Both load a layout, take their
 * buttons' messages themselves and pass clicks to the CMainGameWnd above their list, which does
 * the toggling, following and removing. A notice row records its layout heights once, fills its
 * controls from the report item it references, then shows the controls of its current form. Ticks
 * add up the shown time in the item until an opened row closes itself and has the list laid out
 * again.
 */
#include "game/Screens/NoticeEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/GFXTypes.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Game/ReportItem.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/NoticeToolTip.h"
#include "game/Screens/ScreenPictures.h"
#include "platform/font/TextLayout.h"

#include <algorithm>
#include <set>
#include <string>

namespace
{
constexpr const char* NOTICE_ENTRY_NAME = "MainGameWnd_EventEntry";
constexpr const char* NOTICE_ENTRY_LAYOUT = "screens/NoticeEntryWnd.zudedo";
constexpr const char* NOTICE_CATEGORY_ENTRY_LAYOUT = "screens/NoticeCatagoryEntryWnd.zudedo";
constexpr const char* NOTICE_CATEGORY_SIZE_CONTROL = "Notice_Entry_Container";
// Measured as the title draws: wrapped at words, neither clipped nor cut
// at the box's bottom.
constexpr uint32_t NOTICE_ENTRY_MEASURE_FLAGS = 0x500u | platform::DT_WORDBREAK;

// This code and the spinner code are also the two ends of IsNoticeMessageRange, so changing either
// one moves the range of messages the rows keep from their base class.
constexpr uint32_t NOTICE_MSG_BUTTON_CLICKED = 0x8020;
constexpr uint32_t NOTICE_MSG_BUTTON_RIGHT_CLICKED = 0x8021;
constexpr uint32_t NOTICE_MSG_SWALLOWED = 0x802C;
constexpr uint32_t NOTICE_MSG_SPINNER_CHANGED = 0x8050;

// The look of one category header: its icon, the tint laid over it as 0 to 255 per channel, and
// the name shown as its tooltip.
struct SNoticeCategoryLook
{
    const char* icon;
    int32_t red;
    int32_t green;
    int32_t blue;
    const char* name;
};

// Categories 1..7; category 0 has no header.
constexpr SNoticeCategoryLook NOTICE_CATEGORY_LOOKS[7] = {
    {"Gfx\\Icons\\EventCategory_Domestic.png", 198, 236, 207, "Domestic Events"},
    {"Gfx\\Icons\\EventCategory_Cities.png", 198, 236, 207, "City Events"},
    {"Gfx\\Icons\\EventCategory_Units.png", 198, 230, 227, "Unit Events"},
    {"Gfx\\Icons\\Event_War.png", 240, 95, 61, "Battle Events"},
    {"Gfx\\Icons\\EventCategory_Spells.png", 250, 204, 247, "Spell Events"},
    {"Gfx\\Icons\\EventCategory_Tech.png", 195, 225, 242, "Technology Events"},
    {"Gfx\\Icons\\EventCategory_AI.png", 200, 20, 20, "AI Events"},
};

const SNoticeCategoryLook* FindNoticeCategoryLook(int32_t category)
{
    // Category 3 reads index 2; categories 0 and 8 give null, which callers must expect.
    return category >= 1 && category <= 7 ? &NOTICE_CATEGORY_LOOKS[category - 1] : nullptr;
}

// The list is rebuilt whole on every change: a picture that is refused is
// reported the first time only, then left out without a line.
std::string ResolveNoticePicture(const char* what, const std::string& name)
{
    // The set lasts as long as the program and is keyed by name alone. A name refused for one kind
    // of row is skipped for the other too, and is not looked up again even if the picture appears
    // later. It has no lock, so calls must come from one thread at a time.
    static std::set<std::string> refused;
    if (name.empty() || refused.count(name) != 0) {
        return std::string();
    }
    std::string picture = ResolveScreenPicture(what, name);
    if (picture.empty()) {
        refused.insert(name);
    }
    return picture;
}

bool IsNoticeMessageRange(uint32_t code)
{
    // The swallowed and spinner codes lie inside this range too, so the handlers must test for
    // them first: they answer 1, the rest of the range 0.
    return code >= NOTICE_MSG_BUTTON_CLICKED && code <= NOTICE_MSG_SPINNER_CHANGED;
}

// Gives the height the text takes in the control's own font at its present width. Without a draw
// manager, font or text it gives 0, which callers treat as no need to grow.
int32_t MeasureNoticeText(const MWin& control, const char* text)
{
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    if (fonts == nullptr || text == nullptr) {
        return 0;
    }
    SmartPtr<CFontWrapper> font;
    font.Attach(fonts->FindFont(control.GetFontName()));
    if (!font) {
        return 0;
    }
    // The rectangle goes in with the control's size, whose width sets where lines wrap, and the
    // measured height is read back from it.
    GFXRect rect;
    rect.right = control.GetWidth();
    rect.bottom = control.GetHeight();
    font->CalcTextRect(text, rect, NOTICE_ENTRY_MEASURE_FLAGS, -1);
    return rect.bottom - rect.top;
}

void SetNoticeControlHeight(MWin* control, int32_t height)
{
    if (control != nullptr) {
        // The floor of 1 comes before the narrowing: a height of -5 would otherwise turn into
        // 65531 as a uint16_t.
        control->SetSize(control->GetWidth(), uint16_t(std::max(height, 1)));
    }
}
} // namespace

CMainGameWnd* FindNoticeRowOwner(const CCustomListBoxEntry& row)
{
    // The search starts at the list and climbs through the parents on each call, so no pointer to
    // the main window is kept that could outlive it. A row whose list lies outside a main window
    // gets null, and its clicks then do nothing.
    for (MWin* window = row.GetOwnerList(); window != nullptr; window = window->GetParent()) {
        if (auto* main = dynamic_cast<CMainGameWnd*>(window)) {
            return main;
        }
    }
    return nullptr;
}

// ---- CMainGameCategoryEntryWnd ----

CMainGameCategoryEntryWnd::CMainGameCategoryEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(NOTICE_ENTRY_NAME);
    SetControlName("Notice_Entry_Back", CONTROL_BACK);
    SetControlName("Notice_Entry_Title", CONTROL_COUNT);
    SetControlName("Notice_Entry_Title_Back", CONTROL_COUNT_BACK);
    SetControlName("Notice_Entry_Image", CONTROL_IMAGE);
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(NOTICE_CATEGORY_ENTRY_LAYOUT))) {
        return;
    }
    // The container has no control id in this row, so it is found by name; the row takes its size.
    if (MWin* container = FindDescendantByName(NOTICE_CATEGORY_SIZE_CONTROL)) {
        SetSize(container->GetWidth(), container->GetHeight());
    }
    // The backs lie inside the container: their clicks come to the row.
    RouteButtonMessagesToSelf();
    // The icon and the count's back lie over the clickable back; letting the mouse through keeps
    // the whole header clickable.
    SetControlMouseTransparent(CONTROL_IMAGE, true, false);
    SetControlMouseTransparent(CONTROL_COUNT_BACK, true, false);
}

void CMainGameCategoryEntryWnd::SetCategory(int32_t category)
{
    // A category outside 1..7 clears the picture and the tooltip but leaves the image's tint as it
    // was.
    m_Category = category;
    const SNoticeCategoryLook* look = FindNoticeCategoryLook(category);
    if (MWin* image = GetControl(CONTROL_IMAGE)) {
        const std::string picture =
            look != nullptr ? ResolveNoticePicture("CMainGameCategoryEntryWnd", look->icon) : std::string();
        SetPictureFrame(CONTROL_IMAGE, picture.c_str(), true);
        if (look != nullptr) {
            image->EnableTint(true);
            image->SetTintColorRGB(look->red, look->green, look->blue);
        }
    }
    SetControlToolTipText(CONTROL_BACK, look != nullptr ? look->name : nullptr, TOOLTIP_WINDOW_BASIC);
}

void CMainGameCategoryEntryWnd::SetCount(int32_t count)
{
    // Kept even when the layout failed to load and there is no control to show it.
    m_Count = count;
    if (GetControl(CONTROL_COUNT) != nullptr) {
        SetStaticTextNumber(CONTROL_COUNT, count, true, nullptr);
    }
}

void CMainGameCategoryEntryWnd::SetCollapsed(int32_t collapsed)
{
    m_Collapsed = collapsed;
    // The count shows only on a collapsed header: collapsed 0 passes true for hide, any other
    // value false.
    HideControl(CONTROL_COUNT, collapsed == 0, false);
    HideControl(CONTROL_COUNT_BACK, collapsed == 0, false);
}

intptr_t CMainGameCategoryEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits of the message name the control that sent it.
    const uint32_t control = message & 0xFFFFu;
    // A left click folds or unfolds the category, a right click clears it. Either is answered with
    // 1 even when no main window is found, so it goes no further.
    if (code == NOTICE_MSG_BUTTON_CLICKED && control == CONTROL_BACK) {
        if (CMainGameWnd* main = FindNoticeRowOwner(*this)) {
            main->ToggleNoticeCategory(m_Category);
        }
        return 1;
    }
    if (code == NOTICE_MSG_BUTTON_RIGHT_CLICKED && control == CONTROL_BACK) {
        if (CMainGameWnd* main = FindNoticeRowOwner(*this)) {
            main->ClearNoticeCategory(m_Category);
        }
        return 1;
    }
    if (code == NOTICE_MSG_SWALLOWED || code == NOTICE_MSG_SPINNER_CHANGED) {
        return 1;
    }
    // The other notice codes end here with 0 and do not reach the base class.
    if (IsNoticeMessageRange(code)) {
        return 0;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

const char* CMainGameCategoryEntryWnd::GetCategoryName(int32_t category)
{
    const SNoticeCategoryLook* look = FindNoticeCategoryLook(category);
    // The string is a literal from the table, so callers neither free nor copy it to keep it; null
    // outside 1..7.
    return look != nullptr ? look->name : nullptr;
}

const char* CMainGameCategoryEntryWnd::GetCategoryIcon(int32_t category)
{
    const SNoticeCategoryLook* look = FindNoticeCategoryLook(category);
    return look != nullptr ? look->icon : nullptr;
}

// ---- CMainGameEventEntryWnd ----

CMainGameEventEntryWnd::CMainGameEventEntryWnd(CCustomListBox* list, CReportItem* item, int32_t expanded)
    : CCustomListBoxEntry(list), m_Item(item), m_Expanded(expanded)
{
    // m_Item is a plain pointer, so the reference is counted by hand: taken here, given back by
    // DropItem or the destructor. Making the row already counts as seeing the notice. A null item
    // is allowed and gives a blank row.
    if (m_Item != nullptr) {
        m_Item->AddRef();
        m_Item->SetUnseen(0);
    }
    SetName(NOTICE_ENTRY_NAME);
    SetControlName("Notice_Entry_Container", CONTROL_CONTAINER);
    SetControlName("Notice_Entry_Small_Back", CONTROL_SMALL_BACK);
    SetControlName("Notice_Entry_Image2", CONTROL_SMALL_IMAGE);
    SetControlName("Notice_Entry_Back", CONTROL_BACK);
    SetControlName("Notice_Entry_Title", CONTROL_TITLE);
    SetControlName("Notice_Entry_Image", CONTROL_IMAGE);
    // On failure the row stops here: the heights are not recorded and the row does not register
    // for updates.
    if (FAILED(LoadRowLayout(NOTICE_ENTRY_LAYOUT))) {
        return;
    }
    if (MWin* container = GetControl(CONTROL_CONTAINER)) {
        SetSize(container->GetWidth(), container->GetHeight());
        // This height and the back's and title's below must be read before UpdateContents resizes
        // the controls, because SetRowHeight measures all growth from them.
        m_CollapsedHeight = container->GetHeight();
    }
    RouteButtonMessagesToSelf();
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        m_BackHeight = back->GetHeight();
    }
    if (const MWin* title = GetControl(CONTROL_TITLE)) {
        m_TitleHeight = title->GetHeight();
    }
    SetControlMouseTransparent(CONTROL_IMAGE, true, false);
    SetControlMouseTransparent(CONTROL_SMALL_IMAGE, true, false);
    UpdateContents();
    ApplyExpandedState();
    RegisterForUpdates();
}

CMainGameEventEntryWnd::~CMainGameEventEntryWnd()
{
    if (m_Item != nullptr) {
        m_Item->Release();
    }
}

void CMainGameEventEntryWnd::DropItem()
{
    if (m_Item != nullptr) {
        // The pointer is cleared after the release so the destructor does not release the item
        // twice. The controls keep their old contents until UpdateContents runs.
        m_Item->Release();
        m_Item = nullptr;
    }
}

void CMainGameEventEntryWnd::Show()
{
    CCustomListBoxEntry::Show();
    // Applied again after the base's Show, so only the controls of the current form are left
    // visible.
    ApplyExpandedState();
}

void CMainGameEventEntryWnd::SetRowHeight(int32_t height)
{
    // Growth is counted from the recorded heights, not the current ones, so repeated calls do not
    // add up. With a collapsed row of 40, a back of 36 and a title of 30, a height of 70 gives
    // growth 30, a back of 66 and a title of 60; a height of 40 restores the layout.
    const int32_t growth = height - int32_t(m_CollapsedHeight);
    SetNoticeControlHeight(GetControl(CONTROL_BACK), int32_t(m_BackHeight) + growth);
    SetNoticeControlHeight(GetControl(CONTROL_TITLE), int32_t(m_TitleHeight) + growth);
    if (MWin* container = GetControl(CONTROL_CONTAINER)) {
        SetNoticeControlHeight(container, height);
        SetSize(container->GetWidth(), container->GetHeight());
    } else if (height > 0) {
        SetSize(GetWidth(), uint16_t(height));
    }
}

void CMainGameEventEntryWnd::UpdateContents()
{
    // A row whose item was dropped is blanked, tooltip included, and keeps its height.
    if (m_Item == nullptr) {
        if (GetControl(CONTROL_SMALL_IMAGE) != nullptr) {
            SetPictureFrame(CONTROL_SMALL_IMAGE, "", true);
        }
        if (GetControl(CONTROL_IMAGE) != nullptr) {
            SetPictureFrame(CONTROL_IMAGE, "", true);
        }
        if (GetControl(CONTROL_TITLE) != nullptr) {
            SetStaticText(CONTROL_TITLE, "");
        }
        SetControlToolTip(CONTROL_SMALL_BACK, nullptr);
        return;
    }
    const std::string picture = ResolveNoticePicture("CMainGameEventEntryWnd", GetNoticePicture(*m_Item));
    SmartPtr<CEventListEntryTooltipData> tip(
        new CEventListEntryTooltipData(picture.c_str(), m_Item->GetText().c_str()));
    // The tooltip sits on the small back because the collapsed form shows only an icon; the text
    // is read there.
    SetControlToolTip(CONTROL_SMALL_BACK, tip.Get());
    const uint32_t tint = ColourToARGB(m_Item->GetTint().data());
    // Both icons are filled whatever the form, so ApplyExpandedState only has to switch visibility
    // when the row closes.
    for (uint32_t control : {CONTROL_SMALL_IMAGE, CONTROL_IMAGE}) {
        if (MWin* image = GetControl(control)) {
            SetPictureFrame(control, picture.c_str(), true);
            image->EnableTint(true);
            image->SetTintColor(tint, false);
        }
    }
    const MWin* title = GetControl(CONTROL_TITLE);
    if (title != nullptr) {
        SetStaticText(CONTROL_TITLE, m_Item->GetText().c_str());
    }
    if (m_Expanded != 0 && title != nullptr) {
        // The row grows by what the text needs over the title's layout
        // height; never below the collapsed row, which the large icon fills.
        const int32_t needed = title->GetTextOffsetY() + MeasureNoticeText(*title, title->GetText());
        // With a title of 30, a text offset of 4 and a measured text of 56, needed is 60 and a
        // collapsed height of 40 becomes 70. A text needing only 20 leaves the row at 40.
        SetRowHeight(int32_t(m_CollapsedHeight) + std::max(0, needed - int32_t(m_TitleHeight)));
    } else {
        SetRowHeight(m_CollapsedHeight);
    }
}

// Switches between the two forms by visibility alone. It does not touch the row's height, so a
// change of form also needs SetRowHeight.
void CMainGameEventEntryWnd::ApplyExpandedState()
{
    const bool expanded = m_Expanded != 0;
    HideControl(CONTROL_SMALL_BACK, expanded, false);
    HideControl(CONTROL_SMALL_IMAGE, expanded, false);
    HideControl(CONTROL_BACK, !expanded, false);
    HideControl(CONTROL_TITLE, !expanded, false);
    HideControl(CONTROL_IMAGE, !expanded, false);
}

void CMainGameEventEntryWnd::UpdateExpandTimer(uint32_t elapsedMs)
{
    if (m_Item == nullptr || m_Expanded == 0) {
        return;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t limit = defs != nullptr ? defs->GetExpandedEventTime() : DEFAULT_EXPANDED_TIME_MS;
    // The time is kept in the item, so it carries on when the list is rebuilt with new rows. With
    // a limit of 5000, a shown time of 4990 and a tick of 16, it reaches 5006 and adding stops, so
    // it cannot run on and overflow. A notice still at age 0 then waits at 5006 and closes on the
    // first tick after its age rises.
    if (m_Item->GetShownTime() <= limit) {
        m_Item->SetShownTime(m_Item->GetShownTime() + int32_t(elapsedMs));
    }
    // Notices of the turn being played stay open: the player has not seen
    // the turn through.
    if (m_Item->GetShownTime() <= limit || m_Item->GetAge() <= 0) {
        return;
    }
    m_Expanded = 0;
    // The item is told as well, since the row's own flag is lost with the row.
    m_Item->SetExpanded(0);
    ApplyExpandedState();
    SetRowHeight(m_CollapsedHeight);
    // Laid out only after the row has its new height, so the rows below close the gap.
    if (CCustomListBox* list = GetOwnerList()) {
        list->LayoutRows();
    }
}

intptr_t CMainGameEventEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    // The small back takes the clicks while collapsed, the large one while expanded; both act
    // alike.
    const bool fromBack = control == CONTROL_BACK || control == CONTROL_SMALL_BACK;
    if (code == NOTICE_MSG_BUTTON_CLICKED && fromBack) {
        if (CMainGameWnd* main = FindNoticeRowOwner(*this)) {
            // Following may rebuild the list; the row stays alive until its
            // deferred deletion, and holds its item.
            if (!main->FollowNotice(m_Item)) {
                // Reached only when FollowNotice returns false: a notice that cannot be followed
                // is dismissed by the click instead.
                main->RemoveNotice(this);
            }
        }
        return 1;
    }
    if (code == NOTICE_MSG_BUTTON_RIGHT_CLICKED && fromBack) {
        if (CMainGameWnd* main = FindNoticeRowOwner(*this)) {
            main->RemoveNotice(this);
        }
        return 1;
    }
    if (code == MWIN_TICK) {
        // The tick's param is the elapsed time in milliseconds. The tick ends here and is not
        // passed to the base class.
        UpdateExpandTimer(uint32_t(param));
        return 1;
    }
    if (code == NOTICE_MSG_SWALLOWED || code == NOTICE_MSG_SPINNER_CHANGED) {
        return 1;
    }
    if (IsNoticeMessageRange(code)) {
        return 0;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

std::string CMainGameEventEntryWnd::GetNoticePicture(const CReportItem& item)
{
    // The medallion stands in only when the item still has the default icon and names a medallion;
    // an icon of its own wins.
    if (item.GetIconImage() == CReportItem::DEFAULT_ICON_IMAGE && !item.GetMedallionImage().empty()) {
        return item.GetMedallionImage();
    }
    return item.GetIconImage();
}

// Packs red, green, blue, alpha floats into one value with alpha in the top byte. Clamping to
// 0..255 keeps a channel from spilling into its neighbour, and adding 0.5 rounds to nearest: {1.0,
// 0.5, 0.0, 1.0} gives 255, 128, 0 and 255, so 0xFFFF8000.
uint32_t CMainGameEventEntryWnd::ColourToARGB(const float rgba[4])
{
    const auto channel = [](float value) -> uint32_t {
        if (value >= 1.0f) {
            return 255u;
        }
        if (value <= 0.0f) {
            return 0u;
        }
        return uint32_t(value * 255.0f + 0.5f);
    };
    return channel(rgba[3]) << 24 | channel(rgba[0]) << 16 | channel(rgba[1]) << 8 | channel(rgba[2]);
}
