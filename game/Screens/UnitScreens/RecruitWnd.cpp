/*
 * Runs the popup that offers a wandering champion to a player. SetMessageData takes both from the
 * payload, FillNPCInfo writes the texts and rebuilds the three lists, and SetUpScene puts the
 * figure into the scene view. The controls are made once, and the cached pointers to them are
 * checked again before the lists are filled or cleared, because the window tree may delete
 * controls first. Clicks and ticks arrive in HandleMessage, and closing goes through Hide, which
 * drops champion, player, rows and figure. Whatever needs the champion or the player must
 * therefore run before Hide.
 */
#include "game/Screens/UnitScreens/RecruitWnd.h"
#include "game/Screens/UnitScreens/UnitScreenStatNames.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/NPCChamp.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/RecruitWndEntries.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/RecruitNPCChoicePopupWndMessageData.h"
#include "game/Screens/UnitScreens/UnitDetailsHeaderEntryWnd.h"
#include "game/Screens/UnitScreens/UnitSceneViewSettings.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/World/GameText.h"

#include <cstdio>
#include <new>
#include <vector>

namespace
{
// Set by the first window constructed and cleared only by that same window, so a second instance
// neither replaces it nor clears it.
CRecruitWnd* g_RecruitWnd = nullptr;

// The position in this table is the control id: CreateControls binds entry 3, the Yes button, to
// CONTROL_YES. The order must match EControl, or clicks and texts reach the wrong control.
constexpr const char* RECRUIT_CONTROL_NAMES[CRecruitWnd::CONTROL_COUNT] = {
    "Recruit_Screen_Back",
    "Recruit_Screen_Title",
    "Recruit_Message_No_Button",
    "Recruit_Message_Yes_Button",
    "Recruit_Champion_Name_Title",
    "Recruit_Level_Title",
    "Recruit_Level_Value",
    "Recruit_Race_Title",
    "Recruit_Race_Value",
    "Recruit_Message_Title",
    "Recruit_Champion_Scene",
    "Recruit_Stats_Title",
    "Recruit_Champion_Stats_GridList",
    "Recruit_Abilities_GridList",
    "Recruit_Equipment_GridList",
    "Recruit_Champion_Discription_Title",
    "Recruit_Champion_Discription_Text",
};

// The rows the window makes, loaded with it so that a fill never waits.
#define RECRUIT_ROW_LAYOUTS                                                                                        \
    {                                                                                                              \
        CRecruitWndAbilityEntry::LAYOUT_FILE, "screens/RecruitEquipmentEntryWnd.zudedo",                            \
            CInfoCardStatTitleEntryWnd::LAYOUT, CUnitDetailsHeaderEntryWnd::LAYOUT_FILE                            \
    }

// The stat groupings listed, in this order.
constexpr int32_t RECRUIT_STAT_GROUPINGS[] = {UNIT_STAT_CATEGORY_UNIT_DETAILS_ATTRIBUTE,
                                              UNIT_STAT_CATEGORY_UNIT_DETAILS_COMBAT_STAT};

// The face slot: a face is part of the figure, not an item carried.
constexpr int32_t RECRUIT_FACE_SLOT = 2;

// One matching test is enough to leave an item out of the equipment list.
bool IsRecruitCarriedItem(const CGameItemType& item)
{
    return !item.IsClothes() && !item.IsHair() && !item.HasSlotType(RECRUIT_FACE_SLOT);
}
} // namespace

CRecruitWnd* GetRecruitWnd()
{
    return g_RecruitWnd;
}

const char* const* CRecruitWnd::GetControlNames()
{
    return RECRUIT_CONTROL_NAMES;
}

CRecruitWnd::CRecruitWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    // The background control takes the mouse; the window itself lets it
    // through where it has no control.
    SetMouseTransparent(true);
    // Inside the constructor this runs this class's own Hide; its IsInitialized test keeps
    // ClearContents from running before there are controls.
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_RecruitWnd == nullptr) {
        g_RecruitWnd = this;
    }
    GatherStatNames();
}

CRecruitWnd::~CRecruitWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_RecruitWnd == this) {
        g_RecruitWnd = nullptr;
    }
    // The window tree may have deleted the controls already: only what
    // still stands is touched.
    ForgetDeletedControls();
    // The rows go before the champion reference below, because ability rows and stat cards were
    // built with a pointer to that champion.
    for (CCustomListBox* list : {m_StatsList, m_AbilitiesList, m_EquipmentList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    m_Champion.Reset();
}

void CRecruitWnd::GatherStatNames()
{
    // FillStats puts its one header before the first combat stat, so it relies on the attribute
    // names coming first here.
    m_StatNames = CollectUnitStatNames(RECRUIT_STAT_GROUPINGS, false);
}

// Nulls each cached pointer that is no longer what the window holds under that id. Only addresses
// are compared, so a deleted control is not touched. A pointer dropped here stays null, since
// CreateControls does its work once and does not fetch it again.
void CRecruitWnd::ForgetDeletedControls()
{
    if (m_StatsList != nullptr && GetControl(CONTROL_STATS) != m_StatsList) {
        m_StatsList = nullptr;
    }
    if (m_AbilitiesList != nullptr && GetControl(CONTROL_ABILITIES) != m_AbilitiesList) {
        m_AbilitiesList = nullptr;
    }
    if (m_EquipmentList != nullptr && GetControl(CONTROL_EQUIPMENT) != m_EquipmentList) {
        m_EquipmentList = nullptr;
    }
    if (m_Scene != nullptr && GetControl(CONTROL_SCENE) != m_Scene) {
        m_Scene = nullptr;
    }
}

void CRecruitWnd::Initialize()
{
    // Both PollResources and SetMessageData can get here; whichever comes first does the work.
    if (IsInitialized()) {
        return;
    }
    CreateControls();
    classEditFieldWin::Initialize();
    // The tick watches for the champion leaving play.
    RegisterForUpdates();
}

void CRecruitWnd::CreateControls()
{
    if (m_ControlsMade) {
        return;
    }
    // Set before the work starts, so a nested call while the controls are being made returns at
    // once.
    m_ControlsMade = true;
    // Names are tied to ids before the layout creates the controls; the GetControl calls below
    // look them up by id.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(RECRUIT_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, RECRUIT_CONTROL_NAMES, CONTROL_COUNT);
    if (GetControl(CONTROL_BACK) != nullptr) {
        SetControlMouseTransparent(CONTROL_BACK, false, false);
    }
    // The casts give null when the layout lacks the control or has another class there. A missing
    // scene only costs the figure, but one missing list makes FillNPCInfo write nothing.
    m_Scene = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE));
    if (m_Scene != nullptr) {
        m_Scene->SetOwner(this);
        m_Scene->Show();
    }
    m_StatsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_STATS));
    m_AbilitiesList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ABILITIES));
    m_EquipmentList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_EQUIPMENT));
    for (CCustomListBox* list : {m_StatsList, m_AbilitiesList, m_EquipmentList}) {
        if (list != nullptr) {
            list->SetForwardMouseLeave(true);
        }
    }
    for (CCustomListBox* list : {m_AbilitiesList, m_EquipmentList}) {
        if (list != nullptr) {
            list->SetHoverTracking(true);
        }
    }
}

void CRecruitWnd::Hide(bool notifyParent)
{
    // Contents are dropped on hiding, so a window shown again needs a new SetMessageData call to
    // have a champion.
    if (IsInitialized()) {
        ClearContents();
    }
    classEditFieldWin::Hide(notifyParent);
}

void CRecruitWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, RECRUIT_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

int CRecruitWnd::PollResources()
{
    if (!AreExtraLayoutsReady(RECRUIT_ROW_LAYOUTS)) {
        return 0;
    }
    // Makes the controls as soon as the window's own layout is in, so that they normally exist
    // before a payload arrives.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CRecruitWnd::SetMessageData(CMessageData* data)
{
    // The controls must exist first: without the lists FillNPCInfo returns without writing
    // anything.
    if (!IsInitialized()) {
        Initialize();
    }
    // Null or another payload type fails the cast; the champion and player held so far stay and
    // are simply drawn again. The champion is held by this window's own smart pointer, so it
    // outlasts the payload.
    if (const auto* payload = dynamic_cast<const CRecruitNPCChoicePopupWndMessageData*>(data)) {
        m_Champion = payload->GetChampion();
        m_Player = payload->GetPlayer();
    }
    FillNPCInfo();
    int32_t animation = NO_CHAMPION_ANIMATION;
    if (m_Champion) {
        // The stance's slot id serves as the animation type: an id of 4 is passed on as 4, while a
        // negative one, such as -1, falls back to the equip idle animation.
        const int32_t stance = CUnit::GetEquipSlotControlId(m_Champion->GetWeaponStance());
        animation = stance < 0 ? EQUIP_IDLE_ANIMATION_TYPE : stance;
    }
    SetUpScene(animation);
}

void CRecruitWnd::SetUpScene(int32_t animationType)
{
    if (m_Scene == nullptr || !m_Champion) {
        return;
    }
    SUnitSceneViewSettings settings;
    settings.cutScene = CUT_SCENE;
    settings.animationType = animationType;
    settings.animationIndex = -1;
    ShowUnitInSceneView(*m_Scene, m_Champion.Get(), settings);
}

// The champion is stored as a plain unit, so the cast recovers its own type; null when none is
// held.
CNPCChamp* CRecruitWnd::GetChampion() const
{
    return dynamic_cast<CNPCChamp*>(m_Champion.Get());
}

std::string CRecruitWnd::FormatRecruitMessage(CNPCChamp& champion, const CPlayer* player)
{
    const CUnitType* type = champion.GetUnitType();
    // Without a player or a unit type no price can be worked out, and the message is left empty.
    if (player == nullptr || type == nullptr) {
        return std::string();
    }
    // The price the recruitment charges: the champion's and that of each
    // wandering champion of its party, who follows it and pays its own; a
    // campaign's price for a champion is applied by the cost itself.
    const int32_t cost = champion.GetRecruitCostFor(player, 1);
    // Either condition makes the offer free: with the type's flag set, a cost of 250 still shows
    // the free text.
    if (cost == 0 || type->GetNPCFreeRecruit() != 0) {
        const char* freeText = champion.GetRecruitCostText(player, 1);
        // A std::string must not be built from a null pointer, so a missing text becomes an empty
        // one.
        return freeText != nullptr ? freeText : "";
    }
    // The type's text is a format taking one integer: "Join for %d" with a cost of 250 reads "Join
    // for 250".
    return FormatCheckedText("recruitment text", type->GetNPCRecruitmentText().c_str(), "Recruit for %d gold",
                             {SFormatArg::Int(cost)});
}

void CRecruitWnd::FillNPCInfo()
{
    ForgetDeletedControls();
    // Tested once for the whole fill: the Fill methods and the layout loop below use the lists
    // without checking them again.
    if (m_StatsList == nullptr || m_AbilitiesList == nullptr || m_EquipmentList == nullptr) {
        return;
    }
    if (!m_Champion) {
        EchoDebugMessage("WARNING: RecruitWnd has a null unit when FillNPCInfo called");
        return;
    }
    CUnit& champion = *m_Champion.Get();
    SetStaticText(CONTROL_NAME, champion.GetDisplayName());
    // Room for the longest 64-bit value: 20 characters with the sign, plus the terminator.
    char level[24];
    std::snprintf(level, sizeof(level), "%ld", long(champion.GetLevel()));
    SetStaticText(CONTROL_LEVEL, level);
    const CUnitType* type = champion.GetUnitType();
    std::string race = GetString("UnknownRace", 0, 0);
    if (type != nullptr) {
        SmartPtr<CRaceType> raceType;
        // Attach takes over the reference the lookup returns, so it is released at the end of this
        // block. If the type or its race is not found, the unknown-race text stays.
        raceType.Attach(FindRaceTypeByName(type->GetRaceType().c_str()));
        if (raceType) {
            race = raceType->GetDisplayName();
        }
    }
    SetStaticText(CONTROL_RACE, race.c_str());
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        // Without a type the empty text replaces the description of the champion shown before.
        SetFormattedText(CONTROL_DESCRIPTION, type != nullptr ? type->GetDescription().c_str() : "");
    }
    FillStats(champion);
    FillAbilities(champion);
    FillEquipment(champion);
    if (CNPCChamp* wanderer = GetChampion()) {
        SetStaticText(CONTROL_MESSAGE, FormatRecruitMessage(*wanderer, m_Player).c_str());
    }
    // The Fill methods only add rows; the layout runs once for each list after all rows are in.
    for (CCustomListBox* list : {m_StatsList, m_AbilitiesList, m_EquipmentList}) {
        list->LayoutRows();
    }
}

void CRecruitWnd::FillStats(CUnit& champion)
{
    m_StatsList->RemoveAllEntries();
    // With two attributes A and B and two combat stats C and D, the list reads A, B, header, C, D.
    bool combatHeaderAdded = false;
    for (const std::string& name : m_StatNames) {
        SmartPtr<CUnitStatType> stat;
        stat.Attach(FindUnitStatType(name.c_str()));
        // A name with no stat type behind it gets no row, and the rest still follow.
        if (!stat) {
            continue;
        }
        if (!combatHeaderAdded && stat->HasCategory(UNIT_STAT_CATEGORY_UNIT_DETAILS_COMBAT_STAT)) {
            // Set before the allocation, so a header that cannot be made is not tried again at the
            // next combat stat.
            combatHeaderAdded = true;
            auto* header = new (std::nothrow) CUnitDetailsHeaderEntryWnd(m_StatsList, GetString("CombatStatsTitle", 0, 0));
            if (header != nullptr) {
                m_StatsList->AddEntry(header, 0, false);
            }
        }
        auto* row = new (std::nothrow) CInfoCardStatTitleEntryWnd(m_StatsList);
        if (row == nullptr) {
            break;
        }
        // The fraction is dropped, not rounded: 12.9 shows as 12.
        const int32_t value = TruncateToInt32(double(champion.GetUnitStat(name.c_str())));
        row->SetStatValue(champion.GetStatIcon(stat.Get()), stat->GetDisplayName().c_str(), value, true);
        // The local pointer gives up its reference at the end of each pass; the window itself
        // keeps no pointer to the card.
        SmartPtr<CUnitStatBreakdownInfoCard> card(new (std::nothrow) CUnitStatBreakdownInfoCard(&champion, name.c_str()));
        row->SetToolTipData(card.Get());
        m_StatsList->AddEntry(row, 0, false);
    }
}

void CRecruitWnd::FillAbilities(CUnit& champion)
{
    m_AbilitiesList->RemoveAllEntries();
    std::vector<CAbilityBonusOption*> options;
    champion.GetDisplayedAbilityBonusOptions(options);
    for (CAbilityBonusOption* option : options) {
        if (option == nullptr) {
            continue;
        }
        if (auto* row = new (std::nothrow) CRecruitWndAbilityEntry(m_AbilitiesList, option, &champion)) {
            m_AbilitiesList->AddEntry(row, 0, false);
        }
        // Each option arrives with a reference that this loop must give back, whether or not a row
        // was made. Leaving the loop early would leak the remaining ones.
        option->Release();
    }
}

void CRecruitWnd::FillEquipment(CUnit& champion)
{
    m_EquipmentList->RemoveAllEntries();
    std::vector<CGameItemType*> items;
    champion.GetEquippedItemTypes(items);
    for (CGameItemType* item : items) {
        if (item == nullptr) {
            continue;
        }
        if (IsRecruitCarriedItem(*item)) {
            if (auto* row = new (std::nothrow) CRecruitWndItemEntry(m_EquipmentList)) {
                row->SetItemType(item);
                m_EquipmentList->AddEntry(row, 0, false);
            }
        }
        // Reached for filtered items too: clothes or hair get no row, but their reference still
        // has to be released.
        item->Release();
    }
}

void CRecruitWnd::Refresh()
{
    if (m_Scene != nullptr) {
        m_Scene->ApplyPostEffectSettings();
    }
}

// Writes only the texts that are the same for every champion; those that depend on the champion
// are written by FillNPCInfo.
void CRecruitWnd::OnFirstShow()
{
    if (!IsFirstShowPending()) {
        return;
    }
    SetButtonText(CONTROL_NO, GetString("CancelButton", 0, 0));
    SetButtonText(CONTROL_YES, GetString("RecruitButton", 0, 0));
    SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
    SetStaticText(CONTROL_LEVEL_TITLE, GetString("LevelTitle", 0, 0));
    SetStaticText(CONTROL_RACE_TITLE, GetString("RaceTitle", 0, 0));
    SetStaticText(CONTROL_STATS_TITLE, GetString("AttributesTitle", 0, 0));
    SetStaticText(CONTROL_DESCRIPTION_TITLE, GetString("DescriptionTitle", 0, 0));
    classEditFieldWin::OnFirstShow();
}

void CRecruitWnd::ReleaseResources()
{
    ClearContents();
    classEditFieldWin::ReleaseResources();
}

intptr_t CRecruitWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits of the message carry the control id, so a click on Yes gives 3 here.
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_TICK:
        CloseIfChampionGone();
        return 0;
    case MWIN_BUTTON_CLICKED:
        // The check comes last because it can close the window itself, which should happen only
        // for Yes. When it does, it returns 1 and nothing is posted. A 0 can also mean that no
        // champion is held, hence the null test below.
        if (control == CONTROL_YES && m_Player != nullptr && CloseIfChampionGone() == 0) {
            if (CNPCChamp* wanderer = GetChampion()) {
                PlayNamedSoundFlagged("click_apply");
                wanderer->RequestRecruit(m_Player->GetPlayerIndex());
            }
        }
        // Reached by every button, and only after the request: hiding clears the player and
        // champion that the request reads.
        Hide(true);
        return 0;
    default:
        return 0;
    }
}

int32_t CRecruitWnd::CloseIfChampionGone()
{
    const CUnit* champion = m_Champion.Get();
    // A hidden window has nothing to close, so ticks that arrive then end here.
    if (champion == nullptr || IsHidden(false)) {
        return 0;
    }
    // A unit that is not a wandering champion counts as not recruited and closes the window only
    // when destroyed.
    const bool recruited = [champion] {
        const auto* wanderer = dynamic_cast<const CNPCChamp*>(champion);
        return wanderer != nullptr && wanderer->IsRecruited();
    }();
    if (!recruited && !champion->IsDestroyed()) {
        return 0;
    }
    // Logged before hiding, because Hide releases this window's reference and the pointer may be
    // dangling afterwards.
    EchoDebugMessage("WARNING: RecruitWnd: champion %d (%s) is gone; the recruit window closes", champion->GetObjectID(),
                     champion->GetDisplayName());
    Hide(true);
    return 1;
}

// Hide and ReleaseResources both call this, so it must bear being run twice: the second pass meets
// empty lists and a null champion.
void CRecruitWnd::ClearContents()
{
    ForgetDeletedControls();
    m_Player = nullptr;
    // Rows are removed while the champion is still held, since some were built with a pointer to
    // it.
    for (CCustomListBox* list : {m_StatsList, m_AbilitiesList, m_EquipmentList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    m_Champion.Reset();
    if (m_Scene != nullptr) {
        m_Scene->SetUnit(nullptr);
        m_Scene->ResetScene();
    }
}
