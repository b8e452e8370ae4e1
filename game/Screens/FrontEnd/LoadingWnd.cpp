/*
 * Puts up the loading screen, moves its bar while the game is being built and takes it down again.
 * The constructor stores the window in a file-wide pointer, which the static operations read, so
 * callers need no window of their own. PollResources makes the controls once the layout is in;
 * until then the lookups by control give null and the bar does not move. Show fills in the texts
 * and starts the movie, AdvanceProgress moves the bar and pumps the shell, and Hide resets the bar
 * and tells the observer.
 */
#include "game/Screens/FrontEnd/LoadingWnd.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/StaticText.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/MedallionBox.h"
#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"

#include <iterator>

namespace
{
constexpr const char* LOADING_CLASS_NAME = "CLoadingWnd";
constexpr uint32_t LOADING_MOVIE_FRAME_RATE = 30;

// Borrowed, not owned: set by the constructor and cleared by the destructor.
CLoadingWnd* g_LoadingWnd = nullptr;
CLoadingWnd::ProgressObserver g_LoadingObserver = nullptr;

// The constant fixes the size: an extra entry does not compile, but a missing one leaves a null at
// the end, which Refresh would assign to a std::string.
constexpr const char* LOADING_RANDOM_PICTURES[CLoadingWnd::RANDOM_PICTURE_COUNT] = {
    "Gfx\\Medallions\\M_BanishedOgre.png",
    "Gfx\\Medallions\\Q_Fire.png",
    "Gfx\\Medallions\\M_Carrow_Card_01.png",
    "Gfx\\Medallions\\HeroSlain.png",
    "Gfx\\Medallions\\M_Ritualist_Card.png",
    "Gfx\\Medallions\\Res_TempleoftheDragon.png",
    "Gfx\\Medallions\\G_Graveyard_01.png",
    "Gfx\\Medallions\\M_BurningWraith.png",
    "Gfx\\Medallions\\Q_TheCrone.png",
    "Gfx\\Medallions\\Building_Fallen_Castle1.png",
    "Gfx\\Medallions\\Artifact_Desert1.png",
    "Gfx\\Medallions\\Artifact_Evil1.png",
    "Gfx\\Medallions\\Artifact_Grasslands1.png",
    "Gfx\\Medallions\\Artifact_Grove1_Medallion.png",
    "Gfx\\Medallions\\Building_MagicTower.png",
    "Gfx\\Medallions\\GuardianWard_Painting.png",
    "Gfx\\Medallions\\M_CrowDemon.png",
    "Gfx\\Medallions\\M_GuardianIdolEmpire.png",
    "Gfx\\Spells\\T_SoulBurning_Painting.png",
    "Gfx\\Spells\\S_CloakofFear_Painting.png",
    "Gfx\\Spells\\S_MantleofOceans_Painting.png",
    "Gfx\\Spells\\S_ArcaneMonolith_Painting.png",
    "Gfx\\Spells\\S_DeathWard_Painting.png",
    "Gfx\\Spells\\S_ShadowWorld_Painting.png",
};

// The campaign of the current game when it is a campaign game; borrowed
// (the game context holds it).
const CCampaignDef* LoadingCampaign()
{
    const CGameContext& context = GetShellGameContext();
    // Null also for a campaign game whose definition is absent, so callers test the result and not
    // just the kind of game.
    return context.IsCampaign() ? context.GetCampaign() : nullptr;
}

std::string LoadingCampaignText(const CCampaignDef& campaign, const char* tag)
{
    // A missing tag becomes an empty string, which callers take as the sign to use their general
    // picture or tip.
    const std::string* text = campaign.GetText(tag);
    return text != nullptr ? *text : std::string();
}
} // namespace

CLoadingWnd::CLoadingWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("LoadingWnd");
    // The result is kept because CanShowLoadingScreen answers from it later.
    m_LayoutKnown = SUCCEEDED(SetLayoutFile("screens/LoadingWnd.zudedo"));
    RegisterForUpdates();
    RegisterPopupWindow(LOADING_CLASS_NAME, this);
    g_LoadingWnd = this;
}

CLoadingWnd::~CLoadingWnd()
{
    // If a later window has taken over the pointer, deleting this one must leave it alone.
    if (g_LoadingWnd == this) {
        g_LoadingWnd = nullptr;
    }
    UnregisterPopupWindow(LOADING_CLASS_NAME, this);
}

void CLoadingWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // These names tie the layout's controls to the ids that GetControl is asked for below. The bar
    // goes by the layout name Loading_Tip_Title_Back, so renaming that control in the layout would
    // leave GetProgressSlider with null.
    SetControlName("Loading_Name_Title", CONTROL_TITLE);
    SetControlName("Loading_Tip_Title", CONTROL_TIP);
    SetControlName("Loading_Image", CONTROL_PICTURE);
    SetControlName("Loading_Bink", CONTROL_MOVIE);
    SetControlName("Loading_Tip_Title_Back", CONTROL_PROGRESS);
    // PollResources comes here only with a layout present; a direct call has to load it first,
    // since the controls are made from it.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // Both window types are registered before the controls are created, so that the layout can ask
    // for them by type name.
    CMedallionBox::RegisterUserType();
    // Looked up first: a registry emptied by a test takes the type again.
    if (FindEFUserType(CMovieWindow::USER_TYPE_NAME) == nullptr) {
        RegisterEFUserType(CMovieWindow::USER_TYPE_NAME, &CMovieWindow::Create);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    if (Slider* progress = GetProgressSlider()) {
        // The maximum is the first argument and the minimum the second.
        progress->SetRange(PROGRESS_MAXIMUM, 0);
        progress->SetPageAmount(0);
    }
    if (auto* picture = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_PICTURE))) {
        picture->Initialize();
    }
    classEditFieldWin::Initialize();
}

int CLoadingWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

// The argument is ignored: the base is told true in either case.
void CLoadingWnd::Hide(bool /*notifyParent*/)
{
    if (IsHidden(true)) {
        return;
    }
    // Read before the reset below, as the observer is owed the old value: a bar at 20 is reported
    // as 20 with hidden 1, while GetProgress already gives 0.
    const int32_t bar = GetProgress();
    classEditFieldWin::Hide(true);
    // Closed here rather than left decoding behind a hidden screen: every
    // show opens it again anyway.
    if (CMovieWindow* movie = GetMovie()) {
        movie->CloseMovie();
    }
    if (Slider* progress = GetProgressSlider()) {
        progress->SetValue(0);
    }
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->SetInputBlocked(0);
    }
    if (g_LoadingObserver != nullptr) {
        g_LoadingObserver(bar, 1);
    }
}

void CLoadingWnd::Show()
{
    classEditFieldWin::Show();
    // The base shows nothing before the layout and the controls are there.
    if (IsHidden(false)) {
        return;
    }
    RefreshTip();
    CMovieWindow* movie = GetMovie();
    if (movie == nullptr) {
        return;
    }
    movie->Show();
    if (!movie->IsUsingAlpha()) {
        movie->SetUseAlpha(true);
    }
    // A movie that does not open is the movie window's to report; the
    // screen goes on without it.
    movie->OpenMovie(MOVIE_NAME, LOADING_MOVIE_FRAME_RATE, true, true);
}

void CLoadingWnd::Refresh()
{
    std::string picture;
    if (GetShellGameContext().IsCampaign()) {
        // A campaign without its definition keeps the title shown before.
        if (const CCampaignDef* campaign = LoadingCampaign()) {
            SetStaticText(CONTROL_TITLE, campaign->GetDisplayName().c_str());
            picture = LoadingCampaignText(*campaign, "Image_Square");
        }
    } else {
        SetStaticText(CONTROL_TITLE, GetString("StatusTextLoading", 0, 0));
    }
    // Empty in a game that is no campaign, and in a campaign without a definition or an
    // Image_Square text. The unsigned remainder stays within 0..23: a draw of 50 gives entry 2,
    // the third picture. A campaign picture uses up no draw.
    if (picture.empty()) {
        picture = LOADING_RANDOM_PICTURES[uint32_t(m_PictureRandom.Next()) % RANDOM_PICTURE_COUNT];
    }
    if (auto* box = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_PICTURE))) {
        box->SetImageAndFrame(picture.c_str(), PICTURE_FRAME);
    }
    classEditFieldWin::Refresh();
}

intptr_t CLoadingWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_RIGHT_CLICK:
    case MWIN_BUTTON_CLICKED:
    case MWIN_TICK:
        return 1;
    case StaticText::MSG_CLICKED:
        // The low sixteen bits of the message hold the id of the control clicked.
        if ((message & 0xFFFFu) == CONTROL_TIP) {
            RefreshTip();
        }
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

void CLoadingWnd::RefreshTip()
{
    if (GetFlavorTextManager() == nullptr) {
        return;
    }
    std::string tip;
    if (const CCampaignDef* campaign = LoadingCampaign()) {
        const std::string topic = LoadingCampaignText(*campaign, "LoadingScreenTips");
        if (!topic.empty()) {
            FetchTip(topic.c_str(), tip);
        }
    }
    // FetchTip clears the text first, so empty here means the campaign named no topic or its topic
    // gave nothing.
    if (tip.empty()) {
        FetchTip(GENERAL_TIPS_TOPIC, tip);
    }
    if (!tip.empty()) {
        SetStaticText(CONTROL_TIP, tip.c_str());
    }
}

void CLoadingWnd::FetchTip(const char* topic, std::string& tip)
{
    tip.clear();
    CFlavorTextManager* manager = GetFlavorTextManager();
    if (manager == nullptr) {
        return;
    }
    // The manager picks among a topic's texts with the thread's stream,
    // which is the game's: the tip borrows it with a state of its own and
    // puts the game's back.
    const uint32_t gameState = platform::CrtRandState();
    // Carries on from where the last fetch stopped, starting at state 1, so repeated clicks move
    // along one sequence.
    platform::CrtSrand(m_TipState);
    manager->GetFlavorText(topic, tip, nullptr, nullptr, nullptr, nullptr);
    // Saved before the game's state goes back; in the other order the tip would continue from the
    // game's stream. An early return between the two seedings would leave the game drawing from
    // the tip's.
    m_TipState = platform::CrtRandState();
    platform::CrtSrand(gameState);
}

void CLoadingWnd::AdvanceProgress(int32_t amount)
{
    CLoadingWnd* window = g_LoadingWnd;
    Slider* progress = window != nullptr ? window->GetProgressSlider() : nullptr;
    if (progress == nullptr) {
        return;
    }
    progress->SetValue(progress->GetValue() + amount);
    // Read back rather than added up, because the slider clamps: 25 plus 3 is reported as 26. It
    // is also read before the pump, whose messages may change the bar, and the slider is not
    // touched afterwards.
    const int32_t bar = progress->GetValue();
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->PumpMessages();
    }
    if (g_LoadingObserver != nullptr) {
        g_LoadingObserver(bar, 0);
    }
}

bool CLoadingWnd::IsLoadingScreenVisible()
{
    return g_LoadingWnd != nullptr && !g_LoadingWnd->IsHidden(true);
}

void CLoadingWnd::HideLoadingScreen()
{
    if (g_LoadingWnd != nullptr) {
        g_LoadingWnd->Hide(true);
    }
}

int32_t CLoadingWnd::GetProgress()
{
    const Slider* progress = g_LoadingWnd != nullptr ? g_LoadingWnd->GetProgressSlider() : nullptr;
    return progress != nullptr ? progress->GetValue() : 0;
}

void CLoadingWnd::SetProgressObserver(ProgressObserver observer)
{
    // Kept apart from the window, so an observer stays set when the window is deleted and another
    // is made.
    g_LoadingObserver = observer;
}

bool CLoadingWnd::CanShowLoadingScreen()
{
    // Does not say that the controls exist: the layout name is known from construction, while
    // PollResources makes the controls later.
    return g_LoadingWnd != nullptr && g_LoadingWnd->m_LayoutKnown;
}

const char* CLoadingWnd::GetRandomPicture(uint32_t index)
{
    // Index 23 gives the last picture, 24 the empty string.
    return index < std::size(LOADING_RANDOM_PICTURES) ? LOADING_RANDOM_PICTURES[index] : "";
}

Slider* CLoadingWnd::GetProgressSlider() const
{
    // Null before Initialize has made the controls, or when the layout gives this id a control of
    // another type; callers must test it.
    return dynamic_cast<Slider*>(GetControl(CONTROL_PROGRESS));
}

CMovieWindow* CLoadingWnd::GetMovie() const
{
    return dynamic_cast<CMovieWindow*>(GetControl(CONTROL_MOVIE));
}

CLoadingWnd* GetLoadingWnd()
{
    return g_LoadingWnd;
}
