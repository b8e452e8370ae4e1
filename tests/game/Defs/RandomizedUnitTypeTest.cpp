/*
 * Checks the making of random unit designs: which parent is copied, how the design is named, how
 * its attributes are rolled, which equipment and textures it gets, and whether it is registered in
 * a networked game. The fixture loads a small world in which each type's class equals its internal
 * name, so a design reveals its source. Rolls draw on the C runtime random generator, so cases
 * that depend on them seed it before each design. The player and its faction are shared by the
 * cases that need a fallback parent.
 */
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/RandomizedUnitType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Reports a networked game and changes nothing else, which is enough to steer a design through the
// multiplayer client.
class CRandomizedNetworkedGame : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_NETWORKED; }
};

// Puts the stats into a single milestone at level 1, the level at which the cases read them back.
std::string Milestone1(const std::string& stats)
{
    return "<LevelMilestone InternalName='L1'><Level>1</Level>" + stats + "</LevelMilestone>";
}

// Two base attributes, male and female parents of two sizes, a faction
// naming its sovereign types, items for the "Slim" model and textures.
class RandomizedUnitTypeTest : public CDefinitionsTest
{
protected:
    // Builds the world in steps: stat types, items, textures, faction, then units. The finishing
    // step has to come after all the reading and before the player is given its faction.
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml("<UnitStatTypes><UnitStatType InternalName='UnitStat_Might'><BaseSovereignAttribute>1"
                "</BaseSovereignAttribute></UnitStatType><UnitStatType InternalName='UnitStat_Wits'>"
                "<BaseSovereignAttribute>1</BaseSovereignAttribute></UnitStatType><UnitStatType "
                "InternalName='UnitStat_Sight'><DefaultValue>0</DefaultValue></UnitStatType></UnitStatTypes>");
        // Only BroadAxe has art, and that art supports just the Broad model. Sword and Hood have
        // no art of their own and can be drawn for Slim. Beard has no likelihood, which the
        // equipment case relies on.
        ReadXml("<GameItemTypes><GameItemTypeArtDef InternalName='Art_Broad'><GameItemTypeModelPack "
                "InternalName='Broad'><SupportedUnitModelType>Broad</SupportedUnitModelType></GameItemTypeModelPack>"
                "</GameItemTypeArtDef>"
                "<GameItemType InternalName='Sword'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
                "<RandomHeroUnitLiklihood>5</RandomHeroUnitLiklihood></GameItemType>"
                "<GameItemType InternalName='Hood'><Type>Head</Type><CanBeEquipped>1</CanBeEquipped>"
                "<RandomHeroUnitLiklihood>5</RandomHeroUnitLiklihood></GameItemType>"
                "<GameItemType InternalName='Beard'><Type>Face</Type><CanBeEquipped>1</CanBeEquipped>"
                "</GameItemType>"
                "<GameItemType InternalName='BroadAxe'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
                "<ArtDef>Art_Broad</ArtDef><RandomHeroUnitLiklihood>5</RandomHeroUnitLiklihood></GameItemType>"
                "</GameItemTypes>");
        ReadXml("<UnitTextures><UnitSkinTextureDef InternalName='Skin_A'><SkinTextureFilename>SkinA.dds"
                "</SkinTextureFilename><RandomHeroUnitLiklihood>3</RandomHeroUnitLiklihood></UnitSkinTextureDef>"
                "<UnitEyeTextureDef InternalName='Eyes_A'><EyeTextureFilename>EyesA.dds</EyeTextureFilename>"
                "<RandomHeroUnitLiklihood>3</RandomHeroUnitLiklihood></UnitEyeTextureDef></UnitTextures>");
        // Names Lord and Lady as the faction's male and female types. These are the fallback when
        // neither parent has the wanted gender.
        ReadXml("<RaceConfigs><RaceConfig InternalName='Faction_North'><MaleUnitType>Lord</MaleUnitType>"
                "<FemaleUnitType>Lady</FemaleUnitType><UnitHairColor>10, 20, 30</UnitHairColor></RaceConfig>"
                "</RaceConfigs>");
        // Lord and Lady differ in might, 14 against 12, which gives a range to roll in. Lord's
        // sight of 7 shows whether the base's own stats were kept, and its BroadAxe does not fit
        // its Slim model. Brute alone is a Hulk.
        ReadXml("<UnitTypes>"
                "<UnitType InternalName='Lord'><DisplayName>Lord</DisplayName><Class>Lord</Class><Gender>Male</Gender>"
                "<UnitModelType>Slim</UnitModelType><SpawnRating>5</SpawnRating><Equipment>BroadAxe</Equipment>" +
                Milestone1("<UnitStat_Might>14</UnitStat_Might><UnitStat_Sight>7</UnitStat_Sight>") +
                "</UnitType>"
                "<UnitType InternalName='Lady'><DisplayName>Lady</DisplayName><Class>Lady</Class><Gender>Female</Gender>"
                "<UnitModelType>Slim</UnitModelType>" +
                Milestone1("<UnitStat_Might>12</UnitStat_Might>") +
                "</UnitType>"
                "<UnitType InternalName='Brute'><DisplayName>Brute</DisplayName><Class>Brute</Class><Gender>Male</Gender>"
                "<UnitModelType>Hulk</UnitModelType><Equipment>Sword</Equipment></UnitType>"
                "</UnitTypes>");
        FinishLoadingAllDefinitions();
        SmartPtr<CFactionConfig> north;
        north.Attach(FindFactionByName("Faction_North"));
        m_Player.SetFaction(north.Get(), 0);
    }

    void TearDown() override
    {
        // The player is a member of the fixture and outlives this call, so its hold on the faction
        // has to go before the base class clears the definitions.
        m_Player.SetFaction(nullptr, 0);
        CDefinitionsTest::TearDown();
    }

    static SmartPtr<CUnitType> Find(const char* name)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        return type;
    }

    // Both parents are held in smart pointers until the design is made. A null other name stands
    // for no second parent, which is a case of its own and changes both the choice of source and
    // the attribute bonus.
    SmartPtr<CUnitType> Make(const char* base, const char* other, int32_t gender, bool withPlayer,
                             int32_t isSovereign = 0, int32_t randomizeStats = 1)
    {
        SmartPtr<CUnitType> baseType = Find(base);
        SmartPtr<CUnitType> otherType = other != nullptr ? Find(other) : SmartPtr<CUnitType>();
        SmartPtr<CUnitType> made;
        made.Attach(CreateRandomizedUnitType(0, "Aldric", withPlayer ? &m_Player : nullptr, baseType.Get(), 2,
                                             gender, otherType.Get(), randomizeStats, 1, isSovereign));
        return made;
    }

    // Keeps the order of the equipment list, because one case checks which item comes first. Each
    // item's pointer is dropped again at the end of its pass.
    static std::vector<std::string> EquipmentNames(const CUnitType& type)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < type.GetEquipmentCount(); ++i) {
            SmartPtr<CGameItemType> item;
            item.Attach(type.GetEquipmentByIndex(i));
            names.emplace_back(item->GetInternalName());
        }
        return names;
    }

    CPlayer m_Player;
};
} // namespace

TEST_F(RandomizedUnitTypeTest, SourceFollowsTheGender)
{
    // The copy keeps its source's class.
    struct SCase
    {
        const char* base;
        const char* other;
        int32_t gender;
        bool withPlayer;
        const char* expectedSource;   // null: no design
        int32_t expectedGender;
    };
    // The last two rows fix the order of the fallbacks. Lady with Brute gives Brute even though a
    // player is present, so a second parent of the right gender goes before the faction's type.
    // Lady with Lady has no male parent and ends at the faction's Lord.
    const SCase cases[] = {
        {"Lord", nullptr, 0, false, "Lord", 0},
        {"Lord", nullptr, 1, false, "Lord", 1},     // no other parent: the base, made female
        {"Brute", "Lady", 1, false, "Lady", 1},     // the other parent has the gender
        {"Brute", "Lord", 1, true, "Lady", 1},      // neither: the faction's female type
        {"Brute", "Lord", 1, false, nullptr, 0},    // neither and no player
        {"Lady", "Lady", 0, true, "Lord", 0},       // the faction's male type
        {"Lady", "Brute", 0, true, "Brute", 0},
    };
    for (const SCase& c : cases) {
        SmartPtr<CUnitType> made = Make(c.base, c.other, c.gender, c.withPlayer);
        const std::string label = std::string(c.base) + "/" + (c.other ? c.other : "-") + "/" +
                                  std::to_string(c.gender) + (c.withPlayer ? "/player" : "");
        if (c.expectedSource == nullptr) {
            // A null result is the expected outcome for this row, so the remaining checks, which
            // would read through the pointer, are skipped.
            EXPECT_EQ(made.Get(), nullptr) << label;
            continue;
        }
        ASSERT_NE(made.Get(), nullptr) << label;
        EXPECT_EQ(made->GetClassName(), c.expectedSource) << label;
        EXPECT_EQ(made->GetGender(), c.expectedGender) << label;
    }
    // Without a base type there is nothing to copy and the result is null, whatever the other
    // arguments are.
    EXPECT_EQ(CreateRandomizedUnitType(0, "x", nullptr, nullptr, 2, 0, nullptr, 1, 0, 0), nullptr);
}

TEST_F(RandomizedUnitTypeTest, NamesAreUniqueAndSovereignsGetTheTitle)
{
    // Supplies the text for the title that the sovereign shows below.
    CTestTextTables texts("[TABLEALIAS General]\n[Sovereign] Sovereign\n");
    SmartPtr<CUnitType> first = Make("Lord", nullptr, 0, false);
    SmartPtr<CUnitType> second = Make("Lord", nullptr, 0, false);
    EXPECT_STRNE(first->GetInternalName(), second->GetInternalName());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // What follows it keeps the two designs apart.
    EXPECT_EQ(std::string(first->GetInternalName()).rfind("Aldric_", 0), 0u);
    EXPECT_EQ(first->GetDisplayName(), "Aldric");
    EXPECT_EQ(second->GetDisplayName(), "Aldric");
    EXPECT_EQ(first->IsSovereign(), 0);

    SmartPtr<CUnitType> sovereign = Make("Lord", nullptr, 0, false, 1);
    // A sovereign's display name is the title, and the given name moves to the unit display name,
    // which is also the one shown.
    EXPECT_EQ(sovereign->GetDisplayName(), "Sovereign");
    EXPECT_EQ(sovereign->GetUnitDisplayName(), "Aldric");
    EXPECT_EQ(sovereign->GetShownDisplayName(), "Aldric");
    EXPECT_EQ(sovereign->IsSovereign(), 1);
}

TEST_F(RandomizedUnitTypeTest, AttributeBonusTable)
{
    struct SCase
    {
        int32_t base;
        int32_t other;   // -100: no other parent
        uint32_t expected;
    };
    // The bonus is the spawn rating less 1, taken from the base if that is above 0 and otherwise
    // from the other parent. So 5 and 9 give 4, not 8, and 0 and 3 give 2. Neither rating above 0
    // gives 0, and so does a missing other parent, even with a base of 5.
    const SCase cases[] = {{-1, -1, 0}, {0, 0, 0}, {5, -1, 4}, {5, 9, 4}, {0, 3, 2}, {-1, 3, 2},
                           {-7, -1, 0}, {5, -100, 0}};
    for (const SCase& c : cases) {
        CUnitType base;
        CUnitType other;
        base.SetField("SpawnRating", std::to_string(c.base).c_str());
        other.SetField("SpawnRating", std::to_string(c.other).c_str());
        EXPECT_EQ(GetRandomizedAttributeBonus(&base, c.other == -100 ? nullptr : &other), c.expected)
            << c.base << " " << c.other;
    }
}

TEST_F(RandomizedUnitTypeTest, RolledAttributesStayInTheirRangeAndFixedStatsAreSet)
{
    std::set<float> childMight;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Seeding in each pass makes a failing roll repeatable, while sixty different seeds give
        // every value in the range a chance to appear.
        platform::CrtSrand(seed);
        // Lord 14 and Lady 12 with Lord's spawn rating 5: 12..14 plus 4.
        SmartPtr<CUnitType> child = Make("Lord", "Lady", 0, false);
        const float might = child->GetBaseStatAtLevel(1, "UnitStat_Might");
        EXPECT_GE(might, 16.0f);
        EXPECT_LE(might, 18.0f);
        childMight.insert(might);
        EXPECT_FLOAT_EQ(child->GetBaseStatAtLevel(1, "UnitStat_Wits"), 14.0f) << "absent in both: 10 + bonus";
        // Without another parent: exactly the base's 14, no bonus.
        SmartPtr<CUnitType> single = Make("Lord", nullptr, 0, false);
        // Might is set in the base and taken over unchanged, while Wits is set nowhere and starts
        // from 10.
        EXPECT_FLOAT_EQ(single->GetBaseStatAtLevel(1, "UnitStat_Might"), 14.0f);
        EXPECT_FLOAT_EQ(single->GetBaseStatAtLevel(1, "UnitStat_Wits"), 10.0f);
        EXPECT_FLOAT_EQ(single->GetBaseStatAtLevel(1, "UnitStat_CombatSpeed"), 2.0f);
        // Rolling replaces the base's stats: Lord's sight of 7 is gone and a fixed 2 stands in its
        // place, although the stat type's default is 0.
        EXPECT_FLOAT_EQ(single->GetBaseStatAtLevel(1, "UnitStat_Sight"), 2.0f);
        EXPECT_FLOAT_EQ(single->GetBaseStatAtLevel(1, "UnitStat_HitPoints"), 0.0f);
        // The rolled stats replace the base's milestone and do not stand beside it, so one
        // remains.
        EXPECT_EQ(single->GetLevelMilestones().GetCount(), 1u);
    }
    // The results 16, 17 and 18 come from 12, 13 and 14 plus the bonus of 4. All three must turn
    // up, so both ends of the range can be rolled.
    EXPECT_EQ(childMight, (std::set<float>{16.0f, 17.0f, 18.0f}));
    // Not rolled: the base's milestones stay.
    SmartPtr<CUnitType> kept = Make("Lord", nullptr, 0, false, 0, 0);
    EXPECT_FLOAT_EQ(kept->GetBaseStatAtLevel(1, "UnitStat_Sight"), 7.0f);
}

TEST_F(RandomizedUnitTypeTest, EquipmentFitsTheModelAndNothingFittingLeavesItEmpty)
{
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        platform::CrtSrand(seed);
        // Asks for a female design of the male Lord. With no second parent the base is used
        // anyway, and its Slim model decides which items fit.
        SmartPtr<CUnitType> made = Make("Lord", nullptr, 1, false);
        const std::vector<std::string> names = EquipmentNames(*made);
        seen.insert(names.begin(), names.end());
        // A female design without another head item always gets one.
        EXPECT_TRUE(made->HasEquipmentInSlot(0)) << seed;
        EXPECT_EQ(names.front(), "Beard") << "the face candidate, whatever its likelihood";
    }
    // Lord carries BroadAxe in its own definition, so its absence in all thirty designs shows that
    // copied equipment is checked against the model too, and not just the drawn items.
    EXPECT_EQ(seen.count("BroadAxe"), 0u) << "the base's item without art for the model goes";
    // Names are collected in a set, so 1 means that Sword was drawn at least once over the seeds,
    // not in each design.
    EXPECT_EQ(seen.count("Sword"), 1u);

    // Every item drawn for the Broad model only: a Hulk finds none.
    const std::string likely = "<CanBeEquipped>1</CanBeEquipped><RandomHeroUnitLiklihood>5</RandomHeroUnitLiklihood>"
                               "<ArtDef>Art_Broad</ArtDef>";
    // Reads the three items again under the same names, now with art for Broad only. BroadAxe
    // needs no change, as it already has that art.
    ReadXml("<GameItemTypes><GameItemType InternalName='Sword'><Type>Weapon</Type>" + likely +
            "</GameItemType><GameItemType InternalName='Hood'><Type>Head</Type>" + likely + "</GameItemType>"
            "<GameItemType InternalName='Beard'><Type>Face</Type>" + likely + "</GameItemType></GameItemTypes>");
    FinishLoadingAllDefinitions();
    // Brute's own Sword no longer fits either, so the count of 0 covers both copied and drawn
    // items. The design is female, yet it gets no head item when none fits.
    SmartPtr<CUnitType> brute = Make("Brute", nullptr, 1, false);
    EXPECT_EQ(brute->GetEquipmentCount(), 0);
}

TEST_F(RandomizedUnitTypeTest, SameSeedMakesTheSameDesign)
{
    struct SLook
    {
        std::vector<std::string> equipment;
        std::string skin, eyes;
        float might = 0.0f;
        int32_t flipped = 0;
        std::vector<CUnitType::SColorEntry> colors;
        // Compares every member, the float exactly, because the same seed must give the same value
        // and not just a close one.
        bool operator==(const SLook&) const = default;
    };
    const auto look = [this](uint32_t seed) {
        // Reseeds on each call, so that two calls with one seed start from the same generator
        // state whatever was drawn between them.
        platform::CrtSrand(seed);
        // Two parents, a female design and a player bring the choice of source, the roll between
        // the parents' stats and the faction's colours into one comparison.
        SmartPtr<CUnitType> made = Make("Lord", "Lady", 1, true);
        SLook result;
        result.equipment = EquipmentNames(*made);
        // Index 1 gives the skin and 13 the eyes, as the file names expected below show.
        made->GetTexture(1, result.skin);
        made->GetTexture(13, result.eyes);
        result.might = made->GetBaseStatAtLevel(1, "UnitStat_Might");
        result.flipped = made->GetInfoCardBackgroundFlipped();
        result.colors = made->GetColors();
        return result;
    };
    std::set<int32_t> flips;
    for (uint32_t seed : {3u, 11u, 29u, 40u, 41u, 42u}) {
        const SLook first = look(seed);
        EXPECT_TRUE(first == look(seed)) << seed;
        // One skin and one eye texture are defined, both with a likelihood above 0, so each seed
        // has to end at the same two files.
        EXPECT_EQ(first.skin, "SkinA.dds");
        EXPECT_EQ(first.eyes, "EyesA.dds");
        flips.insert(first.flipped);
    }
    // Six seeds must give both outcomes. A flag stuck at one value would still pass the comparison
    // of equal seeds above.
    EXPECT_EQ(flips, (std::set<int32_t>{0, 1})) << "half the designs show the background mirrored";
}

// A networked game hands the design to the multiplayer client before it is
// registered: without a client it is kept here; with a client that cannot
// send (never connected) it is not registered, as no other machine got it.
TEST_F(RandomizedUnitTypeTest, ADesignOfANetworkedGameGoesThroughTheClient)
{
    CRandomizedNetworkedGame networked;
    // The context is set globally and points to a local object, so it has to be cleared before
    // this function returns.
    SetGameContext(&networked);
    SmartPtr<CUnitType> lord = Find("Lord");
    SmartPtr<CUnitType> kept;
    kept.Attach(CreateRandomizedUnitType(1, "Aldric", &m_Player, lord.Get(), 2, 0, nullptr, 1, 1, 1));
    SmartPtr<CUnitType> lost;
    {
        // The client is never passed on. Its existence alone changes how the design is handled, so
        // the block limits its life to this one call.
        CMultiplayerClient unconnected;
        lost.Attach(CreateRandomizedUnitType(1, "Berin", &m_Player, lord.Get(), 2, 0, nullptr, 1, 1, 1));
    }
    SetGameContext(nullptr);

    // The assertions wait until the context is cleared, because a failed one returns at once and
    // would leave the global pointer on a destroyed object.
    ASSERT_TRUE(kept);
    // The caller still gets a usable design when sending fails. Only the lookup by name shows that
    // it was not registered.
    ASSERT_TRUE(lost);
    EXPECT_EQ(Find(kept->GetInternalName()).Get(), kept.Get()) << "the sending machine holds the design as well";
    EXPECT_FALSE(Find(lost->GetInternalName()));
}
