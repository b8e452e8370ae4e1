/*
 * Runs a menu window whose buttons lead to four editors or back to the title. Polling builds the
 * controls once the layout is present; from then on clicks and hovers arrive in HandleMessage,
 * which passes a click to OnButton and turns a hover into a new text on the description line.
 * OnButton queues or opens the next screen, switches the sounds and hides the menu. A file-level
 * pointer, set by the constructor and cleared by the destructor, lets other screens find the
 * window, while OpenWorkshopMenu goes through the popup queue instead.
 */
#include "game/Screens/FrontEnd/WorkshopWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MovieWindow.h"
#include "game/Editors/MapEditor/MapEditorNewMapWnd.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/PopupWindows.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/platform/SoundSystem.h"

#include <new>

namespace
{
constexpr const char* WORKSHOP_CLASS_NAME = "CWorkshopWnd";
constexpr uint32_t WORKSHOP_LOGO_FRAME_RATE = 30;
constexpr int32_t WORKSHOP_POPUP_MAP_EDITOR = 23;
constexpr int32_t WORKSHOP_POPUP_TILE_EDITOR = 32;
constexpr int32_t WORKSHOP_POPUP_PARTICLE_EDITOR = 34;
constexpr int32_t WORKSHOP_FACTION_EDITOR_MODE = 0;

// Does not own the window: the constructor sets it and the destructor clears it, so a caller of
// GetWorkshopWnd has to expect null.
CWorkshopWnd* g_WorkshopWnd = nullptr;

// The editors' popups queue even before their windows exist: the popup
// manager drops a request without a window behind it, with its warning.
void QueueWorkshopPopup(int32_t kind, bool withMessage)
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    SmartPtr<CMessageData> empty;
    // The local smart pointer keeps the message alive through the queueing call. If the allocation
    // fails, the popup is still queued, with a null message, just as when no message was wanted.
    if (withMessage) {
        empty = SmartPtr<CMessageData>(new (std::nothrow) CMessageData());
    }
    QueueGamePopup(kind, empty.Get(), false);
}
} // namespace

CWorkshopWnd::CWorkshopWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(TEXT_TABLE);
    SetLayoutFile("screens\\WorkshopWnd.zudedo");
    // The logo movie redraws the window by itself.
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    // The class name and this pointer form the registration; the destructor passes the same pair
    // to take it back, so the two calls must stay in step.
    RegisterPopupWindow(WORKSHOP_CLASS_NAME, this);
    g_WorkshopWnd = this;
}

CWorkshopWnd::~CWorkshopWnd()
{
    UnregisterPopupWindow(WORKSHOP_CLASS_NAME, this);
    // Compared first, so that deleting an older window does not wipe the pointer to a newer one
    // that has since been constructed.
    if (g_WorkshopWnd == this) {
        g_WorkshopWnd = nullptr;
    }
}

void CWorkshopWnd::Initialize()
{
    // BuildLayout creates the controls and starts the logo, so a second call must end here.
    if (IsInitialized()) {
        return;
    }
    BuildLayout();
    classEditFieldWin::Initialize();
    SetStaticText(CONTROL_DESCRIPTION, GetString("WorkshopDescription", 0, 0));
}

int CWorkshopWnd::PollResources()
{
    // Waiting for the layout keeps Initialize from running on a window with nothing to build from.
    // After the first success IsInitialized holds and later polls go straight to the base class.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CWorkshopWnd::BuildLayout()
{
    // The names are bound to indices before CreateControlsFromLayout, because the code below
    // reaches the controls by index alone.
    SetControlName("Workshop_Title_Button_1", CONTROL_TILE_EDITOR);
    SetControlName("Workshop_Title_Button_2", CONTROL_MAP_EDITOR);
    SetControlName("Workshop_Title_Button_3", CONTROL_PARTICLE_EDITOR);
    SetControlName("Workshop_Title_Button_4", CONTROL_FACTION_EDITOR);
    SetControlName("Workshop_Title_Back_Button", CONTROL_BACK);
    SetControlName("Workshop_Discription_Title", CONTROL_DESCRIPTION);
    SetControlName("Workshop_Title_Logo", CONTROL_LOGO);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // The logo can be created as a movie window only if its user type is known before the controls
    // are made. The lookup avoids registering the type twice when another screen did it earlier.
    if (FindEFUserType(CMovieWindow::USER_TYPE_NAME) == nullptr) {
        RegisterEFUserType(CMovieWindow::USER_TYPE_NAME, &CMovieWindow::Create);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();

    SetButtonText(CONTROL_TILE_EDITOR, GetString("TileEditor", 0, 0));
    SetButtonText(CONTROL_MAP_EDITOR, GetString("MapEditor", 0, 0));
    SetButtonText(CONTROL_PARTICLE_EDITOR, GetString("ParticleEditor", 0, 0));
    SetButtonText(CONTROL_FACTION_EDITOR, GetString("FactionEditor", 0, 0));
    SetButtonText(CONTROL_BACK, GetTableString("General", "Back", 0, 0));
    for (uint32_t button : {CONTROL_TILE_EDITOR, CONTROL_MAP_EDITOR, CONTROL_PARTICLE_EDITOR,
                            CONTROL_FACTION_EDITOR, CONTROL_BACK}) {
        // A layout may lack a button, and then its hit test is skipped.
        if (GetControl(button) != nullptr) {
            SetControlPixelHitTest(button, true);
        }
    }
    // Basic mode takes away the tile and particle editors; the map editor, the faction editor and
    // Back stay usable.
    if (::IsBasicMode()) {
        SetControlDisabled(CONTROL_TILE_EDITOR, true, true);
        SetControlDisabled(CONTROL_PARTICLE_EDITOR, true, true);
    }
    // The cast gives null both for a missing logo and for a control of another type, and the menu
    // then works without the movie.
    if (auto* logo = dynamic_cast<CMovieWindow*>(GetControl(CONTROL_LOGO))) {
        SetControlMouseTransparent(CONTROL_LOGO, true, true);
        logo->Show();
        logo->SetUseAlpha(true);
        // A logo that does not open is the movie window's to report.
        logo->OpenMovie(LOGO_MOVIE, WORKSHOP_LOGO_FRAME_RATE, true, true);
        SetControlTintColor(CONTROL_LOGO, LOGO_TINT, true);
    }
}

intptr_t CWorkshopWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The low 16 bits carry the control index and GetMWinCode gives the event. A click whose low
    // word is 9 is therefore CONTROL_BACK.
    const uint32_t control = message & 0xFFFFu;
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        PlayButtonClickSound();
        OnButton(control);
        return 1;
    case MWIN_HOVER: {
        const char* key = GetDescriptionKey(control);
        // A control without a description gives an empty key, which leaves the previous text
        // standing instead of blanking the line.
        if (key[0] != '\0' && GetControl(CONTROL_DESCRIPTION) != nullptr) {
            SetStaticText(CONTROL_DESCRIPTION, GetString(key, 0, 0));
        }
        return 1;
    }
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}

void CWorkshopWnd::OnButton(uint32_t index)
{
    CGameContext& context = GetShellGameContext();
    switch (index) {
    case CONTROL_TILE_EDITOR:
        QueueWorkshopPopup(WORKSHOP_POPUP_TILE_EDITOR, false);
        context.SetGameType(IGameContext::GAME_TILE_EDITOR);
        SetEditorSoundsMuted(true);
        Hide(true);
        break;
    case CONTROL_MAP_EDITOR:
        context.SetGameType(IGameContext::GAME_EDITOR);
        // The context is reset after the game type is set and before the campaign data is loaded
        // and the popup queued. Keep that order when adding steps here.
        context.Reset(0, 0);
        if (COrvaneShell* shell = GetOrvaneShell(); shell != nullptr && shell->IsMapEditorCampaignOn() != 0) {
            shell->LoadCampaignXMLData();
        }
        QueueWorkshopPopup(WORKSHOP_POPUP_MAP_EDITOR, false);
        Hide(true);
        if (CSoundSystem* sound = GetSoundSystem()) {
            sound->SetEventStreamFade(1);
        }
        SetEditorSoundsMuted(true);
        // An editor initialised before asks for the new map at once; a first
        // opening asks for it as it initialises.
        if (g_pMapEditorWnd != nullptr && g_pMapEditorWnd->IsInitialized()) {
            OpenNewMapDialog();
        }
        break;
    case CONTROL_PARTICLE_EDITOR:
        QueueWorkshopPopup(WORKSHOP_POPUP_PARTICLE_EDITOR, true);
        context.SetGameType(IGameContext::GAME_PARTICLE_EDITOR);
        SetEditorSoundsMuted(true);
        Hide(true);
        break;
    case CONTROL_FACTION_EDITOR:
        // This case sets no game type itself and queues no popup; the opener is handed the mode
        // instead.
        OpenCustomizeFaction(WORKSHOP_FACTION_EDITOR_MODE);
        SetEditorSoundsMuted(true);
        Hide(true);
        break;
    case CONTROL_BACK:
        QueueWorkshopPopup(POPUP_KIND_TITLE, true);
        // This is the one call that passes false, so the sounds stay muted through a return from
        // an editor to this menu.
        SetEditorSoundsMuted(false);
        Hide(true);
        break;
    default:
        break;
    }
}

const char* CWorkshopWnd::GetDescriptionKey(uint32_t index)
{
    switch (index) {
    case CONTROL_TILE_EDITOR:
        return "TileEditorDescription";
    case CONTROL_MAP_EDITOR:
        return "MapEditorDescription";
    case CONTROL_PARTICLE_EDITOR:
        return "ParticleEditorDescription";
    case CONTROL_FACTION_EDITOR:
        return "FactionEditorDescription";
    case CONTROL_BACK:
        // Back shares the text Initialize put up, so pointing at it brings the menu's own
        // description back.
        return "WorkshopDescription";
    default:
        return "";
    }
}

void CWorkshopWnd::SetEditorSoundsMuted(bool muted)
{
    CSoundSystem* sound = GetSoundSystem();
    if (sound == nullptr) {
        return;
    }
    const int32_t flag = muted ? 1 : 0;
    sound->SetMusicMuted(flag);
    sound->SetEventMusicMuted(flag);
    sound->SetSoundEffectsMuted(flag);
}

CWorkshopWnd* GetWorkshopWnd()
{
    return g_WorkshopWnd;
}

void OpenWorkshopMenu()
{
    QueueWorkshopPopup(POPUP_KIND_WORKSHOP, true);
}
