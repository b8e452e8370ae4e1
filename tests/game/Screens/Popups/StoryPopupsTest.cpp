/*
 * Checks the story book, mini cutscene and intro book popups by sending them messages directly and
 * reading back control texts, visibility, page index, sound state and log warnings. Two fixtures
 * build the windows under a plain root window. The first needs only layouts and sounds, while the
 * second also starts a headless game, because the intro book is filled from a player and a unit
 * type. Both install a sound system through a global pointer, so teardown destroys the windows
 * first, then unhooks and frees the sound system. Two plain tests call free or static choosing
 * functions and need no fixture.
 */
#include "game/Screens/Popups/IntroBookWnd.h"
#include "game/Screens/Popups/MiniCutsceneWnd.h"
#include "game/Screens/Popups/StoryBookWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/ResourceManager.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/LoreBook/LoreBookTextEntryWnd.h"
#include "game/Screens/Popups/CutSceneWndMessageData.h"
#include "game/Screens/Popups/StoryBookWndMessageData.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/StoryOpeners.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/platform/SoundSystem.h"
#include "platform/sound/RecordingSoundLibrary.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Stands in for the game with nothing but a game type. SetGameContext is handed a pointer to an
// instance that is a local of the test body, so the instance must outlive every popup call that
// depends on it.
class CStoryPopupsContext : public IGameContext
{
public:
    explicit CStoryPopupsContext(int32_t type) : m_Type(type) {}
    int32_t GetGameType() const override { return m_Type; }

private:
    int32_t m_Type;
};

// A book of pages, each "large|small|body|image" (an empty part left out).
SmartPtr<CGameTriggerResult_OpenCampaignBook> MakeStoryBook(const std::vector<std::vector<std::string>>& pages)
{
    SmartPtr<CGameTriggerResult_OpenCampaignBook> book(new CGameTriggerResult_OpenCampaignBook());
    book->SetKeepAlive(0);
    for (const std::vector<std::string>& texts : pages) {
        SmartPtr<COpenCampaignBookPage> page(new COpenCampaignBookPage());
        page->SetKeepAlive(0);
        const char* fields[] = {"LargeHeaderText", "SmallHeaderText", "BodyText", "ImagePath"};
        // Texts are matched to fields by position, so an unwanted part in the middle must be given
        // as an empty string: {"Second", "b", "", "Spell_Book_Image.png"} reaches ImagePath by way
        // of an empty body. A short list such as {"First", "a"} leaves BodyText and ImagePath
        // untouched, and parts after the fourth are ignored.
        for (size_t i = 0; i < texts.size() && i < 4; ++i) {
            page->SetField(fields[i], texts[i].c_str());
        }
        book->AddPage(page.Get());
    }
    return book;
}

// A missing control or a null text reads as "(none)", so a comparison fails with a readable
// message; building a std::string from a null pointer would be undefined behaviour.
std::string StoryControlText(const classEditFieldWin& window, uint32_t index)
{
    const MWin* control = window.GetControl(index);
    return control != nullptr && control->GetText() != nullptr ? control->GetText() : "(none)";
}
} // namespace

// The story popups over the install's layouts on the null device, each made
// as the shell makes it under a plain root; a sound system over the
// recording library finds the install's sounds.
class StoryPopupsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Remembers whether this suite makes the global resource manager. One that already exists
        // belongs to someone else in the test process and must survive TearDownTestSuite.
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        if (s_MadeResourceManager) {
            ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
            ASSERT_EQ(SetResourceBaseDirectory(nullptr), S_OK);
        }
    }
    static void TearDownTestSuite()
    {
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    void SetUp() override
    {
        // The layout index and the control registrations are in place before the two popups are
        // constructed further down.
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        m_Sound = std::make_unique<CSoundSystem>(&m_Library);
        SetSoundSystem(m_Sound.get());
        m_Sound->RegisterSoundFolders(GetTestDataDir());
        m_Story = new CStoryBookWnd(&m_Root);
        m_Mini = new CMiniCutsceneWnd(&m_Root);
        m_Root.Show();
    }

    // Runs after the test body has ended, so a context declared there is already destroyed. That
    // is why the context pointer is cleared before any window is touched.
    void TearDown() override
    {
        SetGameContext(nullptr);
        // Empties each popup first and only then the root. Deleting a child's children leaves the
        // root's own child count alone, so the index stays valid through the loop.
        for (uint32_t i = 0; i < m_Root.GetChildCount(); ++i) {
            m_Root.GetChildAt(i)->DeleteAllChildren();
        }
        m_Root.DeleteAllChildren();
        // Deferred window deletions run while the sound system is still installed. Only afterwards
        // is the global pointer cleared and the object freed, in that order, so the pointer never
        // refers to a destroyed sound system.
        RunDeferredDeletion(1);
        SetSoundSystem(nullptr);
        m_Sound.reset();
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // The message is held here only by a local SmartPtr, which lets go on return. Whatever still
    // refers to the book after that is held by the window.
    void OpenBook(CGameTriggerResult_OpenCampaignBook* book)
    {
        SmartPtr<CStoryBookWndMessageData> message(new CStoryBookWndMessageData(book));
        m_Story->SetMessageData(message.Get());
        // As the popup manager shows it: a control reads as shown only in a
        // shown window.
        m_Story->Show();
    }

    // Hands the window the message a clicked button would cause, without mouse input or a
    // visibility check. Hidden buttons can therefore be pressed too, which the tests use to push
    // past the first and last page.
    void Press(classEditFieldWin* window, uint32_t control)
    {
        window->HandleMessage(window, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    // A null cue means that none was chosen, which outside a campaign makes the popup play its
    // default one. Title and text may be empty strings.
    void OpenCutScene(const char* movie, const char* title, const char* text, const char* cue)
    {
        SmartPtr<CCutSceneWndMessageData> message(new CCutSceneWndMessageData(0));
        message->SetMovieFile(movie);
        message->SetCutSceneTitle(title);
        message->SetCutSceneText(text);
        message->SetSoundCue(cue);
        m_Mini->SetMessageData(message.Get());
        m_Mini->Show();
    }

    static inline bool s_MadeResourceManager = false;
    CTestLog m_Log;
    MWin m_Root;
    // Declared before m_Sound, which is constructed with a pointer to it. Members are destroyed in
    // reverse order, so the library outlives the sound system even if TearDown did not reset it.
    platform::CRecordingSoundLibrary m_Library;
    std::unique_ptr<CSoundSystem> m_Sound;
    CStoryBookWnd* m_Story = nullptr;      // the root's tree deletes it
    CMiniCutsceneWnd* m_Mini = nullptr;    // the root's tree deletes it
};

TEST_F(StoryPopupsTest, StoryBookTurnsWithinTheBookAndShowsOnlyTheButtonsThatTurn)
{
    SmartPtr<CGameTriggerResult_OpenCampaignBook> one = MakeStoryBook({{"Alone", "", "One page."}});
    OpenBook(one.Get());
    EXPECT_EQ(StoryControlText(*m_Story, CStoryBookWnd::CONTROL_LARGE_HEADER), "Alone");
    // With a single page, index 0 is both the first and the last, so neither button has a page to
    // turn to.
    EXPECT_TRUE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_NEXT));
    EXPECT_TRUE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_PREVIOUS));
    // Without an image the picture and its frame stay hidden.
    EXPECT_TRUE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_PICTURE));
    EXPECT_TRUE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_PICTURE_FRAME));

    SmartPtr<CGameTriggerResult_OpenCampaignBook> three =
        MakeStoryBook({{"First", "a"}, {"Second", "b", "", "Spell_Book_Image.png"}, {"Third", "c"}});
    OpenBook(three.Get());
    Press(m_Story, CStoryBookWnd::CONTROL_PREVIOUS);   // stays on the first page
    EXPECT_EQ(m_Story->GetPageIndex(), 0);
    EXPECT_TRUE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_PREVIOUS));
    EXPECT_FALSE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_NEXT));
    Press(m_Story, CStoryBookWnd::CONTROL_NEXT);
    // The index went from 0 to 1. This is the only page of the three with an image, so the picture
    // frame must appear now.
    EXPECT_EQ(StoryControlText(*m_Story, CStoryBookWnd::CONTROL_LARGE_HEADER), "Second");
    EXPECT_EQ(StoryControlText(*m_Story, CStoryBookWnd::CONTROL_SMALL_HEADER), "b");
    EXPECT_FALSE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_PICTURE_FRAME));
    Press(m_Story, CStoryBookWnd::CONTROL_NEXT);
    Press(m_Story, CStoryBookWnd::CONTROL_NEXT);   // stays on the last page
    // Three pages give the indices 0 to 2. The presses went from 1 to 2, and the last one was held
    // at 2.
    EXPECT_EQ(m_Story->GetPageIndex(), 2);
    EXPECT_TRUE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_NEXT));
    EXPECT_FALSE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_PREVIOUS));

    // The same book again keeps its page; another book opens on its first.
    OpenBook(three.Get());
    EXPECT_EQ(m_Story->GetPageIndex(), 2);
    OpenBook(one.Get());
    // The index 2 left by the three-page book lies past the end of a one-page book, so it has to
    // be reset here.
    EXPECT_EQ(m_Story->GetPageIndex(), 0);
    EXPECT_EQ(StoryControlText(*m_Story, CStoryBookWnd::CONTROL_LARGE_HEADER), "Alone");
}

TEST_F(StoryPopupsTest, StoryBookShowsALongBodyWholeAndABookWithoutPagesEmpty)
{
    std::string body;
    // Each sentence is 52 characters with its closing space, so the loop stops after 58 copies at
    // 3016. The resize then cuts to exactly 3000, which ends on the word "and" and not on a space
    // that trimming could remove.
    while (body.size() < 3000) {
        body += "The river runs past the old mill and on to the sea. ";
    }
    body.resize(3000);
    SmartPtr<CGameTriggerResult_OpenCampaignBook> book = MakeStoryBook({{"Long", "", body}});
    OpenBook(book.Get());
    ASSERT_NE(m_Story->GetMainList(), nullptr);
    // The whole body must be one row; the text comparison below then shows that nothing was cut
    // off.
    ASSERT_EQ(m_Story->GetMainList()->GetEntryCount(), 1u);
    const auto* row = dynamic_cast<const CLoreBookTextEntryWnd*>(m_Story->GetMainList()->GetEntry(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::string(row->GetText()), body);
    // A row taller than its list would not show at all.
    EXPECT_LE(row->GetHeight(), m_Story->GetMainList()->GetHeight());

    SmartPtr<CGameTriggerResult_OpenCampaignBook> empty = MakeStoryBook({});
    // The long book is still open at this point, so its row has to be removed for the count to
    // drop from 1 to 0.
    OpenBook(empty.Get());
    EXPECT_NE(m_Log.Read().find("WARNING: CStoryBookWnd: the book has no pages"), std::string::npos);
    EXPECT_EQ(m_Story->GetMainList()->GetEntryCount(), 0u);
    EXPECT_TRUE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_NEXT));
    EXPECT_TRUE(m_Story->IsControlHidden(CStoryBookWnd::CONTROL_PREVIOUS));
    // With no pages, a last index worked out as count minus one would be -1. The index must stay
    // at 0.
    Press(m_Story, CStoryBookWnd::CONTROL_NEXT);
    EXPECT_EQ(m_Story->GetPageIndex(), 0);
}

TEST_F(StoryPopupsTest, StoryBookBackgroundClickClosesOutsideACampaignOnlyAndTheBookIsLetGo)
{
    SmartPtr<CGameTriggerResult_OpenCampaignBook> book = MakeStoryBook({{"Page"}});
    // Counts are compared with this starting value, so the test doesn't depend on how many
    // references exist already.
    const int32_t before = book->GetRefCount();
    CStoryPopupsContext campaign(IGameContext::GAME_CAMPAIGN);
    SetGameContext(&campaign);
    OpenBook(book.Get());
    // The message is gone by now, so the one extra reference is the open window's.
    EXPECT_EQ(book->GetRefCount(), before + 1);
    // A left click sent to the window itself, not a button press. In a campaign it must leave the
    // book open.
    m_Story->HandleMessage(m_Story, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0);
    EXPECT_FALSE(m_Story->IsHidden(false));
    Press(m_Story, CStoryBookWnd::CONTROL_CLOSE);
    EXPECT_TRUE(m_Story->IsHidden(false));
    // Closing must drop the book as well as hide the window: the pointer is null and the count is
    // back at its start.
    EXPECT_EQ(m_Story->GetBook(), nullptr);
    EXPECT_EQ(book->GetRefCount(), before);

    // No context at all counts as outside a campaign. The same book also opens again after having
    // been let go.
    SetGameContext(nullptr);
    OpenBook(book.Get());
    m_Story->HandleMessage(m_Story, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0);
    EXPECT_TRUE(m_Story->IsHidden(false));
}

TEST_F(StoryPopupsTest, MiniCutsceneShowsOnlyTheContainersItHasTextFor)
{
    struct SCase { const char* name; const char* title; const char* text; bool titleShown; bool textShown; };
    // All four combinations of title and text, since each container must follow its own text and
    // not the other's.
    const SCase cases[] = {
        {"both", "The capital", "Founded.", true, true},
        {"no title", "", "Founded.", false, true},
        {"no text", "The capital", "", true, false},
        {"neither", "", "", false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenCutScene("Minicut_K_FoundCapital", c.title, c.text, nullptr);
        EXPECT_EQ(!m_Mini->IsControlHidden(CMiniCutsceneWnd::CONTROL_TITLE_CONTAINER), c.titleShown);
        EXPECT_EQ(!m_Mini->IsControlHidden(CMiniCutsceneWnd::CONTROL_TEXT_CONTAINER), c.textShown);
        // The title is compared only where its container shows; a hidden one may hold any text.
        if (c.titleShown) {
            EXPECT_EQ(StoryControlText(*m_Mini, CMiniCutsceneWnd::CONTROL_TITLE), c.title);
        }
        // Closes the popup so that the next case opens it afresh.
        m_Mini->Hide(true);
    }
}

TEST_F(StoryPopupsTest, MiniCutscenePlaysTheDefaultCueOutsideACampaignAndAMissingMovieLeavesItsPlaceEmpty)
{
    OpenCutScene("No_Such_Movie", "Title", "Text", nullptr);
    // Searches for the cue name inside the track string, so the track may carry a path or an
    // extension around it. No context is set, which is the case outside a campaign.
    EXPECT_NE(m_Sound->GetEventMusicTrack().find("Cue_Random_Event_Epic"), std::string::npos);
    EXPECT_NE(m_Log.Read().find("WARNING: CMiniCutsceneWnd: the movie 'No_Such_Movie' cannot be played"),
              std::string::npos);
    // The movie window itself must exist even though no movie could be opened in it.
    ASSERT_NE(m_Mini->GetMovie(), nullptr);
    EXPECT_FALSE(m_Mini->GetMovie()->IsMovieOpen());
    // A click closes it; the sound is left to fade, nothing stays muted.
    m_Mini->HandleMessage(m_Mini, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0);
    EXPECT_TRUE(m_Mini->IsHidden(false));
    EXPECT_EQ(m_Sound->IsMusicMuted(), 0);
}

TEST_F(StoryPopupsTest, MiniCutsceneInACampaignMutesEverythingAndGivesThePlayersSettingsBack)
{
    CStoryPopupsContext campaign(IGameContext::GAME_CAMPAIGN);
    SetGameContext(&campaign);
    // The player had the ambient sound muted before.
    m_Sound->SetAmbientMuted(1);
    // A cue is named on purpose: the empty track checked next shows that a campaign ignores even
    // an explicit one.
    OpenCutScene("Minicut_K_FoundCapital", "Title", "Text", "Cue_Random_Event_Epic");
    EXPECT_TRUE(m_Sound->GetEventMusicTrack().empty());   // no cue in a campaign
    EXPECT_EQ(m_Sound->IsMusicMuted(), 1);
    EXPECT_EQ(m_Sound->IsEventMusicMuted(), 1);
    EXPECT_EQ(m_Sound->IsSoundEffectsMuted(), 1);
    EXPECT_EQ(m_Sound->IsAmbientMuted(), 1);
    // A second movie while the first mute holds keeps the settings of before.
    OpenCutScene("Minicut_K_FoundCapital", "", "", nullptr);
    // Any settings saved again by the second opening would have been the muted ones, and closing
    // would then leave all four at 1. The expected result is 0, 0, 0 and, for the ambient sound
    // the player had muted, 1. A key press closes the popup just as a click does.
    m_Mini->HandleMessage(m_Mini, MakeMWinMessage(MWIN_KEY_DOWN, 0), 0, 0);
    EXPECT_TRUE(m_Mini->IsHidden(false));
    EXPECT_EQ(m_Sound->IsMusicMuted(), 0);
    EXPECT_EQ(m_Sound->IsEventMusicMuted(), 0);
    EXPECT_EQ(m_Sound->IsSoundEffectsMuted(), 0);
    EXPECT_EQ(m_Sound->IsAmbientMuted(), 1);
}

// A pose index from 0 to count - 1 is used as it is; otherwise the unit's number modulo the count
// decides. In C++ -4 % 3 is -1, so a negative remainder has to be raised by the count, here to 2.
// A count of 0 must give 0 without dividing.
TEST(StoryPopups, IntroBookPosePicksTheTypesIndexOrTheUnitsNumberModuloThePoses)
{
    struct SCase { int32_t pose; int32_t count; int32_t unit; int32_t expected; };
    const SCase cases[] = {
        {1, 3, 10, 1},    // an index the sub pack has
        {7, 3, 10, 1},    // 10 mod 3
        {7, 3, 12, 0},
        {-1, 3, 11, 2},
        {7, 3, -4, 2},    // never negative
        {2, 0, 10, 0},    // no poses at all
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CIntroBookWnd::ChoosePose(c.pose, c.count, c.unit), c.expected)
            << c.pose << " of " << c.count << " for " << c.unit;
    }
}

TEST(StoryPopups, CampaignBooksOpenAsTheScrollTheDetailsOrOutsideACampaignTheStoryBook)
{
    // The second argument matters only when the first is 0: with 1 both calls give 79, with 0 it
    // decides between 81 and the story book.
    EXPECT_EQ(ChooseCampaignBookPopup(1, true), 79);
    EXPECT_EQ(ChooseCampaignBookPopup(1, false), 79);
    EXPECT_EQ(ChooseCampaignBookPopup(0, true), 81);
    EXPECT_EQ(ChooseCampaignBookPopup(0, false), POPUP_KIND_STORY_BOOK);
}

// The intro book over a live headless game on the null device: the
// install's definitions and layouts, a new game on City_Test (the local
// human first, one computer player, seed 3), the book made as the shell
// makes it and filled for the local player.
class IntroBookWndTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        if (s_MadeResourceManager) {
            ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
            ASSERT_EQ(SetResourceBaseDirectory(nullptr), S_OK);
        }
        // Definitions are loaded once for the suite, after the resource manager exists, and
        // unloaded before it is released. All tests of the suite therefore share the same unit
        // type objects.
        ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1);
    }
    static void TearDownTestSuite()
    {
        UnloadHeadlessDefinitions();
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    void SetUp() override
    {
        // A fixed map, player order and seed give each test the same starting game.
        SHeadlessGameSetup setup;
        setup.mapName = "City_Test";
        setup.computerPlayers = 1;
        setup.humanFirstPlayer = true;
        setup.seed = 3;
        ASSERT_EQ(StartHeadlessGame(setup), 1);
        m_Player = GetWorld() != nullptr ? GetWorld()->GetLocalPlayer() : nullptr;
        ASSERT_NE(m_Player, nullptr);
        m_TypeObject.Attach(m_Player->GetSovereignUnitType());
        m_Type = dynamic_cast<CUnitType*>(m_TypeObject.Get());
        ASSERT_NE(m_Type, nullptr);
        // The tests overwrite these two texts on a definition that outlives the single game, so
        // the originals are kept for TearDown to put back.
        m_SavedText = m_Type->GetLorebookIntroText();
        m_SavedVoice = m_Type->GetLorebookIntroVoiceover();
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        m_Sound = std::make_unique<CSoundSystem>(&m_Library);
        SetSoundSystem(m_Sound.get());
        m_Sound->RegisterSoundFolders(GetTestDataDir());
        m_Book = new CIntroBookWnd(&m_Root);
        // Opened without a message; tests of the intro book fill it themselves through
        // FillForPlayer.
        m_Book->SetMessageData(nullptr);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the type may never have
        // been found.
        if (m_Type != nullptr) {
            m_Type->SetLorebookIntroText(m_SavedText.c_str());
            m_Type->SetLorebookIntroVoiceover(m_SavedVoice.c_str());
        }
        // Lets go of the type before the game ends and the definitions are unloaded. m_Type must
        // not be used after this.
        m_TypeObject = nullptr;
        for (uint32_t i = 0; i < m_Root.GetChildCount(); ++i) {
            m_Root.GetChildAt(i)->DeleteAllChildren();
        }
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        SetSoundSystem(nullptr);
        m_Sound.reset();
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        // The game ends last, once the windows and the sound system that worked on it are gone.
        EndHeadlessGame();
    }

    static inline bool s_MadeResourceManager = false;
    CTestLog m_Log;
    MWin m_Root;
    platform::CRecordingSoundLibrary m_Library;
    std::unique_ptr<CSoundSystem> m_Sound;
    CPlayer* m_Player = nullptr;
    SmartPtr<CDataDefObject> m_TypeObject;
    CUnitType* m_Type = nullptr;   // held by m_TypeObject
    std::string m_SavedText;
    std::string m_SavedVoice;
    CIntroBookWnd* m_Book = nullptr;   // the root's tree deletes it
};

TEST_F(IntroBookWndTest, ATypeWithoutAnIntroductionShowsTheFallbackTextAndLeavesTheVolume)
{
    m_Type->SetLorebookIntroText("");
    m_Type->SetLorebookIntroVoiceover("");
    m_Sound->SetSoundEffectsVolume(0.8f);
    m_Book->FillForPlayer(*m_Player);
    // The install's fallback begins with the sovereign's name.
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(m_Player->GetSovereign());
    ASSERT_TRUE(sovereign);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(m_Book->GetIntroText().rfind(sovereign->GetName() + " looks out over ", 0), 0u) << m_Book->GetIntroText();
    // Placeholders are written in square brackets, as in [LeaderName]; a '[' left over would mean
    // that one was not replaced.
    EXPECT_EQ(m_Book->GetIntroText().find('['), std::string::npos) << m_Book->GetIntroText();
    EXPECT_FLOAT_EQ(m_Sound->GetSoundEffectsVolume(), 0.8f);
    EXPECT_FALSE(m_Book->HoldsEffectsVolume());
}

TEST_F(IntroBookWndTest, AVoiceOverHalvesTheEffectsAndTheirVolumeComesBackOnClose)
{
    m_Type->SetLorebookIntroText("Hail, [LeaderName] of [FactionNameLong].");
    m_Type->SetLorebookIntroVoiceover("VO_Intro_Sovereign");
    m_Sound->SetSoundEffectsVolume(0.6f);
    m_Book->FillForPlayer(*m_Player);
    EXPECT_EQ(m_Book->GetIntroText().rfind("Hail, ", 0), 0u);
    EXPECT_EQ(m_Book->GetIntroText().find('['), std::string::npos) << m_Book->GetIntroText();
    // Half of the 0.6 set above.
    EXPECT_FLOAT_EQ(m_Sound->GetSoundEffectsVolume(), 0.3f);
    // Shown twice, the book still gives back the player's own volume.
    m_Book->FillForPlayer(*m_Player);
    // Had the second fill taken the halved 0.3 for the player's own volume, closing would give
    // back 0.3 and not 0.6.
    m_Book->Hide(true);
    EXPECT_FLOAT_EQ(m_Sound->GetSoundEffectsVolume(), 0.6f);
}

TEST_F(IntroBookWndTest, MiniCutsceneShowsTheEntriesOfTextsGivenByKey)
{
    // Made under the root like the intro book, so TearDown deletes it with the tree.
    auto* mini = new CMiniCutsceneWnd(&m_Root);
    mini->SetMessageData(nullptr);
    // A key with an entry is replaced by that entry's text; anything else must come back
    // unchanged, including the empty string.
    EXPECT_EQ(mini->ResolveText("MiniCutscene_FoundKingdom_Title"), "A Capital Is Founded");
    // Not a key: as given, a word without an entry too.
    EXPECT_EQ(mini->ResolveText("No_Such_Key"), "No_Such_Key");
    EXPECT_EQ(mini->ResolveText("A new seat"), "A new seat");
    EXPECT_EQ(mini->ResolveText(""), "");
}
