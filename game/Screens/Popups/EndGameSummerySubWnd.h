#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CPlayer;

// Page 0 of the end-game screen: a picture and a text for the way the game
// ended (defeat, the kinds of victory, retirement). The text is the
// outcome's flavour text with the player's names filled in; in a campaign
// game a defeat or a victory shows the campaign's own closing text instead
// when it has one.
//
// Made without a parent by the end-game screen, which attaches it; one
// page for the program (GetEndGameSummerySubWnd).
// Threads: main thread.
class CEndGameSummerySubWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "EndGameSummerySubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/EndGameSummerySubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "EndGameSummerySubWnd";
    enum EControl : uint32_t
    {
        CONTROL_IMAGE = 0,   // "Endgame_Summery_Image"
        CONTROL_TEXT = 1,    // "Endgame_Summery_Title"
        CONTROL_COUNT = 2
    };

    explicit CEndGameSummerySubWnd(MWin* parent);
    // Clears the page's global when it is this page.
    ~CEndGameSummerySubWnd() override;

    void Initialize() override;
    // Initialises the page once its layout is there.
    int PollResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The outcome kind's title, picture and text (CWorld's OUTCOME_ codes);
    // nothing without a player, and an unknown kind sets no title or
    // picture.
    void SetOutcome(CPlayer* player, int32_t outcome);
    const char* GetPageTitle() const { return m_PageTitle.c_str(); }
    void Clear() { m_PageTitle.clear(); }

    // The flavour text SetOutcome asked for last ("" when none).
    const std::string& GetFlavorTextName() const { return m_FlavorTextName; }

private:
    std::string m_PageTitle;
    std::string m_FlavorTextName;
};

// The one page; null before the end-game screen made it and once deleted.
CEndGameSummerySubWnd* GetEndGameSummerySubWnd();

// The local player is not out of the game and every other player of a
// major faction is (the retirement of the last realm standing).
bool IsLastMajorFactionStanding(const CPlayer* player);
