// The world set-up screen: its life as a popup window, its messages and
// buttons, and the choice between a random world and a loaded map.
#include "game/Screens/FrontEnd/WorldSetupWnd.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Screens/FrontEnd/OpponentSetupWnd.h"
#include "game/Screens/FrontEnd/WorldSetupTables.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/World/World.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/MultiplayerMapData.h"

#include <ctime>
#include <string>

namespace
{
// The constructor registers the screen under this name and the destructor unregisters it under the
// same one, so both must go on using this constant.
constexpr const char* WORLD_SETUP_CLASS_NAME = "CWorldSetupWnd";
constexpr const char* WORLD_SETUP_MUSIC = "TitleScreen_MainTheme_Full";
constexpr const char* WORLD_SETUP_PICTURE = "balanced.png";
constexpr const char* WORLD_SETUP_KEY_MAP = "WorldSetupKeys";
// Used by OnFirstShow when the preferences hold no "LastLoadedMap" yet. It only takes effect if
// the map manager finds a map of this name; otherwise the screen stays on a random world.
constexpr const char* WORLD_SETUP_DEFAULT_LAST_MAP = "Custom-SmallMaps-Divurizu's Fist";
constexpr const char* WORLD_SETUP_RACE_SECTION = "RaceSetup";
// The online game's pacing on a first visit: the third entry.
constexpr uint32_t WORLD_SETUP_MULTIPLAYER_PACING = 2;
// The load dialog over the map files: Load (pressed by a double click), no
// middle button, Cancel.
constexpr int32_t WORLD_SETUP_LOAD_KIND_MAPS = 3;
constexpr int32_t WORLD_SETUP_LOAD_MODE_LOAD = 1;
constexpr int32_t WORLD_SETUP_LOAD_ROLE_LOAD = 3;
constexpr int32_t WORLD_SETUP_LOAD_ROLE_HIDDEN = 6;
constexpr int32_t WORLD_SETUP_LOAD_ROLE_CANCEL = 2;
constexpr int32_t WORLD_SETUP_LOAD_DEFAULT_BUTTON = 2;
// Popup kinds that OnButton queues during an online game: the lobby once the game has a number,
// the game list when there is none to return to, and the password step for a game still without a
// number.
constexpr int32_t WORLD_SETUP_POPUP_LOBBY = 13;
constexpr int32_t WORLD_SETUP_POPUP_GAME_LIST = 14;
constexpr int32_t WORLD_SETUP_POPUP_PASSWORD = 16;

// The set-up screens' keys: none of their own.
constexpr SKeyBinding WORLD_SETUP_KEYS[] = {{0, 0, 0, KEY_BINDING_END, 0}};

// SetKeyMap is given this callback together with a table that holds nothing but its end row. It
// returns 0 for whatever command reaches it.
int WorldSetupKeyCallback(void* /*userData*/, int32_t /*command*/, intptr_t /*state*/)
{
    return 0;
}

// Set by the constructor and cleared by the destructor. It does not own the window, so callers of
// GetWorldSetupWnd have to check for null.
CWorldSetupWnd* g_WorldSetupWnd = nullptr;

// Asked afresh on each use, since the game can switch modes while the screen lives on.
// FillWorldSizes compares the answer with m_MultiplayerList to notice such a switch.
bool IsWorldSetupOnline()
{
    return GetGameContext().IsMultiplayer();
}

// The opponents chosen so far go, and the count the opponent set-up
// suggests with them.
void DropChosenOpponents()
{
    // The two stores are handled independently: a missing settings object does not keep the
    // suggested count from going back to 0, nor the other way round.
    if (CGameSettings* settings = GetShellGameContext().GetGameSettings()) {
        settings->ClearComputerPlayers();
    }
    if (CPrefs* prefs = GetPrefs()) {
        prefs->SetInt(WORLD_SETUP_RACE_SECTION, "NumOpponents", 0);
    }
}
} // namespace

CWorldSetupWnd::CWorldSetupWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("WorldSetupWnd");
    SetLayoutFile("screens\\WorldSetupWnd.zudedo");
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    RegisterPopupWindow(WORLD_SETUP_CLASS_NAME, this);
    g_WorldSetupWnd = this;
}

CWorldSetupWnd::~CWorldSetupWnd()
{
    UnregisterPopupWindow(WORLD_SETUP_CLASS_NAME, this);
    // Cleared only while it still points here, so that deleting an older screen could not wipe out
    // a newer one.
    if (g_WorldSetupWnd == this) {
        g_WorldSetupWnd = nullptr;
    }
}

void CWorldSetupWnd::Initialize()
{
    // Both PollResources and SetMessageData can get here first, so a second call must do nothing;
    // otherwise the layout would be built twice.
    if (IsInitialized()) {
        return;
    }
    BuildLayout();
    UseDefaultKeyMap(1);
    SetKeyMap(WORLD_SETUP_KEY_MAP, WORLD_SETUP_KEYS, &WorldSetupKeyCallback);
    classEditFieldWin::Initialize();
}

int CWorldSetupWnd::PollResources()
{
    // Retried on each poll until the layout is there. Once Initialize has run, the call goes
    // straight to the base.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CWorldSetupWnd::Show()
{
    GetGamePresentation().PlayLayeredMusicGroup(WORLD_SETUP_MUSIC, 0);
    // Before the first showing's steps: the map remembered from the last
    // run selects its own world size in the list, which must be there.
    FillWorldSizes();
    classEditFieldWin::Show();
    SetPictureFrame(CONTROL_PICTURE, WORLD_SETUP_PICTURE, true);
}

void CWorldSetupWnd::Hide(bool notifyParent)
{
    // The sovereign choice before this screen enlarged the figures' outline.
    ApplyCharacterOutlineSize();
    classEditFieldWin::Hide(notifyParent);
}

void CWorldSetupWnd::OnFirstShow()
{
    // The base runs first. The seed is then written once, on the first showing, so later visits
    // keep the number in the field.
    classEditFieldWin::OnFirstShow();
    SetEntryField(CONTROL_SEED, std::to_string(GetWorldStartTime()), 0);
    // The random world is set up before the remembered map is looked for, so each early return
    // below leaves the screen in a complete state. A map that is found then overrides it.
    ResetToRandomMap();
    CPrefs* prefs = GetPrefs();
    MapManager* maps = GetMapManager();
    if (prefs == nullptr || maps == nullptr) {
        return;
    }
    const std::string last = prefs->GetString(PREFS_SECTION, "LastLoadedMap", WORLD_SETUP_DEFAULT_LAST_MAP);
    if (last.empty()) {
        return;
    }
    SmartPtr<CMultiplayerMapData> map;
    map.Attach(maps->FindMap(last.c_str()));
    if (map) {
        ApplyLoadedMap(map.Get());
    }
}

void CWorldSetupWnd::SetMessageData(CMessageData* data)
{
    // An answer may arrive before the first poll has built the controls, and ApplyLoadedMap writes
    // to them.
    if (!IsInitialized()) {
        Initialize();
    }
    // The cast gives null for a null message as well as for one of another type, so both are
    // ignored here, as is an answer whose action is not a load.
    const auto* answer = dynamic_cast<const CLoadWndReturnMessage*>(data);
    if (answer == nullptr || answer->GetAction() != CLoadWndReturnMessage::ACTION_LOAD) {
        return;
    }
    if (auto* map = dynamic_cast<CMultiplayerMapData*>(answer->GetEntryObject())) {
        ApplyLoadedMap(map);
    }
}

// The low 16 bits of the message carry the control index and GetMWinCode extracts the kind of
// notice. A change notice from the world-size spinner thus has 9 in its low word. Handled notices
// return 1 and do not reach the base.
intptr_t CWorldSetupWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        PlayButtonClickSound();
        OnButton(index);
        return 1;
    case CSpinner::MSG_CHANGED:
        // The styles follow the world size only while their spinner is enabled. With a loaded map
        // it is disabled and holds the single custom entry, which a refill would replace.
        if (index == CONTROL_WORLD_SIZE && !IsControlDisabled(CONTROL_MAP_STYLE)) {
            FillMapStyles();
        }
        // 1: the program selected the entry, not the player.
        if (data != 1) {
            PlaySmallButtonSound();
        }
        UpdateSpinnerTooltip(index);
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        break;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

// Refills only when the kind of list changes. At first m_MultiplayerList is false and
// m_RefillWorldSizes true, so the first offline visit fills the list and clears the second flag;
// further offline visits return early. Going online sets m_MultiplayerList, and the next offline
// visit finds it set and fills again.
void CWorldSetupWnd::FillWorldSizes()
{
    CSpinner* sizes = GetSpinner(CONTROL_WORLD_SIZE);
    const bool online = IsWorldSetupOnline();
    if (online) {
        if (m_MultiplayerList) {
            return;
        }
        m_MultiplayerList = true;
        // Done only on the switch to online, past the early return above, so a pacing the player
        // picks afterwards survives further visits to the screen in the same mode.
        if (CSpinner* pacing = GetSpinner(CONTROL_PACING)) {
            pacing->SetSelectedIndex(WORLD_SETUP_MULTIPLAYER_PACING);
        }
    } else {
        if (!m_MultiplayerList && !m_RefillWorldSizes) {
            return;
        }
        m_MultiplayerList = false;
        m_RefillWorldSizes = false;
    }
    if (sizes != nullptr) {
        sizes->RemoveAllValues();
        for (size_t i = 0; i < GetNumMapTypes(); ++i) {
            SmartPtr<CMapType> type;
            type.Attach(GetMapTypeByIndex(i));
            // The tactical battles' map type is never offered as a world size. Online, types not
            // available in multiplayer are left out as well.
            if (!type || platform::EqualsNoCase(type->GetInternalName(), TACTICAL_MAP_TYPE) ||
                (online && type->IsAvailableInMultiplayer() == 0)) {
                continue;
            }
            // The internal name goes in as the value's name. SelectByName and FindSelectedMapType
            // rely on it, while the display name is only what the player reads.
            sizes->AddValue(type->GetDisplayName().c_str(), false, type->GetInternalName());
        }
        // A selection notifies, and the styles follow; the first entry
        // shown without one needs its styles all the same.
        const bool selected = sizes->SelectByName(ReadWorldSizePreference().c_str()) != 0;
        if (!selected && !IsControlDisabled(CONTROL_MAP_STYLE)) {
            FillMapStyles();
        }
    }
    // The online game's monsters are the server's choice.
    SetControlDisabled(CONTROL_MONSTERS, online, online);
}

void CWorldSetupWnd::FillMapStyles()
{
    CSpinner* sizes = GetSpinner(CONTROL_WORLD_SIZE);
    CSpinner* styles = GetSpinner(CONTROL_MAP_STYLE);
    if (sizes == nullptr || styles == nullptr) {
        return;
    }
    // The style to keep is copied into a string before the list is emptied, because the selected
    // value goes with it. The current selection wins; without one the "MapStyle" preference is
    // used, and failing that "Balanced".
    const char* selected = styles->GetSelectedValueName();
    std::string remembered = selected != nullptr ? selected : "";
    if (remembered.empty()) {
        remembered = ReadWorldSetupText("MapStyle", WORLD_SETUP_DEFAULT_MAP_STYLE);
    }
    styles->RemoveAllValues();
    SmartPtr<CMapType> type;
    // Attach takes over the one reference the lookup returns, so it is released when the pointer
    // goes out of scope. When the spinner names no type, the preferred world size decides which
    // styles are listed.
    type.Attach(FindSelectedMapType());
    if (!type) {
        type.Attach(FindMapTypeByName(ReadWorldSizePreference().c_str()));
    }
    if (!type) {
        return;
    }
    for (size_t i = 0; i < type->GetStyleCount(); ++i) {
        SmartPtr<CMapTypeStyleData> style;
        style.Attach(type->GetStyleByIndex(i));
        if (style) {
            styles->AddValue(style->GetDisplayName().c_str(), false, style->GetInternalName());
        }
    }
    styles->SelectByName(remembered.c_str());
}

// Only the screen is reset here. The map file in the settings and the remembered map name are left
// alone, and the Random Map button clears those itself.
void CWorldSetupWnd::ResetToRandomMap()
{
    m_LoadedMapPlayers = RANDOM_WORLD;
    SetStaticText(CONTROL_MAP_NAME, GetString("RandomMap", 0, 0));
    SetControlDisabled(CONTROL_WORLD_SIZE, false, false);
    SetControlDisabled(CONTROL_MAP_STYLE, false, false);
    // Replaces the custom entry a loaded map left in the list with the styles of the selected
    // world size.
    FillMapStyles();
    // There is nothing to go back to while the world is already random; ApplyLoadedMap enables the
    // button again.
    SetControlDisabled(CONTROL_RANDOM_MAP, true, true);
}

void CWorldSetupWnd::ApplyLoadedMap(CMultiplayerMapData* map)
{
    // Held: the context may let go of its settings while the map applies.
    SmartPtr<CMapSettings> settings(GetShellGameContext().GetMapSettings());
    // Checked before anything is touched, so a call without settings or map leaves the screen, the
    // preferences and the opponents unchanged.
    if (!settings || map == nullptr) {
        return;
    }
    SmartPtr<CMultiplayerMapData> hold(map);
    SetStaticText(CONTROL_MAP_NAME, map->GetDisplayName().c_str());
    settings->SetWorldName(GetString("WorldName", 0, 0));
    settings->SetMapFile(map->GetInternalName(), 0);
    if (CPrefs* prefs = GetPrefs()) {
        prefs->SetString(PREFS_SECTION, "LastLoadedMap", map->GetInternalName());
    }
    const int32_t players = map->GetSupportedPlayers();
    // A map that states no player count is treated like a random world: 4 stays 4, while 0 becomes
    // RANDOM_WORLD (-1). The Next button passes this value to the opponent set-up.
    m_LoadedMapPlayers = players != 0 ? players : RANDOM_WORLD;
    DropChosenOpponents();

    SmartPtr<CMapType> type;
    if (!map->GetMapType().empty()) {
        type.Attach(FindMapTypeByName(map->GetMapType().c_str()));
        if (type) {
            settings->SetMapType(type.Get());
            if (CSpinner* sizes = GetSpinner(CONTROL_WORLD_SIZE)) {
                // This selection can set off a refill of the styles through HandleMessage while
                // their spinner is still enabled. The custom style must therefore be put in after
                // it, and the spinners disabled only further down.
                sizes->SelectByName(type->GetInternalName());
            }
            // The map holds its own land: its style is the map's.
            if (CSpinner* styles = GetSpinner(CONTROL_MAP_STYLE)) {
                styles->RemoveAllValues();
                styles->AddValue(GetString(CUSTOM_MAP_STYLE, 0, 0), false, CUSTOM_MAP_STYLE);
            }
        } else {
            // The map names a type that is not known, so the type already in the settings stands
            // in and the map's style is looked up there. A map that names no type skips this, and
            // its style with it.
            type = SmartPtr<CMapType>(settings->GetMapType());
        }
    }
    if (!map->GetMapStyle().empty() && type) {
        SmartPtr<CMapTypeStyleData> style;
        style.Attach(type->GetStyleByName(map->GetMapStyle().c_str()));
        settings->SetMapTypeStyle(style.Get());
    }
    // The reverse of ResetToRandomMap: the size and style spinners are locked to the map, and the
    // way back to a random world opens.
    SetControlDisabled(CONTROL_RANDOM_MAP, false, false);
    SetControlDisabled(CONTROL_WORLD_SIZE, true, true);
    SetControlDisabled(CONTROL_MAP_STYLE, true, true);
    // Comes last, so that the client is called once file, type and style are all in the settings.
    if (IsWorldSetupOnline()) {
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            client->UpdateMapProperties();
        }
    }
}

void CWorldSetupWnd::OnButton(uint32_t index)
{
    CGameContext& context = GetShellGameContext();
    const bool online = IsWorldSetupOnline();
    switch (index) {
    case CONTROL_BACK:
        Hide(true);
        // Going back also keeps the choices made so far, just as Next does.
        SaveWorldSettingsToPrefs();
        if (online) {
            // Without a game number there is no lobby to return to, so the game list is shown
            // instead.
            QueueGamePopup(context.GetMultiplayerGameNumber() == 0 ? WORLD_SETUP_POPUP_GAME_LIST
                                                                   : WORLD_SETUP_POPUP_LOBBY,
                           nullptr, false);
        } else {
            const CGameSettings* settings = context.GetGameSettings();
            const std::string sovereign = settings != nullptr ? settings->GetLocalPlayerSovereignName() : "";
            OpenChooseSovereign(sovereign.c_str());
        }
        break;
    case CONTROL_NEXT: {
        Hide(true);
        // The order matters: saving may drop the chosen opponents when the world size changed, and
        // the map settings are filled next. Only then does the opponent set-up prepare its
        // candidates, so it starts from the final state.
        SaveWorldSettingsToPrefs();
        FillMapSettings();
        if (COpponentSetupWnd* opponents = GetOpponentSetupWnd()) {
            opponents->SetMaxPlayers(m_LoadedMapPlayers);
            opponents->PrepareCandidates();
        }
        if (!online) {
            OpenOpponentSetup();
            break;
        }
        CMultiplayerClient* client = GetMultiplayerClient();
        if (client == nullptr || client->IsLocalHost() == 0) {
            // Only the host sets an online world up; the player is not left
            // without a screen.
            EchoDebugMessage("WARNING: CWorldSetupWnd: Next without an online game to set up; back to the "
                             "game list");
            QueueGamePopup(WORLD_SETUP_POPUP_GAME_LIST, nullptr, false);
        } else if (context.GetMultiplayerGameNumber() != 0) {
            // The game already has a number: its new settings are sent and the host returns to the
            // lobby.
            client->SendWorldSettings();
            QueueGamePopup(WORLD_SETUP_POPUP_LOBBY, nullptr, false);
        } else {
            // A game without a number yet takes the map name shown on the screen as its name,
            // which for a random world is the "RandomMap" text, and goes on to the password step.
            const char* name = GetStaticText(CONTROL_MAP_NAME);
            context.SetGameName(name != nullptr ? name : "");
            QueueGamePopup(WORLD_SETUP_POPUP_PASSWORD, nullptr, false);
        }
        break;
    }
    case CONTROL_LOAD:
        // The call only opens the dialog. Its answer comes back to this window through
        // SetMessageData, which applies the chosen map.
        OpenLoadWnd(this, WORLD_SETUP_LOAD_KIND_MAPS, WORLD_SETUP_LOAD_MODE_LOAD, WORLD_SETUP_LOAD_ROLE_LOAD,
                    WORLD_SETUP_LOAD_ROLE_HIDDEN, WORLD_SETUP_LOAD_ROLE_CANCEL,
                    WORLD_SETUP_LOAD_DEFAULT_BUTTON, "");
        break;
    case CONTROL_RANDOM_MAP:
        if (CMapSettings* settings = context.GetMapSettings()) {
            settings->ClearMapFile();
        }
        ResetToRandomMap();
        if (CPrefs* prefs = GetPrefs()) {
            DropChosenOpponents();
            prefs->SetString(PREFS_SECTION, "LastLoadedMap", "");
        }
        break;
    default:
        break;
    }
}

CSpinner* CWorldSetupWnd::GetSpinner(uint32_t controlIndex) const
{
    // Only indices listed in the spinner table are looked up: 9 (world size) finds its control,
    // while 8 (its title) gives null. The result can be null even for a listed index, so callers
    // check it.
    for (const SWorldSetupSpinnerRow& row : WORLD_SETUP_SPINNER_ROWS) {
        if (row.control == controlIndex) {
            // By the control table: a control deleted since reads as none.
            return dynamic_cast<CSpinner*>(GetControl(controlIndex));
        }
    }
    return nullptr;
}

CMapType* CWorldSetupWnd::FindSelectedMapType() const
{
    const CSpinner* sizes = GetSpinner(CONTROL_WORLD_SIZE);
    const char* name = sizes != nullptr ? sizes->GetSelectedValueName() : nullptr;
    // An empty value name counts as no selection. The caller owns the reference returned, which
    // FillMapStyles takes over with Attach.
    return name != nullptr && name[0] != '\0' ? FindMapTypeByName(name) : nullptr;
}

// Supplies the number OnFirstShow writes into the seed field. Only the low 32 bits are kept, so a
// time of 4294967301 would give 5.
uint32_t CWorldSetupWnd::GetWorldStartTime()
{
    if (CWorld* world = GetWorld()) {
        return uint32_t(world->GetGameStartTime());
    }
    // Before the world exists (developer programs) the clock stands in, as
    // the world's own first reading would.
    return uint32_t(uint64_t(std::time(nullptr)) & 0xFFFFFFFFu);
}

CWorldSetupWnd* GetWorldSetupWnd()
{
    return g_WorldSetupWnd;
}
