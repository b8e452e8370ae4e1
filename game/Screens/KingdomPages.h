#pragma once

// The kingdom window's pages, one each for the whole run. The kingdom window
// (game/Screens/KingdomWnd.h) makes them in its constructor and files them
// here; the unit card editor is made by the shell's window factory. Other
// code reaches a page only through these accessors (null-tested): null
// before the page is made and after it went.
//
// Threads: game thread.

class CFamilyTreeSubWnd;
class CInfoCardSaveWnd;
class CKingdomLedgerSubWnd;
class CKingdomReportSubWnd;
class CRelationsSubWnd;
class CResearchSubWnd;
class CUnitDesignsSubWnd;
class CUnitDesignWnd;

CKingdomLedgerSubWnd* GetKingdomLedgerSubWnd();
CRelationsSubWnd* GetRelationsSubWnd();
CKingdomReportSubWnd* GetKingdomReportSubWnd();
CFamilyTreeSubWnd* GetFamilyTreeSubWnd();
CResearchSubWnd* GetResearchSubWnd();
CUnitDesignsSubWnd* GetUnitDesignsSubWnd();
CUnitDesignWnd* GetUnitDesignWnd();
CInfoCardSaveWnd* GetInfoCardSaveWnd();

// Filing (the kingdom window and the factory; null clears). The entries
// hold the pages' window handles: a page deleted anywhere reads null.
// Defined with the page types complete (KingdomPages.cpp).
void SetKingdomLedgerSubWnd(CKingdomLedgerSubWnd* page);
void SetRelationsSubWnd(CRelationsSubWnd* page);
void SetKingdomReportSubWnd(CKingdomReportSubWnd* page);
void SetFamilyTreeSubWnd(CFamilyTreeSubWnd* page);
void SetResearchSubWnd(CResearchSubWnd* page);
void SetUnitDesignsSubWnd(CUnitDesignsSubWnd* page);
void SetUnitDesignWnd(CUnitDesignWnd* page);
void SetInfoCardSaveWnd(CInfoCardSaveWnd* page);
