/*
 * Implements the large card: its picture, its fold of member rows, its tooltip, its click and the
 * idle display of a city. The object is set before BuildLayout, which picks the picture and signs
 * only city cards up for update ticks. Folding works through filter keys: AddChild, Expand and
 * Collapse give member rows either the card's category or the hidden value, and the tree list
 * applies them. Refresh renews the bar, glow and tooltip from the object, while UpdateIdleDisplay
 * runs on each tick but refills the bonus icons once a turn.
 */
#include "game/Screens/EmpireTreeEntries.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/SlideShowFrame.h"
#include "engine/GUI/ToolTipData.h"
#include "game/City/City.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/WildlandsType.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Quests/QuestConditionTracker.h"
#include "game/Quests/QuestData.h"
#include "game/Screens/InfoCards/CityInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t LARGE_TINT_GREEN = 0xFF00FF00u;
constexpr uint32_t LARGE_TINT_YELLOW = 0xFFFFFF00u;
constexpr float IDLE_FADE_SPEED = 1.3f;
constexpr float IDLE_ALPHA_MIN = 0.3f;
constexpr float IDLE_ALPHA_MAX = 1.0f;
// The order is the filling order: the first chosen bonus goes to the first icon. Hiding, counting,
// hit testing and filling all walk this table, so an icon added to the layout must be entered here
// too.
constexpr uint32_t BONUS_ICONS[] = {CEmpireTreeLargeEntryWnd::CONTROL_BONUS_1, CEmpireTreeLargeEntryWnd::CONTROL_BONUS_2,
                                    CEmpireTreeLargeEntryWnd::CONTROL_BONUS_3};

std::string ResourceIcon(const char* type)
{
    // Attach takes over the reference the lookup returns, and the pointer gives it back on
    // leaving. An unknown type yields an empty name, which UpdateIdleDisplay takes as no picture
    // to set.
    SmartPtr<CResourceType> resource;
    resource.Attach(FindResourceType(type));
    return resource ? resource->GetIcon() : std::string();
}

// "<name>" then, for each condition of the current objective, a line with
// its label and text, "(met)" after a condition already fulfilled.
std::string QuestToolTipText(const CQuestData& quest)
{
    const char* name = quest.GetQuestDisplayName();
    std::string text = name != nullptr ? name : "";
    std::vector<CQuestConditionTracker*> trackers;
    quest.CollectSuccessTrackers(trackers);
    for (const CQuestConditionTracker* tracker : trackers) {
        const char* objective = tracker != nullptr ? tracker->GetObjectiveText() : nullptr;
        if (objective == nullptr || objective[0] == '\0') {
            continue;
        }
        const char* label = classEditFieldWin::GetTableString(
            "General", tracker->GetObjectiveIsOptional() != 0 ? "OptionalObjective" : "Objective", 0, 0);
        // With the label "Objective" and the text "Slay the drake" the tooltip gains
        // "\nObjective:\n\nSlay the drake", and " (met)" after it when the condition is fulfilled
        // and the table's word is "met". A missing label or word leaves its place empty instead of
        // failing.
        std::string line = std::string(label != nullptr ? label : "") + ":\n\n" + objective;
        if (tracker->IsMet() != 0) {
            const char* met = classEditFieldWin::GetTableString("QuestText", "QuestConditionMet", 0, 0);
            line += std::string(" (") + (met != nullptr ? met : "") + ")";
        }
        text += "\n" + line;
    }
    return text;
}

} // namespace

CEmpireTreeLargeEntryWnd::CEmpireTreeLargeEntryWnd(CCustomListBox* list, int32_t category, uint32_t hiddenFilterValue,
                                                   CUnit* unit, CCity* city, CQuestData* quest, int32_t wildlandsKey,
                                                   const char* imageName)
    : CEmpireTreeBaseEntryWnd(list, KIND_LARGE)
    , m_ParentList(list)
    , m_Category(category)
    , m_ShownFilterValue(uint32_t(category))
    , m_HiddenFilterValue(hiddenFilterValue)
    , m_ImageName(imageName != nullptr ? imageName : "")
{
    // Only the first object given is taken, in the order unit, city, quest, wildlands key. A card
    // given none of them has just its image name and counts as valid only once SetCampaignLog has
    // been called with a non-zero value.
    if (unit != nullptr) {
        SetUnit(unit);
    } else if (city != nullptr) {
        SetCity(city);
    } else if (quest != nullptr) {
        SetQuest(quest);
    } else if (wildlandsKey != NO_WILDLANDS) {
        SetWildlandsKey(wildlandsKey);
    }
    BuildLayout();
}

CEmpireTreeLargeEntryWnd::~CEmpireTreeLargeEntryWnd()
{
    // A city card must leave the update list before it goes, or a tick could reach a destroyed
    // row. The flag spares cards that never registered.
    if (m_RegisteredForUpdates) {
        UnregisterFromUpdates();
    }
}

void CEmpireTreeLargeEntryWnd::BuildLayout()
{
    // Set only after the layout has loaded, so a failed load may be tried again, while a second
    // call after success neither adds the overlay's pictures twice nor registers twice.
    if (m_LayoutDone != 0) {
        return;
    }
    SetName("EmpireTreeLargeEntryWnd");
    SetControlName("Empire_Tree_Large_Card_Show_Button", CONTROL_SHOW);
    SetControlName("Empire_Tree_Large_Card_Hide_Button", CONTROL_HIDE);
    SetControlName("Empire_Tree_Large_Card_Button", CONTROL_BUTTON);
    SetControlName("Empire_Tree_Large_Card_Image", CONTROL_IMAGE);
    SetControlName("Empire_Tree_Large_Card_Status_Bar_1", CONTROL_STATUS_BAR);
    SetControlName("Empire_Tree_Large_Card_Glow", CONTROL_GLOW);
    SetControlName("Empire_Tree_Large_ListGrid", CONTROL_DOTS);
    SetControlName("Empire_Z_Overlay_1", CONTROL_IDLE_OVERLAY);
    SetControlName("Empire_Bonus_1", CONTROL_BONUS_1);
    SetControlName("Empire_Bonus_2", CONTROL_BONUS_2);
    SetControlName("Empire_Bonus_3", CONTROL_BONUS_3);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    m_LayoutDone = 1;
    RouteButtonMessagesToSelf();
    if (const MWin* back = FindDescendantByName("Empire_Tree_Large_Entry_Back")) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (MWin* shade = FindDescendantByName("Empire_Tree_Large_Card_Shade")) {
        shade->Hide();
    }
    // The bonus icons start hidden and appear only when UpdateIdleDisplay has something to put in
    // them.
    for (uint32_t icon : BONUS_ICONS) {
        if (GetControl(icon) != nullptr) {
            HideControl(icon, true, false);
        }
    }
    if (auto* dots = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DOTS))) {
        dots->SetHitTestRowsOnly(true);
        dots->SetHorizontal(true);
    }
    // Both fold buttons stay hidden until AddChild brings the first member row; a card without
    // members has nothing to fold.
    for (uint32_t button : {CONTROL_SHOW, CONTROL_HIDE}) {
        if (GetControl(button) != nullptr) {
            SetControlPixelHitTest(button, true);
            HideControl(button, true, false);
        }
    }
    SetControlTintColor(CONTROL_GLOW, LARGE_TINT_YELLOW, false);
    // The same picture is added twice, so the slide show has two equal frames to fade between,
    // with the opacity held from 0.3 to 1.0. Mouse transparency keeps the overlay from taking the
    // pointer from the card's button. A control of another type is merely hidden.
    if (auto* overlay = dynamic_cast<CSlideShowFrame*>(GetControl(CONTROL_IDLE_OVERLAY))) {
        overlay->AddImage(IDLE_OVERLAY_IMAGE);
        overlay->AddImage(IDLE_OVERLAY_IMAGE);
        overlay->SetMouseTransparent(true);
        overlay->SetFadeSpeed(IDLE_FADE_SPEED);
        overlay->SetOpacityRange(IDLE_ALPHA_MIN, IDLE_ALPHA_MAX);
        overlay->SetRandomOrder(false);
        overlay->Hide();
    } else if (GetControl(CONTROL_IDLE_OVERLAY) != nullptr) {
        HideControl(CONTROL_IDLE_OVERLAY, true, false);
    }
    // The icon names are looked up once and kept, as the idle display needs them each time it
    // fills the icons. This relies on the city being set already; a city set later would get
    // neither icons nor ticks.
    if (GetCity() != nullptr) {
        m_GoldIcon = ResourceIcon("Gold");
        m_ResearchIcon = ResourceIcon("Research");
        m_PrestigeIcon = ResourceIcon("Prestige");
        // The idle display runs on the update tick.
        RegisterForUpdates();
        m_RegisteredForUpdates = true;
    }
    SetCardImage();
}

// Follows the constructor's order of objects. A wildlands card whose area is no longer found falls
// through to the image name given at construction, as the campaign log does. An empty name leaves
// the picture as it was.
void CEmpireTreeLargeEntryWnd::SetCardImage()
{
    if (GetControl(CONTROL_IMAGE) == nullptr) {
        return;
    }
    std::string image;
    if (CUnit* unit = GetUnit()) {
        unit->GetPortraitImage(image);
    } else if (GetCity() != nullptr) {
        SetCityCardImage();
        return;
    } else if (const CQuestData* quest = GetQuest()) {
        const char* name = quest->GetQuestImage();
        image = name != nullptr ? name : "";
    } else if (const CWildlandsInstance* area = FindWildlands()) {
        const char* name = area->GetImage();
        image = name != nullptr ? name : "";
    } else {
        image = m_ImageName;
    }
    if (!image.empty()) {
        SetPictureFrame(CONTROL_IMAGE, image.c_str(), false);
    }
}

// Called again by each Refresh of a valid city card, so the picture follows a change of the hub's
// icon. With neither a hub icon nor a map icon the present picture stays.
void CEmpireTreeLargeEntryWnd::SetCityCardImage()
{
    CCity* city = GetCity();
    if (city == nullptr || GetControl(CONTROL_IMAGE) == nullptr) {
        return;
    }
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    if (hub && !hub->GetCurrentIcon().empty()) {
        SetPictureFrame(CONTROL_IMAGE, hub->GetCurrentIcon().c_str(), false);
    } else if (const char* icon = CImprovement::ChooseClothMapIcon(false, false, false)) {
        // A hub drawn as a city keeps no picture of its own: the map's
        // city icon stands for it.
        SetPictureFrame(CONTROL_IMAGE, icon, false);
    }
}

void CEmpireTreeLargeEntryWnd::SetCampaignLog(int32_t on)
{
    CEmpireTreeBaseEntryWnd::SetCampaignLog(on);
    m_Category = CATEGORY_CAMPAIGN;
    // The shown filter value must change along with the category, because AddChild and Expand pass
    // it on to member rows. The key of the card itself is not touched here: it is the one it was
    // inserted with.
    m_ShownFilterValue = uint32_t(CATEGORY_CAMPAIGN);
}

// Only the button and the visible bonus icons count as the card; elsewhere in its rectangle the
// pointer misses it. Hidden icons are skipped so they catch nothing. Without the button the whole
// row is tested as usual.
bool CEmpireTreeLargeEntryWnd::HitTest(int32_t x, int32_t y)
{
    MWin* button = GetControl(CONTROL_BUTTON);
    if (button == nullptr) {
        return CCustomListBoxEntry::HitTest(x, y);
    }
    if (button->HitTest(x, y)) {
        return true;
    }
    for (uint32_t icon : BONUS_ICONS) {
        MWin* control = GetControl(icon);
        if (control != nullptr && !control->IsHidden(false) && control->HitTest(x, y)) {
            return true;
        }
    }
    return false;
}

void CEmpireTreeLargeEntryWnd::RelayoutTree()
{
    CCustomListBox* list = GetOwnerList();
    if (list == nullptr) {
        // The list given at construction stands in while the row has no owner list.
        list = m_ParentList;
    }
    if (list != nullptr) {
        // The filter decides which rows show, and the layout then places them, so the order
        // matters.
        list->ApplyFilter();
        list->LayoutRows();
    }
}

// Does not set the key on the row: the caller must insert it with the value returned. For a city
// card (category 3, hidden value 6) that is 6 while collapsed, as cards start, and 3 once
// expanded. A null row adds nothing and only asks for the value.
uint32_t CEmpireTreeLargeEntryWnd::AddChild(CEmpireTreeBaseEntryWnd* row, uint32_t colour)
{
    if (row != nullptr) {
        m_Children.push_back(row);
        // The dot is added in the expanded state too, where the grid is hidden, so that a later
        // Collapse finds it there.
        if (auto* dots = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DOTS))) {
            if (auto* dot = new (std::nothrow) CEmpireTreeDotEntryWnd(dots, colour)) {
                dots->AddEntry(dot, 0, true);
            }
        }
        // The first member brings out the one button that fits the present state: Show when
        // collapsed, Hide when expanded. Later members change nothing here, as Expand and Collapse
        // swap the buttons from then on.
        if (m_Children.size() == 1) {
            if (GetControl(CONTROL_SHOW) != nullptr) {
                HideControl(CONTROL_SHOW, m_Collapsed == 0, false);
            }
            if (GetControl(CONTROL_HIDE) != nullptr) {
                HideControl(CONTROL_HIDE, m_Collapsed != 0, false);
            }
        }
    }
    return m_Collapsed != 0 ? m_HiddenFilterValue : m_ShownFilterValue;
}

void CEmpireTreeLargeEntryWnd::RemoveChild(CEmpireTreeBaseEntryWnd* row)
{
    if (row != nullptr && row->GetEntryKind() == KIND_SMALL) {
        // Found by address and only taken out of the vector; the row itself stays with the tree
        // list, whose caller removes it.
        for (auto it = m_Children.begin(); it != m_Children.end(); ++it) {
            if (*it == row) {
                m_Children.erase(it);
                break;
            }
        }
    }
    // No link is kept between a dot and its member row, so the last dot is taken whichever row
    // leaves.
    if (auto* dots = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DOTS)); dots != nullptr) {
        if (dots->GetEntryCount() > 0) {
            dots->RemoveEntryAt(dots->GetEntryCount() - 1);
            dots->LayoutRows();
        }
    }
    // With no member left there is nothing to fold. The collapsed state is kept, and the next
    // first member brings the matching button back.
    if (m_Children.empty()) {
        for (uint32_t button : {CONTROL_SHOW, CONTROL_HIDE}) {
            if (GetControl(button) != nullptr) {
                HideControl(button, true, false);
            }
        }
    }
}

uint32_t CEmpireTreeLargeEntryWnd::GetDotCount() const
{
    const auto* dots = dynamic_cast<const CCustomListBox*>(GetControl(CONTROL_DOTS));
    return dots != nullptr ? dots->GetEntryCount() : 0;
}

// The keys change before RelayoutTree, since the list filters by them: a city's members go from 6
// to 3. They still stay out of sight while the category's header is folded, as 3 is then not in
// the filter, and a unit in order state 2 goes on answering 6 by itself.
void CEmpireTreeLargeEntryWnd::Expand()
{
    for (CEmpireTreeBaseEntryWnd* child : m_Children) {
        child->SetFilterKey(m_ShownFilterValue);
    }
    m_Collapsed = 0;
    if (GetControl(CONTROL_SHOW) != nullptr && GetControl(CONTROL_HIDE) != nullptr) {
        HideControl(CONTROL_SHOW, true, false);
        HideControl(CONTROL_HIDE, false, false);
    }
    RelayoutTree();
    // The member rows now stand for themselves, so the dots that replaced them go.
    if (GetControl(CONTROL_DOTS) != nullptr) {
        HideControl(CONTROL_DOTS, true, false);
    }
}

// The reverse of Expand. The state set here also decides which key AddChild returns for members
// that join while the card is folded.
void CEmpireTreeLargeEntryWnd::Collapse()
{
    for (CEmpireTreeBaseEntryWnd* child : m_Children) {
        child->SetFilterKey(m_HiddenFilterValue);
    }
    m_Collapsed = 1;
    if (GetControl(CONTROL_SHOW) != nullptr && GetControl(CONTROL_HIDE) != nullptr) {
        HideControl(CONTROL_HIDE, true, false);
        HideControl(CONTROL_SHOW, false, false);
    }
    RelayoutTree();
    if (GetControl(CONTROL_DOTS) != nullptr) {
        HideControl(CONTROL_DOTS, false, false);
    }
}

void CEmpireTreeLargeEntryWnd::Refresh()
{
    // Members are refreshed first, even when the card itself turns out invalid below, so each can
    // drop its own outdated tooltip.
    for (CEmpireTreeBaseEntryWnd* child : m_Children) {
        child->Refresh();
    }
    // Must come before the validity check: a card whose object is lost keeps no tooltip of it.
    ClearTreeToolTip();
    if (!IsValid()) {
        return;
    }
    if (CUnit* unit = GetUnit()) {
        if (unit->IsDestroyed()) {
            return;
        }
        ShowHitPoints(CONTROL_STATUS_BAR, LARGE_TINT_GREEN);
        SetTreeToolTip(new (std::nothrow) CUnitToolTipData(unit, unit->IsArmy() ? 1 : 0));
        SetControlTintColor(CONTROL_GLOW, unit->GetMovesLeft() <= 0 ? TINT_GREY : LARGE_TINT_GREEN, false);
        return;
    }
    if (CCity* city = GetCity()) {
        // The starting values give an empty bar with a range of 1 should the city report nothing.
        // A total of 40 with 10 done fills a quarter.
        int32_t total = 1;
        int32_t done = 0;
        std::string production;
        city->GetCurrentProduction(total, done, production);
        if (GetControl(CONTROL_STATUS_BAR) != nullptr) {
            SetControlRange(CONTROL_STATUS_BAR, total, 0);
            SetControlValue(CONTROL_STATUS_BAR, done);
            SetControlTintColor(CONTROL_STATUS_BAR, LARGE_TINT_YELLOW, false);
        }
        // Grey marks a city whose prestige is exactly zero, as it marks a unit without moves left
        // above.
        SetControlTintColor(CONTROL_GLOW, city->GetPrestige() == 0.0f ? TINT_GREY : LARGE_TINT_GREEN, false);
        SetTreeToolTip(new (std::nothrow) CCityInfoCard(city));
        SetCityCardImage();
        return;
    }
    if (const CQuestData* quest = GetQuest()) {
        SetTreeToolTipText(QuestToolTipText(*quest));
        return;
    }
    if (const CWildlandsInstance* area = FindWildlands()) {
        const CWildlandsType* type = area->PeekType();
        // An area without a type gives empty text, which SetTreeToolTipText turns into no tooltip.
        SetTreeToolTipText(type != nullptr ? type->GetDisplayName() : std::string());
        return;
    }
    if (IsCampaignLog()) {
        const char* text = GetTableString("KingdomWnd", "GoToCampaignLog", 0, 0);
        SetTreeToolTipText(text != nullptr ? text : "");
    }
}

// The object is held by a local reference in each branch, because a change of selection may
// rebuild the tree and take this card with it. No branch handles a wildlands key, so clicking such
// a card is consumed without effect.
void CEmpireTreeLargeEntryWnd::OnCardClicked()
{
    if (GetUnit() != nullptr) {
        SmartPtr<CUnit> unit(GetUnit());
        ::SelectUnit(unit.Get(), 1);
        return;
    }
    if (GetCity() != nullptr) {
        SmartPtr<CCity> city(GetCity());
        // The city stands alone in the selection, as a click on it on the
        // map leaves it.
        SetSelectedObject(nullptr);
        SelectCityHub(city.Get(), 1);
        return;
    }
    if (GetQuest() != nullptr) {
        SmartPtr<CQuestData> quest(GetQuest());
        SetSelectedObject(nullptr);
        std::vector<CQuestConditionTracker*> trackers;
        quest->CollectSuccessTrackers(trackers);
        // Trackers without a target object are passed over. With several targets each is focused
        // in turn, so the last call decides where the map ends up.
        for (const CQuestConditionTracker* tracker : trackers) {
            SmartPtr<CBasicGameObject> target;
            target.Attach(tracker != nullptr ? tracker->GetTargetObject() : nullptr);
            if (target) {
                FocusMapOnObject(target.Get());
            }
        }
        return;
    }
    if (IsCampaignLog()) {
        OpenKingdomWindowPage(2);
    }
}

// The kinds double as indices into the amounts, so the array must keep the order of the BONUS
// constants. Gold 0.5, research 12 and growth 3 give {1, 2}: gold falls short of 1, so research
// takes the first icon and growth the second.
std::vector<int32_t> CEmpireTreeLargeEntryWnd::ChooseIdleBonuses(float gold, float research, float growth)
{
    std::vector<int32_t> chosen;
    const float amounts[] = {gold, research, growth};
    for (int32_t kind = BONUS_GOLD; kind <= BONUS_GROWTH; ++kind) {
        if (amounts[kind] >= 1.0f) {
            chosen.push_back(kind);
        }
    }
    return chosen;
}

// Counted from the controls themselves, so no separate number has to be kept in step with them.
int32_t CEmpireTreeLargeEntryWnd::GetShownBonusCount() const
{
    int32_t shown = 0;
    for (uint32_t icon : BONUS_ICONS) {
        const MWin* control = GetControl(icon);
        if (control != nullptr && !control->IsHidden(false)) {
            ++shown;
        }
    }
    return shown;
}

void CEmpireTreeLargeEntryWnd::HideIdleDisplay()
{
    if (GetControl(CONTROL_IDLE_OVERLAY) != nullptr) {
        HideControl(CONTROL_IDLE_OVERLAY, true, false);
    }
    for (uint32_t icon : BONUS_ICONS) {
        if (GetControl(icon) != nullptr) {
            HideControl(icon, true, false);
        }
    }
    // Forgetting the turn makes the icons fill again at once if the city falls idle a second time
    // within the same turn.
    m_LastBonusTurn = -1;
}

// The overlay moves on with every tick, while the amounts are asked for once a turn. On turn 12
// the first tick fills the icons and stores 12, later ticks stop after the overlay, and the first
// tick of turn 13 fills them anew. A city that is not idle has everything hidden.
void CEmpireTreeLargeEntryWnd::UpdateIdleDisplay(uint32_t elapsedMs)
{
    CCity* city = GetCity();
    if (city == nullptr || !city->IsIdle()) {
        HideIdleDisplay();
        return;
    }
    if (MWin* overlay = GetControl(CONTROL_IDLE_OVERLAY)) {
        overlay->Show();
        if (auto* slides = dynamic_cast<CSlideShowFrame*>(overlay)) {
            slides->Advance(elapsedMs);
        }
    }
    const CWorld* world = GetWorld();
    const int32_t turn = world != nullptr ? world->TurnNumber : 0;
    // The value -1 means nothing is filled yet. Without a world the turn counts as 0.
    if (m_LastBonusTurn != -1 && m_LastBonusTurn == turn) {
        return;
    }
    m_LastBonusTurn = turn;
    float gold = 0.0f;
    float research = 0.0f;
    float growth = 0.0f;
    city->GetIdleConversion(gold, research, growth);
    struct SBonus
    {
        float amount;
        const std::string* icon;
        const char* format;
        const char* label;
    };
    // Indexed by the chosen kind, so the rows must stay in the order gold, research, growth. Each
    // format takes a long and then a string, matching the one snprintf call below; growth alone is
    // shown without a percent sign.
    const SBonus bonuses[] = {{gold, &m_GoldIcon, "%+ld%% %s", "Gildar"},
                              {research, &m_ResearchIcon, "%+ld%% %s", "Research"},
                              {growth, &m_PrestigeIcon, "%+ld %s", "Growth"}};
    const std::vector<int32_t> chosen = ChooseIdleBonuses(gold, research, growth);
    const size_t filled = std::min(chosen.size(), std::size(BONUS_ICONS));
    for (size_t i = 0; i < filled; ++i) {
        const SBonus& bonus = bonuses[chosen[i]];
        const uint32_t icon = BONUS_ICONS[i];
        if (GetControl(icon) == nullptr) {
            continue;
        }
        // Without an icon name the control keeps its earlier picture, but still gets its text.
        if (!bonus.icon->empty()) {
            SetPictureFrame(icon, bonus.icon->c_str(), false);
        }
        const char* label = GetString(bonus.label, 0, 0);
        char text[256];
        // The cast cuts the fraction: research 12.7 with the label "Research" reads "+12%
        // Research", growth 3.2 reads "+3 Growth". Amounts under 1 were left out before, so no
        // "+0" appears. Text beyond the buffer is cut off.
        std::snprintf(text, sizeof text, bonus.format, long(bonus.amount), label != nullptr ? label : "");
        SetControlToolTipText(icon, text, TOOLTIP_WINDOW_BASIC);
    }
    // Runs over all icons, not just the filled ones, so an icon left from an earlier turn
    // disappears. With two bonuses the first two show and the third is hidden.
    for (size_t i = 0; i < std::size(BONUS_ICONS); ++i) {
        if (GetControl(BONUS_ICONS[i]) != nullptr) {
            HideControl(BONUS_ICONS[i], i >= filled, false);
        }
    }
}

// Clicks, drops and the codes 0x802C and 0x8050 end here. A right click is not among the cases and
// gets 0, unlike on a member row.
intptr_t CEmpireTreeLargeEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param,
                                                 uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        switch (message & 0xFFFFu) {
        case CONTROL_SHOW:
            Expand();
            break;
        case CONTROL_HIDE:
            Collapse();
            break;
        case CONTROL_BUTTON:
            OnCardClicked();
            break;
        default:
            break;
        }
        // Taken here: the row's control numbers mean other things to the
        // main game window behind the list.
        return 1;
    case 0x802C:
    case 0x8050:
        return 1;
    // The parameter carries the milliseconds since the last tick. Only city cards register for
    // ticks; for another card the call would just hide the idle controls.
    case MWIN_TICK:
        UpdateIdleDisplay(uint32_t(param));
        return 0;
    case MWIN_DRAG_DROP:
        HandleDrop(data);
        return 1;
    default:
        return 0;
    }
}

// After a Refresh that found the object lost there is no record, so ShowTreeToolTip answers 0 and
// nothing is shown.
int CEmpireTreeLargeEntryWnd::OnToolTipRequest(int32_t index, MWin* /*control*/, int32_t /*x*/, int32_t /*y*/)
{
    // The hover of a control reaches the row's edit-field handling, never
    // HandleMessage: a control with a tooltip of its own shows that one.
    return index >= 0 ? 0 : int(ShowTreeToolTip(CONTROL_BUTTON));
}
