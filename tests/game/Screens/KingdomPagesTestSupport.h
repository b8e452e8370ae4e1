#pragma once

// The kingdom window's relations and report tabs over a live headless game
// on the null device: the local human and two computer players that have
// met it at neutral, the kingdom window made (with its pages) and its
// resources in, the popup manager in place, and a game context that can be
// switched to a campaign.

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWinDeletionList.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/World/IGameContext.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CKingdomPagesCampaignContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_CAMPAIGN; }
};

class CKingdomPagesTest : public CMainScreenPanelTest
{
protected:
    CKingdomPagesTest() : m_Manager(&m_Root) { m_PlayerCount = 3; }

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            CPlayer* player = m_World->GetPlayer(index);
            if (index != m_Local && player != nullptr && player->IsAI() && player->IsMajorFaction() != 0) {
                (m_Other < 0 ? m_Other : m_Third) = index;
            }
        }
        ASSERT_GE(m_Other, 0);
        ASSERT_GE(m_Third, 0);
        for (int32_t index : {m_Other, m_Third}) {
            Local()->MeetPlayer(index, m_World->TurnNumber, 0);
            Player(index)->MeetPlayer(m_Local, m_World->TurnNumber, 0);
            SetLevels(index, 6);
        }
        SetOrvanePopupManager(&m_Manager);
        m_Kingdom = new CKingdomWnd(&m_Root);
        m_Kingdom->LoadResources();
        m_Kingdom->Initialize();
        m_Root.Show();
    }

    void TearDown() override
    {
        // The window first, while the popup manager and the game stand. A
        // window deletes no children of its own: its tree (the sheet, and
        // the pages that hang in it) goes first, as the deletion list does.
        if (m_Kingdom != nullptr) {
            m_Kingdom->DeleteAllChildren();
        }
        delete m_Kingdom;
        m_Kingdom = nullptr;
        // The rows the pages' lists closed wait in the deletion list.
        RunDeferredDeletion(1);
        SetGameContext(nullptr);
        SetOrvanePopupManager(nullptr);
        CMainScreenPanelTest::TearDown();
    }

    CPlayer* Local() const { return m_World->GetPlayer(m_Local); }
    CPlayer* Player(int32_t index) const { return m_World->GetPlayer(index); }

    void SetLevels(int32_t index, int32_t level)
    {
        Local()->SetRelationLevel(index, level);
        Player(index)->SetRelationLevel(m_Local, level);
    }

    void UseCampaign() { SetGameContext(&m_Campaign); }

    // The static text of each row's control, in order (rows without it: "").
    template <typename TRow>
    static std::vector<std::string> RowTexts(const CCustomListBox* list, uint32_t control)
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            const auto* row = dynamic_cast<const TRow*>(list->GetEntry(i));
            const char* text = row != nullptr && row->GetControl(control) != nullptr ? row->GetStaticText(control)
                                                                                     : nullptr;
            texts.emplace_back(text != nullptr ? text : "");
        }
        return texts;
    }

    COrvanePopupManager m_Manager;
    CKingdomPagesCampaignContext m_Campaign;
    CKingdomWnd* m_Kingdom = nullptr;   // a child of m_Root
    int32_t m_Other = -1;
    int32_t m_Third = -1;
};
