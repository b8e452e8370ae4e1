#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>
#include <string>

class CCityListWnd;
class CEconomyLedgerWnd;
class CEnchantmentListWnd;
class CSpinner;
class CTaxRateDef;
class CTaxRateInfoCard;

// The kingdom window's page of the realm's accounts: a book of three
// sub-pages chosen by tabs (the city list, the active enchantments, the
// economy ledger), "Details" (the selected city's details, city list only),
// "Done" and the tax-rate spinner.
//
// Geometry: the page's root frame is 1024x712 and sits at (0, 0) of the
// kingdom window's main sheet. The book container "Ledger_Book_Container"
// is 960x560 at (32, 72) of the page; each sub-page's root frame is 960x560
// and is attached at (0, 0) of the container.
//
// The tax spinner lists one entry per tax-rate definition, in the order of
// the definitions: "<display name>: <rate x 100, truncated>%", the value
// name the definition's internal name. A change by the player asks the host
// for the new rate (CPlayer::RequestSetTaxRate); a change the page makes
// itself (Refresh, data word 1) asks nothing.
//
// Made by the kingdom window's constructor (no parent), attached to its
// main sheet, shown as context 6; registered under "CKingdomLedgerSubWnd"
// while it lives. The three sub-pages are its own: made in the constructor,
// deleted in the destructor. The page's global is GetKingdomLedgerSubWnd
// (game/Screens/KingdomPages.h); the destructor clears it when it is this.
//
// Layout "screens/LedgerSubWnd.zudedo", window name and string table
// "KingdomLedgerSubWnd".
//
// Threads: main (game) thread.
class CKingdomLedgerSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CKingdomLedgerSubWnd";
    static constexpr const char* WINDOW_NAME = "KingdomLedgerSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/LedgerSubWnd.zudedo";
    static constexpr uint32_t MSG_SPINNER_CHANGED = 0x8050;

    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,
        CONTROL_BOOK_CONTAINER = 1,
        CONTROL_DETAILS = 2,
        CONTROL_DONE = 3,
        CONTROL_TAB_CITY_LIST = 4,
        CONTROL_TAB_ENCHANTMENTS = 5,
        CONTROL_TAB_ECONOMY = 6,
        CONTROL_TAX_SPINNER = 7,
        CONTROL_TAX_TITLE = 8,
        CONTROL_TAX_DOWN = 9,
        CONTROL_TAX_UP = 10,
        CONTROL_COUNT = 11
    };

    enum ESubPage : int32_t
    {
        SUBPAGE_CITY_LIST = 0,
        SUBPAGE_ENCHANTMENTS = 1,
        SUBPAGE_ECONOMY = 2
    };

    explicit CKingdomLedgerSubWnd(MWin* parent);
    ~CKingdomLedgerSubWnd() override;

    // Once: the controls made and filled, "Details" hidden, the sub-pages
    // attached to the book container; then the base.
    void Initialize() override;
    // 1 only when all three sub-pages exist and are ready.
    int AreResourcesReady() override;
    // The base, then once LoadResources on the three sub-pages.
    void LoadResources() override;
    // The base's answer, 0 while a sub-page is not ready.
    int PollResources() override;
    // Selects the local player's tax rate in the spinner (data word 1: the
    // rate is not asked for again); "WARNING: Local player has no valid tax
    // rate set" when no entry names it. Nothing without a local player.
    void Refresh() override;
    // Fills the spinner from the tax-rate definitions.
    void OnFirstShow() override;
    void ReleaseResources() override;
    // 0x8020 → OnButton (handled); 0x8050 from the spinner → the tax
    // change (not handled); the rest not handled.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // 0 city list, 1 enchantments, 2 economy; another value changes no tab.
    // Then the page is shown. The kingdom window passes -1 as 0.
    virtual void SelectSubPage(int32_t subPage);

    // Details, Done and the three tabs; other indices do nothing.
    void OnButton(uint32_t controlIndex);
    // The spinner's selected entry became current. fromProgram: the page
    // itself selected it (no request). 1 when the entry names a tax rate.
    int32_t OnTaxSpinnerChanged(bool fromProgram);

    // The host applied a tax rate (the shell, while the ledger is shown):
    // the spinner follows it (Refresh) and the shown sub-page is rebuilt
    // with the figures under the new rate.
    void OnTaxRateApplied();
    // The enchantment list's totals line (an enchantment of the player
    // went). Called by the shell while the ledger is shown.
    void RefreshEnchantments();
    // The economy page rebuilt when shown; the tax cards marked stale. The
    // shell calls it while the ledger is shown (a city razed, a unit
    // disbanded).
    void RefreshEconomy();
    // The city list's and the enchantment list's rows removed: they hold
    // the game's cities and enchantments, which must go with the game (and
    // before the definitions at shutdown) even while a sub-page shows. The
    // next showing fills them again.
    void ReleaseRows();

    // The sub-page whose tab is selected (0..2), -1 before any.
    int32_t GetShownSubPage() const { return m_SubPage; }
    // The spinner's entry count (0 without the spinner).
    int32_t GetTaxEntryCount() const;
    // Borrowed; null when the constructor could not make them.
    CCityListWnd* GetCityList() const;
    CEnchantmentListWnd* GetEnchantmentList() const;
    CEconomyLedgerWnd* GetEconomyLedger() const;
    // The tooltip card of control 7, 9 or 10; null before the first change.
    CTaxRateInfoCard* GetTaxCard(uint32_t controlIndex) const;

    // "%s: %ld%%" of the definition's display name and its rate times 100
    // truncated (0.155 → 15).
    static std::string FormatTaxEntry(const CTaxRateDef& rate);

private:
    void CreateControls();
    void SelectTab(uint32_t tabIndex);
    // The sub-page on show rebuilt after a change of the rate.
    void RebuildShownSubPage();
    void FillTaxSpinner();
    // Fresh cards for the spinner (no comparison) and its arrows (the
    // entries before and after the selected one, wrapping).
    void MakeTaxCards(CSpinner* spinner);

    // The sub-pages: owned; once attached they are children of the
    // container, and the handles tell whether the tree deleted them first.
    CEnchantmentListWnd* m_EnchantmentList = nullptr;
    CCityListWnd* m_CityList = nullptr;
    CEconomyLedgerWnd* m_EconomyLedger = nullptr;
    CMWinHandle m_EnchantmentHandle;
    CMWinHandle m_CityListHandle;
    CMWinHandle m_EconomyHandle;
    MWin* m_Container = nullptr;    // control 1 (a child: the tree keeps it)
    MWin* m_Spinner = nullptr;      // control 7
    SmartPtr<CTaxRateInfoCard> m_SpinnerCard;
    SmartPtr<CTaxRateInfoCard> m_DownCard;
    SmartPtr<CTaxRateInfoCard> m_UpCard;
    int32_t m_SubPage = -1;
    bool m_ControlsMade = false;
    bool m_SubPagesLoading = false;
};
