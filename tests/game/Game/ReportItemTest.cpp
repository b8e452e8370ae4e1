/*
 * Checks the notices shown to a player: how report items age and hold references, and which text,
 * category, image and sound they choose. The fixture creates a world object with player 0 as the
 * local player and three named factions, and installs its own string tables so that the sentences
 * can be compared word for word.
 */
#include "game/Game/ReportItem.h"

#include "engine/BasicGameObject.h"
#include "game/Game/ReportItemWar.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// String tables of our own: some texts fit their arguments, one does not.
const char* const REPORT_TEXTS = "[TABLEALIAS General]\n"
                                 "[WeDeclareWar] We march on %s.\n"
                                 "[OtherDeclaredWar] %s declared war on %s.\n"
                                 "[WarDeclaredOnUs] %s wants war (%d).\n"
                                 "[ConqueredCity] %s took %s from %s.\n";

class ReportItemTest : public ::testing::Test
{
protected:
    ReportItemTest()
    {
        CreateWorldObject();
        GetWorld()->LocalPlayerIndex = 0;
        const char* names[] = {"Reds", "Blues", "Greens"};
        for (int32_t i = 0; i < 3; ++i) {
            CTestPlayerDefinitions::SFaction info;
            info.shortName = names[i];
            // The short name is what the notices print for a player.
            CFactionConfig* faction = m_World.m_Definitions.AddFaction(names[i], info);
            m_Players[i].SetPlayerIndex(i);
            m_Players[i].SetFaction(faction, 0);
        }
    }
    ~ReportItemTest() override
    {
        DestroyWorldObject();
    }

    // Members are built before the constructor's body and destroyed after the destructor's, so the
    // world object lives wholly within the lifetime of the tables, definitions and players.
    CTestTextTables m_Tables{REPORT_TEXTS};
    CPlayerTestWorld m_World;
    CPlayer m_Players[3];
};
} // namespace

TEST(ReportItem, AgesOutAfterItsLifetimeAndHoldsItsObjects)
{
    CReportItem item;
    // The return value tells whether the item has expired. An age equal to the lifetime still
    // keeps it, so ages 1 and 2 give 0.
    EXPECT_EQ(item.AddTurns(1), 0);
    EXPECT_EQ(item.AddTurns(1), 0);
    EXPECT_EQ(item.AddTurns(1), 1);   // age 3 > lifetime 2
    CReportItem forever;
    // A negative lifetime means no expiry, and the age then stays at 0 however many turns are
    // added.
    forever.SetLifetime(-1);
    EXPECT_EQ(forever.AddTurns(1000), 0);
    EXPECT_EQ(forever.GetAge(), 0);

    CBasicGameObject* object = new CBasicGameObject();
    // This is the test's own reference; the two slots below add one each, which makes 3 even
    // though both hold the same object.
    object->AddRef();
    {
        CReportItem holder;
        holder.SetFocusObject(object);
        holder.SetSecondObject(object);
        EXPECT_EQ(object->GetRefCount(), 3);
        EXPECT_EQ(holder.GetFocusObject(0), object);
        EXPECT_EQ(object->GetRefCount(), 3);
        // With 1 the getter adds a reference the caller must release, with 0 it adds none. After
        // this release and the emptied slot the count is 3 + 1 - 1 - 1 = 2.
        holder.GetSecondObject(1)->Release();
        holder.SetSecondObject(nullptr);
        EXPECT_EQ(object->GetRefCount(), 2);
    }
    // The holder's end gave back the reference of its focus slot.
    EXPECT_EQ(object->GetRefCount(), 1);
    object->Release();
}

TEST_F(ReportItemTest, WarNoticesNameThePlayersFromTheLocalPointOfView)
{
    struct SCase { int32_t a; int32_t b; const char* text; };
    const SCase cases[] = {
        {0, 1, "We march on Blues."},
        {1, 2, "Blues declared war on Greens."},
        // The table's text asks for a number it is not given: our own wording.
        {2, 0, "Greens declared war on us."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        CTestLog log;
        CReportItem_DeclareWar item(&m_Players[c.a], &m_Players[c.b]);
        EXPECT_EQ(item.GetText(), c.text);
        EXPECT_EQ(item.GetCategory(), 4);
        EXPECT_EQ(item.GetMedallionImage(), "Weapons_Medallion_Full.png");
        // The misfit between text and arguments is logged once, and just for the case in which the
        // local player is the target.
        EXPECT_EQ(log.Count("ERROR: "), c.b == 0 ? 1u : 0u);
    }
    // Without an opponent there is nothing to name: the text stays empty and the category is 1
    // instead of 4.
    CReportItem_DeclareWar nobody(&m_Players[0], nullptr);
    EXPECT_EQ(nobody.GetText(), "");
    EXPECT_EQ(nobody.GetCategory(), 1);
}

TEST_F(ReportItemTest, ConqueredCityFormatsNamesAsTextOnly)
{
    // A table text that is a format takes names as text: a name holding a
    // conversion is printed, never read as a format.
    CTestPlayerDefinitions::SFaction info;
    info.shortName = "%s%n";
    CFactionConfig* faction = m_World.m_Definitions.AddFaction("Odd", info);
    m_Players[2].SetFaction(faction, 0);
    CReportItem_CityConquered item(&m_Players[2], &m_Players[1], nullptr);
    // The three places are filled by player 2's odd name, by Blues and, for the null argument, by
    // nothing, which leaves the full stop on its own.
    EXPECT_EQ(item.GetText(), "%s%n took Blues from .");
    EXPECT_EQ(item.GetCategory(), 4);
    ASSERT_FALSE(m_World.m_Presentation.m_Presentation.m_Calls.empty());
    EXPECT_EQ(m_World.m_Presentation.m_Presentation.m_Calls.back(), "PlaySound Click_Tech_Diplomacy_1.wav|0|0");
}
