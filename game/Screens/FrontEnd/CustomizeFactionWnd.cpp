/*
 * Runs the screen on which a player composes a faction, from opening with a fresh random one to
 * handing the saved name back to the opener. Open creates the faction, and the buttons, fields,
 * spinner and list rows then change it through HandleMessage. Changes are shown by three routes:
 * RebuildTab remakes the rows, RefreshFactionDisplay updates crest, points and allegiance, and
 * Update3DScene handles the displayed unit. m_Race is the editor's own choice of race and has to
 * be kept in step with the faction's. Rows and scene view must let go of the faction and unit
 * before these are released.
 */
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/RandomizedUnitType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/CustomizeFactionAbilityEntryWnd.h"
#include "game/Screens/FrontEnd/CustomizeFactionColorEntryWnd.h"
#include "game/Screens/FrontEnd/WorkshopWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/InterfaceSounds.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <array>
#include <new>
#include <string>

// Set by the constructor and cleared by the destructor; colour rows use it to reach the editor
// after a colour has changed.
CCustomizeFactionWnd* g_pCustomizeFactionWnd = nullptr;

namespace
{
// The position in this table is the control index, so the order has to match the CONTROL_
// constants. BuildLayout binds the names by that index and the array's size is fixed by
// CONTROL_COUNT: a name left out would shift the later ones and leave a null at the end.
constexpr const char* CUSTOMIZE_FACTION_CONTROL_NAMES[CCustomizeFactionWnd::CONTROL_COUNT] = {
    "Custom_Faction_Screen_Title",
    "Custom_Faction_Name_Title",
    "Custom_Faction_Short_Name_Title",
    "Custom_Faction_Short_Name_Title3",
    "Custom_Faction_Race_Title",
    "Custom_Faction_Race_Name_Title_1",
    "Custom_Faction_Race_Name_Title_2",
    "Custom_Faction_Race_Title2",
    "Custom_Faction_Points_Title",
    "Custom_Faction_Points_Value",
    "Custom_Faction_Options_Tab_Title_1",
    "Custom_Faction_Options_Title_2",
    "Custom_Faction_Options_Title_3",
    "Custom_Faction_Options_Title_4",
    "Custom_Faction_Name_Value",
    "Custom_Faction_Short_Name_Value",
    "Custom_Faction_Name_Rand_Button",
    "Custom_Faction_Options_Tab_1",
    "Custom_Faction_Options_Tab_2",
    "Custom_Faction_Options_Tab_3",
    "Custom_Faction_Options_Tab_4",
    "Custom_Faction_Crest_Next_Button",
    "Custom_Faction_Crest_Back_Button",
    "Custom_Faction_Race_Checkbox_1",
    "Custom_Faction_Race_Checkbox_2",
    "Custom_Faction_Back_Button",
    "Custom_Faction_Next_Button",
    "Custom_Faction_Save_Button",
    "Custom_Faction_Options_ListGrid",
    "Custom_Faction_History_Text",
    "Custom_Faction_History_Text_Scroll",
    "Custom_Faction_Crest_Image",
    "Custom_Faction_Race_Spinner",
    "Custom_Faction_Unit_Scene",
};

// One caption that BuildLayout fills in. The button flag picks SetButtonText over SetStaticText,
// and a control absent from the layout is skipped.
struct SCustomizeFactionText
{
    uint32_t control;
    const char* table;   // null: the window's own
    const char* key;
    bool button;
};
constexpr SCustomizeFactionText CUSTOMIZE_FACTION_TEXTS[] = {
    {CCustomizeFactionWnd::CONTROL_TITLE, nullptr, "WindowTitle", false},
    {CCustomizeFactionWnd::CONTROL_NAME_TITLE, nullptr, "FactionName", false},
    {CCustomizeFactionWnd::CONTROL_SHORT_NAME_TITLE, nullptr, "ShortName", false},
    {CCustomizeFactionWnd::CONTROL_CREST_TITLE, nullptr, "Crest", false},
    {CCustomizeFactionWnd::CONTROL_ALLEGIANCE_TITLE, nullptr, "Allegiance", false},
    {CCustomizeFactionWnd::CONTROL_KINGDOM_TITLE, "General", "Kingdom", false},
    {CCustomizeFactionWnd::CONTROL_EMPIRE_TITLE, "General", "Empire", false},
    {CCustomizeFactionWnd::CONTROL_RACE_TITLE, nullptr, "RaceType", false},
    {CCustomizeFactionWnd::CONTROL_POINTS_TITLE, nullptr, "Points", false},
    {CCustomizeFactionWnd::CONTROL_TAB_TITLE_1, nullptr, "Strengths", false},
    {CCustomizeFactionWnd::CONTROL_TAB_TITLE_2, nullptr, "Weaknesses", false},
    {CCustomizeFactionWnd::CONTROL_TAB_TITLE_3, nullptr, "Colors", false},
    {CCustomizeFactionWnd::CONTROL_TAB_TITLE_4, nullptr, "Summary", false},
    {CCustomizeFactionWnd::CONTROL_CANCEL, "General", "Cancel", true},
    {CCustomizeFactionWnd::CONTROL_SAVE, "General", "Save", true},
    {CCustomizeFactionWnd::CONTROL_LOAD, "General", "Load", true},
};

// The races of the empire's peoples, which a kingdom cannot lead.
constexpr const char* EMPIRE_ONLY_RACES[] = {"Race_Type_Grumlins", "Race_Type_Skarren", "Race_Type_Velquin"};
constexpr const char* KINGDOM_FALLBACK_RACE = "Race_Type_Wraiths";
constexpr const char* LAST_FALLBACK_RACE = "Race_Type_Men";

// Compares without regard to case; a null name counts as not restricted.
bool IsEmpireOnlyRace(const char* name)
{
    if (name == nullptr) {
        return false;
    }
    for (const char* race : EMPIRE_ONLY_RACES) {
        if (platform::EqualsNoCase(race, name)) {
            return true;
        }
    }
    return false;
}

// The crests in the order Next walks them.
const std::array<std::string, CCustomizeFactionWnd::CREST_COUNT>& CrestNames()
{
    // Built on the first call and kept for the rest of the run, which is why GetCrestName can hand
    // out pointers into it.
    static const std::array<std::string, CCustomizeFactionWnd::CREST_COUNT> names = [] {
        std::array<std::string, CCustomizeFactionWnd::CREST_COUNT> list;
        size_t next = 0;
        // The loops write 1 + 5 + 1 + 5 + 52 = 64 names, so CREST_COUNT must not be smaller.
        // Position 0 is "KingdomCrest", 5 is "KingdomCrest6", 6 is "UmbrantCrest", 12 is
        // "GenericCrest1" and 63 is "GenericCrest52".
        list[next++] = "KingdomCrest";
        for (int i = 2; i <= 6; ++i) {
            list[next++] = "KingdomCrest" + std::to_string(i);
        }
        list[next++] = "UmbrantCrest";
        for (int i = 2; i <= 6; ++i) {
            list[next++] = "UmbrantCrest" + std::to_string(i);
        }
        for (int i = 1; i <= 52; ++i) {
            list[next++] = "GenericCrest" + std::to_string(i);
        }
        return list;
    }();
    return names;
}
} // namespace

const char* const* CCustomizeFactionWnd::GetControlNames()
{
    return CUSTOMIZE_FACTION_CONTROL_NAMES;
}

const char* CCustomizeFactionWnd::GetCrestName(int32_t position)
{
    // Positions outside the table give null rather than wrapping; wrapping is done by NextCrest
    // and PreviousCrest.
    if (position < 0 || position >= CREST_COUNT) {
        return nullptr;
    }
    return CrestNames()[size_t(position)].c_str();
}

// Leaves the window hidden and without controls: the layout is merely named here, and BuildLayout
// loads it and creates the controls later.
CCustomizeFactionWnd::CCustomizeFactionWnd(MWin* parent) : classEditFieldWin(nullptr)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    if (parent != nullptr) {
        parent->AddChild(this);
    }
    RegisterPopupWindow(CLASS_NAME, this);
    g_pCustomizeFactionWnd = this;
}

CCustomizeFactionWnd::~CCustomizeFactionWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // Comes before the cached control pointers are used below, because a control deleted meanwhile
    // would leave one dangling.
    ForgetDeletedControls();
    if (m_OptionList != nullptr) {
        // The rows hold references to the faction, so they go before m_Faction is released.
        m_OptionList->RemoveAllEntries();
    }
    if (m_SceneView != nullptr) {
        m_SceneView->SetUnit(nullptr);
    }
    DropSceneUnit();
    m_Faction.Reset();
    m_DefaultCrest.Reset();
    m_Race.Reset();
    // A later instance may have taken the global over; its pointer must survive this one's end.
    if (g_pCustomizeFactionWnd == this) {
        g_pCustomizeFactionWnd = nullptr;
    }
}

// Drops each cached pointer that no longer matches the control now found at its index. The old
// pointer is compared and not followed, so this works even when its control has been deleted. Call
// it before using the cached pointers wherever controls may have gone.
void CCustomizeFactionWnd::ForgetDeletedControls()
{
    if (m_OptionList != nullptr && GetControl(CONTROL_OPTION_LIST) != m_OptionList) {
        m_OptionList = nullptr;
    }
    if (m_RaceSpinner != nullptr && GetControl(CONTROL_RACE_SPINNER) != m_RaceSpinner) {
        m_RaceSpinner = nullptr;
    }
    if (m_SceneView != nullptr && GetControl(CONTROL_UNIT_SCENE) != m_SceneView) {
        m_SceneView = nullptr;
    }
}

// ---- Window slots ----

void CCustomizeFactionWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // The controls and their owners are in place before the base class initializes.
    BuildLayout();
    classEditFieldWin::Initialize();
}

void CCustomizeFactionWnd::BuildLayout()
{
    if (m_ControlsCreated) {
        return;
    }
    // Set before the work starts, so a second call returns at once.
    m_ControlsCreated = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CUSTOMIZE_FACTION_CONTROL_NAMES[index], index);
    }
    // The layout may already be there from resource loading; it is loaded here just when it is
    // not, as when Open initializes the window directly.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, CUSTOMIZE_FACTION_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();

    for (const SCustomizeFactionText& text : CUSTOMIZE_FACTION_TEXTS) {
        if (GetControl(text.control) == nullptr) {
            continue;
        }
        const char* value = text.table != nullptr ? GetTableString(text.table, text.key, 0, 0) : GetString(text.key, 0, 0);
        if (text.button) {
            SetButtonText(text.control, value);
        } else {
            SetStaticText(text.control, value);
        }
    }

    // The cast gives null for a missing control and for one of another kind. The editor carries on
    // without a list, since the code that uses m_OptionList tests it first.
    m_OptionList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_OPTION_LIST));
    if (m_OptionList == nullptr) {
        EchoDebugMessage("CustomizeFactionWnd: Invalid List Box Pointer.");
    } else {
        // Makes the list report to this window, which is how a selected row reaches MSG_SELECTED
        // in HandleMessage.
        m_OptionList->SetOwner(this);
    }
    m_RaceSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_RACE_SPINNER));
    if (m_RaceSpinner != nullptr) {
        m_RaceSpinner->SetOwner(this);
    }
    for (uint32_t control : {uint32_t(CONTROL_NAME), uint32_t(CONTROL_SHORT_NAME), uint32_t(CONTROL_DESCRIPTION)}) {
        if (MWin* field = GetControl(control)) {
            field->SetOwner(this);
        }
    }
    // A history of any length: the description field grows with its text.
    if (auto* description = dynamic_cast<EntryField*>(GetControl(CONTROL_DESCRIPTION))) {
        description->SetFixedLength(false);
    }
    if (GetControl(CONTROL_DESCRIPTION_SCROLL) != nullptr) {
        SetControlDisabled(CONTROL_DESCRIPTION_SCROLL, true, false);
        HideControl(CONTROL_DESCRIPTION_SCROLL, true, false);
    }
    // Loading a saved faction back into the editor is not offered.
    if (GetControl(CONTROL_LOAD) != nullptr) {
        SetControlDisabled(CONTROL_LOAD, true, true);
    }
    m_SceneView = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_UNIT_SCENE));
    if (m_SceneView != nullptr) {
        m_SceneView->SetOwner(this);
        // The unit stands on no map: its scene is the cut-scene's.
        m_SceneView->SetSingleFigure(true);
        m_SceneView->Show();
    }
}

void CCustomizeFactionWnd::LoadResources()
{
    // The rows' layouts are requested along with the window's own, and PollResources waits for
    // them before it initializes the window.
    QueueExtraLayouts(m_RowResourcesAsked, {CCustomizeFactionColorEntryWnd::LAYOUT_FILE,
                                            CCustomizeFactionAbilityEntryWnd::LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CCustomizeFactionWnd::PollResources()
{
    // Answers 0 until the rows' layouts have been asked for and are ready. After that the window
    // initializes itself as soon as its own layout is present, and the base class decides the
    // result.
    if (!m_RowResourcesAsked ||
        !AreExtraLayoutsReady({CCustomizeFactionColorEntryWnd::LAYOUT_FILE,
                               CCustomizeFactionAbilityEntryWnd::LAYOUT_FILE})) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CCustomizeFactionWnd::ReleaseResources()
{
    // Letting go runs from users to things used: the view drops the unit and the rows drop the
    // faction, then the references held here are released, and the base class comes last.
    ForgetDeletedControls();
    if (m_SceneView != nullptr) {
        m_SceneView->SetUnit(nullptr);
        m_SceneView->ResetScene();
    }
    // The rows hold the faction: they go with it.
    if (m_OptionList != nullptr) {
        m_OptionList->RemoveAllEntries();
    }
    m_Faction.Reset();
    m_DefaultCrest.Reset();
    DropSceneUnit();
    m_Race.Reset();
    classEditFieldWin::ReleaseResources();
}

void CCustomizeFactionWnd::Refresh()
{
    if (m_SceneView != nullptr) {
        m_SceneView->ApplyPostEffectSettings();
    }
}

void CCustomizeFactionWnd::OnFirstShow()
{
    classEditFieldWin::OnFirstShow();
}

intptr_t CCustomizeFactionWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The code tells what happened and the low 16 bits tell which control it happened to. Button
    // clicks, typed text and spinner changes are sorted by that control index.
    const uint32_t code = GetMWinCode(message);
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    // Answered as handled without doing anything.
    case MWIN_MOUSE_MOVE:
    case MWIN_RIGHT_CLICK:
    case 0x8059:
    case 0x805B:
    case 0x8401:
    case CCustomListBoxEntry::MSG_HOT:
        return 1;
    case MWIN_BUTTON_CLICKED:
        OnButton(low);
        return 1;
    case EntryField::MSG_TEXT_CHANGED:
        // Typing in the name field alone has a follow-up; a change in the short name or
        // description is answered 0.
        if (low == CONTROL_NAME) {
            OnNameTyped();
            return 1;
        }
        return 0;
    case CSpinner::MSG_CHANGED:
        if (low == CONTROL_RACE_SPINNER) {
            // The spinner reports its own filling too: only a choice made
            // after it is a change of race.
            if (!m_FillingRaceSpinner) {
                OnRaceChanged();
            }
            return 1;
        }
        return 0;
    // A selection here serves as a click: the row is looked up, acted on by its type, and then
    // deselected, so that clicking it again selects it anew and reports again.
    case CCustomListBoxEntry::MSG_SELECTED: {
        CCustomListBoxEntry* row = m_OptionList != nullptr ? m_OptionList->GetSelectedEntry() : nullptr;
        if (row == nullptr) {
            return 1;
        }
        PlayPaperClickSound();
        if (auto* ability = dynamic_cast<CCustomizeFactionAbilityEntryWnd*>(row)) {
            // A locked ability still makes the click sound and is deselected below, but does not
            // toggle.
            if (ability->IsLocked() == 0) {
                ability->Toggle();
            }
        } else if (auto* color = dynamic_cast<CCustomizeFactionColorEntryWnd*>(row)) {
            color->OpenColorPicker();
        }
        // Toggling may rebuild the list: the row is looked for again.
        if (m_OptionList != nullptr && m_OptionList->IndexOfEntry(row) >= 0) {
            m_OptionList->DeselectEntry(row);
            m_OptionList->SetHotEntry(row, false);
        }
        return 1;
    }
    default:
        break;
    }
    (void)window;
    (void)param;
    (void)data;
    return 0;
}

// ---- Opening and closing ----

int32_t CCustomizeFactionWnd::Open(int32_t mode)
{
    // Each opening starts from a new faction and drops the previous one. The controls must exist
    // first, because the steps below write into the fields, the list and the spinner.
    if (!IsInitialized()) {
        Initialize();
    }
    ForgetDeletedControls();
    // Kept for ReturnToOpener, which chooses the screen to go back to by it.
    m_Mode = mode;
    DropFaction();

    SmartPtr<CFactionConfig> faction(new (std::nothrow) CFactionConfig());
    if (!faction) {
        EchoDebugMessage("WARNING: Couldn't create a new faction for customize faction screen, aborting");
        return 0;
    }
    // The editor's own faction, in no list: the last release frees it.
    faction->SetKeepAlive(0);
    // Stored before MakeNames runs, which reaches the faction through m_Faction.
    m_Faction = faction;
    // Lets RefreshFactionDisplay fill the description field once for this opening.
    m_DescriptionShown = false;
    MakeNames(0);

    faction->SetField("Description", GetString("Default_Description", 0, 0));
    faction->SetFactionKind(CFactionConfig::KIND_STANDARD);
    faction->SetAllegiance("Kingdom");
    faction->SetAlignment("Good");
    if (CGameSettings* settings = GetShellGameContext().GetGameSettings()) {
        faction->SetField("SovereignUnitType", settings->GetLocalPlayerSovereignName().c_str());
    }

    m_DefaultCrest.Reset();
    faction->SetCustom(1);
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        SetControlDisabled(CONTROL_DESCRIPTION, false, false);
        SetControlSelected(CONTROL_DESCRIPTION, false);
        if (auto* description = dynamic_cast<EntryField*>(GetControl(CONTROL_DESCRIPTION))) {
            description->SetSelectAllOnDoubleClick(true);
        }
    }
    m_DefaultCrest.Attach(CreateOrGetLogoType(DEFAULT_CREST));

    // The remainder lies in 0..CREST_COUNT - 1, so GetCrestName has a name for it.
    faction->SetField("PreferredLogoType", GetCrestName(NextRandom() % CREST_COUNT));
    // Red, green and blue in this order, each a draw of 0..1 from the
    // game's C-runtime-compatible generator (or the test's).
    float channels[3] = {};
    for (float& channel : channels) {
        channel = m_Random ? float(NextRandom()) / float(platform::CRT_RAND_MAX) : RandomFloatInRange(0.0f, 1.0f);
    }
    faction->SetFactionColor(PackFactionColor(channels[0], channels[1], channels[2], 1.0f));
    faction->SetPackedColor(CFactionConfig::COLOR_UNIT_METAL, 0xFF808080u);
    faction->SetField("TechTree", TECH_TREE);

    {
        SmartPtr<CRaceType> men;
        men.Attach(FindRaceTypeByDisplayName("Men"));
        if (men) {
            faction->ApplyRaceType(men.Get(), 0);
        }
    }
    // A new faction is a kingdom in full: what the Kingdom button sets.
    faction->SetField("EnvironmentTerrainType", "2");
    faction->SetField("NonBuildableEnvironmentType", "DeadEnvironment");
    faction->SetField("Spellbook", "LifeSpellbook");
    faction->SetField("DefaultCityWallSet", "CityWalls_Fence");

    // The faction's fields are set by now; rows and display made earlier would show unfinished
    // values.
    RebuildTab();
    RefreshFactionDisplay();
    SetNameFields(faction->GetDisplayName().c_str(), faction->GetShortName().c_str());

    // Takes the race the faction was given above. If none is found, FillRaceSpinner on the next
    // line picks the first race it lists.
    m_Race.Attach(FindRaceTypeByName(faction->GetRaceInternalName().c_str()));
    FillRaceSpinner();
    // Needs m_Race, which supplies the unit type, so it follows the two lines above. The refresh
    // further up ran with newUnit 0 and made no unit.
    Update3DScene(0, 1);
    Show();
    return 1;
}

// Hides the window and empties the scene but keeps m_Faction. Finish drops the faction itself;
// after Cancel or Save it stays until the next Open, ReleaseResources or the destructor.
void CCustomizeFactionWnd::Close()
{
    ForgetDeletedControls();
    if (m_SceneView != nullptr) {
        m_SceneView->SetUnit(nullptr);
        m_SceneView->ResetScene();
    }
    Hide();
}

void CCustomizeFactionWnd::DropFaction()
{
    // The rows hold the faction being dropped.
    if (m_OptionList != nullptr) {
        m_OptionList->RemoveAllEntries();
    }
    m_Faction.Reset();
}

void CCustomizeFactionWnd::DropSceneUnit()
{
    if (!m_SceneUnit) {
        return;
    }
    // The view is cleared just when it shows this very unit, and before the reference goes, so
    // that it is not left with a released one.
    if (m_SceneView != nullptr && m_SceneView->GetUnit() == m_SceneUnit.Get()) {
        m_SceneView->SetUnit(nullptr);
    }
    m_SceneUnit.Reset();
}

void CCustomizeFactionWnd::SetRandomGenerator(std::function<int()> generator)
{
    // An empty function brings back the platform's generator, since NextRandom and Open test
    // m_Random before using it.
    m_Random = std::move(generator);
}

int CCustomizeFactionWnd::NextRandom()
{
    const int value = m_Random ? m_Random() : platform::CrtRand();
    // The sign is dropped because a negative value would give a negative remainder in Open, for
    // which GetCrestName returns null.
    return value < 0 ? -value : value;
}

// ---- Names ----

std::string CCustomizeFactionWnd::GetFieldText(uint32_t control) const
{
    // A missing control and a null text both become an empty string, so callers need no check of
    // their own.
    if (GetControl(control) == nullptr) {
        return std::string();
    }
    const char* text = GetEntryFieldText(control);
    return text != nullptr ? std::string(text) : std::string();
}

void CCustomizeFactionWnd::SetNameFields(const char* name, const char* shortName)
{
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetEntryField(CONTROL_NAME, name != nullptr ? name : "", 0);
    }
    if (GetControl(CONTROL_SHORT_NAME) != nullptr) {
        SetEntryField(CONTROL_SHORT_NAME, shortName != nullptr ? shortName : "", 0);
    }
}

// Puts an allegiance prefix before a short name and writes both names to the faction and the
// fields. With keep 0 a new short name is generated; otherwise the present one stays and just the
// display name is rebuilt, replacing whatever was typed there.
void CCustomizeFactionWnd::MakeNames(int32_t keep)
{
    CFactionConfig* faction = m_Faction.Get();
    std::string base;
    if (keep != 0 && faction != nullptr) {
        // The short name as the player left it: typed names reach the
        // faction only when it is saved.
        base = GetFieldText(CONTROL_SHORT_NAME);
        if (base.empty()) {
            base = faction->GetShortName();
        }
    } else if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName("WorldNameRuleset", base, -1, 1);
    }
    // Reached with an empty name when there is no generator or it produced nothing; the faction's
    // existing short name then serves.
    if (base.empty() && faction != nullptr) {
        base = faction->GetShortName();
    }
    // The prefix follows the faction's allegiance at this moment, so SetAllegiance changes that
    // before it calls here.
    const bool empire = faction != nullptr && faction->IsEmpire();
    const char* prefix = GetString(empire ? "FactionAddOnEmpire" : "FactionAddOnKingdom", 0, 0);
    const std::string display =
        FormatCheckedText("faction display name", "%s %s", "%s %s", {SFormatArg::Text(prefix), SFormatArg::Text(base.c_str())});
    if (faction != nullptr) {
        faction->SetField("DisplayName", display.c_str());
        faction->SetField("ShortName", base.c_str());
    }
    SetNameFields(display.c_str(), base.c_str());
}

// Derives the short name from the last word of the typed name. "Realm of Arden  " loses its
// trailing blanks, the last blank is then the one before "Arden", and "Arden" goes into the short
// name field. A name without blanks is taken whole, and one made of blanks gives an empty short
// name.
void CCustomizeFactionWnd::OnNameTyped()
{
    std::string text = GetFieldText(CONTROL_NAME);
    const size_t lineEnd = text.find_first_of("\r\n");
    // Just the first line counts; text from a line break on is ignored.
    if (lineEnd != std::string::npos) {
        text.resize(lineEnd);
    }
    const size_t last = text.find_last_not_of(" \t");
    text.resize(last == std::string::npos ? 0 : last + 1);
    const size_t space = text.find_last_of(" \t");
    const std::string shortName = space == std::string::npos ? text : text.substr(space + 1);
    if (GetControl(CONTROL_SHORT_NAME) != nullptr) {
        // Overwrites a short name the player typed earlier, at each change of the display name.
        // The faction itself is untouched until it is saved.
        SetEntryField(CONTROL_SHORT_NAME, shortName, 0);
    }
}

// ---- Race ----

void CCustomizeFactionWnd::FillRaceSpinner()
{
    if (m_RaceSpinner == nullptr) {
        return;
    }
    // Adding and selecting values below makes the spinner report changes. While this flag is set
    // HandleMessage ignores them; without it, filling would count as the player choosing a race.
    // It has to be cleared on the way out.
    m_FillingRaceSpinner = true;
    m_RaceSpinner->RemoveAllValues();
    const bool kingdom = m_Faction && m_Faction->IsKingdom();
    for (int32_t index = 0; index < GetRaceTypeCount(); ++index) {
        SmartPtr<CRaceType> race;
        race.Attach(GetRaceTypeByIndex(index));
        // Kingdoms are not offered the empire's races; an empire sees the whole list.
        if (!race || (kingdom && IsEmpireOnlyRace(race->GetInternalName()))) {
            continue;
        }
        // The display name is what the player reads; the internal name goes along as the key that
        // SelectByName and OnRaceChanged use.
        m_RaceSpinner->AddValue(race->GetDisplayName().c_str(), false, race->GetInternalName());
        // An editor without a race adopts the first one listed. This sets m_Race alone; applying
        // it to the faction is left to the caller.
        if (!m_Race) {
            m_Race = race;
        }
    }
    if (m_Race) {
        m_RaceSpinner->SelectByName(m_Race->GetInternalName());
    }
    m_FillingRaceSpinner = false;
}

// Changes the editor's race when a kingdom holds one reserved for empires: "Race_Type_Skarren"
// becomes "Race_Type_Wraiths", or "Race_Type_Men" if that is not found. With neither found m_Race
// ends up null. The faction keeps its old race until SetAllegiance applies the new one.
void CCustomizeFactionWnd::UpdateRaceSelectionToBeKingdomCompatable()
{
    if (!m_Faction || m_Faction->IsEmpire() || !m_Race || !IsEmpireOnlyRace(m_Race->GetInternalName())) {
        return;
    }
    m_Race.Reset();
    m_Race.Attach(FindRaceTypeByName(KINGDOM_FALLBACK_RACE));
    if (m_Race) {
        return;
    }
    EchoDebugMessage("Warning: Trying to give kingdom faction the WRATH race, but it wan not found.");
    m_Race.Attach(FindRaceTypeByName(LAST_FALLBACK_RACE));
    if (m_Race) {
        return;
    }
    EchoDebugMessage("Warning: Trying to give kingdom faction the MEN race, but it wan not found. Possible data "
                     "corruption. Leaving function 'UpdateRaceSelectionToBeKingdomCompatable'.");
}

void CCustomizeFactionWnd::OnRaceChanged()
{
    // An empty spinner has no selected value to look up.
    if (m_RaceSpinner == nullptr || !m_Faction || m_RaceSpinner->GetValueCount() == 0) {
        return;
    }
    SmartPtr<CRaceType> race;
    race.Attach(FindRaceTypeByName(m_RaceSpinner->GetSelectedValueName()));
    if (!race) {
        return;
    }
    // The editor's race follows the choice too, so that the spinner shows it
    // again when it is filled anew.
    m_Race = race;
    // The race is applied before the rows and the unit are remade, as both are built from the
    // faction.
    m_Faction->ApplyRaceType(race.Get(), 1);
    RebuildTab();
    Update3DScene(0, 1);
}

// ---- Allegiance ----

void CCustomizeFactionWnd::SetKingdom()
{
    SetAllegiance(0);
}

void CCustomizeFactionWnd::SetEmpire()
{
    SetAllegiance(1);
}

void CCustomizeFactionWnd::SetAllegiance(int32_t empire)
{
    PlayPaperClickSound();
    CFactionConfig* faction = m_Faction.Get();
    if (faction == nullptr) {
        return;
    }
    // Comes first because the kingdom check, the spinner's list and the name prefix below all read
    // the allegiance from the faction.
    faction->SetAllegiance(empire != 0 ? "Empire" : "Kingdom");
    faction->SetAlignment(empire != 0 ? "Evil" : "Good");
    faction->SetField("TechTree", TECH_TREE);
    const char* dropped = empire != 0 ? "LifeSpellbook" : "DeathSpellbook";
    const char* added = empire != 0 ? "DeathSpellbook" : "LifeSpellbook";
    faction->RemoveSpellbook(dropped);
    // The book about to be set is taken out as well, so pressing the button of the current
    // allegiance again does not depend on whether it was already there.
    faction->RemoveSpellbook(added);
    faction->SetField("Spellbook", added);
    if (empire == 0) {
        UpdateRaceSelectionToBeKingdomCompatable();
    }
    // Follows the kingdom check: if that left no race, the first permitted one is adopted here and
    // applied to the faction further down.
    FillRaceSpinner();
    MakeNames(1);
    faction->SetField("DefaultCityWallSet", empire != 0 ? "CityWalls_Umbrant_Fence" : "CityWalls_Fence");
    faction->SetField("EnvironmentTerrainType", empire != 0 ? "1" : "2");
    faction->ClearNonBuildableEnvironmentTypes();
    faction->SetField("NonBuildableEnvironmentType", empire != 0 ? "GrasslandEnvironment" : "DeadEnvironment");
    // The race the kingdom check gave the editor is the one the faction is
    // saved with, and the one shown.
    if (m_Race && faction->GetRaceInternalName() != m_Race->GetInternalName()) {
        // Runs just when the two races differ, so a switch that keeps the race leaves the rows and
        // the unit alone.
        faction->ApplyRaceType(m_Race.Get(), 1);
        RebuildTab();
        Update3DScene(0, 1);
    }
    RefreshFactionDisplay();
}

// ---- Crests ----

void CCustomizeFactionWnd::NextCrest()
{
    // Wraps at both ends: after CREST_COUNT - 1 comes 0, and PreviousCrest goes from 0 to
    // CREST_COUNT - 1. The position moves even when there is no faction to receive the crest.
    m_CrestPosition = m_CrestPosition + 1 >= CREST_COUNT ? 0 : m_CrestPosition + 1;
    if (m_Faction) {
        m_Faction->SetField("PreferredLogoType", GetCrestName(m_CrestPosition));
    }
    RefreshFactionDisplay();
}

void CCustomizeFactionWnd::PreviousCrest()
{
    m_CrestPosition = m_CrestPosition - 1 < 0 ? CREST_COUNT - 1 : m_CrestPosition - 1;
    if (m_Faction) {
        m_Faction->SetField("PreferredLogoType", GetCrestName(m_CrestPosition));
    }
    RefreshFactionDisplay();
}

// ---- Tabs ----

void CCustomizeFactionWnd::SetTab(int32_t tab)
{
    // Pressing the open tab again does nothing, and numbers outside the known tabs are ignored.
    if (tab == m_Tab || tab < TAB_STRENGTHS || tab > TAB_SUMMARY) {
        return;
    }
    // Runs while m_Tab still names the old tab and its rows still exist; RebuildTab removes them.
    SyncTabSelections();
    m_Tab = tab;
    RebuildTab();
}

// Remakes the list for the current tab from the faction's state. Existing rows are removed, so a
// caller that is itself a row, or holds a pointer to one, must not use it afterwards.
void CCustomizeFactionWnd::RebuildTab()
{
    CFactionConfig* faction = m_Faction.Get();
    if (m_OptionList == nullptr || faction == nullptr) {
        return;
    }
    for (int32_t tab = TAB_STRENGTHS; tab <= TAB_SUMMARY; ++tab) {
        // Tabs and their buttons run in the same order, so adding the tab number gives its button;
        // OnButton subtracts to go the other way.
        const uint32_t control = CONTROL_TAB_1 + uint32_t(tab);
        if (GetControl(control) != nullptr) {
            SetControlSelected(control, tab == m_Tab);
        }
    }
    m_OptionList->RemoveAllEntries();
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        // Hidden for every tab first; the summary case alone shows it again.
        HideControl(CONTROL_DESCRIPTION, true, false);
    }
    switch (m_Tab) {
    case TAB_STRENGTHS:
    case TAB_WEAKNESSES:
        for (int32_t index = 0; index < GetAbilityBonusCount(); ++index) {
            SmartPtr<CAbilityBonus> bonus;
            bonus.Attach(GetAbilityBonusByIndex(index));
            if (!bonus || bonus->HasAbilityBonusType(CAbilityBonus::KIND_PLAYER) == 0) {
                continue;
            }
            for (CAbilityBonusOption* option : bonus->GetOptions()) {
                // The sign of the cost decides the tab: an option costing -2 is listed under
                // weaknesses, one costing 3 or 0 under strengths.
                if (option != nullptr && (option->GetCost() < 0) == (m_Tab == TAB_WEAKNESSES)) {
                    AddAbilityRow(option);
                }
            }
        }
        // Done once after the loop, when all the rows it concerns have been added.
        RefreshAbilityAvailability(nullptr, 0);
        break;
    case TAB_COLORS: {
        // The index is the number in the name plus one, because entry 0 is the faction colour
        // itself: "Color2" edits entry 3. The order here is the order on screen, with "Color0" and
        // "Color1" last.
        const struct
        {
            const char* name;
            int32_t index;
        } rows[] = {{"FactionColor", 0}, {"Color2", 3}, {"Color3", 4}, {"Color4", 5}, {"Color5", 6},
                    {"Color6", 7},       {"Color7", 8}, {"Color0", 1}, {"Color1", 2}};
        for (const auto& row : rows) {
            AddColorRow(row.name, row.index, 0);
        }
        break;
    }
    case TAB_SUMMARY:
        if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
            HideControl(CONTROL_DESCRIPTION, false, false);
        }
        break;
    default:
        break;
    }
}

void CCustomizeFactionWnd::AddColorRow(const char* name, int32_t index, int32_t useUnitColorPair)
{
    if (m_OptionList == nullptr || !m_Faction) {
        return;
    }
    auto* row = new (std::nothrow) CCustomizeFactionColorEntryWnd(m_OptionList);
    if (row == nullptr) {
        return;
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(m_Faction->GetSovereignUnitType().c_str()));
    // The row is set up before it joins the list. It holds its own references to the faction and
    // the unit type, so the local one may end here.
    row->SetUp(index, name, m_Faction.Get(), type.Get(), useUnitColorPair);
    m_OptionList->AddEntry(row, 0, true);
}

// ---- Display ----

void CCustomizeFactionWnd::RefreshFactionDisplay()
{
    CFactionConfig* faction = m_Faction.Get();
    if (faction == nullptr) {
        return;
    }
    if (GetControl(CONTROL_KINGDOM) != nullptr) {
        SetControlSelected(CONTROL_KINGDOM, faction->IsKingdom());
    }
    if (GetControl(CONTROL_EMPIRE) != nullptr) {
        SetControlSelected(CONTROL_EMPIRE, faction->IsEmpire());
    }
    if (GetControl(CONTROL_CREST_IMAGE) != nullptr) {
        SmartPtr<CLogoType> crest;
        crest.Attach(faction->GetLogoType());
        // Without a crest the image keeps the picture it had.
        if (crest) {
            const std::string picture = ResolveScreenPicture("CustomizeFactionWnd crest", crest->GetMainLogo());
            SetPictureFrame(CONTROL_CREST_IMAGE, picture.c_str(), false);
        }
    }
    // The field is filled once an opening: the player's own text, typed on
    // the summary tab, stays through later changes of crest or allegiance.
    if (!m_DescriptionShown && GetControl(CONTROL_DESCRIPTION) != nullptr) {
        const std::string& description = faction->GetDescription();
        SetEntryField(CONTROL_DESCRIPTION,
                      description.empty() ? GetString("Default_Description", 0, 0) : description.c_str(), 0);
        m_DescriptionShown = true;
    }
    RefreshPointsDisplay();
    // Passes newUnit 0: the present unit is shown again and no new one is made.
    Update3DScene(0, 0);
}

// With newUnit set and a race chosen, the unit is replaced by one of the race's male type. With
// newUnit set but no race, an existing unit just takes the faction's design again. With newUnit 0
// the unit is left as it is and the view is refreshed.
void CCustomizeFactionWnd::Update3DScene(int32_t animation, int32_t newUnit)
{
    if (newUnit != 0 && m_Race) {
        // The old unit goes first, so if any step below fails the view is empty instead of showing
        // the former race.
        DropSceneUnit();
        SmartPtr<CUnitType> male;
        male.Attach(FindUnitTypeByName(m_Race->GetMaleUnitType().c_str()));
        if (male) {
            // Made only to be shown: the game's generator is put back as it
            // was, so the editor changes no game's numbers.
            platform::CCrtRandStateScope keepStream;
            SmartPtr<CUnitType> dummy;
            dummy.Attach(CreateRandomizedUnitType(0, "Dummy", nullptr, male.Get(), 0, 0, nullptr, 0, 0, 0));
            if (dummy) {
                // Before any game no world has installed the unit makers yet.
                if (GetGameObjectFactories().constructUnit[UNIT_CLASS_UNIT] == nullptr) {
                    RegisterUnitFactories();
                }
                SmartPtr<CMobileGameObject> made;
                made.Attach(CreateUnitObject(-1, SCENE_UNIT_NAME, dummy.Get(), nullptr, nullptr, 1));
                m_SceneUnit.Reset(dynamic_cast<CUnit*>(made.Get()));
            }
        }
        if (m_SceneUnit) {
            // Shown only: out of play and unregistered from the start, owned
            // by no player, so that neither a turn nor a saved game meets it.
            m_SceneUnit->Destroy(1, 0);
            m_SceneUnit->SetRegistered(false);
            m_SceneUnit->SetMoveSpeed(0.5f);
            m_SceneUnit->SetDesign(m_Faction.Get());
        } else {
            EchoDebugMessage("WARNING: CCustomizeFactionWnd: no unit to show for the race %s",
                             m_Race->GetInternalName());
        }
    } else if (newUnit != 0 && m_SceneUnit) {
        m_SceneUnit->SetDesign(m_Faction.Get());
    }
    // Without a unit the view is not refreshed; DropSceneUnit has already taken the old one out of
    // it.
    if (m_SceneView != nullptr && m_SceneUnit) {
        m_SceneView->SetCutSceneName(CUT_SCENE_NAME);
        m_SceneView->SetUnit(m_SceneUnit.Get());
        m_SceneView->SetAnimation(animation, -1);
        m_SceneView->RefreshScene();
    }
}

// ---- Buttons ----

void CCustomizeFactionWnd::OnButton(uint32_t index)
{
    switch (index) {
    case CONTROL_RANDOM_NAME:
        // Asks for a new short name, so names typed before are replaced.
        MakeNames(0);
        break;
    case CONTROL_TAB_1:
    case CONTROL_TAB_2:
    case CONTROL_TAB_3:
    case CONTROL_TAB_4:
        PlayTurnPageSound();
        SetTab(int32_t(index - CONTROL_TAB_1));
        break;
    case CONTROL_CREST_NEXT:
        PlayPaperClickSound();
        NextCrest();
        break;
    case CONTROL_CREST_BACK:
        PlayPaperClickSound();
        PreviousCrest();
        break;
    case CONTROL_KINGDOM:
        SetKingdom();
        break;
    case CONTROL_EMPIRE:
        SetEmpire();
        break;
    case CONTROL_CANCEL:
        PlayButtonClickSound();
        Close();
        // A null name tells the opener that no faction was saved.
        ReturnToOpener(nullptr);
        break;
    case CONTROL_SAVE:
        PlayButtonClickSound();
        // Greyed while overspent; refused too, whoever presses it.
        if (!m_Faction || GetPoints() < 0) {
            break;
        }
        if (!m_Race) {
            // Nothing is saved on this path yet: CreateCustomRace saves the faction once it has a
            // race.
            OpenRaceNameBox(1, 0, GetFieldText(CONTROL_SHORT_NAME).c_str());
            break;
        }
        // A faction that could not be written stays in the editor: the
        // player has been told and may try another name.
        if (SaveFaction() != 0) {
            // Taken after SaveFaction, which sets the internal name from the prefix and the typed
            // short name.
            const std::string saved = m_Faction->GetInternalName();
            Close();
            ReturnToOpener(saved.c_str());
        }
        break;
    case CONTROL_LOAD:
        PlayButtonClickSound();
        OpenLoadWnd(this, 6, 1, 3, 6, 2, 2, "");
        break;
    default:
        break;
    }
}

void CCustomizeFactionWnd::ReturnToOpener(const char* factionName)
{
    // The sovereign creator receives the faction's name; the workshop menu, used for the other
    // modes, is opened without it.
    if (m_Mode == MODE_CREATE_SOVEREIGN) {
        OpenSovereignCreator(factionName);
    } else {
        OpenWorkshopMenu();
    }
}
