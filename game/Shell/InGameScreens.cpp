#include "game/Shell/InGameScreens.h"

#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/Screens/AIMessageWnd.h"
#include "game/Screens/ArmyUnitListWnd.h"
#include "game/Screens/BuyPopupWnd.h"
#include "game/Screens/CityDetailsWnd.h"
#include "game/Screens/CityLevelUpWnd.h"
#include "game/Screens/LoreBook/LoreBookPopupWnd.h"
#include "game/Screens/LoreBook/HelpWnd.h"
#include "game/Screens/CutSceneViewWindow.h"
#include "game/Screens/DiplomacyWnd.h"
#include "game/Screens/DecreeWnd.h"
#include "game/Screens/FrontEnd/ColorPaletteWnd.h"
#include "game/Screens/GenericMultiChoiceListWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/LightingWnd.h"
#include "game/Screens/MainActionsPopupWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewSetup.h"
#include "game/Screens/MainWndUnitListWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/MiniMapWnd.h"
#include "game/Screens/OutpostUpgradeWnd.h"
#include "game/Screens/Popups/CampaignDetailsWnd.h"
#include "game/Screens/Popups/CampaignObjectivesPopupWnd.h"
#include "game/Screens/Popups/CampaignScrollPopupWnd.h"
#include "game/Screens/Popups/ConversationPopupWnd.h"
#include "game/Screens/ResearchLevelUpWnd.h"
#include "game/Screens/SpellBook/SpellBookPopupWnd.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Screens/TrophyWnd.h"
#include "game/Screens/TutorialPopupWnd.h"
#include "game/Screens/TreeSceneViewWindow.h"
#include "game/Screens/UnitScreens/RecruitWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsWnd.h"
#include "game/Screens/UnitScreens/LevelUpWnd.h"
#include "game/Screens/UnitSceneViewWindow.h"

void RegisterGameControls()
{
    CMedallionBox::RegisterUserType();
    CCutSceneViewWindow::RegisterUserType();
    CUnitSceneViewWindow::RegisterUserType();
    RegisterTreeSceneViewWindowType();
    RegisterMainMapViewWindowType();
    RegisterTacticalMapViewWindowType();
    CColorPaletteWnd::RegisterUserType();
}

void CreateInGameScreens(MWin* root)
{
    if (root == nullptr) {
        return;
    }
    if (GetMainGameWnd() == nullptr) {
        new CMainGameWnd(root);
    }
    // The map editor (popup kind 23), hidden until the workshop menu opens
    // it; its layout makes its view.
    if (g_pMapEditorWnd == nullptr) {
        new CMapEditorWnd(root);
    }
    // The tile editor (popup kind 32) with its options window, hidden until
    // the workshop menu opens it; its layout makes its view.
    if (g_pTileEditorWnd == nullptr) {
        new CTileEditorWnd(root);
    }
    // The particle editor (popup kind 34), hidden until the workshop menu or
    // the tile editor's emitter panel opens it.
    if (g_pParticleEditorWnd == nullptr) {
        new CParticleEditorWnd(root);
    }
    // The battle screen (popup kind 70), hidden until a battle is fought on
    // the tactical map.
    if (GetTacticalScreen() == nullptr) {
        SetTacticalScreen(new CTacticalWnd(root));
    }
    // The actions popup (kind 58) over the actions grid's More button.
    if (GetMainActionsPopup() == nullptr) {
        SetMainActionsPopup(new CMainActionsPopupWnd(root));
    }
    // The light-tuning tool (popup kind 52), hidden until the shell's
    // lighting command opens it over the world map.
    if (GetLightingWnd() == nullptr) {
        new CLightingWnd(root);
    }
    // The spell targeting's unit list (popup kind 36) and the caster
    // selection (kind 60), hidden until a spell asks the player to pick.
    if (GetArmyUnitListWnd() == nullptr) {
        new CArmyUnitListWnd(root);
    }
    if (GetMainWndUnitListWnd() == nullptr) {
        new CMainWndUnitListWnd(root);
    }
    // The spirit-stealing choice (popup kind 49) and the developer's list of
    // unit animations (kind 46); the latter is made without a parent and
    // hung under the root.
    if (GetGenericMultiChoiceListWnd() == nullptr) {
        new CGenericMultiChoiceListWnd(root);
    }
    if (GetDecreeWnd() == nullptr) {
        MWin::AttachChildWindow(root, new CDecreeWnd(), 0);
    }
    // The city details page (popup kind 41), hidden until a city's Details
    // action.
    if (GetCityDetailsWnd() == nullptr) {
        new CCityDetailsWnd(root);
    }
    // The outpost upgrade page (popup kind 67) and the trophy window (kind
    // 75), hidden until an outpost's upgrade action or a won trophy.
    if (GetOutpostUpgradeWnd() == nullptr) {
        new COutpostUpgradeWnd(root);
    }
    if (GetTrophyWnd() == nullptr) {
        new CTrophyWnd(root);
    }
    // The diplomacy screen (popup kind 47), hidden until the local player
    // talks to another faction's leader.
    if (GetDiplomacyWnd() == nullptr) {
        new CDiplomacyWnd(root);
    }
    // The unit card editor first: the kingdom window initialises it. Then
    // the kingdom window (popup kind 50) with its pages, hidden until a
    // kingdom action, button or notice opens it on a page.
    if (GetInfoCardSaveWnd() == nullptr) {
        new CInfoCardSaveWnd(root);
    }
    if (GetKingdomWnd() == nullptr) {
        new CKingdomWnd(root);
    }
    // The unit details screen (popup kind 77), hidden until a unit's details
    // or equipment action.
    if (GetUnitDetailsWnd() == nullptr) {
        new CUnitDetailsWnd(root);
    }
    // The trade equipment window (popup kind 72), hidden until a unit's
    // shop or trade action or the details screen's trade button.
    if (GetTradeEquipmentWnd() == nullptr) {
        new CTradeEquipmentWnd(root);
    }
    // The computer-player message window (popup kind 35), hidden until a
    // computer player speaks or a notice comes.
    if (GetAIMessageWnd() == nullptr) {
        new CAIMessageWnd(root);
    }
    // The conversation popup (popup kind 43), hidden until a computer
    // player speaks to the local player, a quest offers a choice or a
    // campaign trigger holds a conversation.
    if (GetConversationPopupWnd() == nullptr) {
        new CConversationPopupWnd(root);
    }
    // The city level-up choice (popup kind 42), hidden until a city of the
    // local player reaches a new level.
    if (GetCityLevelUpWnd() == nullptr) {
        new CCityLevelUpWnd(root);
    }
    // The unit level-up window (popup kind 51), hidden until a unit of the
    // local player gains a level at which it chooses a perk.
    if (GetLevelUpWnd() == nullptr) {
        new CLevelUpWnd(root);
    }
    // The recruit window (popup kind 69), hidden until the local player's
    // unit recruits a wandering champion or a champion is offered.
    if (GetRecruitWnd() == nullptr) {
        new CRecruitWnd(root);
    }
    // The research level-up popup (popup kind 66), hidden until the local
    // player's research completes a technology.
    if (GetResearchLevelUpWnd() == nullptr) {
        new CResearchLevelUpWnd(root);
    }
    // The tutorial hints (popup kind 78), hidden until a tutorial is due.
    if (GetTutorialPopupWnd() == nullptr) {
        new CTutorialPopupWnd(root);
    }
    // The amount popup (popup kind 40), hidden until the diplomacy screen
    // asks how much of a resource or of knowledge goes into an offer.
    if (GetBuyPopupWnd() == nullptr) {
        new CBuyPopupWnd(root);
    }
    // The spell-book popup (popup kind 57) with its book, hidden until the
    // spell button or a tactical unit's cast action opens it.
    if (GetSpellBookPopupWnd() == nullptr) {
        new CSpellBookPopupWnd(root);
    }
    // The lore-book popup (popup kind 53) with its book, hidden until a map
    // object, a definition or a row of another screen asks for a page.
    if (GetLoreBookPopupWnd() == nullptr) {
        new CLoreBookPopupWnd(root);
    }
    // The campaign book's two forms, the details (popup kind 81) and the
    // scroll (79), and the objectives popup (80), hidden until a campaign
    // book opens or a quest sets up an objective it announces.
    if (GetCampaignDetailsWnd() == nullptr) {
        new CCampaignDetailsWnd(root);
    }
    if (GetCampaignScrollPopupWnd() == nullptr) {
        new CCampaignScrollPopupWnd(root);
    }
    if (GetCampaignObjectivesPopupWnd() == nullptr) {
        new CCampaignObjectivesPopupWnd(root);
    }
    // The help encyclopedia (popup kind 56), hidden until a help request or
    // a tutorial's Watch opens it.
    if (GetHelpWnd() == nullptr) {
        new CHelpWnd(root);
    }
}

void ClearScreenPointers()
{
    // The main game window's global is its own: it forgets it as it goes.
    // The mini-map is reached only through its owner from here on.
    SetMiniMapWnd(nullptr);
    SetTacticalScreen(nullptr);
    SetMainActionsPopup(nullptr);
}
