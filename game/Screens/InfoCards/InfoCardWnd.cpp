#include "game/Screens/InfoCards/InfoCardWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipManager.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardPictureRows.h"
#include "game/Screens/InfoCards/InfoCardSpacerEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/Nodes/ToolTipWndNode.h"

#include <algorithm>
#include <new>

namespace
{
constexpr const char* INFO_CARD_LAYOUT = "screens/InfoCardWnd.zudedo";
constexpr const char* INFO_CARD_CONTROL_NAMES[] = {"Info_Card_Back", "Info_Card_Gridlist_Back"};

// The commonest rows' layouts, loaded with the window so that the first
// card shows at once.
constexpr const char* INFO_CARD_ROW_LAYOUTS[] = {
    "screens/InfoCardSingleLineEntryWnd.zudedo",
    "screens/InfoCardSingleLineHeaderEntryWnd.zudedo",
    "screens/InfoCardTextEntryWnd.zudedo",
    "screens/InfoCardStatTitleEntryWnd.zudedo",
    "screens/InfoCardStatEntryWnd.zudedo",
    "screens/InfoCardStatGridEntryWnd.zudedo",
    "screens/InfoCardDescriptionEntryWnd.zudedo",
    "screens/InfoCardTitleEntryWnd.zudedo",
    "screens/InfoCardIconEntryWnd.zudedo",
    "screens/InfoCardBigIconEntryWnd.zudedo",
    "screens/InfoCardNumberEntryWnd.zudedo",
    "screens/InfoCardSpacerEntryWnd.zudedo",
    "screens/InfoCardTitleTintEntryWnd.zudedo",
    "screens/InfoCardDividerLineEntryWnd.zudedo",
    "screens/InfoCardShieldEntryWnd.zudedo",
    "screens/InfoCardIndentedSingleStatEntryWnd.zudedo",
    "screens/InfoCardDividedSingleStatEntryWnd.zudedo",
    "screens/InfoCardLargeSingleStatEntryWnd.zudedo",
    "screens/InfoCardDividedLargeSingleStatEntryWnd.zudedo",
};
// Tested first: nearly every card has a text row.
constexpr const char* INFO_CARD_TEXT_ROW_LAYOUT = "screens/InfoCardTextEntryWnd.zudedo";

CInfoCardWnd* g_InfoCardWnd = nullptr;
} // namespace

CInfoCardWnd::CInfoCardWnd(MWin* parent) : classEditFieldWin(parent), CCustomToolTipWin(TOOLTIP_WINDOW_INFO_CARD)
{
    // Hiding the card sends no fresh mouse move to the window under it:
    // that would only ask for the card again.
    SetRefreshHoverOnHide(false);
    SetName("InfoCardWnd");
    SetLayoutFile(INFO_CARD_LAYOUT);
    LoadResources();
    OnResourcesLoaded();
    SetMouseTransparent(true);
}

CInfoCardWnd::~CInfoCardWnd()
{
    if (g_InfoCardWnd == this) {
        g_InfoCardWnd = nullptr;
    }
    if (CToolTipManager* manager = GetToolTipManager()) {
        manager->UnregisterToolTipWindow(this);
    }
    // A pending delay must not show a window that is gone.
    CancelToolTipDelays();
    ReleaseHeldCard();
    // The grid may be gone already (a tree deletes the deepest windows
    // first): the rows forget their list by its handle.
    std::vector<CInfoCardEntryWnd*> rows;
    rows.swap(m_RowCache);
    for (CInfoCardEntryWnd* row : rows) {
        delete row;
    }
    m_ListGrid = nullptr;
}

void CInfoCardWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < 2; ++index) {
        SetControlName(INFO_CARD_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("InfoCardWnd", INFO_CARD_CONTROL_NAMES, 2, "cards show at the layout's size");
    if (MWin* back = GetControl(CONTROL_BACK)) {
        const int16_t width = back->GetWidth();
        const int16_t height = back->GetHeight();
        SetRectAndRelayout(width, height, back->GetX(), back->GetY());
        back->SetPosition(0, 0);
        SetBaseSize(uint16_t(width), uint16_t(height));
        SetDesignSize(std::max<int16_t>(width, 1), std::max<int16_t>(height, 1));
    } else {
        SetBaseSize(uint16_t(GetWidth()), uint16_t(GetHeight()));
    }
    m_ListGrid = dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_LIST));
    if (GetControl(CONTROL_LIST) != nullptr && m_ListGrid == nullptr) {
        EchoDebugMessage("WARNING: InfoCardWnd: 'Info_Card_Gridlist_Back' is no list grid, cards show no rows");
    }
    if (m_ListGrid != nullptr) {
        m_VerticalMargin = GetHeight() - m_ListGrid->GetHeight();
        m_HorizontalMargin = GetWidth() - m_ListGrid->GetWidth();
        m_GridBaseWidth = m_ListGrid->GetWidth();
        // Emptying the grid leaves the rows alive in the cache.
        m_ListGrid->SetOwnsEntries(false);
    }
    classEditFieldWin::Initialize();
}

int CInfoCardWnd::AreResourcesReady()
{
    if (!IsExtraLayoutReady(INFO_CARD_TEXT_ROW_LAYOUT)) {
        return 0;
    }
    for (const char* layout : INFO_CARD_ROW_LAYOUTS) {
        if (!IsExtraLayoutReady(layout)) {
            return 0;
        }
    }
    return 1;
}

void CInfoCardWnd::OnResourcesLoaded()
{
    if (m_RowLayoutsQueued) {
        return;
    }
    m_RowLayoutsQueued = true;
    for (const char* layout : INFO_CARD_ROW_LAYOUTS) {
        QueueExtraLayout(layout);
    }
}

void CInfoCardWnd::ReleaseResources()
{
    ReleaseHeldCard();
    classEditFieldWin::ReleaseResources();
}

intptr_t CInfoCardWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_BUTTON_CLICKED:
        return 1;
    default:
        return 0;
    }
}

void CInfoCardWnd::SetMessageData(CMessageData* /*data*/) {}

void CInfoCardWnd::Refresh() {}

void CInfoCardWnd::OnHide() {}

int CInfoCardWnd::SetToolTip(int32_t /*localX*/, int32_t /*localY*/, int32_t screenX, int32_t screenY,
                             const platform::RECT* ownerRect, CToolTipData* tip)
{
    if (tip == nullptr) {
        return 0;
    }
    const bool same = m_HeldCard != nullptr && m_HeldCard->IsSameToolTip(tip);
    const bool hidden = IsHidden(true);
    if (same && tip->GetRefresh() == 0) {
        // A card placed beside its control stays where it is while shown;
        // one at the mouse follows it.
        if (!hidden && m_HeldCard->GetPlacement() != INFO_CARD_AT_MOUSE) {
            return 1;
        }
    } else {
        // Another card while one follows the mouse: hide now, and let the
        // next request wait for the hover delay as a first one does.
        if (!hidden && !same && GetToolTipsDelay() != 0 && !UsesDelay()) {
            m_DeferredHide = 1;
            return 0;
        }
        Build(tip);
        if (m_HeldCard == nullptr) {
            return 0;
        }
    }
    int32_t x = screenX;
    int32_t y = screenY;
    if (m_HeldCard != nullptr && m_HeldCard->IsAnchoredToTile()) {
        PlaceBesideTile(x, y);
    } else {
        PlaceBesideControl(x, y, ownerRect);
    }
    SetPosition(x, y);
    RecalculateRects();
    return 1;
}

void CInfoCardWnd::AvoidCursor(int32_t /*mouseX*/, int32_t /*mouseY*/) {}

int CInfoCardWnd::ShowToolTipWindow(bool show)
{
    // Without a card held (a record that was none) there is nothing to show:
    // the rows left in the grid are another card's.
    if (show && m_DeferredHide == 0 && m_HeldCard != nullptr) {
        BringToFront(true);
        Show();
    } else {
        Hide(false);
        m_DeferredHide = 0;
    }
    return IsHidden(false) ? 0 : 1;
}

bool CInfoCardWnd::UsesDelay() const
{
    return !(m_HeldCard != nullptr && !IsHidden(true) && m_HeldCard->GetPlacement() == INFO_CARD_AT_MOUSE);
}

CInfoCardEntryWnd* CInfoCardWnd::AcquireEntryWnd(int32_t lineType)
{
    CInfoCardEntryWnd* row = nullptr;
    for (CInfoCardEntryWnd* cached : m_RowCache) {
        if (cached->GetLineType() == lineType && !cached->IsInUse()) {
            row = cached;
            break;
        }
    }
    if (row != nullptr) {
        ++m_RowsReused;
    } else {
        row = MakeInfoCardEntryWnd(lineType, m_ListGrid);
        if (row == nullptr) {
            return nullptr;
        }
        m_RowCache.push_back(row);
        row->SetDefaultSize(row->GetWidth(), row->GetHeight());
        ++m_RowsMade;
    }
    row->Reset();
    row->SetInUse(true);
    row->RestoreDefaultSize();
    return row;
}

void CInfoCardWnd::ReleaseCard()
{
    Hide(false);
    m_DeferredHide = 0;
    ReleaseHeldCard();
    if (m_ListGrid != nullptr) {
        m_ListGrid->RemoveAllEntries();
    }
    // A row's content may hold the card's objects too (a stat cell's card).
    for (CInfoCardEntryWnd* row : m_RowCache) {
        row->Reset();
        row->SetInUse(false);
    }
}

void CInfoCardWnd::SelectAlternateBackground(bool /*flag*/)
{
    if (MWin* back = GetControl(CONTROL_BACK)) {
        back->SetImageState(MWin::IMAGE_MOUSE_OVER);
    }
}

CMWinNode* CInfoCardWnd::MakeNode()
{
    return new (std::nothrow) CToolTipWndNode();
}

void CInfoCardWnd::Build(CToolTipData* tip)
{
    Initialize();
    ReleaseHeldCard();
    auto* card = dynamic_cast<CInfoCardToolTipBase*>(tip);
    if (card == nullptr) {
        // The rows of the last card stay; nothing is held.
        EchoDebugMessage("WARNING: InfoCardWnd: tooltip '%s' of kind %d is no info card, not shown",
                         tip->GetText().c_str(), tip->GetWindowKind());
        return;
    }
    card->AddRef();
    m_HeldCard = card;
    m_RowsMade = 0;
    m_RowsReused = 0;
    for (CInfoCardEntryWnd* row : m_RowCache) {
        row->SetInUse(false);
    }
    if (m_ListGrid != nullptr) {
        m_ListGrid->SetVariableLines(false);
        m_ListGrid->SetSize(uint16_t(m_GridBaseWidth), uint16_t(m_ListGrid->GetHeight()));
    }
    card->SetupInfoCard(this);
    FitToRows(card->FitWidthToRows());
    if (card->HasTitleTint()) {
        AddTitleTint();
    }
}

void CInfoCardWnd::FitToRows(bool fitWidth)
{
    if (m_AutoSize == 0 || m_ListGrid == nullptr) {
        return;
    }
    int32_t width = -1;
    int32_t height = 0;
    if (m_HeldCard != nullptr && m_HeldCard->GetPlacement() == INFO_CARD_AT_CONTROL) {
        width = m_HeldCard->GetFixedWidth();
        height = m_HeldCard->GetFixedHeight();
    } else {
        for (uint32_t index = 0; index < m_ListGrid->GetEntryCount(); ++index) {
            const CCustomListBoxEntry* row = m_ListGrid->GetEntry(index);
            if (row == nullptr) {
                continue;
            }
            width = std::max<int32_t>(width, row->GetWidth());
            height += row->GetHeight();
        }
    }
    if (!fitWidth || width == -1) {
        width = m_GridBaseWidth;
    }
    const int32_t windowWidth = width + m_HorizontalMargin;
    const int32_t windowHeight = height + m_VerticalMargin;
    if (m_ListGrid->GetHeight() != height || m_ListGrid->GetWidth() != width || GetWidth() != windowWidth ||
        GetHeight() != windowHeight) {
        SetRectAndRelayout(windowWidth, windowHeight, GetX(), GetY());
        // The layout sizes the grid by the window; a layout that does not
        // leaves it to us.
        if (m_ListGrid->GetWidth() != width || m_ListGrid->GetHeight() != height) {
            m_ListGrid->SetPositionAndSize(std::max(width, 1), std::max(height, 1), m_ListGrid->GetX(),
                                           m_ListGrid->GetY(), true);
        }
    }
    // Rows the card laid out in the grid's earlier height were cut off at
    // its bottom: lay them out in the new one.
    m_ListGrid->RefreshLayout(true);
}

void CInfoCardWnd::AddTitleTint()
{
    if (m_ListGrid == nullptr || m_HeldCard == nullptr) {
        return;
    }
    float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    m_HeldCard->GetTitleTintColor(colour);
    auto* tint = dynamic_cast<CInfoCardTitleTintEntryWnd*>(AcquireEntryWnd(TitleTint));
    if (tint == nullptr) {
        return;
    }
    tint->SetTintColor(colour);
    const int32_t gridWidth = m_ListGrid->GetWidth();
    tint->SetRectAndRelayout(gridWidth, tint->GetHeight(), tint->GetX(), tint->GetY());
    // A spacer of minus the grid's width takes the flow back to the left
    // edge on the tint's line: the card's first row lies over the tint, a
    // band that adds no height.
    if (CInfoCardEntryWnd* spacer = AcquireEntryWnd(Spacer)) {
        spacer->SetSignedSize(int16_t(-gridWidth), tint->GetHeight());
        m_ListGrid->AddEntryAtTop(spacer, 0, false);
    }
    m_ListGrid->AddEntryAtTop(tint, 0, true);
}

void CInfoCardWnd::ReleaseHeldCard()
{
    if (m_HeldCard != nullptr) {
        CInfoCardToolTipBase* card = m_HeldCard;
        m_HeldCard = nullptr;
        card->Release();
    }
}

void CInfoCardWnd::GetPlacementSize(int32_t& width, int32_t& height) const
{
    if (GetControl(CONTROL_BACK) != nullptr) {
        width = GetWidth();
        height = GetHeight();
    } else {
        width = GetBaseWidth();
        height = GetBaseHeight();
    }
}

CCustomToolTipWin* GetInfoCardToolTipWnd(MWin* parent)
{
    if (g_InfoCardWnd == nullptr) {
        g_InfoCardWnd = new (std::nothrow) CInfoCardWnd(parent);
    }
    return g_InfoCardWnd;
}

CInfoCardWnd* GetInfoCardWnd()
{
    return g_InfoCardWnd;
}

void ReleaseInfoCardWnd()
{
    // The destructor forgets the instance; a window's destructor leaves its
    // children, so the layout's controls go first.
    if (g_InfoCardWnd != nullptr) {
        g_InfoCardWnd->DeleteAllChildren();
    }
    delete g_InfoCardWnd;
}
