/*
 * Lets the local player choose which city receives a trophy. SetMessageData takes the trophy from
 * the payload, writes the texts and builds one row per city; selecting a row stores its city and
 * enables the assign button. Pressing that button posts the trophy's bonuses to the city as an
 * event and hides the window. Hiding, releasing resources and taking a new payload all go through
 * ClearTrophy, so neither trophy nor choice carries over from one showing to the next.
 */
#include "game/Screens/TrophyWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/City/CityTrophyBonuses.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/TrophyEntryWnd.h"
#include "game/Screens/TrophyWndMessageData.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/World/World.h"

#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace
{
// Holds the first window constructed; a later one does not replace it, and only the window stored
// here clears it on destruction.
CTrophyWnd* g_TrophyWnd = nullptr;

// The position in this array becomes the control id in Initialize, so the order has to match the
// class's CONTROL_ values.
constexpr const char* CONTROL_NAMES[CTrophyWnd::CONTROL_COUNT] = {
    "Trophie_Screen_Back",        "Trophies_Title",           "Trophies_Item_Image",
    "Trophies_Discription_Title", "Trophies_Item_Discription_Title", "Trophies_City_List_Title",
    "Trophies_Assign_Back",       "Trophies_Item_Stats_Gridlist",    "Trophies_City_List",
};

// The table's format with the texts; a format that does not take them
// shows bare, with one warning for the run per key.
std::string FormatTrophyText(const char* key, const char* format, std::initializer_list<SFormatArg> args)
{
    static std::set<std::string> warned;
    const std::vector<SFormatArg> list(args);
    if (format == nullptr) {
        return std::string();
    }
    // The text comes from a string table and may not fit the arguments, so it is checked before
    // any formatting is done with it.
    if (!IsCheckedFormatSafe(format, list.data(), list.size())) {
        // insert reports true only for a key not seen before, which limits the warning to one per
        // key while the program runs.
        if (warned.insert(key).second) {
            EchoDebugMessage("WARNING: CTrophyWnd: text \"%s\" of table \"TrophyWnd\" does not take its "
                             "arguments; shown as it stands",
                             key);
        }
        return format;
    }
    return FormatCheckedText(key, format, "", args);
}

// Falls back to the internal name when the display name is empty. The caller has to keep the
// trophy alive while it uses the pointer.
const char* ShownName(const CAbilityBonusOption& trophy)
{
    return trophy.GetDisplayName().empty() ? trophy.GetInternalName() : trophy.GetDisplayName().c_str();
}
} // namespace

CTrophyWnd* GetTrophyWnd()
{
    return g_TrophyWnd;
}

CTrophyWnd::CTrophyWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("TrophyWnd");
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    // Inside the constructor this runs the class's own Hide, and so ClearTrophy, before Initialize
    // has looked up the lists; the null checks there are needed for this call.
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_TrophyWnd == nullptr) {
        g_TrophyWnd = this;
    }
}

CTrophyWnd::~CTrophyWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_TrophyWnd == this) {
        g_TrophyWnd = nullptr;
    }
}

void CTrophyWnd::Initialize()
{
    // Both PollResources and SetMessageData may get here first, so a second call has to do
    // nothing.
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, CONTROL_NAMES, CONTROL_COUNT);
    m_StatList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_STAT_LIST));
    m_CityList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_CITY_LIST));
    if (m_CityList != nullptr) {
        // Every window between the city list and this one gets the NotifyParent callback, so that
        // a row selection can climb to HandleMessage. The loop stops before this window, whose own
        // callback is left alone.
        for (MWin* up = m_CityList->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
    SetButtonText(CONTROL_ASSIGN, GetString("TrophyWndAssign", 0, 0));
    classEditFieldWin::Initialize();
}

void CTrophyWnd::Hide(bool notifyParent)
{
    ClearTrophy();
    classEditFieldWin::Hide(notifyParent);
}

void CTrophyWnd::Show()
{
    // SetMessageData fills the city list, so it has to run before Show; otherwise the check below
    // finds an empty list and hides the window again.
    classEditFieldWin::Show();
    // A player without cities has nowhere to place the trophy.
    if (m_CityList != nullptr && m_CityList->GetEntryCount() == 0) {
        Hide(true);
    }
}

void CTrophyWnd::LoadResources()
{
    QueueExtraLayouts(m_RowPackQueued, {CTrophyEntryWnd::LAYOUT_FILE});
    // The base load is skipped only when the layout is already there and polling reports
    // everything ready.
    if (!HasLayout() || PollResources() == 0) {
        classEditFieldWin::LoadResources();
    }
}

int CTrophyWnd::PollResources()
{
    // The row layout is waited for first because each CTrophyEntryWnd loads it in its constructor,
    // when FillCityList builds the rows.
    if (!IsExtraLayoutReady(CTrophyEntryWnd::LAYOUT_FILE)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CTrophyWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    // The old trophy goes before the payload is looked at. With null data or another payload type
    // m_Trophy then stays null: the texts are skipped, FillCityList returns early and the city
    // list stays empty.
    ClearTrophy();
    const auto* payload = dynamic_cast<const CTrophyWndMessageData*>(data);
    if (payload != nullptr) {
        m_Trophy = payload->GetTrophy();
    }
    // A trophy can only have come from the payload, so payload is not null inside this block.
    if (m_Trophy) {
        const char* shown = ShownName(*m_Trophy.Get());
        std::string text =
            FormatTrophyText("TrophyWndTitle", GetString("TrophyWndTitle", 0, 0), {SFormatArg::Text(shown)});
        SetStaticText(CONTROL_TITLE, text.c_str());
        SetStaticText(CONTROL_CITY_LIST_TITLE, GetString("TrophyWndCityListDescription", 0, 0));
        // A kind that is neither monster nor quest leaves the key null, and the source line is
        // blanked rather than keeping the previous trophy's text.
        const char* key = nullptr;
        if (payload->GetKind() == CTrophyWndMessageData::KIND_MONSTER) {
            key = "TrophyWndDescription_Creature";
        } else if (payload->GetKind() == CTrophyWndMessageData::KIND_QUEST) {
            key = "TrophyWndDescription_Quest";
        }
        text.clear();
        if (key != nullptr) {
            const std::string source = payload->GetSourceName();
            text = FormatTrophyText(key, GetString(key, 0, 0),
                                    {SFormatArg::Text(shown), SFormatArg::Text(source.c_str())});
        }
        SetStaticText(CONTROL_SOURCE, text.c_str());
        SetFormattedText(CONTROL_DESCRIPTION, m_Trophy->GetDescription().c_str());
        const std::string icon = ResolveScreenPicture(CLASS_NAME, m_Trophy->GetIcon());
        SetPictureFrame(CONTROL_IMAGE, icon.c_str(), true);
    }
    // This reset has to come before FillCityList. That call ends by selecting the first row, and
    // the row-selected message stores a city and enables the button; resetting afterwards would
    // undo both.
    SetControlDisabled(CONTROL_ASSIGN, true, true);
    m_ChosenCity = nullptr;
    if (m_StatList != nullptr) {
        m_StatList->RemoveAllEntries();
    }
    if (const CWorld* world = GetWorld()) {
        FillCityList(world->LocalPlayerIndex);
    } else {
        Hide(true);
    }
}

void CTrophyWnd::OnFirstShow()
{
    SetFirstShowPending(0);
}

void CTrophyWnd::ReleaseResources()
{
    ClearTrophy();
    classEditFieldWin::ReleaseResources();
}

intptr_t CTrophyWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits carry the control id: a message of 0x00050006 gives control 6.
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        if (control == CONTROL_ASSIGN) {
            ApplyAbilityBonusAndClose();
            PlayButtonClickSound();
        }
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED: {
        auto* row = dynamic_cast<CTrophyEntryWnd*>(reinterpret_cast<MWin*>(data));
        // The message data is read as an MWin pointer and then checked for the row type. The index
        // test also turns away a trophy row that is not in the city list, so only a listed city
        // can be chosen.
        if (m_CityList != nullptr && row != nullptr && m_CityList->IndexOfEntry(row) >= 0) {
            m_ChosenCity = row->GetCity();
            SetControlDisabled(CONTROL_ASSIGN, false, false);
        }
        return 1;
    }
    default:
        return 0;
    }
}

void CTrophyWnd::FillCityList(int32_t playerIndex)
{
    const CWorld* world = GetWorld();
    if (m_CityList == nullptr || world == nullptr || !m_Trophy) {
        return;
    }
    m_CityList->RemoveAllEntries();
    const CPlayer* player = world->GetPlayer(playerIndex);
    if (player == nullptr) {
        return;
    }
    for (uint32_t index = 0; index < player->GetNumCities(); ++index) {
        SmartPtr<CCity> city;
        city.Attach(player->GetCityByIndex(index));
        if (!city) {
            continue;
        }
        auto* row = new (std::nothrow) CTrophyEntryWnd(m_CityList, city.Get());
        if (row == nullptr) {
            // When memory runs out the loop ends, but the rows already added are still laid out
            // and selectable.
            break;
        }
        for (CDataDefObject* child : m_Trophy->GetModifiers()) {
            const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child);
            if (modifier == nullptr) {
                continue;
            }
            SmartPtr<CResourceType> type;
            type.Attach(FindResourceType(modifier->Attribute.c_str()));
            // Several modifiers may change the same resource, and each is shown once: attributes
            // A, A and B give two values. An attribute that names no resource type is skipped.
            if (type && !row->HasResourceStat(type->GetInternalName())) {
                row->AddResourceStat(type.Get());
            }
        }
        m_CityList->AddEntry(row, 0, false);
    }
    m_CityList->LayoutRows();
    // Starts with the first city selected, so the player can assign at once; with no rows there is
    // nothing to select.
    m_CityList->SelectFirstEntry();
}

void CTrophyWnd::ApplyAbilityBonusAndClose()
{
    if (!m_ChosenCity) {
        EchoDebugMessage("WARNING: CTrophyWnd::ApplyAbilityBonusAndClose didn't have a valid city, no bonus being "
                         "applied");
        Hide(true);
        return;
    }
    if (!m_Trophy) {
        EchoDebugMessage("WARNING: CTrophyWnd::ApplyAbilityBonusAndClose didn't have a trophy, no bonus being "
                         "applied");
        Hide(true);
        return;
    }
    CGameEventCenter* centre = GetGameEventCenter();
    // The unique_ptr owns the record until release hands it to the event, so without an event
    // centre it is freed on return.
    std::unique_ptr<CEventData_ApplyCityLevelBonus> record(new (std::nothrow) CEventData_ApplyCityLevelBonus());
    if (centre != nullptr && record != nullptr) {
        AddTrophyBonuses(*record, *m_Trophy.Get());
        // Addressed to the chosen city's listener id. The post has to come before Hide, which
        // clears both the city and the trophy.
        centre->PostTo(m_ChosenCity->GetListenerId(),
                       CEvent(CEventData_ApplyCityLevelBonus::EVENT_NAME, record.release()));
    }
    Hide(true);
}

// Empties both lists along with the trophy and the choice. The assign button is not touched here;
// SetMessageData disables it for the next trophy.
void CTrophyWnd::ClearTrophy()
{
    m_Trophy = nullptr;
    m_ChosenCity = nullptr;
    if (m_StatList != nullptr) {
        m_StatList->RemoveAllEntries();
    }
    if (m_CityList != nullptr) {
        m_CityList->RemoveAllEntries();
    }
}
