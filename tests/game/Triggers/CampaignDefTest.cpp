/*
 * Checks campaign definitions as they are read from XML, set field by field, carried through the
 * binary image, and looked up or reset in the global list. Describe flattens a definition into one
 * line of text, which the XML test compares with a literal and the round trip compares before and
 * after. List lookups return an added reference that Borrow gives back at once, so the plain
 * pointers held by the tests are good only while the list keeps the definition.
 */
#include "game/Triggers/CampaignDef.h"

#include "game/Shell/PlayerSettings.h"
#include "game/Triggers/CampaignChapterDef.h"
#include "game/Triggers/CampaignDefList.h"
#include "game/Triggers/StoryEntry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Leaves out some fields that Describe prints, such as Description, Image_Square and the
// production modifier, so the expected text pins their defaults as well as the values read.
const char* const CAMPAIGN_SCENARIO_XML =
    "<Campaigns><Campaign InternalName='Vale1'>"
    "<Map>Vale_Map</Map><PlayerFaction>Faction_A</PlayerFaction><PlayerSovereign>Sov_A</PlayerSovereign>"
    "<DisplayName>Vale</DisplayName><Image_Wide>w.png</Image_Wide><OutroMovie>out.mkv</OutroMovie>"
    "<LoadingScreenTips>Tip</LoadingScreenTips><StartingMusicTheme>Theme</StartingMusicTheme>"
    "<AutoSaveName>ValeSave</AutoSaveName><NextCampaignScenario>Vale2</NextCampaignScenario>"
    "<StartingYear>612</StartingYear><ResearchCostMod>80</ResearchCostMod><HunterRange>12</HunterRange>"
    "<AllowNormalVictories>false</AllowNormalVictories><ShowGridOnWater>True</ShowGridOnWater>"
    "<AutoTurn>1</AutoTurn><IsTutorial>1</IsTutorial><CreatureAttackDecisionMultiplier>1.5"
    "</CreatureAttackDecisionMultiplier><IsStartingCampaignScenario>0</IsStartingCampaignScenario>"
    "<PlaceableGoodieHut>Hut_A</PlaceableGoodieHut><PlaceableGoodieHut>Hut_B</PlaceableGoodieHut>"
    "<PlaceableQuestLocation>Loc_A</PlaceableQuestLocation>"
    "<RecruitCostOverride>NPC_Maelis,15</RecruitCostOverride><RecruitCostOverride>NPC_Tobin</RecruitCostOverride>"
    "<CampaignChapter InternalName='Ch1'><DisplayName>One</DisplayName><ChapterID>1</ChapterID></CampaignChapter>"
    "<AIPlayerSettings InternalName='Rival'><Sovereign>Sov_B</Sovereign><Faction>Faction_B</Faction>"
    "<TeamID>2</TeamID></AIPlayerSettings>"
    "<StoryEntry InternalName='Story1'><Title>T</Title><NextStory>Story2</NextStory></StoryEntry>"
    "<StoryEntry InternalName='Story2'><Title>U</Title></StoryEntry>"
    "</Campaign></Campaigns>";

// Gives back the reference the lookup added and returns the bare pointer; null passes through. The
// list's own reference keeps the object alive, so the result must not be used after the
// definitions are unloaded.
CCampaignDef* Borrow(CCampaignDef* def)
{
    if (def != nullptr) {
        def->Release();
    }
    return def;
}

// Every field a round trip must keep, children included.
std::string Describe(const CCampaignDef& def)
{
    std::string text = std::string(def.GetInternalName());
    // Each text gets its bar even when empty, so an unset field still holds its place:
    // "Vale||w.png" has the empty Description in the middle. The result of GetText is dereferenced
    // unchecked, so this list may hold only tags it knows.
    for (const char* tag : {"Map", "PlayerFaction", "PlayerSovereign", "DisplayName", "Description", "Image_Wide",
                            "Image_Square", "IntroMovie", "OutroMovie", "LoadingScreenTips", "StartingMusicTheme",
                            "YouLoseText", "YouWinText", "NextCampaignScenario", "AutoSaveName"}) {
        text += "|" + *def.GetText(tag);
    }
    for (int32_t value : {def.GetStartingYear(), def.GetResearchCostMod(), def.GetProductionCostMod(),
                          def.GetHunterRange(), def.GetForceAIWonderingRadius(),
                          def.GetIsStartingCampaignScenario(), int32_t(def.AllowsNormalVictories()),
                          int32_t(def.ShowsGridOnWater()), int32_t(def.IsAutoTurn()), int32_t(def.IsTutorial()),
                          int32_t(def.CanBuildCities())}) {
        text += "|" + std::to_string(value);
    }
    // std::to_string prints six decimals, so 1.5 becomes "1.500000" in the expected text.
    text += "|" + std::to_string(def.GetCreatureAttackDecisionMultiplier());
    for (const std::string& hut : def.GetPlaceableGoodieHuts()) {
        text += "|hut " + hut;
    }
    for (const std::string& location : def.GetPlaceableQuestLocations()) {
        text += "|location " + location;
    }
    for (const CCampaignChapterDef* chapter : def.GetChapters()) {
        text += "|chapter " + std::string(chapter->GetInternalName()) + " " + chapter->GetDisplayName() + " " +
                std::to_string(chapter->GetChapterID());
    }
    for (int32_t i = 0; i < def.GetPlayerSettingsCount(); ++i) {
        CPlayerSettings* player = def.GetPlayerSettings(i);
        text += "|player " + player->GetSovereign() + " " + player->GetFaction() + " " +
                std::to_string(player->GetTeam());
        // GetPlayerSettings adds a reference for the caller, unlike the chapter and story lists,
        // whose pointers are used as they are.
        player->Release();
    }
    for (const CStoryEntry* story : def.GetStoryEntries()) {
        text += "|story " + std::string(story->GetInternalName()) + " " + story->GetNextStory();
    }
    int32_t cost = -1;
    for (const char* unit : {"NPC_Maelis", "NPC_Tobin"}) {
        // Keeps an override of 0 apart from no override at all: the first prints "cost 0", the
        // second "no cost".
        text += def.GetRecruitCostOverride(unit, cost) != 0 ? "|cost " + std::to_string(cost) : "|no cost";
    }
    return text;
}

using CampaignDefTest = CDefinitionsTest;
} // namespace

TEST_F(CampaignDefTest, XmlFillsTheFieldsChildrenAndOverrides)
{
    ReadXml(CAMPAIGN_SCENARIO_XML);
    ASSERT_EQ(GetCampaignDefCount(), 1);
    CCampaignDef* def = Borrow(FindCampaignDef("Vale1"));
    ASSERT_NE(def, nullptr);
    // The numbers mix read values and defaults: 612, 80 and 12 come from the XML, while 100
    // (production), -1 (radius) and the last 1 (cities) are defaults. "false" reads as 0, and both
    // "True" and "1" read as 1. NPC_Tobin has no number after its name and gets cost 0.
    EXPECT_EQ(Describe(*def), "Vale1|Vale_Map|Faction_A|Sov_A|Vale||w.png|||out.mkv|Tip|Theme|||Vale2|ValeSave|"
                              "612|80|100|12|-1|0|0|1|1|1|1|1.500000|hut Hut_A|hut Hut_B|location Loc_A|"
                              "chapter Ch1 One 1|player Sov_B Faction_B 2|story Story1 Story2|story Story2 |"
                              "cost 15|cost 0");
    EXPECT_EQ(def->IsGoodieHutPlaceable("Hut_B"), 1);
    EXPECT_EQ(def->IsGoodieHutPlaceable("hut_b"), 0) << "exact comparison";
    // The children are found by type and name; another type finds nothing.
    CDataDefObject* chapter = def->FindChild(CCampaignChapterDef::TAG, "ch1");
    // "ch1" finds "Ch1", so child names match without regard to letter case, unlike the goodie
    // huts above. The found child comes with a reference that has to be released.
    ASSERT_NE(chapter, nullptr);
    chapter->Release();
    EXPECT_EQ(def->FindChild(CStoryEntry::TAG, "Ch1"), nullptr);
    // The scenario has one computer player, so index 1 is just past the end and gives null.
    EXPECT_EQ(def->GetPlayerSettings(1), nullptr);
}

TEST_F(CampaignDefTest, RecruitCostOverridesAndRejectedFields)
{
    struct SCase
    {
        const char* value;
        const char* unit;
        int found;
        int32_t cost;
    };
    // The text before the first comma is the unit and the part up to the next comma is the cost:
    // "NPC_Maelis,15,20" gives 15, and a missing or empty cost gives 0. An empty unit name is
    // stored like any other. The last row differs in letter case, so nothing is found and cost
    // keeps its starting -1.
    const SCase cases[] = {
        {"NPC_Maelis,15", "NPC_Maelis", 1, 15},
        {"NPC_Maelis", "NPC_Maelis", 1, 0},
        {"NPC_Maelis,", "NPC_Maelis", 1, 0},
        {"NPC_Maelis,15,20", "NPC_Maelis", 1, 15},
        {",7", "", 1, 7},
        {"NPC_Maelis,15", "npc_maelis", 0, -1},
    };
    for (const SCase& c : cases) {
        // A fresh definition for each row keeps an override of one row from answering the lookup
        // of the next.
        CCampaignDef def;
        ASSERT_EQ(def.SetField("RecruitCostOverride", c.value), 1) << c.value;
        int32_t cost = -1;
        EXPECT_EQ(def.GetRecruitCostOverride(c.unit, cost), c.found) << c.value;
        EXPECT_EQ(cost, c.cost) << c.value;
    }
    // A repeated name overwrites its cost.
    CCampaignDef def;
    def.SetField("RecruitCostOverride", "NPC_Maelis,15");
    def.SetField("RecruitCostOverride", "NPC_Maelis,40");
    int32_t cost = 0;
    ASSERT_EQ(def.GetRecruitCostOverride("NPC_Maelis", cost), 1);
    EXPECT_EQ(cost, 40);
    // Tags are matched exactly; empty tags and values are not taken.
    EXPECT_EQ(def.SetField("map", "x"), 0);
    EXPECT_EQ(def.SetField("Map", ""), 0);
    EXPECT_EQ(def.SetField("", "x"), 0);
    EXPECT_EQ(def.SetField("Frame", "x"), 0);
    // The refused calls must also have left the map untouched, not merely returned 0.
    EXPECT_EQ(def.GetMap(), "");
}

TEST_F(CampaignDefTest, ImageRoundTripKeepsEveryField)
{
    ReadXml(CAMPAIGN_SCENARIO_XML);
    ReadXml("<Campaigns><Campaign InternalName='Vale2'><Map>Other</Map></Campaign></Campaigns>");
    std::vector<std::string> before;
    // The descriptions are taken as strings now, because the definitions themselves are gone after
    // the unload below.
    for (int32_t i = 0; i < GetCampaignDefCount(); ++i) {
        before.push_back(Describe(*Borrow(GetCampaignDefByIndex(i))));
    }
    // The image has to be written while the definitions are loaded. Unloading them before the
    // load, and checking for a count of 0, ensures that what is compared afterwards came from the
    // stream.
    auto reader = MakeReadableStream([](CSaveArchive& archive) { SaveAllDefinitions(&archive); });
    UnloadAllDefinitions();
    ASSERT_EQ(GetCampaignDefCount(), 0);
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);
    ASSERT_EQ(GetCampaignDefCount(), 2);
    for (int32_t i = 0; i < GetCampaignDefCount(); ++i) {
        // Comparing index by index also demands that the image keeps the order of the list. With
        // two records, a first one read too short or too long would spoil the second.
        EXPECT_EQ(Describe(*Borrow(GetCampaignDefByIndex(i))), before[size_t(i)]);
    }
}

TEST_F(CampaignDefTest, OlderImagesKeepTheDefaultsOfLaterFields)
{
    struct SCase
    {
        const char* name;
        int32_t expectedTutorial;
    };
    // Version 200 streams end the texts before the tips and the auto-save
    // name and hold neither the hunter range, the grid, the bound champions
    // nor the tutorial flag.
    for (const SCase& c : {SCase{"SundermoorTutorial1", 1}, SCase{"Vale1", 0}}) {
        CCampaignDef source;
        source.SetInternalName(c.name, 1);
        auto reader = MakeReadableStream(
            [&source](CSaveArchive& archive) {
                // The block opens with its number of definitions, here one.
                archive.WriteInt32(1);
                // The qualified call writes the base class's part alone; the campaign's own fields
                // follow by hand in the older order.
                source.CDataDefObject::Save(&archive);
                // The third of these twelve texts is the one that must come back as the map, so a
                // text too many or too few before it would show.
                for (int i = 0; i < 12; ++i) {
                    archive.WriteString(i == 2 ? "OldMap" : "");
                }
                archive.WriteString("tips");   // above 157: read as the tips
                archive.WriteString("theme");
                for (int32_t value : {-1, -1, 70, 90}) {   // radius, year, research, production
                    archive.WriteInt32(value);
                }
                // Only the first flag is 0, and it must come back as normal victories not allowed;
                // a reader one value off would pick up a 1 instead.
                for (int i = 0; i < 14; ++i) {   // victories .. creatures form armies
                    archive.WriteInt32(i == 0 ? 0 : 1);
                }
                archive.WriteFloat(2.0f);
                for (int i = 0; i < 6; ++i) {   // children, overrides and the two lists
                    archive.WriteInt32(0);
                }
            },
            200);
        ASSERT_EQ(LoadCampaignDefs(*reader), 1) << c.name;
        CCampaignDef* loaded = Borrow(GetCampaignDefByIndex(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetMap(), "OldMap");
        // The stream holds no hunter range, so this is the default of 25.
        EXPECT_EQ(loaded->GetHunterRange(), 25);
        EXPECT_EQ(loaded->GetResearchCostMod(), 70);
        EXPECT_EQ(loaded->GetAutoSaveName(), "");
        EXPECT_FALSE(loaded->AllowsNormalVictories());
        EXPECT_EQ(int32_t(loaded->IsTutorial()), c.expectedTutorial) << c.name;
        EXPECT_EQ(loaded->GetCreatureAttackDecisionMultiplier(), 2.0f);
        // Empties the list, so that index 0 in the next pass is that pass's own record.
        UnloadCampaignDefs();
    }
}

TEST_F(CampaignDefTest, ListLookupsReuseAndFailures)
{
    CTestLog log;
    ReadXml(CAMPAIGN_SCENARIO_XML);
    // A second element of the name adds to the first.
    ReadXml("<Campaigns><Campaign InternalName='Vale1'><IntroMovie>in.mkv</IntroMovie></Campaign></Campaigns>");
    ASSERT_EQ(GetCampaignDefCount(), 1);
    // Asking for a new definition under a name already in the list returns the existing one: it
    // still has both the map and the movie, and the count stays 1.
    CCampaignDef* def = Borrow(NewCampaignDef("Vale1"));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(*def->GetText("IntroMovie"), "in.mkv");
    EXPECT_EQ(def->GetMap(), "Vale_Map");
    EXPECT_EQ(GetCampaignDefCount(), 1);
    EXPECT_EQ(FindCampaignDef("vale1"), nullptr) << "letter case counts";
    EXPECT_EQ(FindCampaignDef(nullptr), nullptr);
    EXPECT_EQ(GetCampaignDefByIndex(1), nullptr);

    // Reset keeps the name, the map and the faction; the lists and the
    // reset fields go back to their defaults.
    ResetCampaignDefs();
    EXPECT_EQ(def->GetMap(), "Vale_Map");
    EXPECT_TRUE(def->GetChapters().empty());
    EXPECT_EQ(def->GetPlayerSettingsCount(), 0);
    // The XML set this to 0 and the hunter range to 12; 1 and 25 are the defaults that the reset
    // brings back.
    EXPECT_EQ(def->GetIsStartingCampaignScenario(), 1);
    EXPECT_EQ(def->GetNextCampaignScenario(), "");
    EXPECT_EQ(def->GetHunterRange(), 25);

    // Short and hostile blocks leave no def behind.
    auto hostile = MakeReadableStream([](CSaveArchive& archive) { archive.WriteInt32(0x7FFFFFFF); });
    // Announces two definitions but holds one, so reading runs out in the second. It is written
    // before the unload because it saves from def, which the unload invalidates.
    auto shortBlock = MakeReadableStream([def](CSaveArchive& archive) {
        archive.WriteInt32(2);
        def->Save(&archive);
    });
    UnloadCampaignDefs();
    EXPECT_EQ(LoadCampaignDefs(*hostile), 0);
    EXPECT_EQ(LoadCampaignDefs(*shortBlock), 0);
    // The complete first record of the short block must be dropped as well, not kept as a partial
    // result.
    EXPECT_EQ(GetCampaignDefCount(), 0);
    EXPECT_GE(log.Count("ERROR: Campaign: the definition block could not be read"), 2u);
}

TEST_F(CampaignDefTest, SampleCampaignChainsTwoScenarios)
{
    ReadXml(ReadDataFile("English/Campaigns.xml"), "Campaigns.xml");
    CCampaignDef* first = Borrow(FindCampaignDef("Highmoor_Campaign1"));
    CCampaignDef* second = Borrow(FindCampaignDef("Highmoor_Campaign2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The chain is held by name: the first scenario's next entry has to equal the second one's
    // internal name, and only the first is marked as a starting scenario.
    EXPECT_EQ(first->GetNextCampaignScenario(), second->GetInternalName());
    EXPECT_EQ(first->GetIsStartingCampaignScenario(), 1);
    EXPECT_EQ(second->GetIsStartingCampaignScenario(), 0);
    EXPECT_EQ(first->GetStoryEntries().size(), 2u);
    EXPECT_FALSE(first->GetChapters().empty());
    EXPECT_GE(first->GetPlayerSettingsCount(), 1);
    EXPECT_GE(second->GetPlayerSettingsCount(), 1);
}
