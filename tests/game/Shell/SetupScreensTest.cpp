/*
 * Runs a table of start-up situations through QueueIntroAndTitle and compares the popup requests
 * it leaves with an expected list in order. Its inputs are process-wide: the preferences, the
 * command line parsed by a new shell and the held flag, so each case sets all three before the
 * call. The fixture installs its own popup manager to catch the requests and clears the global
 * state afterwards.
 */
#include "game/Shell/SetupScreens.h"

#include "engine/Core/Prefs.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MessageData.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/Shell/FrontEndOpeners.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The program's shell from its command line, its preferences in a scratch
// folder, the game's popup manager over a plain root.
class SetupScreensTest : public ::testing::Test
{
protected:
    SetupScreensTest()
        : m_User("SUNDERMOOR_USER_DIR", (m_Folder.Path() + "/user").c_str()),
          m_Registry("SUNDERMOOR_REGISTRY_DIR", (m_Folder.Path() + "/user").c_str()), m_Manager(&m_Root)
    {
        SetOrvanePopupManager(&m_Manager);
    }
    ~SetupScreensTest() override
    {
        // The global pointer is cleared here because m_Manager is destroyed right after this body;
        // the held flag and preferences would otherwise carry over into later tests.
        SetOrvanePopupManager(nullptr);
        SetFrontEndHeld(false);
        SetPrefs(nullptr);
    }

    // Each request as "kind" or "kind name" for a movie.
    std::vector<std::string> Queued() const
    {
        std::vector<std::string> queued;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            const CPopupRequest& request = m_Manager.GetRequestAt(i);
            std::string entry = std::to_string(request.m_PopupId);
            // A request with id 22 and a message becomes "22 movies/Intro.bik", while one without
            // message data stays a bare "3".
            if (request.GetMessageData() != nullptr) {
                entry += " " + request.GetMessageData()->GetMessageText();
            }
            queued.push_back(entry);
        }
        return queued;
    }

    // Declaration order matters: the constructor reads m_Folder's path for both environment
    // entries and passes m_Root's address to m_Manager.
    CScratchFolder m_Folder;
    CScopedEnvironment m_User;
    CScopedEnvironment m_Registry;
    MWin m_Root;
    COrvanePopupManager m_Manager;
};
} // namespace

TEST_F(SetupScreensTest, TheIntroClipsComeBeforeTheTitleUnlessSkippedOrAGameStartsAtOnce)
{
    struct SCase
    {
        const char* name;
        const char* commandLine;
        int32_t skipIntro;   // -1: the key is not in the preferences
        bool held;
        std::vector<std::string> queued;
    };
    const std::vector<std::string> intro = {"22 movies/QuentariLogoBumper.bik", "22 movies/Intro.bik", "3"};
    const SCase cases[] = {
        {"a player's start", "-W", 0, false, intro},
        {"no SkipIntro yet", "-W", -1, false, intro},
        {"SkipIntro", "-W", 1, false, {"3"}},
        {"quick start", "-W -QUICKSTART", 0, false, {}},
        {"a campaign named", "-W --campaign Highmoor_Campaign1", 0, false, {}},
        {"a held front end", "-W", 0, true, {}},
    };
    int run = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file name per case keeps a SkipIntro value from reaching the case that needs the
        // key absent.
        const std::string prefsPath = m_Folder.Path() + "/Prefs" + std::to_string(run++) + ".ini";
        auto prefs = std::make_unique<CPrefs>(prefsPath, 0);
        if (c.skipIntro >= 0) {
            ASSERT_TRUE(prefs->SetInt("Setup", "SkipIntro", c.skipIntro));
        }
        SetPrefs(std::move(prefs));
        std::unique_ptr<CBasicGameShell> shell(CreateGameShell());
        ASSERT_EQ(shell->ParseCommandLine(c.commandLine), 1);
        SetFrontEndHeld(c.held);
        QueueIntroAndTitle();
        EXPECT_EQ(Queued(), c.queued);
        // The cases share one manager, so leftover requests would show up in the next comparison.
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
    }
}
