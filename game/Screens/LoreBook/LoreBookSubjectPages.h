#pragma once

class CBasicGameObject;
class CCity;
class CDataDefObject;
class CLoreBookWnd;
class CResourceType;
class CUnit;

// The lore book's pages of one subject, called by the book when it builds
// the page for a request: after the page reset, with the book's page mode
// set (10 game object, 9 definition, 6 city, 7 city resource) and the
// subject held by the book as its shown object (null subjects never reach
// these). Each empties the grids it fills and lays them out at the end.
//
// The book's side: its grids (GetLeftGrid, GetRightGrid, GetOverflowGrid),
// titles (SetStaticText on CONTROL_BOOK_TITLE and CONTROL_OBJECT_TITLE, the
// book title GetBookTitle), the subject's picture (SetContextPicture,
// SetContextImageHidden), the overflow page (ShowOverflowGrid), the
// description block (AddDescriptionBlock), text rows (AddTextRow) and the
// shown unit a unit page acts on (SetShownUnit); texts of the "LoreBookWnd"
// table through GetString. Rows and columns: LoreBookSections.h.
//
// Threads: game thread.
void ShowLoreBookGameObjectPage(CLoreBookWnd& book, CBasicGameObject& object);
void ShowLoreBookDefinitionPage(CLoreBookWnd& book, CDataDefObject& definition);
void ShowLoreBookCityPage(CLoreBookWnd& book, CCity& city);
void ShowLoreBookCityResourcePage(CLoreBookWnd& book, CCity& city, CResourceType& resource);
// The unit's page (page mode 9 or 10): the book's shown unit is set by the
// caller; LoreBookUnitPage.cpp.
void ShowLoreBookUnitPage(CLoreBookWnd& book, CUnit& unit);
