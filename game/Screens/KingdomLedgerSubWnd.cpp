/*
 * Drives the ledger page: it builds the controls from the layout, switches three sub-pages behind
 * tabs, and turns spinner changes into tax-rate requests. Button clicks and SelectSubPage both go
 * through OnButton to SelectTab, which records the tab in m_SubPage; later rebuilds follow that
 * value. Spinner changes arrive in HandleMessage, where data word 1 separates a selection made by
 * Refresh from one made by the player. The sub-pages are read through handles, since the window
 * tree may delete them before this page does. Controls must exist before the base counts the page
 * as ready, so PollResources initialises it once the layout is in.
 */
#include "game/Screens/KingdomLedgerSubWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/CityListWnd.h"
#include "game/Screens/EconomyLedgerWnd.h"
#include "game/Screens/EnchantmentListWnd.h"
#include "game/Screens/InfoCards/TaxRateInfoCard.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/World/World.h"

#include <cinttypes>
#include <cstdio>
#include <new>

namespace
{
// Indexed by EControl, so the order must match the enum: entry 9, "Tax_Entry_Spinner_Down", is
// CONTROL_TAX_DOWN. A name moved here without its enum value would tie the code to the wrong
// control.
constexpr const char* LEDGER_CONTROL_NAMES[CKingdomLedgerSubWnd::CONTROL_COUNT] = {
    "Ledger_SubWnd_Tab_1",          "Ledger_Book_Container",    "Ledger_SubWnd_Details_Button",
    "Ledger_SubWnd_Done_Button",    "Ledger_Report_Tab_1",      "Ledger_Report_Tab_2",
    "Ledger_Report_Tab_3",          "Tax_Spinner_Entry_Spinner", "Tax_Spinner_Entry_Title",
    "Tax_Entry_Spinner_Down",       "Tax_Entry_Spinner_Up",
};

// A failed lookup gives an empty string, so the result can be used as text without a null test.
const char* LedgerText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 0, 0);
    return text != nullptr ? text : "";
}

CPlayer* LedgerLocalPlayer()
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

// A sub-page into the book container: at its top left, initialised.
void AttachSubPage(MWin* container, classEditFieldWin* page)
{
    // The sub-pages come from non-throwing allocations, so a null one is skipped here and the
    // remaining ones are still attached.
    if (container == nullptr || page == nullptr) {
        return;
    }
    container->AddChild(page);
    page->SetPosition(0, 0);
    page->Initialize();
}

// A null page counts as not shown, which lets callers pass a getter's result directly.
bool IsPageShown(const MWin* page)
{
    return page != nullptr && !page->IsHidden(true);
}
} // namespace

CKingdomLedgerSubWnd::CKingdomLedgerSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // A failed allocation leaves null instead of throwing. The page still works without that
    // sub-page, but AreResourcesReady then keeps answering 0.
    m_EnchantmentList = new (std::nothrow) CEnchantmentListWnd(nullptr);
    m_CityList = new (std::nothrow) CCityListWnd(nullptr);
    m_EconomyLedger = new (std::nothrow) CEconomyLedgerWnd(nullptr);
    // The getters read these handles, not the raw pointers, because only the handles notice a
    // deletion by the window tree.
    m_EnchantmentHandle.Reset(m_EnchantmentList);
    m_CityListHandle.Reset(m_CityList);
    m_EconomyHandle.Reset(m_EconomyLedger);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
}

CKingdomLedgerSubWnd::~CKingdomLedgerSubWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // Cleared only when the global names this page, so that destroying an old page does not drop a
    // newer one filed in its place.
    if (GetKingdomLedgerSubWnd() == this) {
        SetKingdomLedgerSubWnd(nullptr);
    }
    // The cards may outlive the page on a tooltip window; the controls
    // holding them go with the tree.
    m_SpinnerCard.Reset();
    m_DownCard.Reset();
    m_UpCard.Reset();
    // A sub-page the window tree deleted already (with the container)
    // reads null through its handle.
    for (CMWinHandle* handle : {&m_EnchantmentHandle, &m_CityListHandle, &m_EconomyHandle}) {
        // Deleting null does nothing, so a sub-page that is already gone needs no test of its own.
        delete handle->Get();
        handle->Reset();
    }
    m_EnchantmentList = nullptr;
    m_CityList = nullptr;
    m_EconomyLedger = nullptr;
}

void CKingdomLedgerSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // The controls come first: the base call completes the initialisation, and by then the
    // sub-pages should be attached.
    CreateControls();
    classEditFieldWin::Initialize();
}

void CKingdomLedgerSubWnd::CreateControls()
{
    if (m_ControlsMade) {
        return;
    }
    // Set before the work starts, so that a nested or repeated call cannot attach the sub-pages or
    // wire the arrows twice.
    m_ControlsMade = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        // The names are tied to their indices before the controls are created, so that GetControl
        // can find each by its EControl value afterwards.
        SetControlName(LEDGER_CONTROL_NAMES[index], index);
    }
    // Through PollResources the layout is already present; a direct Initialize may arrive without
    // it and loads it here.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // The buttons (Details, Done, the tabs, the spinner's arrows) tell the
    // page, not the frames they sit in.
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, LEDGER_CONTROL_NAMES, CONTROL_COUNT);

    // A null table means the page's own string table, read with GetString; otherwise the text
    // comes from the named shared table. The button flag picks the setter: CONTROL_DONE gets
    // "Done" of "General" as button text, CONTROL_TITLE gets the page's own "Title" as static
    // text.
    const struct
    {
        uint32_t control;
        bool button;
        const char* table;
        const char* key;
    } texts[] = {
        {CONTROL_TITLE, false, nullptr, "Title"},
        {CONTROL_DETAILS, true, "General", "Details"},
        {CONTROL_DONE, true, "General", "Done"},
        {CONTROL_TAB_CITY_LIST, true, "KingdomWnd", "CityList"},
        {CONTROL_TAB_ENCHANTMENTS, true, "KingdomWnd", "Enchantments"},
        {CONTROL_TAB_ECONOMY, true, "KingdomWnd", "Economy"},
        {CONTROL_TAX_TITLE, false, nullptr, "Taxes"},
    };
    for (const auto& entry : texts) {
        // A layout may lack a control; it was reported by WarnMissingControls and is passed over
        // here.
        if (GetControl(entry.control) == nullptr) {
            continue;
        }
        const char* text = entry.table != nullptr ? LedgerText(entry.table, entry.key) : GetString(entry.key, 0, 0);
        if (entry.button) {
            SetButtonText(entry.control, text);
        } else {
            SetStaticText(entry.control, text);
        }
    }
    if (GetControl(CONTROL_DETAILS) != nullptr) {
        // No tab is selected yet, so there is no city to show; SelectTab decides from then on.
        HideControl(CONTROL_DETAILS, true, false);
    }
    m_Spinner = GetControl(CONTROL_TAX_SPINNER);
    // The arrows step the spinner (wrapping), which tells the page.
    if (auto* spinner = dynamic_cast<CSpinner*>(m_Spinner)) {
        if (MWin* up = GetControl(CONTROL_TAX_UP)) {
            spinner->SetIncrementButton(up);
            up->SetOwner(spinner);
        }
        if (MWin* down = GetControl(CONTROL_TAX_DOWN)) {
            spinner->SetDecrementButton(down);
            down->SetOwner(spinner);
        }
    }
    m_Container = GetControl(CONTROL_BOOK_CONTAINER);
    if (m_Container == nullptr) {
        return;
    }
    m_Container->Show();
    AttachSubPage(m_Container, GetEnchantmentList());
    AttachSubPage(m_Container, GetCityList());
    AttachSubPage(m_Container, GetEconomyLedger());
}

int CKingdomLedgerSubWnd::AreResourcesReady()
{
    CEnchantmentListWnd* enchantments = GetEnchantmentList();
    CCityListWnd* cities = GetCityList();
    CEconomyLedgerWnd* economy = GetEconomyLedger();
    if (enchantments == nullptr || cities == nullptr || economy == nullptr) {
        return 0;
    }
    // The tests stop at the first sub-page that is not ready, so the ones after it are not polled
    // in that call.
    return enchantments->PollResources() != 0 && cities->PollResources() != 0 && economy->PollResources() != 0 ? 1
                                                                                                               : 0;
}

void CKingdomLedgerSubWnd::LoadResources()
{
    classEditFieldWin::LoadResources();
    if (m_SubPagesLoading) {
        return;
    }
    m_SubPagesLoading = true;
    // The casts give the three different page types one common type, which the braced list needs.
    for (classEditFieldWin* page : {static_cast<classEditFieldWin*>(GetEnchantmentList()),
                                    static_cast<classEditFieldWin*>(GetCityList()),
                                    static_cast<classEditFieldWin*>(GetEconomyLedger())}) {
        if (page != nullptr) {
            page->LoadResources();
        }
    }
}

int CKingdomLedgerSubWnd::PollResources()
{
    // The base answers 0 until the controls are made: the page makes them
    // as soon as its layout is in.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CKingdomLedgerSubWnd::Refresh()
{
    classEditFieldWin::Refresh();
    auto* spinner = dynamic_cast<CSpinner*>(m_Spinner != nullptr ? GetControl(CONTROL_TAX_SPINNER) : nullptr);
    const CPlayer* local = LedgerLocalPlayer();
    if (spinner == nullptr || local == nullptr) {
        return;
    }
    // Refresh can run before the first showing; without entries SelectByName would find nothing
    // and the warning below would be false.
    if (spinner->GetValueCount() == 0) {
        FillTaxSpinner();
    }
    // SelectByName tells the page with data word 1: the rate the player has
    // is not asked for again.
    const char* rateName = local->GetTaxRateName();
    // The tests run left to right, so SelectByName gets only a non-empty name. A successful
    // selection comes back through HandleMessage to OnTaxSpinnerChanged, which also renews the
    // tooltip cards.
    if (rateName == nullptr || rateName[0] == '\0' || spinner->SelectByName(rateName) == 0) {
        EchoDebugMessage("WARNING: Local player has no valid tax rate set");
    }
}

void CKingdomLedgerSubWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        FillTaxSpinner();
    }
    SetFirstShowPending(0);
}

void CKingdomLedgerSubWnd::FillTaxSpinner()
{
    auto* spinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_TAX_SPINNER));
    if (spinner == nullptr) {
        return;
    }
    // Emptied first, so that filling again, as when OnFirstShow follows an earlier Refresh, does
    // not list each rate twice.
    spinner->RemoveAllValues();
    const int32_t count = GetTaxRateDefCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CTaxRateDef> rate;
        rate.Attach(GetTaxRateDefByIndex(index));
        // A definition that cannot be fetched leaves no gap, so a spinner index need not equal a
        // definition index. That is why the rest of the page finds rates by internal name.
        if (rate) {
            spinner->AddValue(FormatTaxEntry(*rate).c_str(), false, rate->GetInternalName());
        }
    }
}

void CKingdomLedgerSubWnd::ReleaseResources()
{
    // The tooltips are taken off the controls before the page lets go of its cards, so no control
    // is left pointing at a released card.
    for (uint32_t control : {CONTROL_TAX_SPINNER, CONTROL_TAX_DOWN, CONTROL_TAX_UP}) {
        if (GetControl(control) != nullptr) {
            SetControlToolTip(control, nullptr);
        }
    }
    m_SpinnerCard.Reset();
    m_DownCard.Reset();
    m_UpCard.Reset();
    classEditFieldWin::ReleaseResources();
}

intptr_t CKingdomLedgerSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                             uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The low word carries the index of the control that sent the message.
    const uint32_t low = message & 0xFFFFu;
    if (code == MWIN_BUTTON_CLICKED) {
        OnButton(low);
        return 1;
    }
    if (code == MSG_SPINNER_CHANGED && low == CONTROL_TAX_SPINNER) {
        // Data word 1 marks a selection made by program; any other value is taken as the player's
        // and leads to a request.
        OnTaxSpinnerChanged(data == 1);
        return 0;
    }
    return 0;
}

void CKingdomLedgerSubWnd::SelectSubPage(int32_t subPage)
{
    switch (subPage) {
    case SUBPAGE_CITY_LIST:
        // Going through OnButton gives the same result as a click on the tab.
        OnButton(CONTROL_TAB_CITY_LIST);
        break;
    case SUBPAGE_ENCHANTMENTS:
        OnButton(CONTROL_TAB_ENCHANTMENTS);
        break;
    case SUBPAGE_ECONOMY:
        OnButton(CONTROL_TAB_ECONOMY);
        break;
    default:
        break;
    }
    classEditFieldWin::Show();
}

void CKingdomLedgerSubWnd::OnButton(uint32_t controlIndex)
{
    switch (controlIndex) {
    case CONTROL_DETAILS:
        // Works only while the city list is the page on show; otherwise the click does nothing.
        if (CCityListWnd* cities = GetCityList(); IsPageShown(cities)) {
            cities->OpenSelectedCityDetails();
        }
        break;
    case CONTROL_DONE:
        // Done closes the whole kingdom window, not just this page; a visible economy page is
        // hidden ahead of it.
        if (CEconomyLedgerWnd* economy = GetEconomyLedger(); IsPageShown(economy)) {
            economy->Hide(true);
        }
        if (CKingdomWnd* kingdom = GetKingdomWnd()) {
            kingdom->Hide(true);
        }
        break;
    case CONTROL_TAB_CITY_LIST:
    case CONTROL_TAB_ENCHANTMENTS:
    case CONTROL_TAB_ECONOMY:
        SelectTab(controlIndex);
        break;
    default:
        break;
    }
}

void CKingdomLedgerSubWnd::SelectTab(uint32_t tabIndex)
{
    // The tab controls are consecutive and in ESubPage order: tab 6 minus 4 gives 2, the economy.
    // The result indexes the array below without a range check, so callers must pass one of the
    // three tabs, as OnButton does.
    const int32_t subPage = int32_t(tabIndex) - int32_t(CONTROL_TAB_CITY_LIST);
    if (GetControl(CONTROL_DETAILS) != nullptr) {
        // The details are a city's: there is no city to pick among the
        // enchantments.
        HideControl(CONTROL_DETAILS, subPage == SUBPAGE_ENCHANTMENTS, false);
    }
    for (uint32_t tab = CONTROL_TAB_CITY_LIST; tab <= CONTROL_TAB_ECONOMY; ++tab) {
        if (GetControl(tab) != nullptr) {
            SetControlSelected(tab, tab == tabIndex);
        }
    }
    // The order must be that of ESubPage, not that of the members or of the attaching in
    // CreateControls.
    classEditFieldWin* pages[] = {GetCityList(), GetEnchantmentList(), GetEconomyLedger()};
    // The others first: the page shown last is the one on top.
    for (int32_t page = 0; page < 3; ++page) {
        if (page != subPage && pages[page] != nullptr) {
            pages[page]->Hide(true);
        }
    }
    m_SubPage = subPage;
    if (pages[subPage] != nullptr) {
        pages[subPage]->Show();
    }
}

int32_t CKingdomLedgerSubWnd::OnTaxSpinnerChanged(bool fromProgram)
{
    auto* spinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_TAX_SPINNER));
    const char* name = spinner != nullptr ? spinner->GetSelectedValueName() : nullptr;
    SmartPtr<CTaxRateDef> rate;
    if (name != nullptr) {
        rate.Attach(FindTaxRateDefByName(name));
    }
    // An entry that names no known rate changes nothing: no request is sent and the old cards
    // stay.
    if (!rate) {
        return 0;
    }
    if (!fromProgram) {
        if (CPlayer* local = LedgerLocalPlayer()) {
            // A request the host applies, so that a guest's choice is not
            // overwritten by the host's next turn state.
            local->RequestSetTaxRate(rate.Get());
            // Rebuilds at once after the request; OnTaxRateApplied rebuilds again when the host
            // has applied the rate.
            RebuildShownSubPage();
        }
    }
    // Needed for both kinds of change, since the neighbours of the selected entry differ either
    // way. The spinner is not null here, because a rate was found through its value name.
    MakeTaxCards(spinner);
    return 1;
}

void CKingdomLedgerSubWnd::RebuildShownSubPage()
{
    // Goes by the selected tab, not by visibility. The two lists are brought up to date by showing
    // them again, the economy page by its own Rebuild; before any tab is chosen (-1) nothing
    // happens.
    switch (m_SubPage) {
    case SUBPAGE_ENCHANTMENTS:
        if (CEnchantmentListWnd* enchantments = GetEnchantmentList()) {
            enchantments->Show();
        }
        break;
    case SUBPAGE_CITY_LIST:
        if (CCityListWnd* cities = GetCityList()) {
            cities->Show();
        }
        break;
    case SUBPAGE_ECONOMY:
        if (CEconomyLedgerWnd* economy = GetEconomyLedger()) {
            economy->Rebuild();
        }
        break;
    default:
        break;
    }
}

void CKingdomLedgerSubWnd::MakeTaxCards(CSpinner* spinner)
{
    const uint32_t count = spinner->GetValueCount();
    const uint32_t selected = spinner->GetSelectedIndex();
    // With no entries, count - 1 below would wrap to a huge unsigned index.
    if (count == 0 || selected >= count) {
        return;
    }
    const char* current = spinner->GetValueName(selected);
    // The spinner wraps both ways: down from the first rate is the last.
    const char* before = spinner->GetValueName(selected > 0 ? selected - 1 : count - 1);
    const char* after = spinner->GetValueName(selected + 1 < count ? selected + 1 : 0);
    // Both stay -1 while the spinner has no size; otherwise the cards are placed at its bottom
    // right corner.
    int32_t x = -1;
    int32_t y = -1;
    if (spinner->GetWidth() > 0 && spinner->GetHeight() > 0) {
        const platform::RECT& rect = spinner->GetLayoutRect();
        x = rect.right;
        y = rect.bottom;
    }
    const struct
    {
        uint32_t control;
        const char* compareWith;
        SmartPtr<CTaxRateInfoCard>* slot;
    } cards[] = {{CONTROL_TAX_SPINNER, nullptr, &m_SpinnerCard},
                 {CONTROL_TAX_DOWN, before, &m_DownCard},
                 {CONTROL_TAX_UP, after, &m_UpCard}};
    for (const auto& entry : cards) {
        // If a card cannot be made, its control and slot keep the previous one.
        SmartPtr<CTaxRateInfoCard> card(new (std::nothrow) CTaxRateInfoCard(current, entry.compareWith));
        if (!card) {
            continue;
        }
        card->SetExplicitPosition(int16_t(x), int16_t(y));
        card->SetRefreshOnce(true);
        // The control is given the new card before the slot is overwritten, so the old card is
        // still held by the page until its tooltip has been replaced.
        if (GetControl(entry.control) != nullptr) {
            SetControlToolTip(entry.control, card.Get());
        }
        *entry.slot = card;
    }
}

void CKingdomLedgerSubWnd::OnTaxRateApplied()
{
    // Refresh selects by program, so following the host's rate does not send another request.
    Refresh();
    RebuildShownSubPage();
}

void CKingdomLedgerSubWnd::RefreshEnchantments()
{
    // Updated whether or not the list is the page on show.
    if (CEnchantmentListWnd* enchantments = GetEnchantmentList()) {
        enchantments->UpdateTotals();
    }
}

void CKingdomLedgerSubWnd::RefreshEconomy()
{
    if (CEconomyLedgerWnd* economy = GetEconomyLedger(); IsPageShown(economy)) {
        economy->Rebuild();
    }
    // The selected rate is unchanged, so the existing cards are marked instead of remade; they are
    // null until the first spinner change.
    for (CTaxRateInfoCard* card : {m_SpinnerCard.Get(), m_DownCard.Get(), m_UpCard.Get()}) {
        if (card != nullptr) {
            card->SetRefreshOnce(true);
        }
    }
}

int32_t CKingdomLedgerSubWnd::GetTaxEntryCount() const
{
    const auto* spinner = dynamic_cast<const CSpinner*>(GetControl(CONTROL_TAX_SPINNER));
    return spinner != nullptr ? int32_t(spinner->GetValueCount()) : 0;
}

void CKingdomLedgerSubWnd::ReleaseRows()
{
    // The economy's rows keep ids only: they stay with its folding.
    CCityListWnd* cities = GetCityList();
    // Guards against both a missing sub-page and a sub-page that has no list.
    if (CCustomListBox* list = cities != nullptr ? cities->GetList() : nullptr) {
        list->RemoveAllEntries();
    }
    CEnchantmentListWnd* enchantments = GetEnchantmentList();
    if (CCustomListBox* list = enchantments != nullptr ? enchantments->GetListBox() : nullptr) {
        list->RemoveAllEntries();
    }
}

CCityListWnd* CKingdomLedgerSubWnd::GetCityList() const
{
    // The downcast holds because the constructor puts only a city list in this handle; the two
    // getters below rely on the same pairing.
    return static_cast<CCityListWnd*>(m_CityListHandle.Get());
}

CEnchantmentListWnd* CKingdomLedgerSubWnd::GetEnchantmentList() const
{
    return static_cast<CEnchantmentListWnd*>(m_EnchantmentHandle.Get());
}

CEconomyLedgerWnd* CKingdomLedgerSubWnd::GetEconomyLedger() const
{
    return static_cast<CEconomyLedgerWnd*>(m_EconomyHandle.Get());
}

CTaxRateInfoCard* CKingdomLedgerSubWnd::GetTaxCard(uint32_t controlIndex) const
{
    switch (controlIndex) {
    case CONTROL_TAX_SPINNER:
        return m_SpinnerCard.Get();
    case CONTROL_TAX_DOWN:
        return m_DownCard.Get();
    case CONTROL_TAX_UP:
        return m_UpCard.Get();
    default:
        return nullptr;
    }
}

std::string CKingdomLedgerSubWnd::FormatTaxEntry(const CTaxRateDef& rate)
{
    // Truncated toward zero, not rounded: 0.155 is listed as 15.
    const long percent = long(rate.GetTaxRate() * 100.0f);
    char buffer[256];
    // A very long display name is cut to fit the buffer, and the percentage at the end is lost
    // first.
    std::snprintf(buffer, sizeof(buffer), "%s: %ld%%", rate.GetDisplayName().c_str(), percent);
    return buffer;
}
