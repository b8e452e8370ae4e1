// The lore book's index: the chapter table's page and the five lists of
// subjects (technologies, improvements, resources, spells, monsters) paged
// over double pages of index rows.
#include "game/Screens/LoreBook/LoreBookWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/LoreBook/LoreBookIndexEntryWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>

namespace
{
// Display names compared byte by byte (capitals before small letters).
template <class T>
void SortLoreBookListByName(std::vector<SmartPtr<T>>& subjects, const std::function<const std::string&(T&)>& name)
{
    // Names that compare equal keep the order in which they were collected, so the duplicate
    // dropping that follows a sort keeps the first one collected. The comparison dereferences both
    // pointers, so the vector must hold no null entries.
    std::stable_sort(subjects.begin(), subjects.end(),
                     [&name](const SmartPtr<T>& a, const SmartPtr<T>& b) { return name(*a) < name(*b); });
}

// Drops each subject whose name equals that of the one kept before it.
template <class T>
void DropLoreBookListDuplicates(std::vector<SmartPtr<T>>& subjects, const std::function<const std::string&(T&)>& name)
{
    // Only neighbours are compared, so the vector must already be sorted by the same name: Iron,
    // Iron, Wheat becomes Iron, Wheat, while Iron, Wheat, Iron would keep all three.
    std::vector<SmartPtr<T>> kept;
    for (SmartPtr<T>& subject : subjects) {
        if (kept.empty() || name(*kept.back()) != name(*subject)) {
            kept.push_back(subject);
        }
    }
    subjects.swap(kept);
}

// How many index rows a grid's height holds; 0 without the grid.
int32_t LoreBookIndexRowsPerGrid(CCustomListBox* grid, int32_t rowHeight)
{
    // A row height of 0 gives 0 rows instead of a division by zero. Partial rows don't count: a
    // grid 500 high with rows of 60 holds 8.
    if (grid == nullptr || rowHeight <= 0) {
        return 0;
    }
    return std::max(int32_t(grid->GetHeight()), 0) / rowHeight;
}
} // namespace

// Turns a chapter number into page content: 1, 3 and 11 become a text page, 6 to 10 one of the
// paged lists, and 2, 4, 5 and 12 add nothing here. Any other number, such as 0, gives the chapter
// table.
void CLoreBookWnd::ShowChapterPage(int32_t chapter)
{
    const SChapter record = FindChapter(chapter);
    switch (chapter) {
    case 1:
    case 3:
    case 11: {
        std::string text;
        // Without the manager the text stays empty, and the page is still shown with its title and
        // picture.
        if (CFlavorTextManager* flavor = GetFlavorTextManager()) {
            flavor->GetFlavorText(record.flavorText.c_str(), text, nullptr, nullptr, nullptr, nullptr);
        }
        // The text page takes the index request's place in the history, so
        // the left arrow goes back to the chapter index.
        if (m_HistoryPosition >= 0 && size_t(m_HistoryPosition) < m_History.size()) {
            // With the position at 2, entry 2 is erased and the position drops to 1. This has to
            // happen before ShowRequest, which gets the text page as a new request. From position
            // 0 it drops to -1, which the check above excludes from indexing.
            m_History.erase(m_History.begin() + m_HistoryPosition);
            --m_HistoryPosition;
        }
        SmartPtr<CLoreBookWndMessageData_StringMode> page(new (std::nothrow) CLoreBookWndMessageData_StringMode());
        if (page) {
            page->SetName(text.c_str());
            page->SetTitle(record.title.c_str());
            page->SetImage(record.image.c_str());
            ShowRequest(page.Get(), false);
        }
        break;
    }
    case 6:
        ShowTechList();
        break;
    case 7:
        ShowImprovementList();
        break;
    case 8:
        ShowResourceList();
        break;
    case 9:
        ShowSpellList();
        break;
    case 10:
        ShowMonsterList();
        break;
    case 2:
    case 4:
    case 5:
    case 12:
        break;
    default:
        ShowChapterIndex();
        break;
    }
    // Reached by every chapter, the text pages included, and set after ShowRequest has returned.
    m_PageMode = PAGE_MODE_INDEX;
}

// Fills the left grid only, with one row for each entry of the chapter table and no paging.
void CLoreBookWnd::ShowChapterIndex()
{
    SetStaticText(CONTROL_BOOK_TITLE, m_BookTitle.c_str());
    SetStaticText(CONTROL_OBJECT_TITLE, GetString("IndexTitle", 0, 0));
    SetContextPicture("Education.png");
    if (m_LeftGrid != nullptr) {
        for (size_t index = 0; index < m_Chapters.size(); ++index) {
            auto* row = new (std::nothrow) CLoreBookIndexEntryWnd(m_LeftGrid);
            if (row == nullptr) {
                continue;
            }
            const SChapter& record = m_Chapters[index];
            // The number in the caption is the place in the table, counted from 1, while the row
            // carries record.chapter as the chapter it stands for. The two agree only as long as
            // the table is kept in chapter order.
            const std::string title =
                FormatScreenText("CLoreBookWnd: chapter row", "%lu. %s", "%lu. %s",
                                 {SFormatArg::Int(int64_t(index + 1)), SFormatArg::Text(record.title.c_str())});
            row->SetEntry(title.c_str(), "", record.image.c_str(), record.chapter);
            m_LeftGrid->AddEntry(row, 0, false);
        }
    }
    for (CCustomListBox* box : {m_LeftGrid, m_RightGrid}) {
        if (box != nullptr) {
            box->LayoutRows();
        }
    }
}


// The five lists share the paging: L rows on the left grid and R on the
// overflow grid (the right page of every list) per double page.
template <class T>
static void FillLoreBookListPage(CLoreBookWnd& book, CLoreBookMessages* request, int32_t currentPage,
                                 std::vector<SmartPtr<T>>& subjects,
                                 const std::function<void(CLoreBookIndexEntryWnd&, T&)>& fill, int32_t& leftPlaced)
{
    // Cleared before anything can return early, because ShowMonsterList reads it to decide whether
    // to show its "NoMonsters" line.
    leftPlaced = 0;
    CCustomListBox* left = book.GetLeftGrid();
    CCustomListBox* overflow = book.GetOverflowGrid();
    // A row made for the left grid measures them all.
    int32_t rowHeight = 0;
    if (left != nullptr) {
        // The probe is never added to the grid, so the unique_ptr destroys it here. Its height
        // comes from the row's own constructor, which sizes the row to its back control.
        std::unique_ptr<CLoreBookIndexEntryWnd> probe(new (std::nothrow) CLoreBookIndexEntryWnd(left));
        rowHeight = probe ? probe->GetHeight() : 0;
    }
    if (rowHeight <= 0) {
        EchoDebugMessage("WARNING: CLoreBookWnd: the index row has no height; the list page stays empty");
    }
    // A missing grid counts as 0 rows, so the other grid then carries the whole page alone.
    const int32_t perLeft = LoreBookIndexRowsPerGrid(left, rowHeight);
    const int32_t perRight = LoreBookIndexRowsPerGrid(overflow, rowHeight);
    const int32_t perPage = perLeft + perRight;
    const int32_t count = int32_t(subjects.size());
    // Grids too small for one row: one page without rows, never a division
    // by zero.
    int32_t pageCount = 1;
    if (perPage > 0) {
        // Rounds up so that a last, partly filled page counts. With 8 rows left and 6 right a page
        // holds 14, and 30 subjects give 30 / 14 = 2, plus 1 for the remaining 2, so 3 pages. An
        // empty list gives 0.
        pageCount = count / perPage + (count % perPage != 0 ? 1 : 0);
    }
    // Stored before the early return below, so the request gets its count even when no row fits.
    // The lists call UpdateArrows only after this function.
    if (request != nullptr) {
        request->SetPageCount(pageCount);
    }
    if (perPage <= 0) {
        return;
    }
    // Pages count from 0 and a negative page is read as the first. With 14 rows to a page, page 2
    // starts at subject 28, and 30 subjects leave it two rows. The product is formed in 64 bits so
    // that a large page number can't overflow; a page past the end simply places no rows.
    const int64_t first = int64_t(perPage) * int64_t(std::max(currentPage, 0));
    for (int64_t index = first; index < first + perPage && index < count; ++index) {
        // The left grid fills up before the overflow grid gets a row. A null grid is never picked,
        // since its row count of 0 leaves it no index in this range.
        const bool onLeft = index < first + perLeft;
        CCustomListBox* grid = onLeft ? left : overflow;
        auto* row = new (std::nothrow) CLoreBookIndexEntryWnd(grid);
        if (row == nullptr) {
            continue;
        }
        // The row is filled before the grid receives it. The subject pointer is not null because
        // each list drops null entries while collecting.
        fill(*row, *subjects[size_t(index)]);
        grid->AddEntry(row, 0, false);
        if (onLeft) {
            ++leftPlaced;
        }
    }
}

namespace
{
// This and the four functions below return a reference to the subject's own string, so sorting
// copies no names. A replacement that builds a temporary string would leave the comparison with a
// dangling reference.
const std::string& LoreBookTechName(CTechData& tech)
{
    return tech.GetDisplayName();
}

const std::string& LoreBookImprovementName(CImprovementType& type)
{
    return type.GetDisplayName();
}

const std::string& LoreBookResourceName(CResourceType& type)
{
    return type.GetDisplayName();
}

const std::string& LoreBookSpellName(CSpellDef& spell)
{
    return spell.GetDisplayName();
}

const std::string& LoreBookMonsterName(CUnit& unit)
{
    return unit.GetName();
}
} // namespace

// The frame every list shares: the picture's place given to the overflow
// grid, the titles; false when a grid the list needs is missing.
static bool BeginLoreBookList(CLoreBookWnd& book, const char* titleKey, const char* image, bool needsOverflow)
{
    // Titles and picture are set before the grids are checked, so they appear even when the result
    // is false and the caller stops.
    book.SetContextImageHidden(1);
    book.ShowOverflowGrid(true);
    book.SetStaticText(CLoreBookWnd::CONTROL_BOOK_TITLE, book.GetBookTitle().c_str());
    book.SetStaticText(CLoreBookWnd::CONTROL_OBJECT_TITLE, book.GetString(titleKey, 0, 0));
    book.SetContextPicture(image);
    // Only the monster list insists on the overflow grid. For the other lists a null overflow grid
    // gets past this check, and the paging then uses the left grid alone.
    CCustomListBox* second = needsOverflow ? book.GetOverflowGrid() : book.GetRightGrid();
    return book.GetLeftGrid() != nullptr && second != nullptr;
}

static void EndLoreBookList(CLoreBookWnd& book)
{
    // Runs once after the last row has been added, so rows must not be added after it without
    // another layout.
    for (CCustomListBox* box : {book.GetLeftGrid(), book.GetOverflowGrid()}) {
        if (box != nullptr) {
            box->LayoutRows();
        }
    }
}

void CLoreBookWnd::ShowTechList()
{
    if (!BeginLoreBookList(*this, "TechList", "Metallurgy_Medallion_Full.png", false)) {
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    // Without a world, a local player or a technology manager the list is empty, but the page is
    // still completed with its titles and arrows.
    const CTechManager* techs = local != nullptr ? local->GetTechManager() : nullptr;
    std::vector<SmartPtr<CTechData>> subjects;
    if (techs != nullptr) {
        for (CTechData* tech : techs->GetTechs()) {
            if (tech != nullptr) {
                subjects.emplace_back(tech);
            }
        }
    }
    // The element type is spelled out because it can't be deduced through the std::function
    // parameter from a plain function.
    SortLoreBookListByName<CTechData>(subjects, LoreBookTechName);
    int32_t placed = 0;
    FillLoreBookListPage<CTechData>(*this, GetHistoryEntry(size_t(m_HistoryPosition)), m_CurrentPage, subjects,
                                    [](CLoreBookIndexEntryWnd& row, CTechData& tech) { row.SetTech(&tech); }, placed);
    UpdateArrows();
    EndLoreBookList(*this);
}

void CLoreBookWnd::ShowImprovementList()
{
    if (!BeginLoreBookList(*this, "ImproveList", "Picket.png", false)) {
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        return;
    }
    std::vector<SmartPtr<CImprovementType>> subjects;
    for (int32_t index = 0; index < GetImprovementTypeCount(); ++index) {
        SmartPtr<CImprovementType> type;
        type.Attach(GetImprovementTypeByIndex(index));
        // City hubs and types kept out of the build list are skipped, and the rest must have their
        // technology requirements met by the local player, so the contents depend on that player's
        // progress.
        if (type && type->IsCityHub() == 0 && type->IsShownInBuildList() != 0 &&
            type->AreTechRequirementsMet(local)) {
            subjects.push_back(type);
        }
    }
    SortLoreBookListByName<CImprovementType>(subjects, LoreBookImprovementName);
    // A null style becomes an empty string. The lambda below holds this string by reference, which
    // is sound because the paging calls it before returning and doesn't keep it.
    const std::string style = local->GetBuildingStyle() != nullptr ? local->GetBuildingStyle() : "";
    int32_t placed = 0;
    FillLoreBookListPage<CImprovementType>(
        *this, GetHistoryEntry(size_t(m_HistoryPosition)), m_CurrentPage, subjects,
        [&style](CLoreBookIndexEntryWnd& row, CImprovementType& type) { row.SetImprovementType(&type, style.c_str()); },
        placed);
    UpdateArrows();
    EndLoreBookList(*this);
}

void CLoreBookWnd::ShowResourceList()
{
    if (!BeginLoreBookList(*this, "ResourceList", "Res_WheatField.png", false)) {
        return;
    }
    std::vector<SmartPtr<CResourceType>> subjects;
    for (int32_t index = 0; index < GetResourceTypeCount(); ++index) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(index));
        // A rarity of exactly 0 keeps a resource out of the list. The shard types collected next
        // have no such condition.
        if (type && type->GetRarity() != 0.0f) {
            subjects.push_back(type);
        }
    }
    for (int32_t index = 0; index < GetResourceShardTypeCount(); ++index) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceShardTypeByIndex(index));
        if (type) {
            subjects.push_back(type);
        }
    }
    SortLoreBookListByName<CResourceType>(subjects, LoreBookResourceName);
    // Needs the sort just before it. Where a shard type shares its name with an ordinary resource,
    // the ordinary one stays, since it was collected first and the sort is stable.
    DropLoreBookListDuplicates<CResourceType>(subjects, LoreBookResourceName);
    int32_t placed = 0;
    FillLoreBookListPage<CResourceType>(
        *this, GetHistoryEntry(size_t(m_HistoryPosition)), m_CurrentPage, subjects,
        [](CLoreBookIndexEntryWnd& row, CResourceType& type) { row.SetResourceType(&type); }, placed);
    UpdateArrows();
    EndLoreBookList(*this);
}

void CLoreBookWnd::ShowSpellList()
{
    if (!BeginLoreBookList(*this, "SpellList", "Building_MagicTower.png", false)) {
        return;
    }
    std::vector<SmartPtr<CSpellDef>> subjects;
    if (CSpellRepository* spells = GetSpellRepository()) {
        for (int32_t index = 0; index < spells->GetSpellCount(); ++index) {
            SmartPtr<CSpellDef> spell;
            spell.Attach(spells->GetSpellByIndex(index));
            // Null results are skipped here because the sort dereferences every entry. Spells of
            // the same name each keep their own row.
            if (spell) {
                subjects.push_back(spell);
            }
        }
    }
    SortLoreBookListByName<CSpellDef>(subjects, LoreBookSpellName);
    int32_t placed = 0;
    FillLoreBookListPage<CSpellDef>(*this, GetHistoryEntry(size_t(m_HistoryPosition)), m_CurrentPage, subjects,
                                    [](CLoreBookIndexEntryWnd& row, CSpellDef& spell) { row.SetSpell(&spell); },
                                    placed);
    UpdateArrows();
    EndLoreBookList(*this);
}

void CLoreBookWnd::ShowMonsterList()
{
    if (!BeginLoreBookList(*this, "MonsterList", "M_SuperDemon_Card.png", true)) {
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* wild = world != nullptr ? world->GetWildCreaturesPlayer() : nullptr;
    if (wild == nullptr) {
        return;
    }
    std::vector<SmartPtr<CUnit>> subjects = wild->HoldUnits();
    // Has to come before the sort, which dereferences every entry.
    subjects.erase(std::remove_if(subjects.begin(), subjects.end(), [](const SmartPtr<CUnit>& unit) { return !unit; }),
                   subjects.end());
    SortLoreBookListByName<CUnit>(subjects, LoreBookMonsterName);
    // Units of the same name share one row, so five Wolves show as one, and the row's subject is
    // the first of them in the player's order.
    DropLoreBookListDuplicates<CUnit>(subjects, LoreBookMonsterName);
    int32_t placed = 0;
    FillLoreBookListPage<CUnit>(*this, GetHistoryEntry(size_t(m_HistoryPosition)), m_CurrentPage, subjects,
                                [](CLoreBookIndexEntryWnd& row, CUnit& unit) { row.SetMonster(&unit); }, placed);
    // The count covers left rows only. The left grid fills first, so if it has room for a row, 0
    // means that the page received none. The line is added before the final layout so that it is
    // laid out too.
    if (placed == 0) {
        AddTextRow(m_LeftGrid, GetString("NoMonsters", 0, 0), 0, false, false);
    }
    UpdateArrows();
    EndLoreBookList(*this);
}
