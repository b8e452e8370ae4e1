/*
 * Offers the perks of a city that gained a level and sends the chosen one to the city.
 * SetMessageData takes the city from the popup's record and fills the value list, then the perk
 * list. Selecting a perk row shows its details and recalculates the value rows as if the building
 * it unlocks already stood. Accept or a double click ends in ApplyAbilityBonusAndClose, which
 * posts the request and hides the window. Both lists and the city reference are shared by these
 * steps and dropped by Hide, so anything needed afterwards must be copied or held first.
 */
#include "game/Screens/CityLevelUpWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/City/CityResourceBreakdown.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/CityLevelUpWndMessageData.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/CityResourceBreakdownInfoCard.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/LevelUpWndEntry_CityPerk.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace
{
CCityLevelUpWnd* g_CityLevelUpWnd = nullptr;

// Indexed by control id: Initialize registers entry 0 under id 0, entry 1 under id 1 and so on, so
// the order here must follow the window's control constants.
constexpr const char* CONTROL_NAMES[CCityLevelUpWnd::CONTROL_COUNT] = {
    "City_Levelup_Hedder_Title",      "City_Levelup_Level_Image",        "City_Level_Up_Stats_ListGrid",
    "City_Levelup_Details_Text",      "City_Levelup_ListGrid",           "City_Levelup_Perk_Context_Image",
    "City_Levelup_Perk_Context_Title", "City_Levelup_Perk_Context_Text", "City_Levelup_OK_Button",
};

// The value list's resources, in the order shown.
constexpr const char* VALUE_NAMES[CCityLevelUpWnd::VALUE_COUNT] = {
    "Unrest", "Research", "Food", "Gold", "Mana", "Production", "DiplomaticCapital", "Prestige", "TileYieldEssence",
};

constexpr const char* PREVIEW_IMPROVEMENT_NAME = "CityLevelUpWnd_Improvement";

bool IsUnrestType(const CResourceType* type)
{
    return type != nullptr && type->HasFlag(CResourceType::FLAG_UNREST) != 0;
}

// A detached improvement of the type for the preview: never attached to a
// city nor filed in the world's lists, so counting it changes nothing. With
// a reference for the caller; null when it cannot be made.
CImprovement* MakePreviewImprovement(CImprovementType* type, const CCity* city)
{
    // The preview is made with nothrow, and the caller copes with null by showing the current
    // values without a preview.
    CImprovement* improvement = new (std::nothrow) CImprovement(type);
    if (improvement == nullptr) {
        return nullptr;
    }
    // Freed with its last reference: no list of the world holds it.
    improvement->SetKeepAlive(0);
    // This is the reference the caller receives; PreviewImprovement takes it over with Attach,
    // which adds none, so the object goes when that smart pointer does.
    improvement->AddRef();
    if (city != nullptr) {
        improvement->SetOwner(city->GetOwnerPlayerId());
    }
    const CPlayer* owner = city != nullptr ? city->GetOwnerPlayer() : nullptr;
    // A city without an owner player, or no city, gives -1 in place of a terrain type.
    improvement->SetImposedEnvironment(owner != nullptr ? owner->GetEnvironmentTerrainType() : -1);
    improvement->SetName(PREVIEW_IMPROVEMENT_NAME);
    // Counted as the finished building: a building under construction
    // yields nothing.
    improvement->SetConstructionCompleteFlag(1);
    return improvement;
}
} // namespace

CCityLevelUpWnd* GetCityLevelUpWnd()
{
    return g_CityLevelUpWnd;
}

// The window starts hidden, and Hide runs here before Initialize has looked up the lists, which is
// one reason it tests them for null. Only the first window made becomes the one GetCityLevelUpWnd
// returns; a second leaves the global alone.
CCityLevelUpWnd::CCityLevelUpWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    Hide();
    m_ValueNames.assign(std::begin(VALUE_NAMES), std::end(VALUE_NAMES));
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_CityLevelUpWnd == nullptr) {
        g_CityLevelUpWnd = this;
    }
}

CCityLevelUpWnd::~CCityLevelUpWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // Cleared only by the window it points at, so destroying another instance leaves the
    // registered one reachable.
    if (g_CityLevelUpWnd == this) {
        g_CityLevelUpWnd = nullptr;
    }
}

// Runs its body once, whether PollResources or SetMessageData gets here first. The names must be
// registered and the layout loaded before CreateControlsFromLayout, and the list pointers can be
// looked up only after it. A missing control costs a warning, and a missing list stays null, which
// the fill methods test for.
void CCityLevelUpWnd::Initialize()
{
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
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        if (GetControl(index) == nullptr) {
            EchoDebugMessage("WARNING: %s: the layout has no control \"%s\"; what it shows is left out", CLASS_NAME,
                             CONTROL_NAMES[index]);
        }
    }
    // The cast also gives null when the layout's control of that id is no list box; the window
    // then works without that list.
    m_ValueList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_VALUE_LIST));
    m_PerkList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_PERK_LIST));
    for (CCustomListBox* list : {m_ValueList, m_PerkList}) {
        if (list == nullptr) {
            continue;
        }
        // The rows' notices go to the list's parent: every window between
        // the list and this one passes them on.
        for (MWin* up = list->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
    SetMultilayerPictureFrameNumLayers(CONTROL_LEVEL_IMAGE, 1);
    SetButtonText(CONTROL_ACCEPT, GetTableString("General", "Accept", 0, 0));
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

void CCityLevelUpWnd::Hide(bool notifyParent)
{
    // The perk rows hold the city's offered options: a hidden window keeps
    // nothing of the game.
    for (CCustomListBox* list : {m_ValueList, m_PerkList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    // Dropping the reference here is why Show and ApplyAbilityBonusAndClose take what they need
    // from the city before they call Hide.
    m_City.Reset();
    classEditFieldWin::Hide(notifyParent);
}

// Expects SetMessageData to have filled the perk list. The old selection is cleared before the
// city's hub is selected. With no perk rows the window is shown and hidden again at once, with a
// warning in the log.
void CCityLevelUpWnd::Show()
{
    SetSelectedObject(nullptr);
    if (m_City) {
        SelectCityHub(m_City.Get(), 0);
    }
    PlayUISound("Cue_CityLevelUp_1");
    classEditFieldWin::Show();
    // The first perk is selected again on showing, so Accept has a row to apply without a click by
    // the player.
    if (m_PerkList != nullptr && m_PerkList->GetEntryCount() > 0) {
        m_PerkList->SelectFirstEntry();
        return;
    }
    // Name and level are copied before Hide, which resets m_City; read after it, the warning would
    // have an empty name and level 0.
    const std::string name = m_City ? m_City->GetCityName() : std::string();
    char level[24];
    std::snprintf(level, sizeof(level), "%ld", long(m_City ? m_City->GetLevel() : 0));
    Hide(true);
    EchoDebugMessage("WARNING: No level up perks available to offer city %s for reaching level %s", name.c_str(),
                     level);
}

void CCityLevelUpWnd::LoadResources()
{
    // The flag queues the two row layouts once however often this is called; the base call is made
    // every time.
    if (!m_RowLayoutQueued) {
        m_RowLayoutQueued = true;
        QueueExtraLayout(CLevelUpWndEntry_CityPerk::LAYOUT_FILE);
        QueueExtraLayout(CInfoCardStatTitleEntryWnd::LAYOUT);
    }
    classEditFieldWin::LoadResources();
}

// Answers 0 until both row layouts are ready, since the lists cannot build their rows without
// them. The controls are then made as soon as the window's own layout is there, before the base
// gives its answer.
int CCityLevelUpWnd::PollResources()
{
    if (!IsExtraLayoutReady(CLevelUpWndEntry_CityPerk::LAYOUT_FILE) ||
        !IsExtraLayoutReady(CInfoCardStatTitleEntryWnd::LAYOUT)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

// A null record or one of another type ends here with the value list emptied. For the right record
// the order matters: the city is stored first because both fills read it, and the value rows must
// exist before FillPerkList selects a perk, whose preview rewrites them.
void CCityLevelUpWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    if (m_ValueList != nullptr) {
        m_ValueList->RemoveAllEntries();
    }
    const auto* payload = dynamic_cast<const CCityLevelUpWndMessageData*>(data);
    if (payload == nullptr) {
        return;
    }
    m_City = payload->GetCity();
    SetMultilayerPictureFrame(CONTROL_LEVEL_IMAGE, 0, KINGDOM_PICTURE, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    if (m_City) {
        SetStaticText(CONTROL_TITLE, GetString("CityLevelUpTitle", 0, 0));
        ShowFlavourText();
    }
    FillValueList();
    FillPerkList();
}

// Only reports the command as handled; the chosen perk is applied from HandleMessage, when the
// accept button's click arrives there.
int CCityLevelUpWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

int CCityLevelUpWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 1;
}

void CCityLevelUpWnd::OnFirstShow()
{
    SetFirstShowPending(0);
}

void CCityLevelUpWnd::ReleaseResources()
{
    // Does the same clearing as Hide, for a release that comes without one, and before the base
    // lets its resources go.
    m_City.Reset();
    for (CCustomListBox* list : {m_ValueList, m_PerkList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    classEditFieldWin::ReleaseResources();
}

// The message packs a code and, in its low word, the sender's id. Plain clicks are answered with 1
// and do nothing else. Row messages count only when the row in data belongs to the perk list;
// others get 0.
intptr_t CCityLevelUpWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        if (low != CONTROL_ACCEPT) {
            return 0;
        }
        PlayUISound("click_apply");
        // With no list or no selected row the cast yields null, and ApplyAbilityBonusAndClose then
        // logs a warning and closes the window without a bonus.
        ApplyAbilityBonusAndClose(dynamic_cast<CLevelUpWndEntry_CityPerk*>(
            m_PerkList != nullptr ? m_PerkList->GetSelectedEntry() : nullptr));
        return 0;
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED: {
        // The row comes as the data (the low word is the row's id, which a
        // wrapped id counter may give another window too).
        CLevelUpWndEntry_CityPerk* row = FindPerkRow(reinterpret_cast<const CCustomListBoxEntry*>(data));
        if (row == nullptr) {
            return 0;
        }
        PlayUISound("click_apply");
        ApplyAbilityBonusAndClose(row);
        return 1;
    }
    case CCustomListBox::MSG_ROW_SELECTED: {
        // The list names itself in the low word; the row comes as the data.
        // Only the perk list's selection moves the panel: the value list's
        // rows are selectable too.
        CLevelUpWndEntry_CityPerk* row = FindPerkRow(reinterpret_cast<const CCustomListBoxEntry*>(data));
        if (row == nullptr) {
            return 0;
        }
        PlayUISound("city_upgarde_select");
        ShowPerkDetails(row);
        return 1;
    }
    default:
        return 0;
    }
}

// Every path hides the window. Without a city, a row or the row's option it logs the first of
// these that is lacking and returns 0; otherwise it returns what the city's request returned. Hide
// empties the perk list, so neither this method nor its caller may use row afterwards.
int32_t CCityLevelUpWnd::ApplyAbilityBonusAndClose(CLevelUpWndEntry_CityPerk* row)
{
    const char* problem = nullptr;
    if (!m_City) {
        problem = "didn't have a valid city";
    } else if (row == nullptr) {
        problem = "didn't have a city ability bonus selected";
    } else if (row->GetOption() == nullptr) {
        problem = "didn't have a valid city ability bonus for the selected entry";
    }
    if (problem != nullptr) {
        EchoDebugMessage("WARNING: CCityLevelUpWnd::ApplyAbilityBonusAndClose %s, no bonus being applied", problem);
        Hide(true);
        return 0;
    }
    // Held: hiding drops the window's reference to the city.
    SmartPtr<CCity> city(m_City.Get());
    // AcquireOption hands over a reference, so the option stays alive after Hide has removed the
    // row it came from.
    SmartPtr<CAbilityBonusOption> option;
    option.Attach(row->AcquireOption());
    const int32_t posted = city->RequestApplyLevelUpBonus(option.Get());
    Hide(true);
    return posted;
}

// Makes one row for each name whose resource type is found, in the order of m_ValueNames.
// PreviewImprovement walks the same names with the same skip to find the rows again, so the two
// loops must change together.
void CCityLevelUpWnd::FillValueList()
{
    if (m_ValueList == nullptr || !m_City) {
        return;
    }
    m_ValueList->RemoveAllEntries();
    for (const std::string& name : m_ValueNames) {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(name.c_str()));
        if (!type) {
            continue;
        }
        auto* row = new (std::nothrow) CInfoCardStatTitleEntryWnd(m_ValueList);
        if (row == nullptr) {
            break;
        }
        const bool unrest = IsUnrestType(type.Get());
        // The null last argument means no extra building is counted; PreviewImprovement passes its
        // detached improvement there and compares with this figure.
        const float value = CalcCityResourceBreakdown(m_City.Get(), type.Get(), nullptr, nullptr);
        row->SetStat(type->GetIcon().c_str(), type->GetDisplayName().c_str(), FormatValue(unrest, value).c_str(),
                     DEFAULT_VALUE_COLOUR);
        SmartPtr<CCityResourceBreakdownInfoCard> card(
            new (std::nothrow) CCityResourceBreakdownInfoCard(m_City.Get(), type->GetType().c_str()));
        if (card) {
            row->SetToolTipData(card.Get());
        }
        m_ValueList->AddEntry(row, 0, false);
    }
    m_ValueList->LayoutRows();
}

// Rebuilds the perk rows from the city's choices, sizes the list to them and shows the first one's
// details. With no city or no choices the list stays empty, keeps its height, and the details
// panel is blanked.
void CCityLevelUpWnd::FillPerkList()
{
    if (m_PerkList == nullptr) {
        return;
    }
    m_PerkList->RemoveAllEntries();
    std::vector<CAbilityBonusOption*> choices;
    if (m_City) {
        m_City->GetLevelUpChoices(choices);
    }
    const bool campaign = GetGameContext().IsCampaign();
    for (CAbilityBonusOption* option : choices) {
        // The one excluded perk is left out in campaign games only, and its name is compared
        // without regard to case.
        const bool excluded = campaign && platform::EqualsNoCase(option->GetInternalName(), CAMPAIGN_EXCLUDED_PERK);
        if (!excluded) {
            auto* row = new (std::nothrow) CLevelUpWndEntry_CityPerk(m_PerkList, option, m_City->GetLevel());
            if (row != nullptr) {
                m_PerkList->AddEntry(row, 0, false);
            }
        }
        // Each choice arrives with a reference for this method, released here for excluded options
        // too, or they would leak.
        option->Release();
    }
    // The list grows to show every row (one column: the list box lays its
    // rows out one under the other); width and position stay.
    const int32_t rows = int32_t(m_PerkList->GetEntryCount());
    // The first row's height stands for all: 3 rows of 60 make the list 180 high. An empty list is
    // not sized, as the product would be 0.
    if (rows > 0) {
        CCustomListBoxEntry* first = m_PerkList->GetEntry(0);
        const int32_t rowHeight = first != nullptr ? first->GetHeight() : m_PerkList->GetRowHeight();
        m_PerkList->SetSize(uint16_t(m_PerkList->GetWidth()), uint16_t(rows * rowHeight));
    }
    m_PerkList->LayoutRows();
    m_PerkList->SelectFirstEntry();
    // Called directly with the selected row, so the panel is right whether or not the selection
    // sent a message; a null row blanks it.
    ShowPerkDetails(dynamic_cast<CLevelUpWndEntry_CityPerk*>(m_PerkList->GetSelectedEntry()));
}

void CCityLevelUpWnd::ShowPerkDetails(CLevelUpWndEntry_CityPerk* row)
{
    if (row == nullptr) {
        SetPictureFrame(CONTROL_PERK_IMAGE, "", true);
        SetStaticText(CONTROL_PERK_TITLE, "");
        SetFormattedText(CONTROL_PERK_TEXT, "");
        return;
    }
    const std::string icon = ResolveScreenPicture(WINDOW_NAME, row->GetIcon());
    SetPictureFrame(CONTROL_PERK_IMAGE, icon.c_str(), true);
    SetStaticText(CONTROL_PERK_TITLE, row->GetDisplayName());
    SetFormattedText(CONTROL_PERK_TEXT, row->GetDescriptionText().c_str());
    // The first modifier says whether the perk unlocks a building.
    const CAbilityBonusOption* option = row->GetOption();
    // The option hands out a reference with its modifier.
    SmartPtr<CDataDefObject> first;
    // Attach takes over the reference GetModifier returns. Only modifier 0 is examined, so an
    // unlock placed later in the option gives no preview.
    first.Attach(option != nullptr ? option->GetModifier(0) : nullptr);
    const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(first.Get());
    SmartPtr<CImprovementType> type;
    if (modifier != nullptr && platform::EqualsNoCase(modifier->Attribute, "UnlockImprovement")) {
        type.Attach(FindImprovementTypeByName(modifier->StrVal.c_str()));
    }
    // Called with null as well, for perks that unlock no building: that puts the plain values and
    // default colour back after a building perk was previewed.
    PreviewImprovement(type.Get());
}

// Rewrites the existing value rows in place, without adding or removing any. Each value is
// calculated without the building and, when there is a preview, again with it; the second is
// shown, coloured by the difference. A null type, or a preview that could not be made, leaves both
// equal.
void CCityLevelUpWnd::PreviewImprovement(const CImprovementType* type)
{
    if (m_ValueList == nullptr || !m_City) {
        return;
    }
    SmartPtr<CImprovement> preview;
    if (type != nullptr) {
        preview.Attach(MakePreviewImprovement(const_cast<CImprovementType*>(type), m_City.Get()));
    }
    const uint32_t rowCount = m_ValueList->GetEntryCount();
    uint32_t index = 0;
    for (const std::string& name : m_ValueNames) {
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceType(name.c_str()));
        if (!resource) {
            continue;
        }
        if (index >= rowCount) {
            break;
        }
        // The index moves on only for names whose type was found, as in FillValueList. If Food had
        // no type, Unrest, Research and Gold would be rows 0, 1 and 2, and Gold would still meet
        // its own row.
        auto* row = dynamic_cast<CInfoCardStatTitleEntryWnd*>(m_ValueList->GetEntry(index++));
        if (row == nullptr) {
            continue;
        }
        const bool unrest = IsUnrestType(resource.Get());
        const float oldValue = CalcCityResourceBreakdown(m_City.Get(), resource.Get(), nullptr, nullptr);
        float newValue = oldValue;
        if (preview) {
            newValue = CalcCityResourceBreakdown(m_City.Get(), resource.Get(), nullptr, preview.Get());
        }
        row->SetStat(resource->GetIcon().c_str(), resource->GetDisplayName().c_str(),
                     FormatValue(unrest, newValue).c_str(), PreviewColour(unrest, oldValue, newValue));
    }
}

// Unrest going from 12 to 10 is green and from 10 to 12 red; Food going from 5 to 4 is red. Equal
// values keep the default colour. The unrounded values are compared, so a row can be coloured
// although its printed text stays the same.
int64_t CCityLevelUpWnd::PreviewColour(bool isUnrest, float oldValue, float newValue)
{
    if (newValue == oldValue) {
        return DEFAULT_VALUE_COLOUR;
    }
    // Unrest is better lower; every other value higher.
    const bool better = isUnrest ? newValue < oldValue : newValue > oldValue;
    return better ? GREEN_VALUE_COLOUR : RED_VALUE_COLOUR;
}

std::string CCityLevelUpWnd::FormatValue(bool isUnrest, float value)
{
    if (isUnrest) {
        char text[24];
        // The cast cuts the fraction off towards zero, so 12.9 is shown as 12%.
        std::snprintf(text, sizeof(text), "%d%%", int(value));
        return text;
    }
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

CLevelUpWndEntry_CityPerk* CCityLevelUpWnd::FindPerkRow(uint32_t serial) const
{
    if (m_PerkList == nullptr) {
        return nullptr;
    }
    for (uint32_t index = 0; index < m_PerkList->GetEntryCount(); ++index) {
        CCustomListBoxEntry* row = m_PerkList->GetEntry(index);
        if (row != nullptr && row->GetId() == serial) {
            return dynamic_cast<CLevelUpWndEntry_CityPerk*>(row);
        }
    }
    return nullptr;
}

// IndexOfEntry compares the pointer with the list's own rows before anything is cast, so a value
// list row, which sends the same messages, yields null here.
CLevelUpWndEntry_CityPerk* CCityLevelUpWnd::FindPerkRow(const CCustomListBoxEntry* entry) const
{
    if (m_PerkList == nullptr || entry == nullptr || m_PerkList->IndexOfEntry(entry) < 0) {
        return nullptr;
    }
    return dynamic_cast<CLevelUpWndEntry_CityPerk*>(const_cast<CCustomListBoxEntry*>(entry));
}

void CCityLevelUpWnd::PlayUISound(const char* name) const
{
    GetGamePresentation().PlaySound(name, 1, 1);
}

// Reads m_City without a test, so it may be called only with a city set, as SetMessageData does.
// Both tags must be filled in before the text is fetched.
void CCityLevelUpWnd::ShowFlavourText()
{
    CFlavorText_GenericTagReplacer tags;
    tags.SetTagText("[CityName]", m_City->GetCityName().c_str());
    char level[24];
    std::snprintf(level, sizeof(level), "%ld", long(m_City->GetLevel()));
    tags.SetTagText("[CityLevel]", level);
    // Reaching level 2 has a text of its own; every other level shares the general one.
    const char* topic = m_City->GetLevel() == 2 ? "CityLevelUpText2" : "CityLevelUpText";
    std::string text;
    if (CFlavorTextManager* manager = GetFlavorTextManager()) {
        CPlayer* owner = m_City->GetOwnerPlayer();
        manager->GetFlavorText(topic, text, owner, owner, nullptr, &tags);
    }
    // Set even when there is no text manager; the text is then empty and replaces what an earlier
    // city left.
    SetFormattedText(CONTROL_DETAILS_TEXT, text.c_str());
}
