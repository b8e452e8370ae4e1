// The main game window's resource bar (the local player's resources, or a
// besieged city's while it is selected), the research dock and the tax
// dock's cards.
#include "game/Screens/MainGameWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/Spinner.h"
#include "game/City/City.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Defs/TechData.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/GlobalResourceStatEntry.h"
#include "game/Screens/InfoCards/TechDataInfoCard.h"
#include "game/Screens/InfoCards/TaxRateInfoCard.h"
#include "game/Screens/InfoCards/PlayerAbilityBreakdownInfoCard.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
// The ability is looked up by this name twice, once for its definition (icon and display name) and
// once for the local player's value, so both calls share the constant.
constexpr const char* RESOURCE_BAR_PRESTIGE_ABILITY = "A_FactionPrestige";
// The placeholders of these three fallbacks must match the argument lists below in number, type
// and order. The gold text takes the amount as a number, then income, display name and turn as
// texts; the mana text takes the display name twice, once after the amount and once after the
// income.
constexpr const char* RESOURCE_BAR_GOLD_TOOLTIP_FALLBACK = "%d (%s %s per %s)";
constexpr const char* RESOURCE_BAR_MANA_TOOLTIP_FALLBACK = "%d %s (%s %s per %s)";
constexpr const char* RESOURCE_BAR_SIEGE_TOOLTIP_FALLBACK = "%s %s per %s";
constexpr int32_t RESOURCE_BAR_RESEARCH_RANGE = 100;

// Gives null both without a world and when the world has no local player, so callers need a single
// null check before they touch the player.
CPlayer* GetResourceBarLocalPlayer()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

std::string FormatResourceBarIncome(float value)
{
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

const char* ResourceBarTurnText()
{
    return classEditFieldWin::GetTableString("General", "Turn", 0, 0);
}

// The tax card's anchor: the spinner's right and bottom; its figures
// rebuilt at the next show.
void PlaceTaxCard(CTaxRateInfoCard* card, int32_t x, int32_t y)
{
    card->SetExplicitPosition(int16_t(x), int16_t(y));
    card->SetRefreshOnce(true);
}
} // namespace

// Rebuilds the bar from nothing: it empties both lists, fills them with pooled rows and then fits
// each list's plate to its rows. While the selected city is the local player's and under siege, it
// hands over to ShowSiegeResources. The two methods call each other, but on opposite outcomes of
// the same test (siege and owner), so the calls cannot go round in a loop.
void CMainGameWnd::RefreshResourceBar()
{
    CWorld* world = GetWorld();
    CCustomListBox* resources = GetList(CONTROL_RESOURCE_LIST);
    if (world == nullptr || resources == nullptr) {
        return;
    }
    CPlayer* local = world->GetLocalPlayer();
    if (m_SelectionKind == SELECTION_CITY && local != nullptr) {
        SmartPtr<CCity> city;
        if (CImprovement* hub = dynamic_cast<CImprovement*>(m_Selected)) {
            // The selection holds the city's hub, not the city. GetOwnerCity hands over a
            // reference, which Attach takes without adding another.
            city.Attach(hub->GetOwnerCity());
        }
        if (city && city->IsUnderSiege() && city->GetOwnerPlayerId() == local->GetPlayerIndex()) {
            ShowSiegeResources(city.Get());
            return;
        }
    }
    CCustomListBox* shards = GetList(CONTROL_SHARD_LIST);
    // Emptying a list only takes the rows out of it. They stay in m_ResourceRows and m_ShardRows,
    // and AcquireResourceRow hands the same rows out again below.
    resources->RemoveAllEntries();
    if (shards != nullptr) {
        shards->RemoveAllEntries();
    }
    // These count the rows taken from each pool in this pass. Both must start at 0, after the
    // lists were emptied, or a row that is still in a list could be handed out twice.
    size_t resourceRowsUsed = 0;
    size_t shardRowsUsed = 0;
    if (local == nullptr) {
        // Without a local player both lists stay empty, so these calls hide the two plates instead
        // of leaving them at their old width.
        RelayoutResourceList(CONTROL_RESOURCE_LIST, CONTROL_RESOURCE_POOL_BACK);
        RelayoutResourceList(CONTROL_SHARD_LIST, CONTROL_SHARD_BACK);
        MarkTaxTooltipsChanged();
        return;
    }

    SmartPtr<CPlayerAbilityType> prestige;
    prestige.Attach(FindPlayerAbilityTypeByName(RESOURCE_BAR_PRESTIGE_ABILITY));
    if (prestige) {
        // Prestige is added before the loop over the resource types, which makes it the first row
        // of the bar. It draws from the same pool and counter as the ordinary resources.
        if (CGlobalResourceStatEntry* row = AcquireResourceRow(m_ResourceRows, resourceRowsUsed, resources)) {
            const float value = local->GetAbilityValue(RESOURCE_BAR_PRESTIGE_ABILITY);
            // The cast drops the fraction, so a prestige of 12.9 is shown as 12.
            row->SetIntResource(prestige->GetIcon().c_str(), int64_t(value), prestige->GetDisplayName().c_str(), "",
                                0, 0);
            SmartPtr<CPlayerAbilityBreakdownInfoCard> card(
                new (std::nothrow) CPlayerAbilityBreakdownInfoCard(local->GetPlayerIndex(),
                                                                 RESOURCE_BAR_PRESTIGE_ABILITY));
            row->SetToolTipData(card.Get());
            resources->AddEntry(row, 0, false);
        }
    }

    const char* turn = ResourceBarTurnText();
    const int32_t typeCount = GetResourceTypeCount();
    for (int32_t index = 0; index < typeCount; ++index) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(index));
        if (!type || type->IsShownInGlobalDisplay() == 0) {
            continue;
        }
        const bool research = type->HasFlag(CResourceType::FLAG_RESEARCH) != 0;
        // The per-turn figure of the type. It feeds the income text and the red colour below, and
        // for a research type it is also the amount shown.
        const float stored = local->GetResourcePerTurnOfType(type.Get(), 0);
        // Research shows its per-turn figure rounded to the nearest whole number: 7.6 becomes 8.1
        // and is cut to 8, while 7.4 becomes 7.9 and is cut to 7. Other types show what the player
        // holds.
        const int64_t amount =
            research ? int64_t(stored + 0.5f) : int64_t(local->GetResourceAmountOfType(type.Get()));
        // A type of which the player holds nothing gets no row, except that research, gold and
        // mana keep theirs even at 0.
        if (amount == 0 && !research && !type->IsGold() && !type->IsMana()) {
            continue;
        }
        const std::string income = FormatResourceBarIncome(stored);
        const char* displayName = type->GetDisplayName().c_str();
        // Only gold and mana fill this text. For any other type it stays empty and is passed to
        // the row that way.
        std::string tooltip;
        if (type->IsGold()) {
            tooltip = FormatScreenText("CMainGameWnd: GlobalResource_Gold_Tooltip",
                                       GetString("GlobalResource_Gold_Tooltip", 0, 0),
                                       RESOURCE_BAR_GOLD_TOOLTIP_FALLBACK,
                                       {SFormatArg::Int(amount), SFormatArg::Text(income.c_str()),
                                        SFormatArg::Text(displayName), SFormatArg::Text(turn)});
        } else if (type->IsMana()) {
            tooltip = FormatScreenText("CMainGameWnd: GlobalResource_Mana_Tooltip",
                                       GetString("GlobalResource_Mana_Tooltip", 0, 0),
                                       RESOURCE_BAR_MANA_TOOLTIP_FALLBACK,
                                       {SFormatArg::Int(amount), SFormatArg::Text(displayName),
                                        SFormatArg::Text(income.c_str()), SFormatArg::Text(displayName),
                                        SFormatArg::Text(turn)});
        }
        // Types with the element mana flag go to the shard list. List, pool and counter must be
        // switched together, because each pool's rows belong to one list.
        const bool shard = type->HasFlag(CResourceType::FLAG_ELEMENT_MANA) != 0;
        CCustomListBox* list = shard ? shards : resources;
        CGlobalResourceStatEntry* row =
            list == nullptr ? nullptr
                            : AcquireResourceRow(shard ? m_ShardRows : m_ResourceRows,
                                                 shard ? shardRowsUsed : resourceRowsUsed, list);
        // There is no row when the list's control does not exist or the allocation failed. That
        // type is left out and the rest of the bar is still built.
        if (row == nullptr) {
            continue;
        }
        row->SetIntResource(type->GetIcon().c_str(), amount, tooltip.c_str(), type->GetType().c_str(), 1, 1);
        // The colour follows the income, not the amount: a player who holds 200 but loses 3 a turn
        // sees 200 in red.
        if (stored < 0.0f) {
            row->SetValueColor(0.8039f, 0.0f, 0.0f, 1.0f);
        }
        list->AddEntry(row, 0, false);
    }
    // The layout comes after the last row because the width of list and plate is taken from the
    // rows.
    RelayoutResourceList(CONTROL_RESOURCE_LIST, CONTROL_RESOURCE_POOL_BACK);
    RelayoutResourceList(CONTROL_SHARD_LIST, CONTROL_SHARD_BACK);
    MarkTaxTooltipsChanged();
}

// Shows what the besieged city has in place of the kingdom's resources, using the same lists and
// row pools as RefreshResourceBar. The city's hub must already be the selected object. For any
// other city the call returns without touching the bar, so a change in a city that is not on show
// cannot replace it.
void CMainGameWnd::ShowSiegeResources(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    if (!hub || !IsSelectedObject(hub.Get())) {
        return;
    }
    const CPlayer* local = GetResourceBarLocalPlayer();
    CCustomListBox* resources = GetList(CONTROL_RESOURCE_LIST);
    if (!city->IsUnderSiege() || local == nullptr || city->GetOwnerPlayerId() != local->GetPlayerIndex()) {
        // The siege is over or the city is not the local player's: the flag is dropped and the
        // kingdom's bar is built instead.
        m_SiegeView = false;
        RefreshResourceBar();
        return;
    }
    // HideContextPanels reads this flag to learn that it must bring the kingdom's resources back
    // when the selection goes.
    m_SiegeView = true;
    CCustomListBox* shards = GetList(CONTROL_SHARD_LIST);
    for (CCustomListBox* list : {resources, shards}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    size_t resourceRowsUsed = 0;
    size_t shardRowsUsed = 0;
    const char* turn = ResourceBarTurnText();
    const int32_t typeCount = GetResourceTypeCount();
    for (int32_t index = 0; index < typeCount; ++index) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(index));
        if (!type || type->IsShownInGlobalDisplay() == 0) {
            continue;
        }
        const char* name = type->GetInternalName();
        const int64_t value = int64_t(city->GetResourceValueOfType(name));
        // The test is on the whole number, so a type whose value is cut to 0 gets no row. Unlike
        // in the kingdom's bar, gold, mana and research have no exception here.
        if (value == 0) {
            continue;
        }
        const std::string income = FormatResourceBarIncome(city->GetResourceValue(name, nullptr));
        const char* displayName = type->GetDisplayName().c_str();
        std::string tooltip;
        // A stored type is described as an amount per turn. Any other type has just the figure and
        // its name, as in "3 Food".
        if (type->IsStored() != 0) {
            tooltip = FormatScreenText("CMainGameWnd: NetTooltipSiege", GetString("NetTooltipSiege", 0, 0),
                                       RESOURCE_BAR_SIEGE_TOOLTIP_FALLBACK,
                                       {SFormatArg::Text(income.c_str()), SFormatArg::Text(displayName),
                                        SFormatArg::Text(turn)});
        } else {
            tooltip = income + " " + displayName;
        }
        const bool shard = type->HasFlag(CResourceType::FLAG_ELEMENT_MANA) != 0;
        CCustomListBox* list = shard ? shards : resources;
        CGlobalResourceStatEntry* row =
            list == nullptr ? nullptr
                            : AcquireResourceRow(shard ? m_ShardRows : m_ResourceRows,
                                                 shard ? shardRowsUsed : resourceRowsUsed, list);
        if (row == nullptr) {
            continue;
        }
        row->SetIntResource(type->GetIcon().c_str(), value, tooltip.c_str(), type->GetType().c_str(), 1, 0);
        // Each siege row is red whatever its value, while the kingdom's bar colours only the types
        // with a negative income.
        row->SetValueColor(0.6078f, 0.0f, 0.0f, 1.0f);
        list->AddEntry(row, 0, false);
    }
    RelayoutResourceList(CONTROL_RESOURCE_LIST, CONTROL_RESOURCE_POOL_BACK);
    RelayoutResourceList(CONTROL_SHARD_LIST, CONTROL_SHARD_BACK);
}

// Brings the technology button, title and progress bar in line with the local player's research.
// There are three outcomes: research forbidden by the campaign, nothing being researched, and a
// technology in progress with its colour, progress and card. Before the window is initialized or
// outside a running game nothing is changed.
void CMainGameWnd::UpdateResearchDock()
{
    CPlayer* local = GetResourceBarLocalPlayer();
    const CGameContext& context = GetShellGameContext();
    if (!IsInitialized() || !context.IsGameInProgress() || local == nullptr) {
        return;
    }
    const CCampaignDef* campaign = context.GetCampaign();
    // A game without a campaign definition counts as one that allows research.
    if (campaign != nullptr && !campaign->IsResearchAllowed()) {
        HideControl(CONTROL_TECH_BUTTON, true, false);
        if (GetControl(CONTROL_TECH_STATUS_TITLE) != nullptr) {
            SetStaticText(CONTROL_TECH_STATUS_TITLE, "");
        }
        return;
    }
    // The button is shown again explicitly, because an earlier call may have hidden it for a
    // campaign without research.
    HideControl(CONTROL_TECH_BUTTON, false, false);
    SmartPtr<CTechData> tech;
    tech.Attach(local->GetCurrentResearchTech());
    MWin* status = GetControl(CONTROL_TECH_STATUS);
    if (!tech) {
        if (GetControl(CONTROL_TECH_STATUS_TITLE) != nullptr) {
            SetStaticText(CONTROL_TECH_STATUS_TITLE, GetString("TechStatusBarNoResearch", 0, 0));
        }
        SetControlValue(CONTROL_TECH_STATUS, 0);
        // The finished technology's card must not stay on the bar either.
        for (uint32_t control : {CONTROL_TECH_BUTTON, CONTROL_TECH_STATUS}) {
            if (GetControl(control) != nullptr) {
                SetControlToolTip(control, nullptr);
            }
        }
        if (status != nullptr) {
            status->SetMouseTransparent(true);
        }
        return;
    }
    if (GetControl(CONTROL_TECH_STATUS_TITLE) != nullptr) {
        SetStaticText(CONTROL_TECH_STATUS_TITLE, tech->GetDisplayName().c_str());
    }
    if (status == nullptr) {
        return;
    }
    // The technology's own colour is the fallback. The colour of its category replaces it when the
    // player's tech manager knows the category; a negative index means it does not.
    uint32_t colour = tech->GetColor();
    if (const CTechManager* manager = local->GetTechManager()) {
        const int32_t category = manager->GetTechCategoryIndex(tech->GetInternalName());
        if (category >= 0) {
            colour = manager->GetTechCategoryColor(category);
        }
    }
    status->EnableTint(true);
    status->SetTintColor(colour, false);
    SetControlRange(CONTROL_TECH_STATUS, RESOURCE_BAR_RESEARCH_RANGE, 0);
    // The fraction is scaled to the bar's range and cut to a whole number: 0.25 gives 25 of 100.
    SetControlValue(CONTROL_TECH_STATUS,
                    int32_t(local->GetCurrentResearchFraction() * float(RESOURCE_BAR_RESEARCH_RANGE)));
    SmartPtr<CTechDataInfoCard> card(new (std::nothrow) CTechDataInfoCard(
        tech.Get(), local->GetPlayerIndex(), local->GetTurnsToResearchTech(tech->GetInternalName())));
    if (card) {
        // Under the bar, from its right edge; what the technology unlocks
        // may have changed with the turn while its key stayed.
        card->SetPlacement(INFO_CARD_BELOW_RIGHT);
        card->SetRefreshOnce(true);
    }
    // If the card could not be allocated, this passes null and so takes the previous technology's
    // card off the bar.
    SetControlToolTip(CONTROL_TECH_STATUS, card.Get());
}

// Gives the tax spinner and its two buttons new cards for the selected rate. The old cards are
// removed first, so each early return below leaves the controls without a card rather than with
// one for a rate that is no longer selected.
void CMainGameWnd::UpdateTaxTooltips()
{
    for (uint32_t control : {CONTROL_TAX_SPINNER, CONTROL_TAX_DOWN, CONTROL_TAX_UP}) {
        if (GetControl(control) != nullptr) {
            SetControlToolTip(control, nullptr);
        }
    }
    CSpinner* spinner = GetTaxSpinner();
    if (spinner == nullptr || GetControl(CONTROL_TAX_DOWN) == nullptr || GetControl(CONTROL_TAX_UP) == nullptr) {
        return;
    }
    // The anchor stays at -1, -1 while the spinner has no size, since its rectangle says nothing
    // useful before then.
    int32_t x = -1;
    int32_t y = -1;
    if (spinner->GetWidth() > 0 && spinner->GetHeight() > 0) {
        const platform::RECT& rect = spinner->GetLayoutRect();
        x = rect.right;
        y = rect.bottom;
    }
    const char* current = spinner->GetSelectedValueName();
    SmartPtr<CTaxRateDef> rate;
    rate.Attach(FindTaxRateDefByName(current));
    if (!rate) {
        return;
    }
    // With five rates and the first selected, before is null and after is the second. With the
    // fifth selected, before is the fourth and after is the first again. Going down does not wrap,
    // so at the first rate the down button's card compares with nothing, like the spinner's own.
    const uint32_t count = spinner->GetValueCount();
    const uint32_t selected = spinner->GetSelectedIndex();
    const char* before = selected > 0 && selected < count ? spinner->GetValueName(selected - 1) : nullptr;
    // Up from the last rate wraps to the first, as the spinner does.
    const char* after = selected + 1 < count ? spinner->GetValueName(selected + 1)
                        : count > 0         ? spinner->GetValueName(0)
                                            : nullptr;
    const struct
    {
        uint32_t control;
        const char* compareWith;
    } cards[] = {{CONTROL_TAX_SPINNER, nullptr}, {CONTROL_TAX_DOWN, before}, {CONTROL_TAX_UP, after}};
    for (const auto& entry : cards) {
        SmartPtr<CTaxRateInfoCard> card(new (std::nothrow) CTaxRateInfoCard(current, entry.compareWith));
        if (!card) {
            continue;
        }
        // The three cards share one anchor, so they open in the same place whichever of the
        // controls is pointed at.
        PlaceTaxCard(card.Get(), x, y);
        SetControlToolTip(entry.control, card.Get());
    }
}

// Lighter than UpdateTaxTooltips: the cards stay on their controls and are only told to rebuild
// their figures. It suits a change of the player's resources, where the selected rate is still the
// same. A control with no tooltip, or with one of another type, is passed over by the cast.
void CMainGameWnd::MarkTaxTooltipsChanged()
{
    for (uint32_t control : {CONTROL_TAX_SPINNER, CONTROL_TAX_DOWN, CONTROL_TAX_UP}) {
        MWin* window = GetControl(control);
        if (window == nullptr) {
            continue;
        }
        SmartPtr<CToolTipData> tip;
        tip.Attach(window->GetToolTipData());
        if (CTaxRateInfoCard* card = dynamic_cast<CTaxRateInfoCard*>(tip.Get())) {
            card->SetRefreshOnce(true);
        }
    }
}

// Hands out the next row of a pool and creates one only when the pool has run out. With six rows
// in the pool and used at 2, it returns the third row and sets used to 3; with used at 6 it adds a
// seventh. The caller starts used at 0 and empties the list before the first call.
CGlobalResourceStatEntry* CMainGameWnd::AcquireResourceRow(std::vector<CGlobalResourceStatEntry*>& pool,
                                                          size_t& used, CCustomListBox* list)
{
    if (list == nullptr) {
        return nullptr;
    }
    if (used < pool.size()) {
        CGlobalResourceStatEntry* row = pool[used++];
        row->SetOwnerList(list);
        // The row still carries what it showed in the last pass, so it is cleared before the
        // caller fills it.
        row->Clear();
        return row;
    }
    CGlobalResourceStatEntry* row = new (std::nothrow) CGlobalResourceStatEntry(list);
    if (row == nullptr) {
        return nullptr;
    }
    // The pool keeps the new row for later passes and for DeleteResourceRows. The counter moves
    // only once the row exists, so it never runs ahead of the pool.
    pool.push_back(row);
    ++used;
    return row;
}

// Fits a list to its rows and changes the width of the plate behind it by the same amount. With a
// list 300 wide by design, a plate of 340 and rows of 180, the plate becomes 340 + 180 - 300 = 220
// and keeps its margin of 40. Design widths are used where they exist, so repeated calls do not
// add up.
void CMainGameWnd::RelayoutResourceList(uint32_t listControl, uint32_t backControl)
{
    CCustomListBox* list = GetList(listControl);
    if (list == nullptr) {
        return;
    }
    // The first layout measures the rows. The second, after the resize, places them in the new
    // width.
    list->LayoutRows();
    const int32_t rowsWidth = list->GetRowsWidth();
    const int32_t listLayoutWidth = list->GetDesignWidth() != 0 ? list->GetDesignWidth() : list->GetWidth();
    if (rowsWidth > 0) {
        list->SetPositionAndSize(rowsWidth, list->GetHeight(), list->GetX(), list->GetY(), true);
    }
    list->LayoutRows();
    // An empty list's plate would stand as a bare stub (a kingdom without
    // shards): it shows with its first row.
    HideControl(backControl, list->GetEntryCount() == 0, false);
    if (MWin* back = GetControl(backControl)) {
        const int32_t backLayoutWidth = back->GetDesignWidth() != 0 ? back->GetDesignWidth() : back->GetWidth();
        const int32_t width = backLayoutWidth + rowsWidth - listLayoutWidth;
        if (width > 0) {
            back->SetPositionAndSize(width, back->GetHeight(), back->GetX(), back->GetY(), true);
        }
    }
}

// The pools own the rows, including those that no list shows at the moment, so the rows are
// deleted through the pools and not through the lists.
void CMainGameWnd::DeleteResourceRows()
{
    for (std::vector<CGlobalResourceStatEntry*>* pool : {&m_ResourceRows, &m_ShardRows}) {
        // A row leaves its list as it goes.
        for (CGlobalResourceStatEntry* row : *pool) {
            delete row;
        }
        pool->clear();
    }
}
