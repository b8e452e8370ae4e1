// The lore book's pages of map objects and definitions: the frame of each
// page (titles, picture, description) and the sections that fill it.
#include "game/Screens/LoreBook/LoreBookSubjectPages.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeAvailability.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechData.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/LoreBook/LoreBookDefinitionSections.h"
#include "game/Screens/LoreBook/LoreBookSections.h"
#include "game/Screens/LoreBook/LoreBookTypeSections.h"
#include "game/Screens/LoreBook/LoreBookWnd.h"
#include "game/Screens/SpellBook/SpellBookAvailableEntry.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellbookDef.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace
{
// Null before there is a world or a local player; the pages below must cope with both.
CPlayer* SubjectPagesLocalPlayer()
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

// Turns null into an empty text, because the result goes into "%s" formats and std::string
// parameters, neither of which may be given null.
const char* SubjectPageText(const CLoreBookWnd& book, const char* key)
{
    const char* text = book.GetString(key, 0, 0);
    return text != nullptr ? text : "";
}

void SetSubjectPageTitles(CLoreBookWnd& book, const char* titleKey, const std::string& subject)
{
    std::string title;
    // The upper title joins the book's own title and the text of the key with a space; the
    // subject's name goes to a control of its own.
    FormatString(title, "%s %s", book.GetBookTitle().c_str(), SubjectPageText(book, titleKey));
    book.SetStaticText(CLoreBookWnd::CONTROL_BOOK_TITLE, title.c_str());
    book.SetStaticText(CLoreBookWnd::CONTROL_OBJECT_TITLE, subject.c_str());
}

void EmptySubjectPageGrids(CLoreBookWnd& book)
{
    // The overflow grid is emptied even for pages that do not use it. PlaceSectionRows takes a row
    // there as a sign that the page has already run on, so a row left from the last page would
    // pull the new page's sections after it.
    for (CCustomListBox* grid : {book.GetLeftGrid(), book.GetRightGrid(), book.GetOverflowGrid()}) {
        if (grid != nullptr) {
            grid->RemoveAllEntries();
        }
    }
}

void RelayoutSubjectPageGrid(CCustomListBox* grid)
{
    if (grid != nullptr) {
        grid->LayoutEntries();
    }
}

// A header and a text row whose height is the text's own.
void AddUnfittedDescription(CLoreBookWnd& book, const std::string& text)
{
    CCustomListBox* grid = book.GetLeftGrid();
    // An empty text drops the header as well, so no heading stands over nothing.
    if (grid == nullptr || text.empty()) {
        return;
    }
    if (auto* header = new (std::nothrow) CSpellBookCategoryEntry(grid, SubjectPageText(book, "Description"), false)) {
        grid->AddEntry(header, 0, false);
    }
    book.AddTextRow(grid, text, 0, false, false);
}

void AddSubjectPageHeader(CLoreBookWnd& book, CCustomListBox* grid, const char* key)
{
    // Naming the grid as parent does not put the header into it; AddEntry does. If the header
    // cannot be made, the section simply starts with its first row.
    if (CSpellBookCategoryEntry* header = MakeLoreBookHeaderRow(grid, SubjectPageText(book, key), false)) {
        grid->AddEntry(header, 0, false);
    }
}

// The grid must not be null, as it is used without a test; the callers check it first. A null link
// leaves a plain row that leads nowhere.
void AddSubjectPageRow(CCustomListBox* grid, const char* picture, const char* title, const std::string& value,
                       CCoreRefCount* link)
{
    CSpellBookEffectEntryTemplate* row = MakeLoreBookValueRow(grid, picture, title, value.c_str(), nullptr);
    if (row == nullptr) {
        return;
    }
    if (link != nullptr) {
        row->SetLink(link, CSpellBookEffectEntryTemplate::LINK_KIND_OBJECT);
    }
    grid->AddEntry(row, 0, false);
}

// The goodie hut's and quest location's right page: the level asked and the
// local player's rating of the ability (the level again without one).
void AddAdventureRows(CLoreBookWnd& book, const char* headerKey, int32_t level, const char* ability)
{
    CCustomListBox* grid = book.GetRightGrid();
    if (grid == nullptr) {
        return;
    }
    // A negative level is shown as 0, and the same text stands in for the player's level when
    // there is no local player.
    const std::string required = std::to_string(std::max(level, 0));
    AddSubjectPageHeader(book, grid, headerKey);
    AddSubjectPageRow(grid, "CaveEvil_Medallion.png", "Level Required", required, nullptr);
    CPlayer* local = SubjectPagesLocalPlayer();
    // The cast cuts off a fraction instead of rounding, so a rating of 3.9 reads "3".
    const std::string own =
        local != nullptr ? std::to_string(static_cast<long>(local->GetAbilityValue(ability))) : required;
    AddSubjectPageRow(grid, "CaveGrassland_Medallion.png", "Your Level", own, nullptr);
}

// Has to come after the last row is added, because rows added later would miss this layout. The
// overflow grid is not laid out here; the spell book page, which may fill it, does that itself.
void FinishSubjectPage(CLoreBookWnd& book)
{
    RelayoutSubjectPageGrid(book.GetLeftGrid());
    RelayoutSubjectPageGrid(book.GetRightGrid());
}

void ShowGoodieHutPage(CLoreBookWnd& book, CGoodieHut& hut)
{
    EmptySubjectPageGrids(book);
    // The hut's own name is the world's default name of the kind ("GoodieHut
    // 1"); the player knows it by the name drawn for it.
    const std::string& name = hut.GetDisplayName().empty() ? hut.GetName() : hut.GetDisplayName();
    SetSubjectPageTitles(book, "GoodieHutTitle", name);
    book.SetContextPicture(hut.GetMedallionImage());
    book.AddDescriptionBlock(book.GetLeftGrid(), SubjectPageText(book, "Description"), hut.GetDescription().c_str());
    AddAdventureRows(book, "Adventure", hut.GetLevel(), "A_GoodieRating");
    FinishSubjectPage(book);
}

void ShowQuestLocationPage(CLoreBookWnd& book, CQuestLocation& location)
{
    EmptySubjectPageGrids(book);
    SetSubjectPageTitles(book, "QuestLocationTitle", location.GetName());
    book.SetContextPicture(location.GetMedallionImage());
    book.AddDescriptionBlock(book.GetLeftGrid(), SubjectPageText(book, "Description"), location.GetDescription());
    // The spawn rating serves as the level asked, set against the player's questing rating.
    AddAdventureRows(book, "Questing", location.GetQuestSpawnRating(), "A_QuestingRating");
    FinishSubjectPage(book);
}

void ShowResourceTypePage(CLoreBookWnd& book, CResourceType& resource)
{
    EmptySubjectPageGrids(book);
    SetSubjectPageTitles(book, "ResourceTypeTitle", resource.GetDisplayName());
    book.SetContextPicture(resource.GetMedallionImage(-1));
    book.AddDescriptionBlock(book.GetLeftGrid(), SubjectPageText(book, "Description"),
                             resource.GetLongDescription().c_str());
    CCustomListBox* grid = book.GetRightGrid();
    CPlayer* local = SubjectPagesLocalPlayer();
    // Which buildings are available depends on the player, so without one the right page stays
    // empty, header included.
    if (grid != nullptr && local != nullptr) {
        AddSubjectPageHeader(book, grid, "Buildings");
        std::vector<CImprovementType*> types;
        CollectAvailableImprovementTypes(resource.GetType().c_str(), types, local);
        for (CImprovementType* type : types) {
            // Attach takes over the reference that came with the pointer and releases it at the
            // end of the pass. Leaving the loop early would leave the references of the remaining
            // types unreleased. The row's link holds its own reference, so the type can still be
            // opened from the row later.
            SmartPtr<CImprovementType> held;
            held.Attach(type);
            AddSubjectPageRow(grid, type->GetDrawnIcon(local->GetBuildingStyle()).c_str(),
                              type->GetDisplayName().c_str(), "", type);
        }
        // The loop has given up its references, so the pointers in the vector are no longer to be
        // followed; only whether there were some is asked here.
        if (types.empty()) {
            book.AddTextRow(grid, SubjectPageText(book, "CannotBuildRes"), 0, false, false);
        }
    }
    FinishSubjectPage(book);
}

// The fallback for a hoard whose resource type cannot be had: titles and picture, with both grids
// left empty.
void ShowResourceHoardPage(CLoreBookWnd& book, CResourceHoard& hoard)
{
    EmptySubjectPageGrids(book);
    SetSubjectPageTitles(book, "ResourceHoardTitle", hoard.GetResourceDisplayName());
    book.SetContextPicture(hoard.GetMedallionImage().c_str());
    FinishSubjectPage(book);
}

void ShowImprovementTypePage(CLoreBookWnd& book, CImprovementType& type, const char* artName)
{
    // A null style becomes an empty one here, so callers without a building or a player can pass
    // null. The same style picks the picture and is handed to the requirements section.
    const char* style = artName != nullptr ? artName : "";
    EmptySubjectPageGrids(book);
    SetSubjectPageTitles(book, "ImprovementTypeTitle", type.GetDisplayName());
    book.SetContextPicture(type.GetDrawnIcon(style).c_str());
    SmartPtr<CPrereqType> allegiance;
    // Null when the type has no allegiance prerequisite; the description then ends with the "None"
    // text. Attach releases the reference when the page is done.
    allegiance.Attach(type.GetFirstAllegiancePrereq());
    std::string description;
    // The allegiance becomes part of the description, set off by a blank line, so it is placed
    // together with the text and needs no row of its own.
    FormatString(description, "%s\n\n%s %s", type.GetDescription().c_str(), SubjectPageText(book, "RequiredAllegiance"),
                 allegiance.Get() != nullptr ? allegiance->GetAttribute().c_str() : SubjectPageText(book, "None"));
    book.AddDescriptionBlock(book.GetLeftGrid(), SubjectPageText(book, "Description"), description.c_str());
    AddAllowedSection(&type, book.GetLeftGrid());
    // Both sections add to the right grid, so the order of the calls is the order on the page:
    // what the building requires, then what it produces.
    AddRequiresSection(&type, style, book.GetRightGrid());
    AddProducesSection(&type, book.GetRightGrid());
    FinishSubjectPage(book);
}

void ShowItemTypePage(CLoreBookWnd& book, CGameItemType& type)
{
    EmptySubjectPageGrids(book);
    SetSubjectPageTitles(book, "GameItemTypeTitle", type.GetDisplayName());
    book.SetContextPicture(type.GetIconFile(nullptr));
    book.AddDescriptionBlock(book.GetLeftGrid(), SubjectPageText(book, "Description"), type.GetDescription().c_str());
    AddItemBonusesSection(&type, book.GetRightGrid());
    FinishSubjectPage(book);
}

void ShowTechPage(CLoreBookWnd& book, CTechData& tech)
{
    EmptySubjectPageGrids(book);
    SetSubjectPageTitles(book, "TechDataTitle", tech.GetDisplayName());
    book.SetContextPicture(tech.GetImage().c_str());
    // The description goes in before the unlocks because both fill the left grid from the top
    // down.
    AddUnfittedDescription(book, tech.GetDescription());
    AddUnlocksSection(&tech, book.GetLeftGrid());
    AddPrereqSection(&tech, book.GetRightGrid());
    AddLeadsToSection(&tech, book.GetRightGrid());
    FinishSubjectPage(book);
}

void ShowSpellPage(CLoreBookWnd& book, CSpellDef& spell)
{
    EmptySubjectPageGrids(book);
    SetSubjectPageTitles(book, "SpellDataTitle", spell.GetDisplayName());
    book.SetContextPicture(spell.GetIconFG().c_str());
    // A copy, so the sentence added for special abilities does not end up in the definition and
    // grow with each visit to the page.
    std::string description = spell.GetDescription();
    if (spell.IsSpecialAbility() != 0) {
        description += "\n\n";
        description += GetGameText("SpellBookWnd", "SpecialAbility");
    }
    AddUnfittedDescription(book, description);
    AddSpellDetailsSection(&spell, book.GetRightGrid());
    FinishSubjectPage(book);
}

void ShowFactionPage(CLoreBookWnd& book, CFactionConfig& faction)
{
    EmptySubjectPageGrids(book);
    std::string title;
    // Built here and not by SetSubjectPageTitles, because the second half is the faction's short
    // name and not a text looked up by key.
    FormatString(title, "%s %s", book.GetBookTitle().c_str(), faction.GetShortName().c_str());
    book.SetStaticText(CLoreBookWnd::CONTROL_BOOK_TITLE, title.c_str());
    book.SetStaticText(CLoreBookWnd::CONTROL_OBJECT_TITLE, faction.GetDisplayName().c_str());
    book.SetContextPicture(faction.GetLogoName().c_str());
    // The line break means the text is never empty, so the "Description" header appears even for a
    // faction without a description. It also leaves a gap above the strengths that follow in the
    // same grid.
    AddUnfittedDescription(book, faction.GetDescription() + "\n");
    AddFactionStrengthsSection(&faction, book.GetLeftGrid());
    FinishSubjectPage(book);
}

void ShowSpellbookPage(CLoreBookWnd& book, CSpellbookDef& spellbook)
{
    EmptySubjectPageGrids(book);
    // The pattern is itself game text, so it goes through FormatCheckedText with the display name
    // as its one argument.
    const std::string name = FormatCheckedText("spell book title", SubjectPageText(book, "SpellbookName"), "%s",
                                               {SFormatArg::Text(spellbook.GetDisplayName().c_str())});
    SetSubjectPageTitles(book, "SpellbookTitle", name);
    // A spell book page that ran on hides the picture at its end, so the picture has to be brought
    // back before this page sets its own.
    book.SetContextImageHidden(0);
    book.SetContextPicture("Education.png");
    CCustomListBox* left = book.GetLeftGrid();
    if (left != nullptr) {
        // Three cells open the left grid: the middle one, index 1, carries the book's icon, and
        // the two beside it are blanks with their button hidden. A cell that cannot be made is
        // skipped, which shifts those after it.
        for (int32_t index = 0; index < 3; ++index) {
            auto* row = new (std::nothrow) CSpellBookAvailableEntry(left, nullptr, nullptr);
            if (row == nullptr) {
                continue;
            }
            if (index == 1) {
                row->SetNameAndIcon(spellbook.GetIcon().c_str(), "");
            } else {
                row->HideButton();
            }
            left->AddEntry(row, 0, false);
        }
    }
    // The spell list is given all three grids since it may run on. It comes after the icon cells
    // because their height counts against the room in the left grid.
    AddSpellListSection(&spellbook, left, book.GetRightGrid(), book.GetOverflowGrid());
    CCustomListBox* overflow = book.GetOverflowGrid();
    RelayoutSubjectPageGrid(left);
    // Only now is it known whether the list ran on. If it did, the overflow grid is shown and laid
    // out and the picture is hidden; otherwise the right grid is laid out and the picture stays.
    if (overflow != nullptr && overflow->GetEntryCount() > 0) {
        book.ShowOverflowGrid(true);
        RelayoutSubjectPageGrid(overflow);
        book.SetContextImageHidden(1);
    } else {
        RelayoutSubjectPageGrid(book.GetRightGrid());
    }
}

void ShowUnitSubjectPage(CLoreBookWnd& book, CUnit& unit)
{
    // The book learns which unit it shows before the page is built from it.
    book.SetShownUnit(&unit);
    ShowLoreBookUnitPage(book, unit);
}
} // namespace

void ShowLoreBookGameObjectPage(CLoreBookWnd& book, CBasicGameObject& object)
{
    // The kind picks the case and the cast confirms the class. When they disagree, or the kind has
    // no page, nothing is emptied and the page on show stays.
    switch (object.GetKind()) {
    case GAME_OBJECT_KIND_UNIT:
        if (auto* unit = dynamic_cast<CUnit*>(&object)) {
            ShowUnitSubjectPage(book, *unit);
        }
        break;
    case GAME_OBJECT_KIND_IMPROVEMENT:
        if (auto* improvement = dynamic_cast<CImprovement*>(&object)) {
            SmartPtr<CImprovementType> type;
            // The page describes the building's type, but drawn in the art style of this
            // particular building. Without a type no page is shown.
            type.Attach(improvement->GetImprovementType(true));
            if (type.Get() != nullptr) {
                ShowImprovementTypePage(book, *type, improvement->GetArtStyle().c_str());
            }
        }
        break;
    case GAME_OBJECT_KIND_GOODIE_HUT:
        if (auto* hut = dynamic_cast<CGoodieHut*>(&object)) {
            ShowGoodieHutPage(book, *hut);
        }
        break;
    case GAME_OBJECT_KIND_QUEST_LOCATION:
        if (auto* location = dynamic_cast<CQuestLocation*>(&object)) {
            ShowQuestLocationPage(book, *location);
        }
        break;
    // Shards and hoards share one path. A known resource type gets the fuller resource page, with
    // its description and buildings, and only otherwise does the hoard's own short page appear.
    case GAME_OBJECT_KIND_ORVANE_SHARD:
    case GAME_OBJECT_KIND_RESOURCE_HOARD:
        if (auto* hoard = dynamic_cast<CResourceHoard*>(&object)) {
            SmartPtr<CResourceType> resource;
            resource.Attach(hoard->GetResourceType());
            if (resource.Get() != nullptr) {
                ShowResourceTypePage(book, *resource);
            } else {
                ShowResourceHoardPage(book, *hoard);
            }
        }
        break;
    default:
        break;
    }
}

// The first class that matches wins, so a class derived from another one tested here would have to
// be tested before it. A definition that matches none leaves the current page untouched.
void ShowLoreBookDefinitionPage(CLoreBookWnd& book, CDataDefObject& definition)
{
    // Map objects (a hub, a unit, a hoard) are no definitions here: their
    // requests are game-object requests, and the city's page has its own.
    if (auto* type = dynamic_cast<CImprovementType*>(&definition)) {
        // A definition has no building on the map to take a style from, so the local player's
        // building style is used; without a player, null is passed and becomes an empty style.
        CPlayer* local = SubjectPagesLocalPlayer();
        ShowImprovementTypePage(book, *type, local != nullptr ? local->GetBuildingStyle() : nullptr);
    } else if (auto* item = dynamic_cast<CGameItemType*>(&definition)) {
        ShowItemTypePage(book, *item);
    } else if (auto* tech = dynamic_cast<CTechData*>(&definition)) {
        ShowTechPage(book, *tech);
    } else if (auto* spell = dynamic_cast<CSpellDef*>(&definition)) {
        ShowSpellPage(book, *spell);
    } else if (auto* spellbook = dynamic_cast<CSpellbookDef*>(&definition)) {
        ShowSpellbookPage(book, *spellbook);
    } else if (auto* resource = dynamic_cast<CResourceType*>(&definition)) {
        ShowResourceTypePage(book, *resource);
    } else if (auto* faction = dynamic_cast<CFactionConfig*>(&definition)) {
        ShowFactionPage(book, *faction);
    }
}
