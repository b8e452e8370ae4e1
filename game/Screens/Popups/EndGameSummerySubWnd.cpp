/*
 * Turns an outcome code into a title, a picture and a closing text. SetOutcome does the work:
 * FindEndGameOutcome picks the title, picture and flavour text name, then the campaign's own text
 * is used if there is one, and otherwise the flavour text with its tags replaced. Retirement has
 * two forms, chosen by IsLastMajorFactionStanding, which other code can call too. Initialize must
 * have made the controls before they are filled, so SetOutcome calls it itself.
 */
#include "game/Screens/Popups/EndGameSummerySubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/World.h"

namespace
{
// Set by the constructor and cleared by the destructor of the same page; it does not own the page.
CEndGameSummerySubWnd* g_EndGameSummerySubWnd = nullptr;

// In EControl order, as Initialize registers each name under its array position.
constexpr const char* END_GAME_SUMMARY_CONTROL_NAMES[CEndGameSummerySubWnd::CONTROL_COUNT] = {
    "Endgame_Summery_Image", "Endgame_Summery_Title"};

constexpr const char* END_GAME_DEFEAT_PICTURE = "Gfx\\Screens\\Army_Defeat_1.png";
constexpr const char* END_GAME_VICTORY_PICTURE = "Gfx\\Screens\\Army_Victory_1.png";
constexpr const char* END_GAME_CONQUEST_PICTURE = "Gfx\\Screens\\MilitaryVictory.png";

// What to show for one outcome. The title is a string key, looked up in SetOutcome, and not the
// text itself.
struct SEndGameOutcomeShow
{
    int32_t outcome;
    const char* flavorText;
    const char* title;
    const char* picture;
};

// Searched by outcome code, so the order of the rows does not matter. OUTCOME_RETIRED is absent
// because its two forms are kept apart below.
constexpr SEndGameOutcomeShow END_GAME_OUTCOMES[] = {
    {CWorld::OUTCOME_DEFEAT, "EndGameWnd_DefeatGeneric", "Loss_Conquest", END_GAME_DEFEAT_PICTURE},
    {CWorld::OUTCOME_CONQUEST, "EndGameWnd_VictoryGeneric", "Victory_Conquest", END_GAME_CONQUEST_PICTURE},
    {CWorld::OUTCOME_CAMPAIGN, "EndGameWnd_VictoryCampaign", "Victory_Campaign", END_GAME_VICTORY_PICTURE},
    {CWorld::OUTCOME_QUEST, "EndGameWnd_VictoryQuest", "Victory_Quest", END_GAME_VICTORY_PICTURE},
    {CWorld::OUTCOME_SPELL, "EndGameWnd_VictorySpell", "Victory_Spell", END_GAME_VICTORY_PICTURE},
    {CWorld::OUTCOME_DIPLOMACY, "EndGameWnd_VictoryDiplomacy", "Victory_Diplomacy", END_GAME_VICTORY_PICTURE},
    {CWorld::OUTCOME_TURN_LIMIT, "EndGameWnd_VictoryTurnLimit", "Victory_TurnLimit", END_GAME_VICTORY_PICTURE},
};
constexpr SEndGameOutcomeShow END_GAME_RETIRE_LAST_STANDING = {
    CWorld::OUTCOME_RETIRED, "EndGameWnd_RetireFromEndlessGame", "Retire", END_GAME_VICTORY_PICTURE};
constexpr SEndGameOutcomeShow END_GAME_RETIRE = {CWorld::OUTCOME_RETIRED, "EndGameWnd_Retire", "Retire",
                                                 END_GAME_DEFEAT_PICTURE};

// The result points at a constant that lasts as long as the program, so the caller neither frees
// nor copies it. Null means an unknown code.
const SEndGameOutcomeShow* FindEndGameOutcome(const CPlayer& player, int32_t outcome)
{
    if (outcome == CWorld::OUTCOME_RETIRED) {
        // Retiring with no major rival left shows the victory picture, any other retirement the
        // defeat picture.
        return IsLastMajorFactionStanding(&player) ? &END_GAME_RETIRE_LAST_STANDING : &END_GAME_RETIRE;
    }
    for (const SEndGameOutcomeShow& show : END_GAME_OUTCOMES) {
        if (show.outcome == outcome) {
            return &show;
        }
    }
    return nullptr;
}

// The campaign's own closing text for a defeat or a victory, "" when none.
std::string EndGameCampaignText(int32_t outcome)
{
    const IGameContext& context = GetGameContext();
    const CCampaignDef* campaign = context.IsCampaign() ? context.GetCampaign() : nullptr;
    // Covers both a game that is no campaign and a campaign without a definition.
    if (campaign == nullptr) {
        return std::string();
    }
    if (outcome == CWorld::OUTCOME_DEFEAT) {
        return campaign->GetYouLoseText();
    }
    // The remaining victories, such as quest or spell, fall through to the empty text and so get
    // their flavour text in SetOutcome.
    if (outcome == CWorld::OUTCOME_CONQUEST || outcome == CWorld::OUTCOME_CAMPAIGN) {
        return campaign->GetYouWinText();
    }
    return std::string();
}
} // namespace

bool IsLastMajorFactionStanding(const CPlayer* player)
{
    const CWorld* world = GetWorld();
    if (world == nullptr || !IsLivingPlayer(player)) {
        return false;
    }
    for (int32_t i = 0; i < world->GetNumPlayers(); ++i) {
        const CPlayer* other = world->GetPlayer(i);
        // Empty slots, the player itself, minor factions and players out of the game do not count
        // as rivals. With two major rivals both out and one minor faction still living, the answer
        // is true.
        if (other != nullptr && other != player && other->IsMajorFaction() != 0 && IsLivingPlayer(other)) {
            return false;
        }
    }
    return true;
}

CEndGameSummerySubWnd::CEndGameSummerySubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    g_EndGameSummerySubWnd = this;
}

CEndGameSummerySubWnd::~CEndGameSummerySubWnd()
{
    // Leaves the global alone when a later page has replaced this one in it.
    if (g_EndGameSummerySubWnd == this) {
        g_EndGameSummerySubWnd = nullptr;
    }
}

void CEndGameSummerySubWnd::Initialize()
{
    // PollResources and SetOutcome may both ask for this; the controls are made once.
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(END_GAME_SUMMARY_CONTROL_NAMES[index], index);
    }
    // Needed when SetOutcome is called before the layout has come in; PollResources calls here
    // with the layout present.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CEndGameSummerySubWnd", END_GAME_SUMMARY_CONTROL_NAMES, CONTROL_COUNT);
    classEditFieldWin::Initialize();
}

int CEndGameSummerySubWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

intptr_t CEndGameSummerySubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                              uintptr_t /*data*/)
{
    // Takes mouse moves and plain clicks, and answers 0 to the rest.
    switch (GetMWinCode(message)) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}

void CEndGameSummerySubWnd::SetOutcome(CPlayer* player, int32_t outcome)
{
    if (player == nullptr) {
        return;
    }
    Initialize();
    // Emptied first, so an unknown outcome does not reuse the flavour text of an earlier call.
    m_FlavorTextName.clear();
    if (const SEndGameOutcomeShow* show = FindEndGameOutcome(*player, outcome)) {
        m_FlavorTextName = show->flavorText;
        m_PageTitle = GetString(show->title, 0, 0);
        SetPictureFrame(CONTROL_IMAGE, show->picture, true);
    }
    // Unreachable in a single-player campaign as the program runs: the
    // screen gives way to the credits there (CGameOverWnd::Show), and a
    // networked game is never a campaign. Kept for a screen shown some
    // other way.
    const std::string campaignText = EndGameCampaignText(outcome);
    // The campaign's text wins over the flavour text. m_FlavorTextName keeps the outcome's name
    // even so, and GetFlavorTextName then names a text that is not on show.
    if (!campaignText.empty()) {
        SetFormattedText(CONTROL_TEXT, campaignText.c_str());
        return;
    }
    // Stays empty without a manager or for an unknown outcome, and writing it below then clears
    // what the control showed before.
    std::string text;
    CFlavorTextManager* flavour = GetFlavorTextManager();
    if (flavour != nullptr && !m_FlavorTextName.empty()) {
        CFlavorText_GenericTagReplacer tags;
        tags.SetTagText("[FactionNameLong]", player->GetFactionDisplayName());
        tags.SetTagText("[FactionNameShort]", player->GetFactionShortName().c_str());
        tags.SetTagText("[LeaderName]", player->GetSovereignName());
        tags.SetTagText("[LeaderHisHer]", player->GetSovereignPossessive());
        // Without a world the [WorldName] tag is given no text; the player's tags are set either
        // way.
        if (const CWorld* world = GetWorld()) {
            tags.SetTagText("[WorldName]", world->MapName.c_str());
        }
        // The replacer is passed by address, so it has to live until this call returns.
        flavour->GetFlavorText(m_FlavorTextName.c_str(), text, player, nullptr, nullptr, &tags);
    }
    SetFormattedText(CONTROL_TEXT, text.c_str());
}

CEndGameSummerySubWnd* GetEndGameSummerySubWnd()
{
    return g_EndGameSummerySubWnd;
}
