#include "tests/game/Triggers/TriggerTestWorld.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include "engine/Data/GenericXMLWalker.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/AI/AIUnitBehavior.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Quests/ObjectiveDef.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Triggers/CampaignBookPage.h"
#include "game/Triggers/TriggerResultCampaignBook.h"
#include "game/Triggers/TriggerResultSimpleConversation.h"
#include "game/World/IGameContext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using StoryFields = std::vector<std::pair<const char*, const char*>>;

SmartPtr<CGameTriggerResult> MakeStoryResult(int32_t kind, const StoryFields& fields)
{
    SmartPtr<CGameTriggerResult> result;
    result.Attach(CreateTriggerResult(kind));
    for (const auto& field : fields) {
        EXPECT_EQ(result->SetField(field.first, field.second), 1) << field.first;
    }
    return result;
}

std::string StoryElementText(const CGameTriggerResult& result)
{
    CXMLFileCreator writer("Results", nullptr, nullptr, false, true);
    result.WriteElementXML(writer, writer.AddElement(writer.GetRoot(), result.GetElementTag()));
    std::string text;
    EXPECT_EQ(writer.WriteToText(text), S_OK);
    return text;
}

// A result filled from its element as the trigger file reader fills one,
// children through the definitions framework, loading ended.
SmartPtr<CGameTriggerResult> ReadStoryResult(const std::string& xml)
{
    RegisterDataDefTypes();
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str()));
    pugi::xml_node element = document.document_element();
    SmartPtr<CGameTriggerResult> result;
    result.Attach(CreateTriggerResultFromTag(element.name()));
    EXPECT_TRUE(result);
    if (result) {
        static const std::string SOURCE;
        result->SetField("InternalName", element.attribute("InternalName").value());
        CGenericXMLWalker walker(result.Get(), nullptr, SOURCE, 0);
        walker.Walk(element);
        result->OnEndLoadData();
    }
    return result;
}

// The result's element of what StoryElementText wrote.
std::string ResultElement(const std::string& text)
{
    const size_t start = text.find('<', text.find("<Results>") + 1);
    return text.substr(start, text.rfind("</Results>") - start);
}

// The result written into the saved game of that version and read back.
SmartPtr<CGameTriggerResult> SavedAndLoadedStory(CGameTriggerResult& result, int32_t version)
{
    SmartPtr<CGameTriggerResult> loaded;
    loaded.Attach(CreateTriggerResult(result.GetResultType()));
    EXPECT_EQ(LoadFromBytes(*loaded, SaveToBytes(result, version)), 1);
    return loaded;
}

std::vector<std::string> StoryObjectiveTexts(const std::vector<CObjectiveDef*>& objectives)
{
    std::vector<std::string> texts;
    for (CObjectiveDef* objective : objectives) {
        texts.push_back(objective->GetText());
        objective->Release();
    }
    return texts;
}

class CStoryCampaignContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_CAMPAIGN; }
};

const char* const BOOK_XML = R"(<TriggerResultOpenCampaignBook InternalName="Book_Vale">
  <LogText>The vale's chronicle</LogText>
  <ShouldUseJournalScreen>1</ShouldUseJournalScreen>
  <StoryBookPage InternalName="Page_One">
    <LargeHeaderText>Chapter One</LargeHeaderText>
    <BodyText>The snow came early.</BodyText>
    <Sound>Page_Turn</Sound>
    <Objective><Text>A</Text><Icon>a.png</Icon></Objective>
    <Objective><Text>B</Text><IsOptional>1</IsOptional></Objective>
    <Objective><Text>C</Text></Objective>
  </StoryBookPage>
  <StoryBookPage InternalName="Page_Two"><BodyText>Two</BodyText></StoryBookPage>
  <StoryBookPage InternalName="Page_Three"><BodyText>Three</BodyText></StoryBookPage>
</TriggerResultOpenCampaignBook>)";
} // namespace

class TriggerStoryResultTest : public TriggerTest
{
protected:
    void TearDown() override
    {
        for (CUnitType* type : m_Types) {
            RemoveUnitType(type);
        }
        TriggerTest::TearDown();
    }

    size_t LogSize() { return Manager().GetCampaignLog().size(); }
    // The presentation's calls but the campaign log's reports and sounds.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : m_Recording.m_Presentation.m_Calls) {
            if (call.rfind("ShowReportItem ", 0) != 0 && call.rfind("PlaySound Campaign_LogEntryAdded", 0) != 0) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // A registered unit type with the fields.
    CUnitType* AddUnitType(const char* name, const StoryFields& fields)
    {
        auto* type = new CUnitType();
        type->SetInternalName(name, 1);
        for (const auto& field : fields) {
            type->SetField(field.first, field.second);
        }
        EXPECT_EQ(RegisterUnitType(type), 1);
        m_Types.push_back(type);
        return type;
    }

    CScopedRecordingPresentation m_Recording;
    std::vector<CUnitType*> m_Types;
};

// A popup shows only to the local player and only while its required unit
// stands; a destroyed unit counts when ReqUnitAlive is 0.
TEST_F(TriggerStoryResultTest, PopupDialogShowsToTheLocalPlayerWithItsUnit)
{
    SmartPtr<CGameTriggerResult> popup =
        MakeStoryResult(1, {{"Text", "Stones"}, {"Title", "Shrine"}, {"Image", "Shrine.png"}, {"LogText", "Seen"}});
    EXPECT_EQ(popup->Run(m_World->GetPlayer(1), nullptr), 0);
    EXPECT_EQ(popup->Run(nullptr, nullptr), 0);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(LogSize(), 0u);
    EXPECT_EQ(popup->Run(m_World->GetPlayer(0), nullptr), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"ShowAIMessage Shrine|Stones|Shrine.png"});
    EXPECT_EQ(LogSize(), 1u);

    CUnitType* warden = AddUnitType("Warden", {});
    SmartPtr<CGameTriggerResult> guarded = MakeStoryResult(1, {{"Title", "Guard"}, {"ReqUnitTypeName", "warden"}});
    EXPECT_EQ(guarded->Run(m_World->GetPlayer(0), nullptr), 0);
    CUnit* unit = PlaceUnit(1, 20, 3, 3);
    unit->SetUnitType(warden);
    unit->Destroy(1, 1);
    EXPECT_EQ(guarded->Run(m_World->GetPlayer(0), nullptr), 0);
    guarded->SetField("ReqUnitAlive", "0");
    EXPECT_EQ(guarded->Run(m_World->GetPlayer(0), nullptr), 1);
    EXPECT_EQ(Calls().size(), 2u);
}

// A cut-scene without its required unit answers 1 and shows nothing; with
// it the cut-scene is queued and logged.
TEST_F(TriggerStoryResultTest, CutsceneWaitsForItsUnitButAnswersOne)
{
    SmartPtr<CGameTriggerResult> scene = MakeStoryResult(
        6, {{"CutsceneName", "Dawn"}, {"DisplayTitle", "Morning"}, {"DisplayText", "Light"},
            {"ReqUnitTypeName", "Herald"}, {"LogText", "Watched"}});
    EXPECT_EQ(scene->Run(m_World->GetPlayer(1), nullptr), 0);
    EXPECT_EQ(scene->Run(m_World->GetPlayer(0), nullptr), 1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(LogSize(), 0u);

    PlaceUnit(0, 21, 2, 2)->SetUnitType(AddUnitType("Herald", {}));
    EXPECT_EQ(scene->Run(m_World->GetPlayer(0), nullptr), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"ShowCutSceneMessage Dawn|Morning|Light|"});
    EXPECT_EQ(LogSize(), 1u);
}

// The conversation reads its unit type under either name and writes it
// under one that it reads back; its music travels in saved games of the new
// version only.
TEST_F(TriggerStoryResultTest, ConversationKeepsItsUnitTypeAndMusic)
{
    for (const char* element : {"RequiredUnitName", "ReqUnitTypeName"}) {
        SCOPED_TRACE(element);
        SmartPtr<CGameTriggerResult> talk =
            MakeStoryResult(9, {{"ConversationText", "Hail"}, {element, "Herald"}, {"MusicToPlay", "Theme_Vale"}});
        const std::string text = StoryElementText(*talk);
        EXPECT_NE(text.find("<ReqUnitTypeName>Herald</ReqUnitTypeName>"), std::string::npos) << text;
        EXPECT_EQ(text.find("RequiredUnitName"), std::string::npos);
        SmartPtr<CGameTriggerResult> reread = ReadStoryResult(ResultElement(text));
        EXPECT_EQ(StoryElementText(*reread), text);

        SmartPtr<CGameTriggerResult> newer =
            SavedAndLoadedStory(*talk, CGameTriggerResult::SAVE_VERSION_TRIGGER_RESULTS);
        auto* current = dynamic_cast<CGameTriggerResult_SimpleConversation*>(newer.Get());
        SmartPtr<CGameTriggerResult> older =
            SavedAndLoadedStory(*talk, CGameTriggerResult::SAVE_VERSION_TRIGGER_RESULTS - 1);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetRequirement().typeName, "Herald");
        EXPECT_EQ(current->GetMusicToPlay(), "Theme_Vale");
        EXPECT_EQ(dynamic_cast<CGameTriggerResult_SimpleConversation&>(*older).GetMusicToPlay(), "");
    }
}

// A conversation of no set player finds its speaker among every player's
// units and shows to the local player; a missing speaker shows nothing.
TEST_F(TriggerStoryResultTest, ConversationFindsItsSpeaker)
{
    SmartPtr<CGameTriggerResult> talk =
        MakeStoryResult(9, {{"ConversationText", "Hail"}, {"AnswerText", "Well met"}, {"BackgroundImage", "Hall.png"},
                       {"RequiredUnit", "Herald"}, {"MusicToPlay", "Theme"}, {"LogText", "Spoke"}});
    EXPECT_EQ(talk->Run(m_World->GetPlayer(1), nullptr), 1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(LogSize(), 0u);

    PlaceUnit(1, 33, 4, 4)->SetUnitType(AddUnitType("Herald", {}));
    EXPECT_EQ(talk->Run(m_World->GetPlayer(1), nullptr), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"ShowSimpleConversation 0|Hail|Well met|Hall.png|33|Theme"});
    EXPECT_EQ(LogSize(), 1u);

    // A conversing player that does not exist ends it at once.
    talk->SetField("ConversingPlayer", "7");
    EXPECT_EQ(talk->Run(m_World->GetPlayer(1), nullptr), 0);
}

// A book keeps its pages in file order, sorts each page's optional
// objectives out, and writes pages and journal flag back; the saved game
// keeps them too.
TEST_F(TriggerStoryResultTest, CampaignBookKeepsItsPages)
{
    SmartPtr<CGameTriggerResult> read = ReadStoryResult(BOOK_XML);
    auto* book = dynamic_cast<CGameTriggerResult_OpenCampaignBook*>(read.Get());
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetPageCount(), 3u);
    SmartPtr<COpenCampaignBookPage> first;
    first.Attach(book->GetPage(0));
    SmartPtr<COpenCampaignBookPage> last;
    last.Attach(book->GetPage(2));
    EXPECT_EQ(first->GetLargeHeaderText(), "Chapter One");
    EXPECT_EQ(first->GetSound(), "Page_Turn");
    EXPECT_EQ(last->GetBodyText(), "Three");
    std::vector<CObjectiveDef*> required;
    std::vector<CObjectiveDef*> optional;
    first->GetObjectives(required);
    first->GetOptionalObjectives(optional);
    EXPECT_EQ(StoryObjectiveTexts(required), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(StoryObjectiveTexts(optional), std::vector<std::string>{"B"});

    const std::string text = StoryElementText(*book);
    EXPECT_NE(text.find("<ShouldUseJournalScreen>1</ShouldUseJournalScreen>"), std::string::npos) << text;
    SmartPtr<CGameTriggerResult> reread = ReadStoryResult(ResultElement(text));
    EXPECT_EQ(StoryElementText(*reread), text);
    // Saved games keep no result's name: the pages come back with the
    // result's default name.
    SmartPtr<CGameTriggerResult> loaded = SavedAndLoadedStory(*book, TEST_ARCHIVE_VERSION);
    loaded->SetInternalName("Book_Vale", 1);
    std::string unnamed = text;
    for (const char* name : {"Page_One", "Page_Two", "Page_Three"}) {
        unnamed.replace(unnamed.find(name), std::string(name).size(), "DefaultResult");
    }
    EXPECT_EQ(StoryElementText(*loaded), unnamed);

    // A page of a saved game older than the page sound has none.
    SmartPtr<COpenCampaignBookPage> old(new COpenCampaignBookPage());
    ASSERT_EQ(LoadFromBytes(*old, SaveToBytes(*first, COpenCampaignBookPage::LAST_VERSION_WITHOUT_SOUND)), 1);
    EXPECT_EQ(old->GetSound(), "");
    EXPECT_EQ(old->GetBodyText(), "The snow came early.");

    // Cut short, the book fails its load.
    const std::vector<uint8_t> bytes = SaveToBytes(*book, TEST_ARCHIVE_VERSION);
    SmartPtr<CGameTriggerResult> cut;
    cut.Attach(CreateTriggerResult(5));
    EXPECT_EQ(LoadFromBytes(*cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 5)), 0);
}

// A fired book becomes the world's current one and opens as the journal or
// the book; a second replaces it; a missing required unit opens nothing.
TEST_F(TriggerStoryResultTest, CampaignBookOpensAndReplacesTheCurrentBook)
{
    SmartPtr<CGameTriggerResult> journal = ReadStoryResult(BOOK_XML);
    SmartPtr<CGameTriggerResult> plain = MakeStoryResult(5, {{"InternalName", "Book_Plain"}, {"LogText", "Opened"}});
    EXPECT_EQ(journal->Run(nullptr, nullptr), 1);
    EXPECT_EQ(m_World->CampaignBook, journal.Get());
    EXPECT_EQ(plain->Run(nullptr, nullptr), 1);
    EXPECT_EQ(m_World->CampaignBook, plain.Get());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ShowCampaignBook Book_Vale|1", "ShowCampaignBook Book_Plain|0"}));
    EXPECT_EQ(LogSize(), 2u);

    SmartPtr<CGameTriggerResult> guarded = MakeStoryResult(5, {{"ReqUnitTypeName", "Herald"}, {"LogText", "x"}});
    EXPECT_EQ(guarded->Run(nullptr, nullptr), 1);
    EXPECT_EQ(m_World->CampaignBook, plain.Get());
    EXPECT_EQ(LogSize(), 2u);
    m_World->SetCampaignBook(nullptr);
}

// A spawned unit type with two party members: three units on the tile, the
// members in the leader's army, only the leader named for the battle and
// given the behaviour (the last of two). A missing member is warned about;
// an unknown type spawns nothing and logs nothing.
TEST_F(TriggerStoryResultTest, SpawnUnitBringsItsPartyAndBehaviour)
{
    AddUnitType("Wolf", {{"DisplayName", "Wolf"}});
    AddUnitType("Cub", {{"DisplayName", "Cub"}});
    AddUnitType("Packleader", {{"DisplayName", "Pack Leader"}, {"NPCPartyMember", "Wolf"},
                               {"NPCPartyMember", "Ghost"}, {"NPCPartyMember", "Cub"}});
    SmartPtr<CGameTriggerResult> spawn = ReadStoryResult(
        "<TriggerResultSpawnUnit><UnitType>Packleader</UnitType><BattleIdentifier>Den</BattleIdentifier>"
        "<PlayerID>1</PlayerID><TileX>5</TileX><TileY>6</TileY><LogText>Howl</LogText>"
        "<AIUnitBehavior_WaveTowardsTarget InternalName=\"First\"><TargetTileX>1</TargetTileX>"
        "</AIUnitBehavior_WaveTowardsTarget>"
        "<AIUnitBehavior_WaveTowardsTarget InternalName=\"Second\"><TargetTileX>2</TargetTileX>"
        "</AIUnitBehavior_WaveTowardsTarget></TriggerResultSpawnUnit>");
    CTestLog log;
    EXPECT_EQ(spawn->Run(nullptr, nullptr), 1);
    EXPECT_NE(log.Read().find("WARNING: Couldn't find unit type Ghost as party member for new creature Packleader"),
              std::string::npos);
    EXPECT_EQ(LogSize(), 1u);

    std::vector<CUnit*> spawned;
    for (CWorldUnit* entry : m_World->Units) {
        if (auto* unit = dynamic_cast<CUnit*>(entry)) {
            spawned.push_back(unit);
        }
    }
    ASSERT_EQ(spawned.size(), 3u);
    CUnit* leader = spawned[0];
    EXPECT_EQ(leader->GetName(), "Pack Leader");
    EXPECT_EQ(leader->GetBattleIdentifier(), "Den");
    ASSERT_NE(leader->GetAIUnitBehavior(), nullptr);
    EXPECT_STREQ(leader->GetAIUnitBehavior()->GetInternalName(), "Second");
    EXPECT_EQ(leader->GetArmyMemberCount(), 2u);
    for (CUnit* unit : spawned) {
        EXPECT_EQ(unit->GetOwner(), 1);
        EXPECT_EQ(unit->GetTileX(), 5);
        EXPECT_EQ(unit->GetTileY(), 6);
    }
    for (size_t i = 1; i < spawned.size(); ++i) {
        EXPECT_TRUE(spawned[i]->IsInArmy());
        EXPECT_EQ(spawned[i]->GetBattleIdentifier(), "");
        EXPECT_EQ(spawned[i]->GetAIUnitBehavior(), nullptr);
    }

    // The behaviour and the fields the file used to lose come back from the
    // written element and the saved game.
    const std::string text = StoryElementText(*spawn);
    for (const char* element : {"<BattleIdentifier>Den</BattleIdentifier>", "<Level>1</Level>",
                                "<Champion>0</Champion>", "<TargetTileX>2</TargetTileX>"}) {
        EXPECT_NE(text.find(element), std::string::npos) << element << " in " << text;
    }
    EXPECT_EQ(text.find("<TargetTileX>1</TargetTileX>"), std::string::npos);
    SmartPtr<CGameTriggerResult> loaded = SavedAndLoadedStory(*spawn, TEST_ARCHIVE_VERSION);
    loaded->SetInternalName(spawn->GetInternalName(), 1);
    EXPECT_EQ(StoryElementText(*loaded), text);

    SmartPtr<CGameTriggerResult> unknown = MakeStoryResult(8, {{"UnitType", "Dragon"}, {"LogText", "x"}});
    EXPECT_EQ(unknown->Run(nullptr, nullptr), 1);
    EXPECT_EQ(m_World->Units.size(), 3u);
    EXPECT_EQ(LogSize(), 1u);
}

// In a campaign a type hidden there leads no party: its first member leads
// the others and carries the battle identifier.
TEST_F(TriggerStoryResultTest, SpawnUnitInACampaignLetsTheFirstMemberLead)
{
    AddUnitType("Wolf", {{"DisplayName", "Wolf"}});
    AddUnitType("Shade", {{"HideInZarididorur", "1"}, {"NPCPartyMember", "Wolf"}, {"NPCPartyMember", "Wolf"}});
    CStoryCampaignContext campaign;
    SetGameContext(&campaign);
    SmartPtr<CGameTriggerResult> spawn =
        MakeStoryResult(8, {{"UnitType", "Shade"}, {"BattleIdentifier", "Mist"}, {"PlayerID", "0"}, {"TileX", "2"},
                       {"TileY", "2"}});
    EXPECT_EQ(spawn->Run(nullptr, nullptr), 1);
    SetGameContext(nullptr);
    ASSERT_EQ(m_World->Units.size(), 2u);
    auto* leader = dynamic_cast<CUnit*>(m_World->Units.front());
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->GetBattleIdentifier(), "Mist");
    EXPECT_EQ(leader->GetArmyMemberCount(), 1u);
}

// The override gives every living unit of its player the behaviour, or
// clears theirs without one; it writes no log entry.
TEST_F(TriggerStoryResultTest, OverrideBehaviourReachesEveryLivingUnitOfThePlayer)
{
    SmartPtr<CGameTriggerResult> wave = ReadStoryResult(
        "<TriggerResultAIOverrideAllUnitBehavior><PlayerID>1</PlayerID><LogText>Rally</LogText>"
        "<AIUnitBehavior_WaveTowardsTarget InternalName=\"Rally\"><TargetPlayerID>0</TargetPlayerID>"
        "</AIUnitBehavior_WaveTowardsTarget></TriggerResultAIOverrideAllUnitBehavior>");
    CUnit* first = PlaceUnit(1, 40, 2, 2);
    CUnit* fallen = PlaceUnit(1, 41, 3, 2);
    CUnit* stranger = PlaceUnit(0, 42, 4, 2);
    m_World->GetPlayer(1)->AddUnit(first);
    m_World->GetPlayer(1)->AddUnit(fallen);
    m_World->GetPlayer(0)->AddUnit(stranger);
    fallen->Destroy(1, 1);

    EXPECT_EQ(wave->Run(nullptr, nullptr), 1);
    EXPECT_NE(first->GetAIUnitBehavior(), nullptr);
    EXPECT_EQ(fallen->GetAIUnitBehavior(), nullptr);
    EXPECT_EQ(stranger->GetAIUnitBehavior(), nullptr);
    EXPECT_EQ(LogSize(), 0u);

    SmartPtr<CGameTriggerResult> clear = MakeStoryResult(18, {{"PlayerID", "1"}});
    EXPECT_EQ(clear->Run(nullptr, nullptr), 1);
    EXPECT_EQ(first->GetAIUnitBehavior(), nullptr);
    SmartPtr<CGameTriggerResult> nobody = MakeStoryResult(18, {{"PlayerID", "6"}});
    EXPECT_EQ(nobody->Run(nullptr, nullptr), 0);
}
