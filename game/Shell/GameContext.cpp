/*
 * Carries the shell from one game to the next on a single context that is reused for the whole
 * run. Control comes in through Reset, which calls EndGame for a started game and BeginGame when
 * none is in progress; SetWorldRunning and SetEditorRunning set the started flag that choice rests
 * on. The settings change hands through two reference-counting helpers, the campaign through an
 * atomic exchange. EndGame leaves the next scenario's name and the campaign progression alone, so
 * both outlast the game that left them.
 */
#include "game/Shell/GameContext.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapSettings.h"
#include "game/OrvaneShell.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/CampaignDefList.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// Either separator, any letter case.
constexpr const char* TUTORIAL_MAP_FILE = "Campaigns/tutorial";
// A player's research, names, resources and a few champions: a few KB.
constexpr size_t PROGRESSION_INITIAL_BYTES = 0x4000;

// Takes the new reference before dropping the old one, so passing the object already held cannot
// destroy it on the way. The slot is switched before Release, so code run by the old object's
// destruction finds the new pointer there.
template <typename T>
void Replace(T*& held, T* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    T* old = held;
    held = object;
    if (old != nullptr) {
        old->Release();
    }
}

template <typename T>
void MakeIfMissing(T*& held)
{
    if (held == nullptr) {
        held = new T();
        // This is the slot's own reference, the one that Replace gives back later.
        held->AddRef();
    }
}
} // namespace

CGameContext::~CGameContext()
{
    // The cast gives the template a pointer type: T cannot be deduced from a bare nullptr.
    Replace(m_GameSettings, static_cast<CGameSettings*>(nullptr));
    Replace(m_MapSettings, static_cast<CMapSettings*>(nullptr));
    Replace(m_PendingMapSettings, static_cast<CMapSettings*>(nullptr));
}

void CGameContext::BeginGame()
{
    MakeIfMissing(m_GameSettings);
    // Only map settings made here get the networked value. Settings put in earlier, by a set-up or
    // a loaded game, keep what they say.
    if (m_MapSettings == nullptr) {
        MakeIfMissing(m_MapSettings);
        if (IsMultiplayer()) {
            m_MapSettings->SetSinglePlayer(0);
        }
    }
    MakeIfMissing(m_PendingMapSettings);
    // Every screen shows afresh for the new game.
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        if (MWin* root = shell->GetRootWindow()) {
            classEditFieldWin::SetFirstShowPendingForTree(root);
        }
    }
    // The world's turn flow is prepared by the world's build (StartNewGame),
    // which runs StartAIThread for a new game. The definitions it plays on
    // are the install's: after a saved game or the campaign definitions the
    // core wave is armed and reads them again here.
    if (COrvaneShell* shell = GetOrvaneShell()) {
        shell->LoadCoreXMLData();
    }
    m_InProgress = true;
    // The cheat listener comes with the world's turn flow (StartAIThread).
}

void CGameContext::EndGame(int keepMapSettings)
{
    // A second call in a row stops here, so the world is not cleared twice and settings filled in
    // since are not reset.
    if (!m_InProgress) {
        return;
    }
    m_InProgress = false;
    SetWorldRunning(0);
    // SetWorldRunning(0) leaves this flag set, so it is cleared on its own; otherwise the next
    // Reset would try to end a game again.
    m_Started = false;
    // The main game screen lets go of what it shows of the game that ends
    // (its selection, notices and rows) before the world is cleared.
    GetGamePresentation().ResetMainScreenPanels();
    CWorld* world = GetWorld();
    if (world != nullptr) {
        world->Clear();
    }
    // Either way the settings objects themselves stay in their slots, and a following BeginGame
    // makes only those that are null. When the map settings are kept, the game settings and the
    // pending map settings are not touched at all.
    if (keepMapSettings != 0) {
        if (m_MapSettings != nullptr) {
            m_MapSettings->ClearMapFile();
            if (world != nullptr) {
                m_MapSettings->SetSeed(world->GetGameStartTime());
            }
        }
    } else {
        if (m_GameSettings != nullptr) {
            m_GameSettings->Reset();
        }
        if (m_MapSettings != nullptr) {
            m_MapSettings->Reset();
        }
        if (m_PendingMapSettings != nullptr) {
            m_PendingMapSettings->Reset();
        }
    }
    SetCampaign(nullptr);
}

void CGameContext::Reset(int keepMapSettings, int force)
{
    // A game that was begun but never ran is in progress and not started: without force neither
    // branch runs and it is kept as it is. With force it is ended, which clears m_InProgress, and
    // the second test then begins a new one.
    if (m_Started || force != 0) {
        EndGame(keepMapSettings);
    }
    if (!m_InProgress) {
        BeginGame();
    }
}

void CGameContext::SetWorldRunning(int running)
{
    SetEventDispatchLimit(running != 0 ? 1 : 0);
    m_WorldRunning = running != 0;
    // Stopping does not take m_Started back, so a game whose world is halted still counts as one
    // that Reset has to end.
    if (running != 0) {
        m_Started = true;
    }
}

void CGameContext::SetEditorRunning(int running)
{
    m_EditorRunning = running != 0;
    if (running != 0) {
        m_Started = true;
    }
}

void CGameContext::ClearCurrentGame()
{
    // Unlike EndGame this lets go of the settings objects, so their getters return null until new
    // ones are set or BeginGame makes them. The world is not touched.
    SetGameSettings(nullptr);
    SetMapSettings(nullptr);
    SetPendingMapSettings(nullptr);
    m_InProgress = false;
    SetWorldRunning(0);
    m_Started = false;
    m_EditorRunning = false;
}

void CGameContext::SetGameSettings(CGameSettings* settings)
{
    Replace(m_GameSettings, settings);
}

void CGameContext::SetMapSettings(CMapSettings* settings)
{
    Replace(m_MapSettings, settings);
}

void CGameContext::SetPendingMapSettings(CMapSettings* settings)
{
    Replace(m_PendingMapSettings, settings);
}

CCampaignDef* CGameContext::GetCampaign() const
{
    return m_Campaign.load();
}

void CGameContext::SetCampaign(CCampaignDef* campaign)
{
    // The reference is taken before the pointer is published, so a reader on another thread does
    // not see a def the context holds no reference on. The exchange hands back each old pointer
    // once, so it is released once.
    if (campaign != nullptr) {
        campaign->AddRef();
    }
    CCampaignDef* old = m_Campaign.exchange(campaign);
    if (old != nullptr) {
        old->Release();
    }
}

bool CGameContext::IsTutorialCampaign() const
{
    if (m_Tutorial) {
        return true;
    }
    if (m_MapSettings == nullptr) {
        return false;
    }
    // Works on a copy, so the stored name keeps its separators. For example, campaigns\Tutorial
    // becomes campaigns/Tutorial, which matches when case is ignored.
    std::string name = m_MapSettings->GetMapFileName();
    std::replace(name.begin(), name.end(), '\\', '/');
    return platform::EqualsNoCase(name, TUTORIAL_MAP_FILE);
}

void CGameContext::ClearCampaignState()
{
    SetCampaign(nullptr);
    m_Tutorial = false;
    m_NextScenario.clear();
}

void CGameContext::ResetAll()
{
    ClearCampaignState();
    ClearCampaignProgression();
    m_GameType = GAME_STANDARD;
}

int CGameContext::SaveCampaignProgression()
{
    const CCampaignDef* campaign = GetCampaign();
    CWorld* world = GetWorld();
    // Refused before the old archive is dropped, so a progression kept from earlier survives this
    // return of 0.
    if (campaign == nullptr || campaign->GetNextCampaignScenario().empty() || world == nullptr) {
        return 0;
    }
    // In memory only, no header: the next chapter reads it from its first byte.
    m_CampaignProgression.reset();
    m_CampaignProgression = std::make_unique<CSaveArchive>(PROGRESSION_INITIAL_BYTES, PROGRESSION_INITIAL_BYTES,
                                                           "CampaignProgressionInfo", SAVED_GAME_VERSION,
                                                           GAME_BUILD_NUMBER, 0);
    world->SaveCampaignProgression(m_CampaignProgression.get());
    // After a failed write the archive stays held with its error set, so this result tells whether
    // it is usable; HasCampaignProgression does not.
    return m_CampaignProgression->HasError() ? 0 : 1;
}

std::unique_ptr<CSaveArchive> CGameContext::TakeCampaignProgression()
{
    return std::move(m_CampaignProgression);
}

void CGameContext::SetCampaignProgression(std::unique_ptr<CSaveArchive> progression)
{
    m_CampaignProgression = std::move(progression);
}

void CGameContext::ClearCampaignProgression()
{
    m_CampaignProgression.reset();
}

int CGameContext::RequestNextScenario(const char* name)
{
    CCampaignDef* next = FindCampaignDef(name);
    if (next == nullptr) {
        EchoDebugMessage("ERROR: the next campaign scenario '%s' does not exist", name != nullptr ? name : "");
        return 0;
    }
    // The lookup only proves that the def exists. Its reference goes back at once and the name is
    // what is kept.
    next->Release();
    m_NextScenario = name;
    return 1;
}

std::string CGameContext::TakeNextScenario()
{
    std::string name;
    // The swap leaves the member empty, so one request starts one scenario.
    name.swap(m_NextScenario);
    return name;
}

std::string CGameContext::GetMapFileName() const
{
    return m_MapSettings != nullptr ? m_MapSettings->GetMapFileName() : std::string();
}

void CGameContext::SetMapFile(const char* file, int32_t flag)
{
    if (m_MapSettings != nullptr) {
        m_MapSettings->SetMapFile(file, flag);
    }
}

CGameContext& GetShellGameContext()
{
    static CGameContext context;
    return context;
}

void ApplyLoadedGameType(int32_t gameType)
{
    CGameContext& context = GetShellGameContext();
    context.SetGameType(gameType);
    // A game that is no campaign keeps no scenario of an earlier one.
    if (gameType != IGameContext::GAME_CAMPAIGN) {
        context.SetCampaign(nullptr);
    }
}

std::string GetCurrentCampaignName()
{
    // Reads the installed context, while ApplyLoadedGameType and SelectCurrentCampaign write to
    // the shell's own. The two differ while another context is installed.
    const CCampaignDef* campaign = GetGameContext().GetCampaign();
    return campaign != nullptr ? std::string(campaign->GetInternalName()) : std::string();
}

bool SelectCurrentCampaign(const std::string& name)
{
    CCampaignDef* campaign = FindCampaignDef(name.c_str());
    if (campaign == nullptr) {
        return false;
    }
    GetShellGameContext().SetCampaign(campaign);
    // The lookup's reference is given back only after SetCampaign has taken its own. An unknown
    // name returns earlier and leaves the current campaign in place.
    campaign->Release();
    return true;
}
