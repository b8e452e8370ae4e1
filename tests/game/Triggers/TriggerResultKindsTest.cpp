/*
 * Checks what the results of fired triggers do to the game world, and that their fields survive
 * the trigger file and the saved game. Results are built in two ways: MakeResult sets fields one
 * by one on a result of a given kind, while ReadResult walks an XML element and so also picks up
 * nested modifiers. ElementText turns a result back into XML, and the round-trip tests compare
 * those texts instead of single members. The behaviour tests call Run with a player and a firing
 * unit, either of which may be null, then look at its return value, the world and the length of
 * the campaign log. A return of 0 goes with an unchanged log in the cases that check both.
 */
#include "tests/game/Triggers/TriggerTestWorld.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Player/PlayerTestDefinitions.h"

#include "engine/Data/GenericXMLWalker.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/UnitType.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/RecordingPresentation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using FieldList = std::vector<std::pair<const char*, const char*>>;

// Builds a result of the given kind from field names and text values, as they would stand in the
// trigger file. The checks inside are non-fatal because GoogleTest's ASSERT macros need a function
// that returns void, so a refused field is reported by name and the result is still returned.
SmartPtr<CGameTriggerResult> MakeResult(int32_t kind, const FieldList& fields)
{
    SmartPtr<CGameTriggerResult> result;
    result.Attach(CreateTriggerResult(kind));
    for (const auto& field : fields) {
        EXPECT_EQ(result->SetField(field.first, field.second), 1) << field.first;
    }
    return result;
}

// The result's trigger file element as text.
std::string ElementText(const CGameTriggerResult& result)
{
    CXMLFileCreator writer("Results", nullptr, nullptr, false, true);
    // The element goes under the writer's root, so the returned text includes the wrapper. Callers
    // therefore search it for parts or compare it with another text from this same helper.
    result.WriteElementXML(writer, writer.AddElement(writer.GetRoot(), result.GetElementTag()));
    std::string text;
    EXPECT_EQ(writer.WriteToText(text), S_OK);
    return text;
}

// A result of the element's tag filled from the element as the trigger file
// reader fills one, children included.
SmartPtr<CGameTriggerResult> ReadResult(const char* xml)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml));
    // The node only points into the document, which has to stay alive until the walk is done. The
    // result keeps its own data and may outlive both.
    const pugi::xml_node element = document.document_element();
    SmartPtr<CGameTriggerResult> result;
    result.Attach(CreateTriggerResultFromTag(element.name()));
    EXPECT_TRUE(result);
    // An unknown tag is reported above but does not end the caller's test, so the walk is skipped
    // and the empty pointer goes back. Callers that go on to use the result should assert on it
    // first.
    if (result) {
        static const std::string SOURCE;
        CGenericXMLWalker walker(result.Get(), nullptr, SOURCE, 0);
        walker.Walk(document.document_element());
    }
    return result;
}

// A player-wide modifier with an effect that is easy to observe: once applied, Spell_Frost appears
// in the known spells of the player it reached.
const char* const FROST_MODIFIER =
    "<GameModifier><ModType>Player</ModType><Attribute>UnlockSpell</Attribute><StrVal>Spell_Frost</StrVal>"
    "</GameModifier>";

class CLoadingScreens : public IGameStartScreens
{
public:
    bool IsLoadingScreenVisible() const override { return true; }
};
} // namespace

// Gives the tests that run results a world with players, a map and a trigger manager. The field
// round trip below needs none of these and is a plain TEST.
class TriggerResultTest : public TriggerTest
{
protected:
    // Serves as a before-and-after count: a result that acts with a LogText adds one entry, a
    // result that finds no player or target adds none.
    size_t LogSize() { return Manager().GetCampaignLog().size(); }

    // Freed by the last release (the units hold the others).
    static SmartPtr<CUnitType> MakeUnitType(const char* name)
    {
        SmartPtr<CUnitType> type(new CUnitType());
        type->SetKeepAlive(0);
        type->SetInternalName(name, 1);
        return type;
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so definitions
    // added in a test body outlast the teardown.
    CTestPlayerDefinitions m_Definitions;
};

// Each kind keeps every field through the trigger file and the saved
// game.
TEST(TriggerResultKinds, FieldsTravelThroughXMLAndSavedGames)
{
    // Pairs a kind number with the fields that kind accepts. The values are compared as text, so
    // they must be spelled the way the writer prints them, such as "-50". The kinds that carry
    // modifiers have their own test further down, since their children come from an XML walk and
    // not from SetField.
    const std::vector<std::pair<int32_t, FieldList>> cases = {
        {0, {{"TileX", "4"}, {"TileY", "5"}, {"Radius", "3"}, {"LogText", "Seen"}, {"NotifierTileX", "1"},
             {"NotifierTileY", "2"}}},
        {2, {{"QuestName", "Errand"}, {"PlayerID", "1"}, {"LogText", "Asked"}, {"NotifierTileX", "5"},
             {"NotifierTileY", "4"}}},
        {3, {{"TechName", "Tech_HedgeLore"}, {"PlayerID", "1"}, {"LogText", "Learned"}, {"NotifierTileX", "6"},
             {"NotifierTileY", "7"}}},
        {4, {{"ResourceName", "Gold"}, {"Change", "-50"}, {"PlayerID", "0"}, {"LogText", "Paid"},
             {"NotifierTileX", "8"}, {"NotifierTileY", "9"}}},
        {19, {{"UnitType", "Warden"}, {"LogText", "Fallen"}, {"NotifierTileX", "3"}, {"NotifierTileY", "2"}}},
        {20, {{"Sound", "Horn"}, {"PlayCount", "3"}}},
        {1, {{"Text", "Stones"}, {"Title", "Shrine"}, {"Image", "Shrine.png"}, {"ReqUnitTypeName", "Warden"},
             {"ReqUnitAlive", "0"}, {"ReqUnitOwner", "1"}, {"LogText", "Seen"}, {"NotifierTileX", "4"},
             {"NotifierTileY", "5"}}},
        {6, {{"CutsceneName", "Dawn"}, {"DisplayTitle", "Morning"}, {"DisplayText", "Light"},
             {"ReqUnitTypeName", "Warden"}, {"ReqUnitAlive", "1"}, {"ReqUnitOwner", "0"}, {"LogText", "Watched"},
             {"NotifierTileX", "2"}, {"NotifierTileY", "3"}}},
        {5, {{"ReqUnitTypeName", "Warden"}, {"ReqUnitAlive", "0"}, {"ReqUnitOwner", "1"}, {"LogText", "Read"},
             {"NotifierTileX", "7"}, {"NotifierTileY", "8"}, {"ShouldUseJournalScreen", "1"}}},
        {8, {{"UnitType", "Wolf"}, {"UnitName", "Greyfang"}, {"BattleIdentifier", "Den"}, {"PlayerID", "1"},
             {"TileX", "4"}, {"TileY", "6"}, {"WanderRadius", "3"}, {"Level", "2"}, {"Champion", "1"},
             {"LogText", "Howl"}, {"NotifierTileX", "4"}, {"NotifierTileY", "6"}}},
        {18, {{"PlayerID", "1"}, {"LogText", "Rally"}, {"NotifierTileX", "3"}, {"NotifierTileY", "1"}}},
    };
    for (const auto& [kind, fields] : cases) {
        SCOPED_TRACE(kind);
        SmartPtr<CGameTriggerResult> result = MakeResult(kind, fields);
        // The lower-case spelling is accepted too: the name shows up in the InternalName attribute
        // checked below.
        result->SetField("internalname", "Named");
        EXPECT_EQ(result->GetResultType(), kind);
        EXPECT_EQ(FindTriggerResultKind(result->GetElementTag()), kind);
        const std::string text = ElementText(*result);
        for (const auto& field : fields) {
            // The brackets on both sides pin down the whole value and tag. For TileX 4 the search
            // is for ">4</TileX>", which neither a value of 14 nor a NotifierTileX element can
            // satisfy.
            EXPECT_NE(text.find(std::string(">") + field.second + "</" + field.first + ">"), std::string::npos)
                << field.first << " in " << text;
        }
        EXPECT_NE(text.find("InternalName=\"Named\""), std::string::npos);

        SmartPtr<CGameTriggerResult> loaded;
        loaded.Attach(CreateTriggerResult(kind));
        const std::vector<uint8_t> bytes = SaveToBytes(*result, TEST_ARCHIVE_VERSION);
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
        // The name is not part of the saved record, so it is set again here; without it the two
        // texts would differ in their InternalName attribute even though all fields match.
        loaded->SetInternalName("Named", 1);
        EXPECT_EQ(ElementText(*loaded), text);

        // A record cut short fails its load.
        SmartPtr<CGameTriggerResult> cut;
        cut.Attach(CreateTriggerResult(kind));
        EXPECT_EQ(LoadFromBytes(*cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 2)), 0);
    }
}

// Lifting the fog reveals the circle for the trigger's player and logs;
// without a player it does nothing.
TEST_F(TriggerResultTest, LiftFOWRevealsTheCircleForThePlayer)
{
    CTileVisibilityGrid* grid = m_Mapper->GetVisibilityGrid();
    ASSERT_NE(grid, nullptr);
    SmartPtr<CGameTriggerResult> result =
        MakeResult(0, {{"TileX", "5"}, {"TileY", "5"}, {"Radius", "2"}, {"LogText", "The vale opens."}});
    // Without a player there is nobody to reveal the tiles for, so the run reports 0 and leaves
    // both the log and the grid alone.
    EXPECT_EQ(result->Run(nullptr, nullptr), 0);
    EXPECT_EQ(LogSize(), 0u);
    EXPECT_FALSE(grid->IsTileExplored(5, 5, 0));

    EXPECT_EQ(result->Run(m_World->GetPlayer(0), nullptr), 1);
    EXPECT_EQ(LogSize(), 1u);
    EXPECT_TRUE(grid->IsTileExplored(5, 5, 0));
    // Tile 6,5 is one step from the centre and inside the radius of 2, while 12,12 is seven tiles
    // away on both axes. Exploration is kept per player, so player 1 still has not explored the
    // centre.
    EXPECT_TRUE(grid->IsTileExplored(6, 5, 0));
    EXPECT_FALSE(grid->IsTileExplored(12, 12, 0));
    EXPECT_FALSE(grid->IsTileExplored(5, 5, 1));

    // A circle off the map reveals nothing and does not fail.
    SmartPtr<CGameTriggerResult> outside = MakeResult(0, {{"TileX", "-40"}, {"TileY", "900"}, {"Radius", "3"}});
    EXPECT_EQ(outside->Run(m_World->GetPlayer(1), nullptr), 1);
}

// Resources change for the player at PlayerID, a negative change lowering
// the stock; a missing player changes nothing and writes nothing.
TEST_F(TriggerResultTest, ChangeResourceAmountActsOnThePlayerAtPlayerID)
{
    m_Definitions.AddResource("Gold", {1, 0});
    CPlayer* second = m_World->GetPlayer(1);
    second->AdjustResource("Gold", 120.0f, 0, 0.0f, 0);

    SmartPtr<CGameTriggerResult> pay =
        MakeResult(4, {{"ResourceName", "Gold"}, {"Change", "-50"}, {"PlayerID", "1"}, {"LogText", "Tithe"}});
    // Player 0 is passed in but PlayerID names player 1, which shows that the field picks the
    // player and the argument does not. The stock goes from 120 to 120 - 50 = 70, and player 0
    // stays at 0.
    EXPECT_EQ(pay->Run(m_World->GetPlayer(0), nullptr), 1);
    EXPECT_FLOAT_EQ(second->GetResourceAmount("Gold"), 70.0f);
    EXPECT_FLOAT_EQ(m_World->GetPlayer(0)->GetResourceAmount("Gold"), 0.0f);
    EXPECT_EQ(LogSize(), 1u);

    // One index below the range and two beyond it. A valid player is passed to Run each time, so
    // the 0 comes from PlayerID alone.
    for (const char* id : {"-1", "2", "99"}) {
        SmartPtr<CGameTriggerResult> lost =
            MakeResult(4, {{"ResourceName", "Gold"}, {"Change", "10"}, {"PlayerID", id}, {"LogText", "x"}});
        EXPECT_EQ(lost->Run(second, nullptr), 0) << id;
    }
    EXPECT_FLOAT_EQ(second->GetResourceAmount("Gold"), 70.0f);
    EXPECT_EQ(LogSize(), 1u);
}

// Unlocking a technology needs the player at PlayerID; an unknown name
// teaches nothing but the entry is still logged.
TEST_F(TriggerResultTest, UnlockTechNeedsItsPlayer)
{
    SmartPtr<CGameTriggerResult> lost = MakeResult(3, {{"TechName", "Tech_None"}, {"PlayerID", "5"}, {"LogText", "x"}});
    EXPECT_EQ(lost->Run(m_World->GetPlayer(0), nullptr), 0);
    EXPECT_EQ(LogSize(), 0u);

    SmartPtr<CGameTriggerResult> unknown =
        MakeResult(3, {{"TechName", "Tech_None"}, {"PlayerID", "1"}, {"LogText", "Nothing learned"}});
    // No player is passed, yet the run succeeds because the result looks up player 1 itself. The
    // return value tells that the player was found, not that a technology was learned.
    EXPECT_EQ(unknown->Run(nullptr, nullptr), 1);
    EXPECT_EQ(LogSize(), 1u);
}

// The living unit of the type with the lowest id dies; with none left the
// result does nothing and logs nothing.
TEST_F(TriggerResultTest, KillChampionTakesTheLowestIdOfTheType)
{
    SmartPtr<CUnitType> warden = MakeUnitType("Warden");
    SmartPtr<CUnitType> scout = MakeUnitType("Scout");
    // The warden with the higher id is placed first, so taking units in order of placement would
    // kill the wrong one. The scout has the lowest id of all, 10, and must be passed over for its
    // type.
    CUnit* later = PlaceUnit(1, 40, 2, 2);
    CUnit* first = PlaceUnit(0, 30, 3, 3);
    CUnit* other = PlaceUnit(0, 10, 4, 4);
    later->SetUnitType(warden.Get());
    first->SetUnitType(warden.Get());
    other->SetUnitType(scout.Get());

    // The type was registered on the units as "Warden"; the upper-case spelling shows that names
    // match without regard to case.
    SmartPtr<CGameTriggerResult> kill = MakeResult(19, {{"UnitType", "WARDEN"}, {"LogText", "The warden falls."}});
    EXPECT_EQ(kill->Run(nullptr, nullptr), 1);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_FALSE(later->IsDestroyed());
    // The same result can run again. Unit 30 is already destroyed and is skipped, so this run
    // takes unit 40.
    EXPECT_EQ(kill->Run(nullptr, nullptr), 1);
    EXPECT_TRUE(later->IsDestroyed());
    EXPECT_EQ(LogSize(), 2u);

    EXPECT_EQ(kill->Run(nullptr, nullptr), 0);
    EXPECT_EQ(LogSize(), 2u);
    EXPECT_FALSE(other->IsDestroyed());
    SmartPtr<CGameTriggerResult> nameless = MakeResult(19, {{"LogText", "x"}});
    EXPECT_EQ(nameless->Run(nullptr, nullptr), 0);
}

// The sound plays its count through the presentation, but not while the
// loading screen shows.
TEST_F(TriggerResultTest, PlaySoundGoesThroughThePresentation)
{
    CScopedRecordingPresentation recording;
    SmartPtr<CGameTriggerResult> horn = MakeResult(20, {{"Sound", "Horn"}, {"PlayCount", "3"}});
    EXPECT_EQ(horn->Run(nullptr, nullptr), 1);
    // The play count travels as an argument of a single call; the sound is not requested three
    // times.
    EXPECT_EQ(recording.m_Presentation.m_Calls, std::vector<std::string>{"PlaySound Horn|3|1"});

    CLoadingScreens loading;
    // The global pointer refers to a local object, so it must be cleared before the test returns.
    // Only a non-fatal check stands in between, which means a failure there still reaches the
    // reset.
    SetGameStartScreens(&loading);
    // Staying silent under the loading screen still counts as a successful run, so the return
    // value is 1 while the number of recorded calls does not grow.
    EXPECT_EQ(horn->Run(nullptr, nullptr), 1);
    SetGameStartScreens(nullptr);
    EXPECT_EQ(recording.m_Presentation.m_Calls.size(), 1u);
}

// The modifier kinds read their "GameModifier" children from the trigger
// file and carry them, with their own fields, through the saved game.
TEST_F(TriggerResultTest, ModifierKindsKeepTheirModifiers)
{
    // The first element holds two modifiers, so a load that keeps only one of them would show up
    // in the text comparison below.
    const std::vector<std::string> elements = {
        std::string("<TriggerResultApplyGameModifierToPlayer><PlayerID>1</PlayerID><LogText>Gift</LogText>") +
            FROST_MODIFIER + FROST_MODIFIER + "</TriggerResultApplyGameModifierToPlayer>",
        std::string("<TriggerResultApplyGameModifierToUnit><PlayerID>0</PlayerID><UnitType>Warden</UnitType>"
                    "<ReqUnitOwner>1</ReqUnitOwner><NotifierTileX>4</NotifierTileX>") +
            FROST_MODIFIER + "</TriggerResultApplyGameModifierToUnit>",
        std::string("<TriggerResultApplyGameModifierToTile><PlayerID>1</PlayerID><TileX>3</TileX><TileY>9</TileY>") +
            FROST_MODIFIER + "</TriggerResultApplyGameModifierToTile>",
    };
    for (const std::string& xml : elements) {
        SCOPED_TRACE(xml);
        SmartPtr<CGameTriggerResult> result = ReadResult(xml.c_str());
        ASSERT_TRUE(result);
        const std::string text = ElementText(*result);
        EXPECT_NE(text.find("<StrVal>Spell_Frost</StrVal>"), std::string::npos) << text;

        SmartPtr<CGameTriggerResult> loaded;
        loaded.Attach(CreateTriggerResult(result->GetResultType()));
        const std::vector<uint8_t> bytes = SaveToBytes(*result, TEST_ARCHIVE_VERSION);
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
        // No name has to be restored here: the elements give none, so both results carry the name
        // of their kind.
        EXPECT_EQ(ElementText(*loaded), text);
        // Read from a saved game it carries its kind's own name.
        EXPECT_NE(std::string(loaded->GetInternalName()).find("Result"), std::string::npos);

        SmartPtr<CGameTriggerResult> cut;
        cut.Attach(CreateTriggerResult(result->GetResultType()));
        EXPECT_EQ(LoadFromBytes(*cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 3)), 0);
    }
}

// A player result acts only for the player at PlayerID; a unit result acts
// on the named type's unit, or on the firing unit without a type.
TEST_F(TriggerResultTest, ModifierKindsFindTheirTargets)
{
    SmartPtr<CGameTriggerResult> toPlayer = ReadResult(
        (std::string("<TriggerResultApplyGameModifierToPlayer><PlayerID>1</PlayerID><LogText>Gift</LogText>") +
         FROST_MODIFIER + "</TriggerResultApplyGameModifierToPlayer>")
            .c_str());
    CPlayer* first = m_World->GetPlayer(0);
    CPlayer* second = m_World->GetPlayer(1);
    // For this kind PlayerID acts as a filter on the player passed in. It does not look up player
    // 1 on its own, so another player or none gives 0 and no log entry.
    EXPECT_EQ(toPlayer->Run(first, nullptr), 0);
    EXPECT_EQ(toPlayer->Run(nullptr, nullptr), 0);
    EXPECT_TRUE(first->GetKnownSpells().empty());
    EXPECT_EQ(LogSize(), 0u);
    EXPECT_EQ(toPlayer->Run(second, nullptr), 1);
    EXPECT_EQ(second->GetKnownSpells(), std::vector<std::string>{"Spell_Frost"});
    EXPECT_EQ(LogSize(), 1u);

    // A player-wide modifier cast on a unit reaches the unit's owner.
    SmartPtr<CUnitType> warden = MakeUnitType("Warden");
    CUnit* guard = PlaceUnit(1, 12, 2, 2);
    guard->SetUnitType(warden.Get());
    CUnit* scout = PlaceUnit(0, 13, 3, 3);
    SmartPtr<CGameTriggerResult> toNamed = ReadResult(
        (std::string("<TriggerResultApplyGameModifierToUnit><UnitType>Warden</UnitType><ReqUnitOwner>0</ReqUnitOwner>"
                     "<LogText>Touched</LogText>") +
         FROST_MODIFIER + "</TriggerResultApplyGameModifierToUnit>")
            .c_str());
    // No warden of player 0: nothing applied, the entry still logged.
    EXPECT_EQ(toNamed->Run(first, scout), 1);
    // The firing scout belongs to player 0, so falling back to it would have taught this player
    // the spell. The empty list shows that a named type without a match is not replaced by the
    // firing unit.
    EXPECT_TRUE(first->GetKnownSpells().empty());
    EXPECT_EQ(LogSize(), 2u);

    SmartPtr<CGameTriggerResult> toFiring = ReadResult(
        (std::string("<TriggerResultApplyGameModifierToUnit>") + FROST_MODIFIER +
         "</TriggerResultApplyGameModifierToUnit>")
            .c_str());
    EXPECT_EQ(toFiring->Run(second, nullptr), 0);
    // The spell goes to player 0, the scout's owner, although player 1 is passed in.
    EXPECT_EQ(toFiring->Run(second, scout), 1);
    EXPECT_EQ(first->GetKnownSpells(), std::vector<std::string>{"Spell_Frost"});

    // A tile result needs the player at PlayerID, not a sovereign.
    SmartPtr<CGameTriggerResult> toTile =
        MakeResult(12, {{"PlayerID", "3"}, {"TileX", "4"}, {"TileY", "4"}, {"LogText", "Marked"}});
    EXPECT_EQ(toTile->Run(first, nullptr), 0);
    toTile->SetField("PlayerID", "1");
    EXPECT_EQ(toTile->Run(nullptr, nullptr), 1);
    // The third entry is "Marked", after "Gift" and "Touched". The result for the firing unit has
    // no LogText and added nothing.
    EXPECT_EQ(LogSize(), 3u);
}
