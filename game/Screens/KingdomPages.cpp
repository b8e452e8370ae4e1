/*
 * Keeps one global entry for each kingdom page, so that other code can reach a page without owning
 * it. A setter files the page pointer together with a handle to its window, and the matching
 * getter returns the page only while that handle still finds the window. Nothing here creates or
 * deletes a page.
 */
#include "game/Screens/KingdomPages.h"

#include "engine/GUI/MWinHandle.h"
#include "game/Screens/FamilyTreeSubWnd.h"
#include "game/Screens/KingdomLedgerSubWnd.h"
#include "game/Screens/KingdomReportSubWnd.h"
#include "game/Screens/RelationsSubWnd.h"
#include "game/Screens/Research/ResearchSubWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/UnitDesignWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"

namespace
{
// A page and the handle of its window: a page deleted by its window tree
// (the sheet it hangs in goes first) reads null from then on.
template <typename TPage>
struct SKingdomPageEntry
{
    // Not owned, and possibly stale once the window is gone, so it should be read through Get
    // only.
    TPage* page = nullptr;
    CMWinHandle window;

    TPage* Get() const { return window.Get() != nullptr ? page : nullptr; }
};

// The setters pass the same pointer twice, once as its own type and once as MWin for the handle.
// Filing null empties the entry.
template <typename TPage>
void FilePage(SKingdomPageEntry<TPage>& entry, TPage* page, MWin* window)
{
    entry.page = page;
    entry.window.Reset(window);
}

// These start empty, so each getter answers null until its setter has been called.
SKingdomPageEntry<CKingdomLedgerSubWnd> g_LedgerPage;
SKingdomPageEntry<CRelationsSubWnd> g_RelationsPage;
SKingdomPageEntry<CKingdomReportSubWnd> g_ReportPage;
SKingdomPageEntry<CFamilyTreeSubWnd> g_DynastyPage;
SKingdomPageEntry<CResearchSubWnd> g_ResearchPage;
SKingdomPageEntry<CUnitDesignsSubWnd> g_UnitDesignsPage;
SKingdomPageEntry<CUnitDesignWnd> g_UnitDesignPage;
SKingdomPageEntry<CInfoCardSaveWnd> g_InfoCardSavePage;
} // namespace

CKingdomLedgerSubWnd* GetKingdomLedgerSubWnd() { return g_LedgerPage.Get(); }
CRelationsSubWnd* GetRelationsSubWnd() { return g_RelationsPage.Get(); }
CKingdomReportSubWnd* GetKingdomReportSubWnd() { return g_ReportPage.Get(); }
CFamilyTreeSubWnd* GetFamilyTreeSubWnd() { return g_DynastyPage.Get(); }
CResearchSubWnd* GetResearchSubWnd() { return g_ResearchPage.Get(); }
CUnitDesignsSubWnd* GetUnitDesignsSubWnd() { return g_UnitDesignsPage.Get(); }
CUnitDesignWnd* GetUnitDesignWnd() { return g_UnitDesignPage.Get(); }
CInfoCardSaveWnd* GetInfoCardSaveWnd() { return g_InfoCardSavePage.Get(); }


// A setter replaces whatever was filed before; the earlier page is neither deleted nor told.
void SetKingdomLedgerSubWnd(CKingdomLedgerSubWnd* page) { FilePage(g_LedgerPage, page, page); }
void SetRelationsSubWnd(CRelationsSubWnd* page) { FilePage(g_RelationsPage, page, page); }
void SetKingdomReportSubWnd(CKingdomReportSubWnd* page) { FilePage(g_ReportPage, page, page); }
void SetFamilyTreeSubWnd(CFamilyTreeSubWnd* page) { FilePage(g_DynastyPage, page, page); }
void SetResearchSubWnd(CResearchSubWnd* page) { FilePage(g_ResearchPage, page, page); }
void SetUnitDesignsSubWnd(CUnitDesignsSubWnd* page) { FilePage(g_UnitDesignsPage, page, page); }
void SetUnitDesignWnd(CUnitDesignWnd* page) { FilePage(g_UnitDesignPage, page, page); }
void SetInfoCardSaveWnd(CInfoCardSaveWnd* page) { FilePage(g_InfoCardSavePage, page, page); }
