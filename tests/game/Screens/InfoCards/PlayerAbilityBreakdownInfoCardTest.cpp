// A player ability's breakdown card over the install's layouts: the total,
// each source that is not 0, the description under a divider only when a
// source stands above it, the card built anew once the value moved, and an
// ability no type declares.
#include "game/Screens/InfoCards/PlayerAbilityBreakdownInfoCard.h"

#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Screens/InfoCards/DefinitionCardTestSupport.h"
#include "tests/game/Screens/InfoCards/InfoCardRowReading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t BREAKDOWN_PLAYER = 0;

// A champion carrying one item type, with a portrait of its own.
class CBreakdownChampion : public CUnit
{
public:
    explicit CBreakdownChampion(CGameItemType* item) : CUnit(nullptr, nullptr, nullptr), m_Item(item) {}

    void GetEquippedItemTypes(std::vector<CGameItemType*>& out) const override
    {
        if (m_Item) {
            m_Item->AddRef();
            out.push_back(m_Item.Get());
        }
    }
    void GetPortraitImage(std::string& name) override { name = "Portrait_Brann.png"; }

private:
    SmartPtr<CGameItemType> m_Item;
};

class PlayerAbilityBreakdownInfoCardTest : public DefinitionCardTest
{
protected:
    void SetUp() override
    {
        DefinitionCardTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        GetStringTableManager().LoadFile(
            (std::string(GetTestDataDir()) + "/Data/English/PlayerAbilityBreakdownInfoCard.str").c_str());
        ReadXml("<PlayerAbilityTypes><PlayerAbilityType InternalName='A_Command'><DisplayName>Command</DisplayName>"
                "<Description>Armies the realm can field.</Description><Icon>Ability_Command.png</Icon>"
                "</PlayerAbilityType><PlayerAbilityType InternalName='A_Quiet'><DisplayName>Quiet</DisplayName>"
                "</PlayerAbilityType></PlayerAbilityTypes>");
        ReadXml("<GameItemTypes><GameItemType InternalName='Test_Banner'><GameModifier><ModType>Player</ModType>"
                "<Attribute>AbilityBonus</Attribute><StrVal>A_Command</StrVal><Value>2</Value><PerLevel>1</PerLevel>"
                "</GameModifier></GameItemType></GameItemTypes>");
        ASSERT_NE(FinishLoadingAllDefinitions(), 0);
        m_Faction = new CFactionConfig();
        m_Faction->SetKeepAlive(0);
        m_Faction->SetField("ShortName", "Crown");
    }

    void TearDown() override
    {
        if (m_Champion) {
            Player(BREAKDOWN_PLAYER).RemoveChampion(m_Champion.get());
            m_Champion.reset();
        }
        Player(BREAKDOWN_PLAYER).SetFaction(nullptr, 0);
        m_Faction.Reset();
        DefinitionCardTest::TearDown();
    }

    void AddChampion(const char* name, int32_t level)
    {
        SmartPtr<CGameItemType> banner;
        banner.Attach(FindGameItemType("Test_Banner", 0));
        ASSERT_TRUE(banner);
        m_Champion.reset(new CBreakdownChampion(banner.Get()));
        m_Champion->SetObjectID(61);
        m_Champion->SetName(name);
        m_Champion->SetLevel(level, 0);
        Player(BREAKDOWN_PLAYER).AddChampion(m_Champion.get());
    }

    std::vector<std::string> CardLines(CInfoCardToolTipBase& card)
    {
        std::vector<std::string> lines;
        for (const CInfoCardEntryWnd* row : Build(card)) {
            if (row != nullptr && row->GetLineType() == LargeSingleStat) {
                const SCardRow read = ReadCardRow(row);
                lines.push_back("Head " + read.icon + " " + read.first + " = " + read.second);
            } else if (row != nullptr && row->GetLineType() == SingleStat) {
                const SCardRow read = ReadCardRow(row);
                lines.push_back("Stat [" + read.icon + "] " + read.first + " = " + read.second);
            } else {
                lines.push_back(Describe(row));
            }
        }
        return lines;
    }

    SmartPtr<CFactionConfig> m_Faction;
    UnitPtr<CUnit> m_Champion;
};
} // namespace

// The faction's base, the champion's share and the rest granted add up to
// the total at the head; the description closes the card under a divider.
TEST_F(PlayerAbilityBreakdownInfoCardTest, ListsEverySourceThatGivesSomething)
{
    CPlayer& player = Player(BREAKDOWN_PLAYER);
    m_Faction->SetAbilityValue("A_Command", 3.0f);
    player.SetFaction(m_Faction.Get(), 0);
    ASSERT_EQ(player.AdjustAbility("A_Command", 1.5f), 1);
    AddChampion("Ser Brann", 2);

    CPlayerAbilityBreakdownInfoCard card(BREAKDOWN_PLAYER, "A_Command");
    EXPECT_EQ(card.GetText(), "0_A_Command");
    EXPECT_EQ(card.GetCardKind(), INFO_CARD_PLAYER_ABILITY_BREAKDOWN);
    EXPECT_EQ(card.GetPlacement(), INFO_CARD_BELOW_LEFT);
    EXPECT_FALSE(card.HasTitleTint());
    const std::vector<std::string> expected = {
        "Head Ability_Command.png Command = 8.5",
        "Divider",
        "Stat [] Crown base = 3",
        "Stat [Portrait_Brann.png] Ser Brann = 4",
        "Stat [] Other bonuses = 1.5",
        "Divider",
        "Text Armies the realm can field.",
    };
    EXPECT_EQ(CardLines(card), expected);
    EXPECT_FLOAT_EQ(card.GetLastTotal(), 8.5f);
    for (const CInfoCardEntryWnd* row : Rows()) {
        EXPECT_GE(row->GetWidth(), CPlayerAbilityBreakdownInfoCard::MIN_WIDTH) << Describe(row);
    }
}

// Nothing gives anything: the head, one divider and the description; an
// ability without a description ends at the divider.
TEST_F(PlayerAbilityBreakdownInfoCardTest, NoSourceLeavesOneDivider)
{
    CPlayerAbilityBreakdownInfoCard card(BREAKDOWN_PLAYER, "A_Command");
    EXPECT_EQ(CardLines(card), (std::vector<std::string>{"Head Ability_Command.png Command = 0", "Divider",
                                                          "Text Armies the realm can field."}));
    CPlayerAbilityBreakdownInfoCard quiet(BREAKDOWN_PLAYER, "A_Quiet");
    EXPECT_EQ(CardLines(quiet), (std::vector<std::string>{"Head  Quiet = 0", "Divider"}));
}

// The window keeps a shown card while the value stands; once the value
// moved, an equal card counts as another and the rows are built anew.
TEST_F(PlayerAbilityBreakdownInfoCardTest, IsBuiltAnewOnceTheValueMoved)
{
    CPlayer& player = Player(BREAKDOWN_PLAYER);
    CPlayerAbilityBreakdownInfoCard shown(BREAKDOWN_PLAYER, "A_Command");
    CPlayerAbilityBreakdownInfoCard again(BREAKDOWN_PLAYER, "A_Command");
    CPlayerAbilityBreakdownInfoCard otherPlayer(1, "A_Command");
    Build(shown);
    EXPECT_TRUE(shown.IsSameToolTip(&again));
    EXPECT_TRUE(shown.IsSameToolTip(&shown));
    EXPECT_FALSE(shown.IsSameToolTip(&otherPlayer));

    ASSERT_EQ(player.AdjustAbility("A_Command", 2.0f), 1);
    EXPECT_FALSE(shown.IsSameToolTip(&again));
    EXPECT_FALSE(shown.IsSameToolTip(&shown));
    Build(shown);
    EXPECT_FLOAT_EQ(shown.GetLastTotal(), 2.0f);
    EXPECT_TRUE(shown.IsSameToolTip(&again));

    // A player the world does not have: nothing to compare, the same; the
    // card writes nothing and the rows shown stay.
    CPlayerAbilityBreakdownInfoCard nobody(7, "A_Command");
    CPlayerAbilityBreakdownInfoCard nobodyAgain(7, "A_Command");
    EXPECT_TRUE(nobody.IsSameToolTip(&nobodyAgain));
    const size_t rowsShown = Rows().size();
    EXPECT_EQ(Build(nobody).size(), rowsShown);

    shown.Clear();
    EXPECT_EQ(shown.GetPlayerIndex(), -1);
    EXPECT_TRUE(shown.GetAbilityName().empty());
    EXPECT_FLOAT_EQ(shown.GetLastTotal(), 0.0f);
}

// An ability no type declares: one warning, and the rows shown before stay.
TEST_F(PlayerAbilityBreakdownInfoCardTest, AnUnknownAbilityWritesNothing)
{
    CPlayerAbilityBreakdownInfoCard known(BREAKDOWN_PLAYER, "A_Command");
    const size_t before = Build(known).size();
    ASSERT_GT(before, 0u);
    CTestLog log;
    CPlayerAbilityBreakdownInfoCard unknown(BREAKDOWN_PLAYER, "A_Nothing");
    EXPECT_EQ(Build(unknown).size(), before);
    EXPECT_EQ(log.Count("WARNING: CPlayerAbilityBreakdownInfoCard::SetupInfoCard called with invalid ability type "
                        "name A_Nothing"),
              1u);
}
