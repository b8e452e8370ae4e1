// The help window's articles: which rows each kind of subject gets, in
// which grid, with which texts and number formats.
#include "game/Screens/LoreBook/HelpWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/MovieWindow.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Player/TechManager.h"
#include "game/Player/UnlockInfo.h"
#include "game/Screens/BuildListUpgradeEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/TechDataInfoCard.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Screens/LoreBook/HelpAbilityEntryWnd.h"
#include "game/Screens/LoreBook/HelpGridListEntryWnd.h"
#include "game/Screens/LoreBook/HelpHeaderEntryWnd.h"
#include "game/Screens/LoreBook/HelpStatEntryWnd.h"
#include "game/Screens/LoreBook/HelpSubjectStatEntryWnd.h"
#include "game/Screens/LoreBook/HelpTextEntryWnd.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/Triggers/TutorialDef.h"
#include "game/World/World.h"
#include "game/platform/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <strings.h>

namespace
{
// Type ids of the definitions with an article.
constexpr int32_t HELP_TYPE_ITEM = 1;
constexpr int32_t HELP_TYPE_RESOURCE = 4;
// Handled together with type 4 in ShowArticleFor: the same tab, the same cast to CResourceType and
// the same article.
constexpr int32_t HELP_TYPE_SHARD = 5;
constexpr int32_t HELP_TYPE_IMPROVEMENT = 9;
constexpr int32_t HELP_TYPE_UNIT = 10;
constexpr int32_t HELP_TYPE_FACTION = 34;
constexpr int32_t HELP_TYPE_TECH = 53;
constexpr int32_t HELP_TYPE_SPELL = 55;
constexpr int32_t HELP_TYPE_TUTORIAL = 175;

// The order here is the order of the rows in the unit article. A name that the stat registry does
// not know is skipped by AddUnitStatRows, so an entry without a definition costs its row and
// nothing else.
constexpr const char* HELP_UNIT_STATS[] = {"UnitStat_HitPoints", "UnitStat_CombinedAttack", "UnitStat_DefenseDisplay",
                                           "UnitStat_Moves",     "UnitStat_Accuracy",       "UnitStat_Dodge",
                                           "UnitStat_CombatSpeed", "UnitStat_ChanceToCrit"};

// Null both without a world and in a world without a local player. Callers must allow for it, as
// the article can still be shown then, only with fewer rows.
CPlayer* HelpLocalPlayer()
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

// "%ld" of the magnitude taken up to the next whole number, sign kept.
std::string HelpWholeNumberRoundedUp(float value)
{
    // Rounds away from zero rather than upwards: 2.1 gives "3", -2.1 gives "-3", and 4.0 stays
    // "4". Taking the ceiling of the magnitude and then putting the sign back is what keeps
    // negative values symmetrical with positive ones.
    const double magnitude = std::ceil(std::fabs(double(value)));
    char text[32];
    std::snprintf(text, sizeof(text), "%ld", long(value < 0.0f ? -magnitude : magnitude));
    return text;
}

// Prints without trailing zeros, so 3.0 reads "3" and 2.5 reads "2.5". With %g only six
// significant digits are kept, and an amount from a million up turns to exponent form: 1234567
// reads "1.23457e+06".
std::string HelpFormatG(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// A whole number printed signed: a negative value truncated from a float
// never reads as a huge unsigned one.
std::string HelpFormatTruncated(float value)
{
    char text[32];
    // The conversion drops the fraction towards zero, so 2.9 reads "2" and -2.9 reads "-2". This
    // differs from HelpWholeNumberRoundedUp, which would give "3" and "-3".
    std::snprintf(text, sizeof(text), "%ld", long(value));
    return text;
}

// For texts that live in another table than the window's own, such as "SpellBookWnd" or "General".
// Texts of the help window itself go through GetString.
const char* HelpTableText(const char* table, const char* key)
{
    return classEditFieldWin::GetTableString(table, key, 0, 0);
}

// The technology of that name in the local player's tree, with a reference.
CTechData* HelpFindPlayerTech(const char* name)
{
    // Null without a local player or its tech manager, as well as for an unknown name. The
    // prerequisite rows of technologies, improvements and equipment all pass through here, so they
    // are left out when nobody is playing. A found technology must be taken over with Attach, or
    // its reference leaks.
    const CPlayer* local = HelpLocalPlayer();
    const CTechManager* manager = local != nullptr ? local->GetTechManager() : nullptr;
    return manager != nullptr ? manager->FindTechByName(name) : nullptr;
}

// The first stage the improvement upgrades to, with a reference.
CImprovementType* HelpNextUpgrade(const CImprovementType& type)
{
    // Names that lead to no registered improvement are passed over, so the first name that
    // resolves wins, not simply the first one listed. With several possible upgrades the chain
    // follows just this one branch.
    for (int32_t index = 0, count = type.GetUpgradesToImprovementCount(); index < count; ++index) {
        if (CImprovementType* next = FindImprovementTypeByName(type.GetUpgradesToImprovementName(index))) {
            return next;
        }
    }
    return nullptr;
}

// The first registered stage that upgrades to the improvement, with a
// reference.
CImprovementType* HelpPreviousUpgrade(const CImprovementType& type)
{
    // Improvements name only what they upgrade to, so the way back is found by searching the
    // registry for a type that names this one. Each step of a backward walk therefore scans the
    // registry again, and where several types lead here, registry order decides.
    for (int32_t index = 0, count = GetImprovementTypeCount(); index < count; ++index) {
        SmartPtr<CImprovementType> other;
        other.Attach(GetImprovementTypeByIndex(index));
        // The type itself is skipped, so an improvement that lists itself as its own upgrade is
        // not taken for its predecessor.
        if (!other || other.Get() == &type) {
            continue;
        }
        for (int32_t link = 0, links = other->GetUpgradesToImprovementCount(); link < links; ++link) {
            if (strcasecmp(other->GetUpgradesToImprovementName(link), type.GetInternalName()) == 0) {
                // The smart pointer gives up its own reference when it leaves scope at the return.
                // This extra one is what the caller receives and must release; without it the
                // returned pointer would not be covered by any reference from here.
                other->AddRef();
                return other.Get();
            }
        }
    }
    return nullptr;
}

void HelpDeleteRows(std::vector<CCustomListBoxEntry*>& rows)
{
    // For rows that no grid has taken over. The vectors may hold nulls, because the builders push
    // the result of a nothrow new without looking at it. A row's children are deleted before the
    // row itself, and the vector ends empty so that no deleted pointer can be used again.
    for (CCustomListBoxEntry* row : rows) {
        if (row != nullptr) {
            row->DeleteAllChildren();
            delete row;
        }
    }
    rows.clear();
}
} // namespace

bool WalkHelpUpgrades(CImprovementType* type, const std::function<CImprovementType*(const CImprovementType&)>& step,
                      std::vector<const CImprovementType*>& seen, std::vector<SmartPtr<CImprovementType>>& out)
{
    // The caller puts the starting type into seen beforehand; otherwise a circle A to B to A would
    // add A to out as a stage of its own before the walk stopped. A null type gives an empty walk
    // and false.
    for (SmartPtr<CImprovementType> stage(type); stage;) {
        SmartPtr<CImprovementType> next;
        // The step hands its answer over with a reference, so Attach adopts it. Assigning the raw
        // pointer instead would count it a second time and leak it.
        next.Attach(step(*stage));
        if (!next) {
            return false;
        }
        // Stages are compared by address, not by name. The check comes before both push_back
        // calls, so a repeated stage is neither stored nor walked again, and the loop ends even
        // when the definitions form a ring.
        if (std::find(seen.begin(), seen.end(), next.Get()) != seen.end()) {
            return true;
        }
        seen.push_back(next.Get());
        // The smart pointer in out keeps the stage referenced after the walk, while seen holds
        // bare pointers only. Whoever keeps using seen should keep out as well.
        out.push_back(next);
        stage = next;
    }
    return false;
}

void CHelpWnd::ShowArticleFor(CDataDefObject* definition, int32_t openTab)
{
    // The type id picks the article and the cast then checks the class. If the two disagree the
    // cast gives null, and the article method returns before clearing anything, so the article
    // shown before stays on screen.
    if (definition == nullptr) {
        return;
    }
    const bool open = openTab != 0;
    switch (definition->GetTypeID()) {
    case HELP_TYPE_ITEM:
        ShowEquipmentArticle(dynamic_cast<CGameItemType*>(definition));
        break;
    case HELP_TYPE_RESOURCE:
    case HELP_TYPE_SHARD:
        // The tab is opened first and the article drawn after it from the definition itself. The
        // right article therefore ends up on screen even if the list has no row of that name. The
        // improvement, technology and spell cases follow the same order.
        if (open) {
            ShowResourcesTab(definition->GetInternalName());
        }
        ShowResourceArticle(dynamic_cast<CResourceType*>(definition));
        break;
    case HELP_TYPE_IMPROVEMENT:
        if (open) {
            ShowImprovementsTab(definition->GetInternalName());
        }
        ShowImprovementArticle(dynamic_cast<CImprovementType*>(definition));
        break;
    case HELP_TYPE_UNIT:
        ShowUnitArticle(dynamic_cast<CUnitType*>(definition));
        break;
    case HELP_TYPE_FACTION:
        ShowFactionArticle(dynamic_cast<CFactionConfig*>(definition));
        break;
    case HELP_TYPE_TECH:
        if (open) {
            ShowTechnologyTab(definition->GetInternalName());
        }
        ShowTechArticle(dynamic_cast<CTechData*>(definition));
        break;
    case HELP_TYPE_SPELL:
        if (open) {
            ShowSpellsTab(definition->GetInternalName());
        }
        ShowSpellArticle(dynamic_cast<CSpellDef*>(definition));
        break;
    case HELP_TYPE_TUTORIAL:
        ShowTutorialArticle(dynamic_cast<CTutorialDef*>(definition));
        break;
    default:
        break;
    }
}

// Every article method runs this right after its null check and before adding anything. It has to
// come first, since it empties both grids and hides the pictures, the card area and the info card
// that the article is about to fill or show again.
void CHelpWnd::ClearArticle()
{
    // A film left over from a game concept must not play on, nor keep the music paused, behind the
    // article of another subject.
    StopTutorialMovie();
    if (m_StatGrid != nullptr) {
        m_StatGrid->RemoveAllEntries();
    }
    if (m_DetailsGrid != nullptr) {
        m_DetailsGrid->RemoveAllEntries();
    }
    HideContextImages();
    HideControl(CONTROL_VIDEO_BUTTON, true, false);
    if (m_InfoCard != nullptr) {
        m_InfoCard->Hide();
    }
}

void CHelpWnd::HideContextImages()
{
    // Runs over pictures and frames alike, as their numbers alternate from 50 to 55. A control put
    // between them in the enum would be hidden here too.
    for (uint32_t index = CONTROL_CONTEXT_IMAGE_1; index <= CONTROL_CONTEXT_FRAME_3; ++index) {
        HideControl(index, true, false);
    }
    HideControl(CONTROL_ITEM_CARD_AREA, true, false);
}

void CHelpWnd::ShowContextImage(uint32_t slot, const char* image, CToolTipData* toolTip)
{
    if (slot < 1 || slot > 3) {
        return;
    }
    // Each slot is a picture followed by its frame, hence the step of two: slot 1 gives 50 and 51,
    // slot 2 gives 52 and 53, slot 3 gives 54 and 55. The range check above keeps a wrong slot
    // from reaching unrelated controls.
    const uint32_t picture = CONTROL_CONTEXT_IMAGE_1 + 2 * (slot - 1);
    if (GetControl(picture) == nullptr) {
        return;
    }
    HideControl(picture, false, false);
    HideControl(picture + 1, false, false);
    // An empty image name leaves the picture's frame as it was, but picture and frame are still
    // shown and the tooltip is still set.
    if (image != nullptr && image[0] != '\0') {
        SetPictureFrame(picture, image, true);
    }
    if (toolTip != nullptr) {
        SetControlToolTip(picture, toolTip);
    }
}

int32_t CHelpWnd::AddGridSection(CCustomListGrid* grid, std::vector<CCustomListBoxEntry*>& rows, const char* title,
                                 int32_t lineCap)
{
    // Returning before the header is made is what keeps a section without rows from leaving a bare
    // title in the grid. Callers can therefore pass their lists without checking them.
    if (rows.empty()) {
        return 0;
    }
    if (grid == nullptr) {
        // Rows are built before it is known whether there is a grid to hold them. As this method
        // takes charge of them in every case, it must delete them here; the caller does not look
        // at them again.
        HelpDeleteRows(rows);
        return 0;
    }
    auto* header = new (std::nothrow) CHelpHeaderEntryWnd(grid);
    if (header != nullptr) {
        header->SetTitle(title);
        grid->AddEntry(header, 0, false);
    }
    // The section entry takes the rows into a grid of its own, two to a line. With a cap of 3 it
    // shows at most three lines, which is room for six rows; prerequisites of a technology use a
    // cap of 2, so four.
    auto* section = new (std::nothrow) CHelpGridListEntryWnd(grid, rows, lineCap);
    if (section == nullptr || section->GetInnerGrid() == nullptr) {
        // Without the inner grid the rows were not taken.
        HelpDeleteRows(rows);
        delete section;
        return 0;
    }
    grid->AddEntry(section, 0, false);
    // The rows belong to the section now. Clearing drops only the pointers, so that the caller's
    // vector cannot lead to a second delete.
    rows.clear();
    return section->GetLineCount();
}

void CHelpWnd::AddRowsToGrid(CCustomListGrid* grid, std::vector<CCustomListBoxEntry*>& rows)
{
    if (grid == nullptr) {
        HelpDeleteRows(rows);
        return;
    }
    // Puts each row into the grid directly, one entry per row and without a header of its own;
    // callers push a header row first if they want one. Nulls from a failed allocation are
    // skipped. As with AddGridSection, the vector comes back empty and the rows are no longer the
    // caller's.
    for (CCustomListBoxEntry* row : rows) {
        if (row != nullptr) {
            grid->AddEntry(row, 0, false);
        }
    }
    rows.clear();
}

void CHelpWnd::AddDescriptionSection(const char* headerKey, const std::string& text)
{
    // A subject without a description gets no header either, which lets the article methods call
    // this without testing the text.
    if (text.empty() || m_DetailsGrid == nullptr) {
        return;
    }
    auto* header = new (std::nothrow) CHelpHeaderEntryWnd(m_DetailsGrid);
    if (header != nullptr) {
        header->SetTitle(GetString(headerKey, 0, 0));
        m_DetailsGrid->AddEntry(header, 0, false);
    }
    auto* body = new (std::nothrow) CHelpTextEntryWnd(m_DetailsGrid);
    if (body != nullptr) {
        m_DetailsGrid->AddEntry(body, 0, false);
        body->SetText(text.c_str());
    }
}

// The last step of every article but the game concept's. It lays the grids out once, after all
// rows are in, so rows added after this call would need another RefreshLayout.
void CHelpWnd::FinishArticle()
{
    for (CCustomListGrid* grid : {m_StatGrid, m_DetailsGrid}) {
        if (grid != nullptr) {
            grid->RefreshLayout(true);
        }
    }
    HideControl(CONTROL_TUTORIAL_BACK, true, false);
}

// ---- Units ----

void CHelpWnd::ShowUnitArticle(CUnitType* type)
{
    if (type == nullptr) {
        return;
    }
    ClearArticle();
    std::string portrait;
    type->GetPortraitImage(portrait, HelpLocalPlayerIndex(), 0, 0);
    // A sovereign gets the second picture slot and no table of statistics; other units get the
    // first slot with the table beside it. Strengths, weaknesses and the backstory follow for
    // both.
    if (type->IsSovereign() != 0) {
        ShowContextImage(2, portrait.c_str(), nullptr);
    } else {
        ShowContextImage(1, portrait.c_str(), nullptr);
        AddUnitStatRows(type);
    }
    AddUnitStrengthsAndWeaknesses(type);
    AddDescriptionSection("UnitBackstoryHeader", type->GetBackstory());
    FinishArticle();
}

void CHelpWnd::AddUnitStatRows(CUnitType* type)
{
    if (m_StatGrid == nullptr) {
        return;
    }
    std::vector<CCustomListBoxEntry*> rows;
    rows.push_back(new (std::nothrow) CHelpHeaderShortEntryWnd(m_StatGrid, GetString("UnitStatsHeader", 0, 0)));
    for (const char* name : HELP_UNIT_STATS) {
        SmartPtr<CUnitStatType> stat;
        stat.Attach(FindUnitStatType(name));
        if (!stat) {
            continue;
        }
        // Asked of the type with its spawn rating, since no actual unit stands behind the article.
        // The result can be fractional and is rounded away from zero for display, so 7.2 reads
        // "8".
        const float value = type->GetCombinedDisplayStat(stat->GetInternalName(), -1, type->GetSpawnRating(), nullptr,
                                                         nullptr);
        const std::string number = HelpWholeNumberRoundedUp(value);
        rows.push_back(new (std::nothrow) CHelpStatEntryWnd(m_StatGrid, stat->GetIcon().c_str(),
                                                            stat->GetDisplayName().c_str(), number.c_str(),
                                                            stat->GetDescription().c_str()));
    }
    AddRowsToGrid(m_StatGrid, rows);
}

void CHelpWnd::AddUnitStrengthsAndWeaknesses(CUnitType* type)
{
    std::vector<CAbilityBonusOption*> options;
    type->GetVisibleAbilityBonusOptions(options);
    std::vector<CCustomListBoxEntry*> strengths;
    std::vector<CCustomListBoxEntry*> weaknesses;
    for (CAbilityBonusOption* option : options) {
        auto* row = new (std::nothrow) CHelpPerkEntryWnd(m_DetailsGrid, option);
        (option->GetCost() < 0 ? weaknesses : strengths).push_back(row);
        // Each option in the list carries a reference for this method. It is given back only now,
        // after the row was built from the option and its cost was read.
        option->Release();
    }
    AddGridSection(m_DetailsGrid, strengths, GetString("UnitStrengthsHeader", 0, 0), 3);
    AddGridSection(m_DetailsGrid, weaknesses, GetString("UnitWeaknessesHeader", 0, 0), 3);
}

// ---- Technologies ----

void CHelpWnd::ShowTechArticle(CTechData* tech)
{
    if (tech == nullptr) {
        return;
    }
    ClearArticle();
    SmartPtr<CTechDataInfoCard> card(new (std::nothrow) CTechDataInfoCard(tech, HelpLocalPlayerIndex(), -1));
    if (card) {
        card->SetShowStatus(false);
    }
    ShowContextImage(1, tech->GetImage().c_str(), card.Get());
    std::vector<CCustomListBoxEntry*> unlocks;
    std::vector<CCustomListBoxEntry*> leadsTo;
    // Both grids are needed at once, because the unlock rows are made for the stat grid and the
    // rows of following technologies for the details grid. With either missing, neither list is
    // collected.
    if (m_StatGrid != nullptr && m_DetailsGrid != nullptr) {
        CollectTechUnlockRows(tech, unlocks, leadsTo);
    }
    if (m_StatGrid != nullptr) {
        std::vector<CCustomListBoxEntry*> rows;
        rows.push_back(new (std::nothrow) CHelpHeaderShortEntryWnd(m_StatGrid, GetString("TechUnlocksHeader", 0, 0)));
        // A technology that opens nothing gets a row saying so, instead of a header with nothing
        // below it. The same row appears without a local player, as CollectTechUnlockRows then
        // returns at once.
        if (unlocks.empty()) {
            rows.push_back(new (std::nothrow)
                               CHelpStatEntryWnd(m_StatGrid, nullptr, GetString("TechUnlocksNone", 0, 0), nullptr,
                                                 nullptr));
        }
        rows.insert(rows.end(), unlocks.begin(), unlocks.end());
        // The rows now sit in the other vector, which AddRowsToGrid hands to the grid. Emptying
        // this one leaves a single holder for each row.
        unlocks.clear();
        AddRowsToGrid(m_StatGrid, rows);
    }
    std::vector<CCustomListBoxEntry*> prereqs;
    std::vector<CPrereqType*> techPrereqs;
    tech->GetTechPrereqs(techPrereqs);
    for (const CPrereqType* prereq : techPrereqs) {
        SmartPtr<CTechData> required;
        required.Attach(HelpFindPlayerTech(prereq->GetTarget().c_str()));
        // The name is looked up in the local player's tree, so a prerequisite that this player's
        // tree does not contain is left out of the section.
        if (required) {
            prereqs.push_back(new (std::nothrow) CHelpTechAbilityEntryWnd(m_DetailsGrid, required.Get()));
        }
    }
    AddGridSection(m_DetailsGrid, prereqs, GetString("TechPrereqsHeader", 0, 0), 2);
    AddGridSection(m_DetailsGrid, leadsTo, GetString("TechLeadsToHeader", 0, 0), 3);
    AddDescriptionSection("TechDescriptionHeader", tech->GetDescription());
    FinishArticle();
}

void CHelpWnd::CollectTechUnlockRows(CTechData* tech, std::vector<CCustomListBoxEntry*>& unlocks,
                                     std::vector<CCustomListBoxEntry*>& leadsTo)
{
    const CPlayer* local = HelpLocalPlayer();
    if (local == nullptr) {
        return;
    }
    std::vector<SUnlockInfo> entries;
    // The five collectors append to one list, so the order of these calls is the order of the rows
    // on screen: the definition's own unlocks first, those from abilities last.
    local->CollectTechDefUnlocks(tech, entries);
    local->CollectTechImprovementUnlocks(tech, entries, 0);
    local->CollectTechUnitTypeUnlocks(tech, entries);
    local->CollectTechListedUnlocks(tech, entries);
    local->CollectTechAbilityUnlocks(tech, entries);
    for (const SUnlockInfo& entry : entries) {
        const CDataDefObject* definition = entry.definition;
        // An unlock may come without a definition. It then gets -1, which matches none of the type
        // ids, and falls through to the plain row built from its icon, title and description.
        const int32_t typeId = definition != nullptr ? definition->GetTypeID() : -1;
        if (typeId == HELP_TYPE_ITEM) {
            unlocks.push_back(new (std::nothrow) CHelpEquipmentStatEntryWnd(
                m_StatGrid, dynamic_cast<const CGameItemType*>(definition)));
        } else if (typeId == HELP_TYPE_IMPROVEMENT) {
            unlocks.push_back(new (std::nothrow) CHelpImprovementStatEntryWnd(
                m_StatGrid, dynamic_cast<const CImprovementType*>(definition)));
        } else if (typeId == HELP_TYPE_SPELL) {
            unlocks.push_back(
                new (std::nothrow) CHelpSpellStatEntryWnd(m_StatGrid, dynamic_cast<const CSpellDef*>(definition)));
        } else {
            auto* row = new (std::nothrow) CHelpStatEntryWnd(m_StatGrid, entry.icon.c_str(), entry.title.c_str(), "",
                                                             entry.description.c_str());
            // Units use the plain row as well, but with a full unit card as tooltip. The card is
            // attached only if the cast to a unit type succeeded.
            if (row != nullptr && typeId == HELP_TYPE_UNIT) {
                auto* unitType = const_cast<CUnitType*>(dynamic_cast<const CUnitType*>(definition));
                SmartPtr<CUnitTypeInfoCard> card(new (std::nothrow)
                                                     CUnitTypeInfoCard(unitType, HelpLocalPlayerIndex(), nullptr));
                if (card && unitType != nullptr) {
                    row->SetControlToolTip(CHelpStatEntryWnd::CONTROL_BACK, card.Get());
                }
            }
            unlocks.push_back(row);
        }
    }
    // The technologies that name this one as a prerequisite.
    for (int32_t index = 0, count = GetTechDataCount(); index < count; ++index) {
        // Technologies name only what they need, not what they lead to, so the following ones are
        // found by going through all of them. The names are compared without regard to letter
        // case.
        SmartPtr<CTechData> other;
        other.Attach(GetTechDataByIndex(index));
        if (!other || other.Get() == tech) {
            continue;
        }
        std::vector<CPrereqType*> prereqs;
        other->GetTechPrereqs(prereqs);
        for (const CPrereqType* prereq : prereqs) {
            if (strcasecmp(prereq->GetTarget().c_str(), tech->GetInternalName()) == 0) {
                leadsTo.push_back(new (std::nothrow) CHelpTechAbilityEntryWnd(m_DetailsGrid, other.Get()));
                // One match is enough. Without the break a technology that names this one twice
                // would be listed twice.
                break;
            }
        }
    }
}

// ---- Spells ----

void CHelpWnd::ShowSpellArticle(CSpellDef* spell)
{
    if (spell == nullptr) {
        return;
    }
    ClearArticle();
    SmartPtr<CSpellDefInfoCard> card(new (std::nothrow) CSpellDefInfoCard(spell->GetInternalName(), nullptr, nullptr));
    ShowContextImage(1, spell->GetIconFG().c_str(), card.Get());
    AddSpellStatRows(spell);
    AddSpellPrereqRows(spell);
    AddDescriptionSection("SpellDescriptionHeader", spell->GetDescription());
    FinishArticle();
}

void CHelpWnd::AddSpellStatRows(CSpellDef* spell)
{
    if (m_StatGrid == nullptr) {
        return;
    }
    m_StatGrid->RemoveAllEntries();
    std::vector<CCustomListBoxEntry*> rows;
    rows.push_back(new (std::nothrow) CHelpHeaderShortEntryWnd(m_StatGrid, GetString("SpellStatsHeader", 0, 0)));
    // Type 0 is "Strategic", 1 is "Tactical" and any other value falls to "Universal". These words
    // are keys into the spell book's string table, not the text shown, so they must match the
    // table.
    const char* kind = spell->GetSpellType() == 0 ? "Strategic" : spell->GetSpellType() == 1 ? "Tactical" : "Universal";
    auto addRow = [&](const char* image, const char* title, const char* value) {
        rows.push_back(new (std::nothrow) CHelpStatEntryWnd(m_StatGrid, image, title, value, nullptr));
    };
    addRow("Stat_SpellType_Icon.png", HelpTableText("SpellBookWnd", "SpellType"), HelpTableText("SpellBookWnd", kind));
    // What the spell costs to cast first, then what it costs each turn.
    for (int32_t upkeep = 0; upkeep < 2; ++upkeep) {
        for (int32_t index = 0, count = spell->GetResourceCostCount(); index < count; ++index) {
            SmartPtr<CSpellResourceCost> cost;
            cost.Attach(spell->GetResourceCost(index));
            // Compares two yes-or-no values, so the first pass keeps the casting costs and the
            // second the costs per turn. A spell listing 1 per turn and then 20 on casting shows
            // "20.0" first and "1.0" below it.
            if (!cost || (cost->IsPerTurn() != 0) != (upkeep != 0)) {
                continue;
            }
            SmartPtr<CResourceType> resource;
            resource.Attach(FindResourceType(cost->GetResource().c_str()));
            if (!resource) {
                continue;
            }
            const std::string title = FormatCheckedText(
                "help spell cost", HelpTableText("SpellBookWnd", upkeep != 0 ? "ResourceToMaintain" : "ResourceOnCast"),
                "%s", {SFormatArg::Text(resource->GetDisplayName().c_str())});
            char amount[32];
            std::snprintf(amount, sizeof(amount), "%.1f", double(cost->GetAmount()));
            addRow(upkeep != 0 ? "Icon_ManaToMaintain.png" : "Stat_ManaOnCast_Icon.png", title.c_str(), amount);
        }
    }
    addRow("Stat_IsResistable_Icon.png", HelpTableText("SpellBookWnd", "Resistable"),
           HelpTableText("General", spell->IsResistable() != 0 ? "Yes" : "No"));
    const long range = long(spell->GetRange());
    // A range of -1 means there is none to show, and the row is left out. The test is made on the
    // truncated value, as is the text, so 3.7 is shown as "3". Radius has no such marker and
    // always gets its row.
    if (range != -1) {
        addRow("Stat_Range_Icon.png", HelpTableText("SpellBookWnd", "Range"),
               HelpFormatTruncated(spell->GetRange()).c_str());
    }
    addRow("Stat_Radius_Icon.png", HelpTableText("SpellBookWnd", "Radius"),
           HelpFormatTruncated(spell->GetRadius()).c_str());
    const long castTime = long(spell->GetCastTime());
    // The test uses the truncated time, so 0.5 also reads as instant, in step with the number that
    // would otherwise be printed as "0". The formatted string is a temporary that lives until the
    // end of this statement, long enough for addRow to build its row.
    addRow("Stat_CastTime_Icon.png", HelpTableText("SpellBookWnd", "CastTime"),
           castTime == 0 ? HelpTableText("SpellBookWnd", "Instant") : HelpFormatTruncated(spell->GetCastTime()).c_str());
    AddRowsToGrid(m_StatGrid, rows);
}

void CHelpWnd::AddSpellPrereqRows(CSpellDef* spell)
{
    if (m_DetailsGrid == nullptr) {
        return;
    }
    uint32_t added = 0;
    // A spell's prerequisites are matched against the ability options by internal name. One that
    // is no such option gets no row and does not count towards the header.
    for (const CDataDefObject* prereq : spell->GetPrereqs()) {
        if (prereq == nullptr) {
            continue;
        }
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(prereq->GetInternalName()));
        if (option) {
            m_DetailsGrid->AddEntry(new (std::nothrow) CHelpPerkEntryWnd(m_DetailsGrid, option.Get()), 0, false);
            ++added;
        }
    }
    if (added > 0) {
        auto* header = new (std::nothrow) CHelpHeaderEntryWnd(m_DetailsGrid);
        if (header != nullptr) {
            header->SetTitle(GetString("SpellPrereqsHeader", 0, 0));
            // The header goes in at the top once it is known that at least one row was added. This
            // relies on the grid having been empty, as ClearArticle leaves it; with earlier
            // sections present the header would land above those instead.
            m_DetailsGrid->InsertEntry(header, 0, 0, false);
        }
    }
}

// ---- Improvements ----

void CHelpWnd::ShowImprovementArticle(CImprovementType* type)
{
    if (type == nullptr) {
        return;
    }
    ClearArticle();
    ShowContextImage(1, type->GetDrawnIcon(HelpBuildingStyle()).c_str(), nullptr);
    AddImprovementConstructionRows(type);
    AddImprovementTechRequirement(type);
    AddDescriptionSection("ImprovementDescriptionHeader", type->GetDescription());
    FinishArticle();
}

void CHelpWnd::AddImprovementConstructionRows(CImprovementType* type)
{
    if (m_StatGrid == nullptr) {
        return;
    }
    std::vector<CCustomListBoxEntry*> rows;
    rows.push_back(new (std::nothrow) CHelpHeaderShortEntryWnd(m_StatGrid, GetString("ConstructionHeader", 0, 0)));
    std::vector<COrvaneGameModifier*> costs;
    type->GetModifiersOfType("ConstructionResourceCost", costs);
    for (COrvaneGameModifier* cost : costs) {
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceType(cost->Attribute.c_str()));
        if (resource) {
            // Costs are stored negative and shown as what the player pays.
            const std::string amount = HelpFormatG(-double(cost->Value));
            rows.push_back(new (std::nothrow) CHelpResourceStatEntryWnd(m_StatGrid, resource.Get(), amount.c_str()));
        }
        // Stands outside the test for the resource on purpose: each modifier came with a
        // reference, and one whose resource is unknown must be released just the same.
        cost->Release();
    }
    const std::string labor = HelpFormatG(type->GetLaborToBuild());
    rows.push_back(new (std::nothrow) CHelpStatEntryWnd(m_StatGrid, "Gfx\\Icons\\Action_BuildRoad.png",
                                                        GetString("ImprovementLaborLabel", 0, 0), labor.c_str(),
                                                        GetString("ImprovementLaborTooltip", 0, 0)));
    AddRowsToGrid(m_StatGrid, rows);
    // The chain is added only during a game, and only from here, after the check for the stat
    // grid. AddImprovementUpgradeChain relies on that and uses the grid without testing it.
    if (HelpLocalPlayer() != nullptr) {
        AddImprovementUpgradeChain(type);
    }
}

void CHelpWnd::AddImprovementUpgradeChain(CImprovementType* type)
{
    std::vector<SmartPtr<CImprovementType>> later;
    std::vector<SmartPtr<CImprovementType>> earlier;
    // The starting type counts as seen, and both walks share the list. In a ring A to B to A,
    // opened on A, the first walk takes B and stops at A; the second then finds B already taken,
    // so no stage is listed twice.
    std::vector<const CImprovementType*> seen = {type};
    if (WalkHelpUpgrades(type, &HelpNextUpgrade, seen, later)) {
        EchoDebugMessage("WARNING: CHelpWnd: the upgrades of '%s' run in a circle", type->GetInternalName());
    }
    // The result is not needed: a repeated stage ends this walk as well, and the stages found up
    // to then are shown.
    WalkHelpUpgrades(type, &HelpPreviousUpgrade, seen, earlier);
    if (earlier.empty() && later.empty()) {
        return;
    }
    auto makeStage = [this](CImprovementType* stage) {
        return new (std::nothrow) CBuildListUpgradeEntryWnd(m_StatGrid, stage, nullptr, 0xFFFFFFFFu, 0);
    };
    m_StatGrid->AddEntry(new (std::nothrow) CHelpHeaderShortEntryWnd(m_StatGrid, GetString("UpgradeHeader", 0, 0)), 0,
                         false);
    // The backward walk collects the nearest stage first, so it is read from its end. For A to B
    // to C to D opened on C, earlier holds B and A, later holds D, and the grid shows A, B, C, D.
    for (auto stage = earlier.rbegin(); stage != earlier.rend(); ++stage) {
        m_StatGrid->AddEntry(makeStage(stage->Get()), 0, false);
    }
    m_StatGrid->AddEntry(makeStage(type), 0, false);
    for (const SmartPtr<CImprovementType>& stage : later) {
        m_StatGrid->AddEntry(makeStage(stage.Get()), 0, false);
    }
}

void CHelpWnd::AddImprovementTechRequirement(CImprovementType* type)
{
    if (m_DetailsGrid == nullptr) {
        return;
    }
    for (const CPrereqType* prereq : type->GetPrereqs()) {
        // Prerequisites of other kinds are passed over, with the kind compared regardless of
        // letter case.
        if (prereq == nullptr || strcasecmp(prereq->GetType().c_str(), "Tech") != 0) {
            continue;
        }
        SmartPtr<CTechData> tech;
        tech.Attach(HelpFindPlayerTech(prereq->GetTarget().c_str()));
        if (tech) {
            auto* header = new (std::nothrow) CHelpHeaderEntryWnd(m_DetailsGrid);
            if (header != nullptr) {
                header->SetTitle(GetString("ImprovementTypeTechRequirementHeader", 0, 0));
                m_DetailsGrid->AddEntry(header, 0, false);
            }
            m_DetailsGrid->AddEntry(new (std::nothrow) CHelpTechAbilityEntryWnd(m_DetailsGrid, tech.Get()), 0, false);
        }
        // Only the first technology prerequisite is considered. The method leaves here even when
        // the local player's tree does not hold that technology, and then neither header nor row
        // is added.
        return;
    }
}

// ---- Equipment, resources, factions ----

void CHelpWnd::ShowEquipmentArticle(CGameItemType* item)
{
    if (item == nullptr) {
        return;
    }
    ClearArticle();
    ShowContextImage(3, item->GetIconFile(nullptr), nullptr);
    // ClearArticle has just hidden the card area together with the pictures, so it must be shown
    // again after that call. ShowLargeItemCard then takes its size and place from this control.
    HideControl(CONTROL_ITEM_CARD_AREA, false, false);
    ShowLargeItemCard(item);
    AddEquipmentDesignRows(item);
    AddEquipmentTechPrereqs(item);
    AddDescriptionSection("EquipmentDescriptionHeader", item->GetDescription());
    FinishArticle();
}

void CHelpWnd::ShowLargeItemCard(CGameItemType* item)
{
    MWin* area = GetControl(CONTROL_ITEM_CARD_AREA);
    if (m_InfoCard == nullptr || area == nullptr) {
        return;
    }
    SmartPtr<CItemTypeInfoCard> card(new (std::nothrow) CItemTypeInfoCard(item, nullptr));
    if (!card) {
        return;
    }
    // Placement 5: the card keeps the area's size instead of following the
    // pointer.
    card->SetPlacement(5);
    card->SetFixedSize(int16_t(area->GetWidth()), int16_t(area->GetHeight()));
    // The info card is a window of its own and not part of the area control, so it is given the
    // area's place in screen coordinates.
    const platform::RECT& rect = area->GetScreenRect();
    card->SetExplicitPosition(int16_t(rect.left), int16_t(rect.top));
    m_InfoCard->SetToolTip(0, 0, rect.left, rect.top, &rect, card.Get());
    m_InfoCard->SelectAlternateBackground(true);
    m_InfoCard->Show();
    // The card lies over the help window and has to be raised to be seen. The next ClearArticle
    // hides it again.
    m_InfoCard->BringToFront(true);
}

void CHelpWnd::AddEquipmentDesignRows(CGameItemType* item)
{
    if (m_DetailsGrid == nullptr) {
        return;
    }
    auto* header = new (std::nothrow) CHelpHeaderEntryWnd(m_DetailsGrid);
    if (header != nullptr) {
        header->SetTitle(GetString("EquipmentDesignHeader", 0, 0));
        m_DetailsGrid->AddEntry(header, 0, false);
    }
    const char* kind = "";
    const char* image = nullptr;
    // The order decides where several answers fit: an accessory is named as such even if it also
    // has a slot, and an item with a slot counts as equipment even if it can be used. An item that
    // fits none gets a row with an empty title and no picture.
    if ((item->GetIsAccessory() != 0)) {
        kind = GetString("EquipmentStatsAccessory", 0, 0);
        image = "Accessories_Icon.png";
    } else if (item->GetSlotType(0) != ITEM_SLOT_NONE) {
        kind = GetString("EquipmentStatsEquipment", 0, 0);
        image = "Equipment_Icon.png";
    } else if (item->IsUsable() != 0 || item->IsUsableInBattle() != 0) {
        kind = GetString("EquipmentStatsUsableItem", 0, 0);
        image = "Consumables_Icon.png";
    }
    m_DetailsGrid->AddEntry(new (std::nothrow) CHelpAbilityEntryWnd(m_DetailsGrid, kind, image, nullptr), 0, false);
    const std::string designCost = GetString("EquipmentStatsDesignCost", 0, 0);
    // The table's text is the pattern and the name of the cost its argument, so one translated
    // sentence serves the training time here and, in AddEquipmentCostRows, each resource.
    auto costTitle = [&designCost](const char* what) {
        return FormatCheckedText("help equipment cost", designCost.c_str(), "%s", {SFormatArg::Text(what)});
    };
    if (item->GetAdditionalTrainingTurns() != 0.0f) {
        const std::string title = costTitle(GetString("AdditionalTrainingTime", 0, 0));
        auto* row = new (std::nothrow) CHelpAbilityEntryWnd(m_DetailsGrid, title.c_str(), nullptr, nullptr);
        if (row != nullptr) {
            row->SetSecondTitle(HelpFormatG(item->GetAdditionalTrainingTurns()).c_str());
            row->SetSecondImage("Gfx\\Icons\\HourGlass_Icon.png");
            m_DetailsGrid->AddEntry(row, 0, false);
        }
    }
    AddEquipmentCostRows(item);
}

void CHelpWnd::AddEquipmentCostRows(CGameItemType* item)
{
    const std::string designCost = GetString("EquipmentStatsDesignCost", 0, 0);
    std::vector<CResourceQuantity> costs;
    item->AddResourceCosts(costs, 1);
    for (const CResourceQuantity& cost : costs) {
        SmartPtr<CResourceType> resource;
        // The cost entry hands out its resource type with a reference, which Attach takes over so
        // that it is released at the end of each round.
        resource.Attach(cost.GetResourceType());
        if (!resource) {
            continue;
        }
        const std::string title = FormatCheckedText("help equipment cost", designCost.c_str(), "%s",
                                                    {SFormatArg::Text(resource->GetDisplayName().c_str())});
        auto* row = new (std::nothrow) CHelpAbilityEntryWnd(m_DetailsGrid, title.c_str(), nullptr, nullptr);
        if (row != nullptr) {
            row->SetSecondTitle(HelpFormatG(cost.GetAmount()).c_str());
            row->SetSecondImage(resource->GetIcon().c_str());
            m_DetailsGrid->AddEntry(row, 0, false);
        }
    }
}

void CHelpWnd::AddEquipmentTechPrereqs(CGameItemType* item)
{
    std::vector<CCustomListBoxEntry*> rows;
    for (int32_t index = 0, count = item->GetPrereqCount(); index < count; ++index) {
        // Handed out with a reference.
        SmartPtr<CPrereqType> prereq;
        prereq.Attach(item->GetPrereq(index));
        if (!prereq) {
            continue;
        }
        SmartPtr<CTechData> tech;
        // The kind of the prerequisite is not tested here, unlike for improvements. A target that
        // is not the name of a technology in the local player's tree simply finds nothing and adds
        // no row, and all that are found are listed.
        tech.Attach(HelpFindPlayerTech(prereq->GetTarget().c_str()));
        if (tech) {
            rows.push_back(new (std::nothrow) CHelpTechAbilityEntryWnd(m_DetailsGrid, tech.Get()));
        }
    }
    AddGridSection(m_DetailsGrid, rows, GetString("TechPrereqsHeader", 0, 0), 3);
}

void CHelpWnd::ShowResourceArticle(CResourceType* resource)
{
    if (resource == nullptr) {
        return;
    }
    ClearArticle();
    ShowContextImage(2, resource->GetMedallionImage(-1), nullptr);
    AddDescriptionSection("ResourceDescriptionHeader", resource->GetDescription());
    FinishArticle();
}

void CHelpWnd::ShowFactionArticle(CFactionConfig* faction)
{
    if (faction == nullptr) {
        return;
    }
    ClearArticle();
    ShowContextImage(2, faction->GetLogoName().c_str(), nullptr);
    AddFactionStrengthsAndWeaknesses(faction);
    AddDescriptionSection("FactionBackstoryHeader", faction->GetDescription());
    FinishArticle();
}

void CHelpWnd::AddFactionStrengthsAndWeaknesses(CFactionConfig* faction)
{
    std::vector<CCustomListBoxEntry*> strengths;
    std::vector<CCustomListBoxEntry*> weaknesses;
    // A faction stores its abilities by name. Names without a matching option are dropped, and the
    // found option is released by the smart pointer, so no Release is needed as in the unit
    // article.
    for (const std::string& name : faction->GetAbilityBonusOptionNames()) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        if (option) {
            (option->GetCost() < 0 ? weaknesses : strengths)
                .push_back(new (std::nothrow) CHelpPerkEntryWnd(m_DetailsGrid, option.Get()));
        }
    }
    AddGridSection(m_DetailsGrid, strengths, GetString("FactionStrengthsHeader", 0, 0), 3);
    AddGridSection(m_DetailsGrid, weaknesses, GetString("FactionWeaknessesHeader", 0, 0), 3);
}

// ---- Game concepts ----

void CHelpWnd::ShowTutorialArticle(CTutorialDef* tutorial)
{
    if (tutorial == nullptr) {
        return;
    }
    ClearArticle();
    // The panel for game concepts is shown here and hidden by FinishArticle. That is why this
    // method does not end with FinishArticle but lays out the grids itself below.
    HideControl(CONTROL_TUTORIAL_BACK, false, false);
    if (GetControl(CONTROL_TUTORIAL_TEXT) != nullptr) {
        SetFormattedText(CONTROL_TUTORIAL_TEXT, tutorial->GetTutorialText().c_str());
    }
    // Picture, movie and size button all start hidden, so that nothing of the concept viewed
    // before stays visible when this one has only text.
    HideControl(CONTROL_TUTORIAL_IMAGE, true, false);
    HideControl(CONTROL_TUTORIAL_MOVIE, true, false);
    HideControl(CONTROL_VIDEO_BUTTON, true, false);
    if (!tutorial->GetMovie().empty() && m_Movie != nullptr) {
        // The movie window is shown before the film is opened and hidden again if opening fails.
        // The concept's text stays readable either way.
        m_Movie->Show();
        if (FAILED(m_Movie->OpenMovie(tutorial->GetMovie().c_str(), 30, false, true))) {
            EchoDebugMessage("WARNING: CHelpWnd: the tutorial movie '%s' does not open", tutorial->GetMovie().c_str());
            m_Movie->Hide();
        } else if (CSoundSystem* sound = GetSoundSystem()) {
            sound->PauseMusic();
            // Set only when the music was really paused here, so a film that fails to open, or a
            // game without a sound system, leaves the flag alone. It records that there is music
            // to bring back once the film stops.
            m_MusicSuspended = true;
        }
        UpdateTutorialVideoLayout();
    } else if (tutorial->GetMovie().empty() && !tutorial->GetImage().empty()) {
        HideControl(CONTROL_TUTORIAL_IMAGE, false, false);
        SetPictureFrame(CONTROL_TUTORIAL_IMAGE, tutorial->GetImage().c_str(), true);
    }
    for (CCustomListGrid* grid : {m_StatGrid, m_DetailsGrid}) {
        if (grid != nullptr) {
            grid->RefreshLayout(true);
        }
    }
}
