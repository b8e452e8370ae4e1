// A technology's card over the install's layouts: the requirements of other
// fields, what it unlocks, its research status by the turns left, when the
// shown rows go out of date, and a card whose technology is gone.
#include "game/Screens/InfoCards/TechDataInfoCard.h"

#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/game/Screens/InfoCards/DefinitionCardTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t TECH_CARD_PLAYER = 0;

class TechDataInfoCardTest : public DefinitionCardTest
{
protected:
    void SetUp() override
    {
        DefinitionCardTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Siegecraft needs a field of its own (Smithing) and one of another
        // (Runes); Smithing needs only its own field; Runes unlocks nothing.
        const std::string warfare = "<Category>TechCat_Warfare</Category>";
        ReadXml("<Techs>" +
                TechXml("Test_Runes", "<DisplayName>Runes</DisplayName><Image>Tech_Runes.png</Image>"
                                      "<Category>TechCat_Arcana</Category>") +
                TechXml("Test_Smithing", "<DisplayName>Smithing</DisplayName>" + warfare) +
                TechXml("Test_Siegecraft", "<DisplayName>Siegecraft</DisplayName>" + warfare +
                                               TechPrereqXml("Test_Smithing") + TechPrereqXml("Test_Runes") +
                                               "<GameModifier><ModType>Player</ModType><Attribute>Siege</Attribute>"
                                               "<Provides>Rams batter walls</Provides>"
                                               "<Icon>Action_Siege.png</Icon></GameModifier>") +
                TechXml("Test_Armoury", "<DisplayName>Armoury</DisplayName>" + warfare +
                                            TechPrereqXml("Test_Smithing")) +
                "</Techs>");
        ASSERT_NE(FinishLoadingAllDefinitions(), 0);
        if (Player(TECH_CARD_PLAYER).GetTechManager() == nullptr) {
            Player(TECH_CARD_PLAYER).Initialize();
        }
        CTechManager* techs = Player(TECH_CARD_PLAYER).GetTechManager();
        ASSERT_NE(techs, nullptr);
        for (const char* name : {"Test_Runes", "Test_Smithing", "Test_Siegecraft", "Test_Armoury"}) {
            techs->AddTech(Tech(name).Get(), 1);
        }
    }

    static SmartPtr<CTechData> Tech(const char* name)
    {
        SmartPtr<CTechData> tech;
        tech.Attach(FindTechData(name));
        EXPECT_TRUE(tech) << name;
        return tech;
    }
};
} // namespace

// Requirements of the technology's own field lie on the same tree and are
// left out; one of another field is listed under "Requires", what the
// technology gives under "Unlocks"; every row as wide as the widest.
TEST_F(TechDataInfoCardTest, ListsRequirementsOfOtherFieldsAndUnlocks)
{
    CTechDataInfoCard card(Tech("Test_Siegecraft").Get(), TECH_CARD_PLAYER, 4);
    EXPECT_EQ(card.GetText(), "Test_Siegecraft_0");
    EXPECT_EQ(card.GetCardKind(), INFO_CARD_TECH);
    const std::vector<std::string> expected = {
        "Title Siegecraft", "Divider", "Label Requires", "Stat Runes", "Label Unlocks",
        "Stat Rams batter walls", "Line Turns to go: 4",
    };
    EXPECT_EQ(Lines(card), expected);
    // The longest unlock (17 characters) sets the width of every row.
    const std::vector<CInfoCardEntryWnd*> rows = Rows();
    ASSERT_EQ(rows.size(), expected.size());
    const int16_t widest = rows[5]->GetContentWidth();
    EXPECT_GT(widest, 170);
    for (const CInfoCardEntryWnd* row : rows) {
        EXPECT_EQ(row->GetWidth(), widest) << Describe(row);
    }
}

TEST_F(TechDataInfoCardTest, NoHeadingWithoutARequirementElsewhereOrAnUnlock)
{
    CTechDataInfoCard armoury(Tech("Test_Armoury").Get(), TECH_CARD_PLAYER, 2);
    EXPECT_EQ(Lines(armoury), (std::vector<std::string>{"Title Armoury", "Divider", "Line Turns to go: 2"}));
    armoury.SetShowStatus(false);
    EXPECT_EQ(Lines(armoury), (std::vector<std::string>{"Title Armoury", "Divider"}));
}

TEST_F(TechDataInfoCardTest, TheStatusFollowsTheTurnsLeft)
{
    struct SCase
    {
        int32_t turns;
        const char* shown;
    };
    const SCase cases[] = {
        {0, "Line Researched"},
        {-1, "Line Never finishes without research"},
        {7, "Line Turns to go: 7"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.turns);
        CTechDataInfoCard card(Tech("Test_Runes").Get(), TECH_CARD_PLAYER, c.turns);
        const std::vector<std::string> lines = Lines(card);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.shown);
        auto* status = dynamic_cast<CInfoCardSingleLineEntryWnd*>(Rows().back());
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->GetControl(0)->GetTextFormatFlags(), 2) << "right-aligned";
    }
}

// Other turns make another card; a card marked refresh-once counts as
// another card once, then as the same again.
TEST_F(TechDataInfoCardTest, ComparesByTurnsAndRefreshesOnce)
{
    SmartPtr<CTechData> runes = Tech("Test_Runes");
    CTechDataInfoCard shown(runes.Get(), TECH_CARD_PLAYER, 5);
    CTechDataInfoCard same(runes.Get(), TECH_CARD_PLAYER, 5);
    CTechDataInfoCard later(runes.Get(), TECH_CARD_PLAYER, 4);
    CTechDataInfoCard otherPlayer(runes.Get(), 1, 5);
    EXPECT_TRUE(shown.IsSameToolTip(&same));
    EXPECT_FALSE(shown.IsSameToolTip(&later));
    EXPECT_FALSE(shown.IsSameToolTip(&otherPlayer));
    EXPECT_TRUE(shown.IsFor(runes.Get(), TECH_CARD_PLAYER, 5));
    EXPECT_FALSE(shown.IsFor(runes.Get(), TECH_CARD_PLAYER, 4));
    EXPECT_FALSE(shown.IsFor(Tech("Test_Smithing").Get(), TECH_CARD_PLAYER, 5));

    same.SetRefreshOnce(true);
    EXPECT_FALSE(shown.IsSameToolTip(&same));
    EXPECT_FALSE(same.GetRefreshOnce());
    EXPECT_TRUE(shown.IsSameToolTip(&same));
}

// A technology no definition has any more, or a player gone: a warning, and
// the card shows no rows rather than the last card's.
TEST_F(TechDataInfoCardTest, AMissingTechnologyOrPlayerShowsNoRows)
{
    CTechDataInfoCard runes(Tech("Test_Runes").Get(), TECH_CARD_PLAYER, 3);
    ASSERT_FALSE(Build(runes).empty());

    SmartPtr<CTechData> unlisted(new CTechData());
    unlisted->SetKeepAlive(0);
    unlisted->SetInternalName("Test_Forgotten", 1);
    struct SCase
    {
        const char* name;
        const CTechData* tech;
        int32_t player;
    };
    const SCase cases[] = {{"no definition", unlisted.Get(), TECH_CARD_PLAYER}, {"no player", Tech("Test_Runes").Get(), 9}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CTechDataInfoCard card(c.tech, c.player, 3);
        EXPECT_TRUE(Build(card).empty());
        EXPECT_EQ(log.Count("WARNING: CTechDataInfoCard"), 1u) << log.Read();
    }
}
