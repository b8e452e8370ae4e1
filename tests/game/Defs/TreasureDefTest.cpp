/*
 * Checks how a treasure hands out experience, items, resources, trophies and map effects. The
 * fixture loads a small set of XML definitions, builds a world with two players and a champion of
 * player 1, and records what the presentation is asked to show. A test fills a
 * CTreasureApplication with the receivers, passes it to ApplyTreasureToObjects and, where
 * experience is expected, calls Deliver before looking, because experience arrives as a queued
 * order. Other tests cover the text of resource treasures, the weighted choice between treasures,
 * and saving and loading, including streams whose counts must be refused.
 */
#include "game/Defs/TreasureDef.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AISkeleton.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/TreasureApplication.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/Champion.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/WorldProp.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Player/ScopedAbilityTypes.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
using TreasureFields = std::vector<std::pair<const char*, const char*>>;

// The entries are chosen for the branches they reach. The sword states no likelihood and the
// shield states 5, so a random gift has one possible result. Trophy_Banners is a city trophy whose
// red option carries one modifier and whose blue option carries none. Bonus_Player has another
// bonus type, so a treasure naming it must be turned down with a warning.
const char* const TREASURE_WORLD_SAMPLE =
    "<Defs>"
    "<ResourceType InternalName='Gold'><DisplayName>Gold Coins</DisplayName><Type>Gold</Type>"
    "<Global>true</Global><Stored>true</Stored></ResourceType>"
    "<GameItemType InternalName='Item_Sword'><DisplayName>Sword</DisplayName></GameItemType>"
    "<GameItemType InternalName='Item_Shield'><DisplayName>Shield</DisplayName><Likelihood>5</Likelihood>"
    "</GameItemType>"
    "<AbilityBonus InternalName='Trophy_Banners'><AbilityBonusType>City_Trophy</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Banner_Red'><DisplayName>Red</DisplayName>"
    "<GameModifier InternalName='Banner_Red_Gold'><ModType>City</ModType><Attribute>Gold</Attribute>"
    "<Value>2</Value><PerTurn>1</PerTurn></GameModifier></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Banner_Blue'><DisplayName>Blue</DisplayName></AbilityBonusOption>"
    "</AbilityBonus>"
    "<AbilityBonus InternalName='Bonus_Player'><AbilityBonusType>Player</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Plain'><DisplayName>Plain</DisplayName></AbilityBonusOption>"
    "</AbilityBonus>"
    "</Defs>";

// A computer player: it places its trophies itself.
class CTrophyTestAI : public CAISkeleton
{
public:
    CTrophyTestAI() : CAISkeleton("") {}
};

// Shared setup for the treasure tests. Player 0 and player 1 both exist so that a gift landing on
// the wrong player shows up, and the champion belongs to player 1, so a receiver index left at
// zero cannot pass by chance.
class TreasureDefTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        // The definitions are read and finished before the seams and the world are set up, so
        // resources, items and bonuses can already be looked up by name when a treasure is
        // applied.
        ReadXml(TREASURE_WORLD_SAMPLE);
        ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
        InstallGameDefinitionSeams();
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        for (int32_t i = 0; i < 2; ++i) {
            CPlayer* player = new CPlayer();
            // Both fixture players get the same controller kind. The trophy test relies on this:
            // it treats them as humans and adds its computer player separately.
            player->SetControllerKind(0);
            m_World->AddPlayer(player);
        }
        // Experience reaches a unit as an order to its listener.
        CreateGameEventCenter();
        // In local mode the posted orders wait in this process's own queue until Deliver processes
        // it, so a test decides when they take effect.
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // The maker has to be installed before CreateListener is called below, since it is what
        // supplies the unit's listener.
        CUnitListener::InstallMaker();
        m_Champion.reset(new CChampion(1, nullptr, nullptr, nullptr));
        m_Champion->SetObjectID(7);
        m_Champion->SetOwner(1);
        // Without a listener the champion could not receive its experience order, so the fixture
        // stops here if none was made.
        ASSERT_EQ(m_Champion->CreateListener(), 1);
    }

    void TearDown() override
    {
        // The champion goes first, while the world, the listener maker and the definitions it was
        // built with are still in place; the rest is then undone roughly in the reverse order of
        // SetUp.
        m_Champion.reset();
        SetUnitListenerMaker(nullptr);
        DestroyWorldObject();
        UninstallGameDefinitionSeams();
        CDefinitionsTest::TearDown();
    }

    // A treasure of game modifiers, each given as its tags and texts.
    static SmartPtr<CTreasureDef> MakeTreasure(const std::vector<TreasureFields>& modifiers,
                                               const std::vector<const char*>& trophies = {})
    {
        SmartPtr<CTreasureDef> treasure;
        // The name Treasure_Test reappears in the expectations: in the warning about a wrong bonus
        // type and as the source name of a placed map modifier. Attach takes over the reference
        // that the create call returns.
        treasure.Attach(dynamic_cast<CTreasureDef*>(CreateUnlistedDataDef(CTreasureDef::TAG, "Treasure_Test")));
        int32_t index = 0;
        for (const TreasureFields& fields : modifiers) {
            SmartPtr<CDataDefObject> modifier;
            // The index is raised before use, so the modifiers are named Mod1, Mod2 and so on, and
            // no two children of a treasure share a name.
            modifier.Attach(treasure->CreateChild("GameModifier", ("Mod" + std::to_string(++index)).c_str()));
            for (const auto& [tag, text] : fields) {
                modifier->SetField(tag, text);
            }
            // Runs after the last field is set, as it would at the end of loading from XML, so the
            // modifier is complete before the treasure gets it.
            modifier->OnEndLoadData();
            // The local pointer gives up its reference at the end of this pass, so the modifier
            // lives on through the treasure alone. This is an EXPECT because gtest's ASSERT macros
            // cannot be used in a function that returns a value.
            EXPECT_EQ(treasure->AddChild(modifier.Get()), 1);
        }
        for (const char* trophy : trophies) {
            // Setting the same tag again appends a trophy instead of replacing the last one, and
            // the order is kept: the round trip test finds its second name at index 1.
            treasure->SetField("City_Trophy", trophy);
        }
        return treasure;
    }

    // The orders the treasure posted, delivered.
    static void Deliver() { GetGameEventCenter()->ProcessQueue(); }

    float Gold(int32_t player) const { return m_World->GetPlayer(player)->GetResourceAmount("Gold"); }

    // Where a champion of that owner stands after gaining the experience
    // itself: experience left over and level.
    static std::pair<int32_t, int32_t> AfterGaining(int32_t experience)
    {
        // The twin is given the amount directly, with no treasure, quest or listener involved.
        // Comparing with it spares the tests from knowing at what experience a level is gained:
        // both the remainder and the level must match.
        UnitPtr<CChampion> twin(new CChampion(1, nullptr, nullptr, nullptr));
        twin->SetOwner(1);
        // For an expected gain of 0 the twin is left as created, which gives the values of an
        // untouched champion.
        if (experience > 0) {
            twin->GainExperience(experience, 0, nullptr);
        }
        return {twin->GetExperience(), twin->GetLevel()};
    }

    // The internal names of the types of the unit's items, in order.
    static std::vector<std::string> ItemTypesOf(const CUnit& unit)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < unit.GetPersonalItemCount(); ++i) {
            names.push_back(unit.PeekPersonalItem(i)->GetTypeName());
        }
        return names;
    }

    // The trophy windows opened, in order.
    std::vector<std::string> TrophyWindows() const
    {
        std::vector<std::string> opened;
        for (const std::string& call : m_Shown.m_Presentation.m_Calls) {
            // Searching backwards from position 0 can match only at the start of the string, so
            // this is a prefix test. Other presentation calls are recorded in the same list and
            // must be left out.
            if (call.rfind("OpenTrophyWindow ", 0) == 0) {
                opened.push_back(call);
            }
        }
        return opened;
    }

    // Borrowed from the global world object; DestroyWorldObject ends its life, not the fixture.
    CWorld* m_World = nullptr;
    UnitPtr<CChampion> m_Champion;
    CScopedRecordingPresentation m_Shown;
};

const TreasureFields EXPERIENCE_30 = {{"ModType", "Unit"}, {"Attribute", "GiveExperience"}, {"Value", "30"}};
const TreasureFields GOLD_50 = {{"ModType", "Resource"}, {"Attribute", "Gold"}, {"Value", "50"}};
const TreasureFields NAMED_SWORD = {{"ModType", "GiveItem"}, {"Attribute", "Item_Sword"}};
// With no Attribute there is no named item, which makes the gift a random one.
const TreasureFields RANDOM_ITEM = {{"ModType", "GiveItem"}};
} // namespace

TEST_F(TreasureDefTest, GivesExperienceItemsResourcesAndTrophiesToItsReceivers)
{
    // Makes the champion's owner the local player, which is the condition for the trophies to go
    // to the trophy window.
    m_World->LocalPlayerIndex = 1;
    // The modifiers and trophies are mixed on purpose: the unusable bonuses at the end must not
    // keep the other gifts from arriving, and the sword precedes the random item so that the order
    // of the items can be checked.
    SmartPtr<CTreasureDef> treasure = MakeTreasure({EXPERIENCE_30, NAMED_SWORD, GOLD_50, RANDOM_ITEM},
                                                   {"Trophy_Banners", "Bonus_Player", "Missing_Bonus"});
    CTestLog log;
    std::string itemName;
    {
        CTreasureApplication record;
        // No player is set on the record, so the receiver of the gold has to be worked out from
        // the unit, whose owner is player 1.
        record.SetUnit(m_Champion.get());
        record.SetSourceName("Wolf Den");
        treasure->ApplyTreasureToObjects(record);
        // The name is copied out because the record ends with this block.
        itemName = record.GetItemName();
    }
    // Until the queue is processed the champion's experience is still unchanged.
    Deliver();
    EXPECT_EQ(std::make_pair(m_Champion->GetExperience(), m_Champion->GetLevel()), AfterGaining(30))
        << "no quest: unscaled";
    EXPECT_FLOAT_EQ(Gold(1), 50.0f) << "the player is the unit's owner";
    EXPECT_FLOAT_EQ(Gold(0), 0.0f);
    // The shield alone weighs anything: a random gift is the shield.
    const std::vector<std::string> items = {"Item_Sword", "Item_Shield"};
    EXPECT_EQ(ItemTypesOf(*m_Champion), items);
    EXPECT_EQ(itemName, "Item_Shield") << "the random item's name, not the named one's";
    // The recorded call holds the option, the source name and a flag that is 0 without a quest.
    // There is one call for each option of Trophy_Banners, in the order of the definitions.
    const std::vector<std::string> trophies = {"OpenTrophyWindow Banner_Red|Wolf Den|0",
                                               "OpenTrophyWindow Banner_Blue|Wolf Den|0"};
    EXPECT_EQ(TrophyWindows(), trophies) << "the local player chooses in the trophy window";
    const std::string text = log.Read();
    EXPECT_NE(text.find("WARNING: CTreasureDef::ApplyTreasureToObjects failed to apply the ability bonus "
                        "Bonus_Player from treasure Treasure_Test because it was not of type City_Trophy"),
              std::string::npos);
    EXPECT_EQ(text.find("Missing_Bonus"), std::string::npos) << "a bonus that does not exist is passed silently";
}

TEST_F(TreasureDefTest, ReceiversDecideWhatIsGiven)
{
    CScopedAbilityTypes abilityTypes{"A_Adventure"};
    struct SCase
    {
        const char* name;
        bool quest;
        bool disabled;
        // The sentinel -1 is needed because 0 is a real player index here.
        int32_t recordPlayer;   // -1: derived from the unit
        bool withUnit;
        int32_t experience;
        float gold0;
        float gold1;
        uint32_t items;
    };
    // The gold columns are gains, not balances. In the third row the two receivers differ: the
    // record names player 0, who gets the 50 gold, while the champion of player 1 still gets the
    // 30 experience and the sword.
    const SCase cases[] = {
        {"a quest raises experience by the adventure ability", true, false, -1, true, 45, 0.0f, 50.0f, 1},
        {"a disabled treasure gives nothing", false, true, -1, true, 0, 0.0f, 0.0f, 0},
        {"the record's player comes before the unit's owner", false, false, 0, true, 30, 50.0f, 0.0f, 1},
        {"without a unit only the player receives", false, false, 0, false, 0, 50.0f, 0.0f, 0},
        {"without unit or player nothing is given", false, false, -1, false, 0, 0.0f, 0.0f, 0},
    };
    // The bonus counts as a percentage: 30 experience with an ability of 50 becomes 30 * 1.5 = 45.
    // It stays in force for all the rows, so the rows that expect 30 also show that the ability is
    // ignored when no quest is set.
    m_World->GetPlayer(1)->AdjustAbility("A_Adventure", 50.0f);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new champion for each row starts without experience or items, so the expected values
        // need no carrying over.
        UnitPtr<CChampion> champion(new CChampion(1, nullptr, nullptr, nullptr));
        champion->SetOwner(1);
        champion->SetObjectID(20);
        ASSERT_EQ(champion->CreateListener(), 1);
        SmartPtr<CTreasureDef> treasure = MakeTreasure({EXPERIENCE_30, NAMED_SWORD, GOLD_50});
        treasure->SetDisabled(c.disabled ? 1 : 0);
        // The world is shared by the rows and the treasuries keep growing. After the first row
        // player 1 already holds 50 gold, so the checks compare with the amount held before.
        const float before0 = Gold(0);
        const float before1 = Gold(1);
        CTestLog log;
        {
            // The quest exists in all rows but reaches the record only where the row asks for it.
            // Quest and record are both gone before Deliver runs, so the queued orders have to
            // work without them.
            SmartPtr<CQuestData> quest(new CQuestData());
            CTreasureApplication record;
            if (c.withUnit) {
                record.SetUnit(champion.get());
            }
            if (c.quest) {
                record.SetQuest(quest.Get());
            }
            if (c.recordPlayer >= 0) {
                record.SetPlayer(m_World->GetPlayer(c.recordPlayer));
            }
            treasure->ApplyTreasureToObjects(record);
        }
        Deliver();
        // In the rows without a unit the champion still exists but is unknown to the record, and
        // must come out with nothing.
        EXPECT_EQ(std::make_pair(champion->GetExperience(), champion->GetLevel()), AfterGaining(c.experience));
        EXPECT_FLOAT_EQ(Gold(0) - before0, c.gold0);
        EXPECT_FLOAT_EQ(Gold(1) - before1, c.gold1);
        EXPECT_EQ(champion->GetPersonalItemCount(), c.items);
        if (c.disabled) {
            EXPECT_EQ(log.Read(), "") << "a disabled treasure writes nothing";
        }
    }
}

TEST_F(TreasureDefTest, ResourceTreasureTextGoesThroughTheCheckedFormatter)
{
    CTestTextTables tables;
    struct SCase
    {
        const char* name;
        const char* key;
        const char* format;   // null: the table lacks it
        int32_t bonus;
        const char* title;
        bool refused;
    };
    // The text takes two arguments, a number and a name, here 25 and Gold Coins. A format that
    // does not fit them exactly is refused with an error and replaced by the plain text, which
    // carries the bonus suffix when the bonus flag is set. A text the table lacks gives the same
    // plain form but is no error, so that row expects no refusal.
    const SCase cases[] = {
        {"the table's text", "ResourceDescription", "You found %d %s.", 0, "You found 25 Gold Coins.", false},
        {"the bonus text", "BonusResourceDescription", "Bonus: %d %s", 1, "Bonus: 25 Gold Coins", false},
        {"missing from the table", "ResourceDescription", nullptr, 0, "25 Gold Coins", false},
        {"a text reading a number as a text", "ResourceDescription", "%s %s", 0, "25 Gold Coins", true},
        {"a text asking for more than given", "ResourceDescription", "%d %s %s", 0, "25 Gold Coins", true},
        {"a width from the arguments", "BonusResourceDescription", "%*d %s", 1, "25 Gold Coins (bonus)", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous row's text; otherwise the row for a missing text could still find
        // one.
        tables.Clear();
        if (c.format != nullptr) {
            tables.Set("BattleReport", c.key, c.format);
        }
        CTestLog log;
        SmartPtr<CTreasureDef> treasure;
        // The treasure's title and description are made during this call, so the table entry has
        // to be set beforehand.
        treasure.Attach(CreateResourceTreasure("Gold", 25, c.bonus));
        ASSERT_TRUE(treasure);
        EXPECT_EQ(treasure->GetTitle(), c.title);
        EXPECT_EQ(treasure->GetDescription(), c.title);
        EXPECT_EQ(log.Read().find("ERROR: ") != std::string::npos, c.refused);
    }

    SmartPtr<CTreasureDef> loot;
    loot.Attach(CreateResourceTreasure("Gold", 25, 0));
    // Beyond its text, a resource treasure must hold exactly one modifier that works like one
    // loaded from XML. The rest of the test applies it to a player without a unit.
    ASSERT_EQ(loot->GetModifierCount(), 1);
    SmartPtr<CDataDefObject> modifier;
    modifier.Attach(loot->GetModifier(0));
    EXPECT_STREQ(modifier->GetInternalName(), "Mod1");
    EXPECT_EQ(modifier->GetTypeID(), COrvaneGameModifier::TYPE_ID);
    CTreasureApplication record;
    record.SetPlayer(m_World->GetPlayer(0));
    loot->ApplyTreasureToObjects(record);
    EXPECT_FLOAT_EQ(Gold(0), 25.0f) << "the loot reaches the treasury";
}

TEST(TreasureChoice, WeightsOfNothingChooseNothing)
{
    struct SCase
    {
        const char* name;
        std::vector<int32_t> weights;
        std::vector<int32_t> possible;   // empty: -1
    };
    // A negative weight counts as 0 instead of lowering the total: with -50 and 3 the second
    // treasure must win at all seeds, although the plain sum is -47. In the last row the sum is
    // 4000000000, beyond the int32 maximum of 2147483647, and the choice must still be a valid
    // index; for these seeds it is the first.
    const SCase cases[] = {
        {"no treasures", {}, {}},
        {"all weigh 0", {0, 0}, {}},
        {"negative weights count as nothing", {-5, 0}, {}},
        {"negative beside positive", {-50, 3}, {1}},
        {"the only weight wins", {0, 7, 0}, {1}},
        {"both may win", {1, 3}, {0, 1}},
        {"weights summing past int32", {2000000000, 2000000000}, {0}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the references, while the list beside it has the bare pointers that
        // ChooseTreasureIndex takes. It has to live as long as those pointers are used.
        std::vector<SmartPtr<CTreasureDef>> held;
        std::vector<CTreasureDef*> treasures;
        for (int32_t weight : c.weights) {
            held.emplace_back(new CTreasureDef());
            // Freed with the last reference, as the definitions parents own.
            held.back()->SetKeepAlive(0);
            held.back()->SetField("Liklihood", std::to_string(weight).c_str());
            treasures.push_back(held.back().Get());
        }
        std::vector<int32_t> seen;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Reseeding before each draw makes the result depend on the seed alone, so the set of
            // indices seen is the same on each run.
            platform::CrtSrand(seed);
            const int32_t chosen = ChooseTreasureIndex(treasures);
            if (c.possible.empty()) {
                EXPECT_EQ(chosen, -1);
            } else {
                EXPECT_NE(std::find(c.possible.begin(), c.possible.end(), chosen), c.possible.end()) << chosen;
            }
            if (std::find(seen.begin(), seen.end(), chosen) == seen.end()) {
                seen.push_back(chosen);
            }
        }
        // Each draw was already checked against the allowed indices, so equal sizes mean that all
        // of them turned up. With weights 1 and 3 both 0 and 1 must appear within the 40 seeds;
        // where nothing can be chosen, the single value seen is -1.
        EXPECT_EQ(seen.size(), c.possible.empty() ? 1u : c.possible.size());
    }
}

TEST_F(TreasureDefTest, EveryFieldRoundTripsAndHostileCountsAreRefused)
{
    SmartPtr<CTreasureDef> treasure = MakeTreasure({GOLD_50, NAMED_SWORD}, {"Trophy_Banners", "Other"});
    for (const auto& [tag, text] : TreasureFields{{"Title", "Hoard"}, {"Desc", "Much gold."},
                                                  {"Image", "Hoard.png"}, {"SFX", "Clink"}, {"Liklihood", "7"}}) {
        ASSERT_EQ(treasure->SetField(tag, text), 1);
    }
    // The flag is set to the value that is not its default, so that losing it on the way through
    // the stream would be noticed.
    treasure->SetDisabled(1);
    std::unique_ptr<CSaveArchive> stream = MakeReadableStream([&](CSaveArchive& out) { treasure->Save(&out); });
    CTreasureDef loaded;
    ASSERT_EQ(loaded.Load(stream.get()), 1);
    EXPECT_EQ(loaded.GetImage(), "Hoard.png");
    EXPECT_EQ(loaded.GetSFX(), "Clink");
    EXPECT_EQ(loaded.GetLikelihood(), 7);
    EXPECT_EQ(loaded.IsDisabled(), 1);
    EXPECT_STREQ(loaded.GetCityTrophy(1), "Other");
    ASSERT_EQ(loaded.GetModifierCount(), 2);
    // Comparing the written bytes also covers the fields that have no check of their own above,
    // such as the contents of the modifiers.
    std::unique_ptr<CSaveArchive> first = MakeReadableStream([&](CSaveArchive& out) { treasure->Save(&out); });
    std::unique_ptr<CSaveArchive> second = MakeReadableStream([&](CSaveArchive& out) { loaded.Save(&out); });
    const uint8_t* a = nullptr;
    const uint8_t* b = nullptr;
    size_t aLength = 0;
    size_t bLength = 0;
    first->GetBuffer(&a, &aLength);
    second->GetBuffer(&b, &bLength);
    EXPECT_EQ(std::vector<uint8_t>(a, a + aLength), std::vector<uint8_t>(b, b + bLength));

    // Before version 148 the flag is not stored: it stays 0.
    std::unique_ptr<CSaveArchive> old = MakeReadableStream([&](CSaveArchive& out) { treasure->Save(&out); },
                                                            CTreasureDef::VERSION_DISABLED - 1);
    CTreasureDef older;
    ASSERT_EQ(older.Load(old.get()), 1);
    // The treasure written was disabled, so a 0 here means that the flag was absent from the older
    // layout and that the loader did not take other bytes for it.
    EXPECT_EQ(older.IsDisabled(), 0);

    struct SCase
    {
        const char* name;
        int32_t modifiers;
        int32_t trophies;
        size_t padding;
    };
    // The padding decides which limit is tested. 300 modifiers come with 12000 filler bytes, so
    // the count must fail on the cap and not for lack of data; 100 modifiers come with none, so
    // the count must fail against the bytes that remain.
    const SCase cases[] = {
        {"modifier count over the cap", 300, 0, 300 * 40},
        {"modifier count over the bytes left", 100, 0, 0},
        {"trophy count over the cap", 0, 1000, 1000 * 4 + 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSaveArchive> hostile = MakeReadableStream([&c](CSaveArchive& out) {
            CTreasureDef plain;
            // The qualified call writes the base part alone. The rest is written by hand, because
            // a real treasure could not produce a count that disagrees with its contents.
            plain.CDataDefObject::Save(&out);
            for (int i = 0; i < 4; ++i) {
                out.WriteCString("");
            }
            out.WriteInt32(100);
            out.WriteInt32(c.modifiers);
            // The trophy count can directly follow the modifier count only when there are no
            // modifiers. With a modifier count above 0 the loader is expected to give up before it
            // gets this far.
            if (c.modifiers == 0) {
                out.WriteInt32(c.trophies);
            }
            for (size_t i = 0; i < c.padding; ++i) {
                out.WriteUInt8(0);
            }
        });
        CTestLog log;
        CTreasureDef refused;
        // A refused count must fail the whole load with 0 and an error in the log, not produce a
        // treasure with fewer entries.
        EXPECT_EQ(refused.Load(hostile.get()), 0);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
}

TEST_F(TreasureDefTest, QuestExperienceIsSharedWithTheChampionsOfTheArmy)
{
    CScopedAbilityTypes abilityTypes{"A_Adventure"};
    m_World->GetPlayer(1)->AdjustAbility("A_Adventure", 50.0f);
    UnitPtr<CChampion> companion(new CChampion(1, nullptr, nullptr, nullptr));
    companion->SetOwner(1);
    companion->SetObjectID(21);
    // The companion gets its own object ID and listener because its share of the experience comes
    // as an order of its own.
    ASSERT_EQ(companion->CreateListener(), 1);
    UnitPtr<CUnit> soldier(new CUnit(nullptr, nullptr, nullptr));
    soldier->SetOwner(1);
    ASSERT_EQ(m_Champion->AddToGroup(companion.get()), 1);
    ASSERT_EQ(m_Champion->AddToGroup(soldier.get()), 1);
    // The same treasure is applied three times: to the leader without a quest, to the companion
    // with one, then to the leader with one. The companion's total goes from 0 to 45 to 90.
    SmartPtr<CTreasureDef> treasure = MakeTreasure({EXPERIENCE_30});

    {
        CTreasureApplication record;
        record.SetUnit(m_Champion.get());
        treasure->ApplyTreasureToObjects(record);
    }
    Deliver();
    EXPECT_EQ(std::make_pair(m_Champion->GetExperience(), m_Champion->GetLevel()), AfterGaining(30));
    EXPECT_EQ(companion->GetExperience(), 0) << "without a quest the finder alone gains";

    {
        SmartPtr<CQuestData> quest(new CQuestData());
        CTreasureApplication record;
        record.SetUnit(companion.get());
        record.SetQuest(quest.Get());
        treasure->ApplyTreasureToObjects(record);
        // One reference belongs to the local pointer and the other to the record.
        EXPECT_EQ(quest->GetRefCount(), 2) << "the record holds the quest";
    }
    Deliver();
    EXPECT_EQ(std::make_pair(companion->GetExperience(), companion->GetLevel()), AfterGaining(45));

    {
        SmartPtr<CQuestData> quest(new CQuestData());
        CTreasureApplication record;
        record.SetUnit(m_Champion.get());
        record.SetQuest(quest.Get());
        treasure->ApplyTreasureToObjects(record);
    }
    Deliver();
    // Sharing does not split the amount: the companion had 45 and gets the full 30 * 1.5 = 45
    // again, although the leader is the finder this time.
    EXPECT_EQ(std::make_pair(companion->GetExperience(), companion->GetLevel()), AfterGaining(90))
        << "a champion of the army shares the quest's experience";
    EXPECT_EQ(soldier->GetExperience(), 0) << "other members do not";
    // The companion and the soldier are destroyed when this test returns, but the champion lives
    // until TearDown, so it must let go of them first.
    m_Champion->RemoveAllGroupedObjects();
}

TEST_F(TreasureDefTest, MapEffectsLandOnTheRecordsTileOrTheQuestFindersTile)
{
    const TreasureFields reveal = {{"ModType", "Map"}, {"Attribute", "Reveal"}, {"Duration", "2"}};
    // A tile is 100 units wide and the extra 50 puts the champion at its centre: x = 250 and y =
    // 550 lie on tile (2, 5).
    m_Champion->SetPosition(2 * 100.0f + 50.0f, 5 * 100.0f + 50.0f, 0.0f);
    struct SCase
    {
        const char* name;
        int32_t tileX;
        int32_t tileY;
        bool quest;
        int32_t landsX;   // -1: not placed
        int32_t landsY;
    };
    // The champion stands on tile (2, 5) in all rows, but its position counts only when a quest is
    // set. The hut's row shows that the record's tile is preferred, and the last row that a tile
    // with one coordinate missing is no tile.
    const SCase cases[] = {
        {"the hut's tile from the record", 3, 4, false, 3, 4},
        {"a quest without a tile: the finder's tile", -1, -1, true, 2, 5},
        {"no tile and no quest: not placed", -1, -1, false, -1, -1},
        {"half a tile: not placed", 3, -1, false, -1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTreasureDef> treasure = MakeTreasure({reveal});
        // Placed modifiers stay in the world from row to row, so the count is compared with its
        // value before this row.
        const size_t before = m_World->GameModifierInstances.size();
        CTestLog log;
        {
            SmartPtr<CQuestData> quest(new CQuestData());
            CTreasureApplication record;
            record.SetUnit(m_Champion.get());
            record.SetTile(c.tileX, c.tileY);
            if (c.quest) {
                record.SetQuest(quest.Get());
            }
            treasure->ApplyTreasureToObjects(record);
        }
        if (c.landsX == -1) {
            EXPECT_EQ(m_World->GameModifierInstances.size(), before);
            EXPECT_NE(log.Read().find("WARNING: CTreasureDef::ApplyTreasureToObjects: map modifier"),
                      std::string::npos);
        } else {
            ASSERT_EQ(m_World->GameModifierInstances.size(), before + 1);
            // A new instance is added at the end of the list, so the last one is the one just
            // placed.
            const COrvaneGameModifierInstance* placed = m_World->GameModifierInstances.back();
            EXPECT_EQ(placed->GetTargetTileX(), c.landsX);
            EXPECT_EQ(placed->GetTargetTileY(), c.landsY);
            EXPECT_EQ(placed->GetSourceName(), "Treasure_Test");
            EXPECT_EQ(placed->GetSourceType(), CTreasureDef::TYPE_ID);
        }
    }
}

// Each option of a trophy goes where its player can place it: the local
// player's trophy window (a quest's or a monster's), a computer player's
// own city; a human at another machine is not asked on this one, and
// without a window the local player's trophy is not placed.
TEST_F(TreasureDefTest, TrophiesReachTheWindowOrTheComputerPlayersCity)
{
    auto* computer = new CTrophyTestAI();
    const int32_t computerIndex = m_World->AddPlayer(computer);
    // The fixture's players hold the indices 0 and 1, so the computer player is the third; the
    // table below uses its index as a receiver.
    ASSERT_EQ(computerIndex, 2);
    auto* city = new CCity(9);
    m_World->AddCity(city);
    ASSERT_EQ(computer->AddCity(city, 1), 1);
    ASSERT_EQ(city->CreateListener(), 1);
    struct SCase
    {
        const char* name;
        int32_t receiver;
        int32_t local;
        int32_t windowAnswer;
        bool quest;
        std::vector<std::string> calls;
        bool warned;
        int32_t cityBonuses;
    };
    // The fourth and fifth rows expect neither a window nor a warning, but for different reasons:
    // the human's trophy is left alone here, while the computer player's city gains the modifier.
    // In the third row the window is asked for and answers 0, so the calls are recorded and the
    // warning follows.
    const SCase cases[] = {
        {"the local player's window", 1, 1, 1, false,
         {"OpenTrophyWindow Banner_Red|Den|0", "OpenTrophyWindow Banner_Blue|Den|0"}, false, 0},
        {"a quest's trophy", 1, 1, 1, true,
         {"OpenTrophyWindow Banner_Red|Den|1", "OpenTrophyWindow Banner_Blue|Den|1"}, false, 0},
        {"no window: not placed", 1, 1, 0, false,
         {"OpenTrophyWindow Banner_Red|Den|0", "OpenTrophyWindow Banner_Blue|Den|0"}, true, 0},
        {"a human at another machine", 0, 1, 1, false, {}, false, 0},
        {"a computer player places it in its city", computerIndex, 1, 1, false, {}, false, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->LocalPlayerIndex = c.local;
        // The presentation belongs to the fixture and keeps its calls, so the list is emptied to
        // leave just this row's.
        m_Shown.m_Presentation.m_Calls.clear();
        m_Shown.m_Presentation.m_TrophyWindowAnswer = c.windowAnswer;
        SmartPtr<CTreasureDef> treasure = MakeTreasure({}, {"Trophy_Banners"});
        const int32_t before = city->GetNumModifierInstances();
        CTestLog log;
        {
            SmartPtr<CQuestData> quest(new CQuestData());
            CTreasureApplication record;
            record.SetPlayer(m_World->GetPlayer(c.receiver));
            record.SetSourceName("Den");
            if (c.quest) {
                record.SetQuest(quest.Get());
            }
            treasure->ApplyTreasureToObjects(record);
        }
        Deliver();
        EXPECT_EQ(TrophyWindows(), c.calls);
        EXPECT_EQ(log.Read().find("WARNING: CTreasureDef::ApplyTreasureToObjects: no trophy window for trophy "
                                  "Banner_Red from Den, trophy not placed") != std::string::npos,
                  c.warned);
        // The red banner brings one modifier, the blue none.
        EXPECT_EQ(city->GetNumModifierInstances() - before, c.cityBonuses);
    }
    std::vector<COrvaneGameModifierInstance*> bonuses;
    city->GetAllModifierInstances(bonuses, 0);
    ASSERT_EQ(bonuses.size(), 1u);
    // The bonus in the city is filed under the fixed name Trophy and not under the record's source
    // name, Den.
    EXPECT_EQ(bonuses[0]->GetSourceName(), "Trophy");
    for (COrvaneGameModifierInstance* bonus : bonuses) {
        // GetAllModifierInstances hands out counted references, which the caller has to give back.
        bonus->Release();
    }
    m_World->Clear();
}

// What a quest's reward makes stays the quest's: the quest object is the
// prop the reward placed. A reward given without a quest belongs to nobody.
TEST_F(TreasureDefTest, AQuestKeepsTheObjectsItsRewardsMade)
{
    const TreasureFields prop = {{"ModType", "Map"}, {"Attribute", "CreateWorldProp"}, {"StrVal", "Standing_Stone"}};
    // The gold is part of the reward to show that a gift which creates no object adds nothing to
    // the quest's list.
    SmartPtr<CTreasureDef> treasure = MakeTreasure({prop, GOLD_50});
    SmartPtr<CQuestData> quest(new CQuestData());
    {
        CTreasureApplication record;
        record.SetUnit(m_Champion.get());
        record.SetQuest(quest.Get());
        record.SetTile(3, 4);
        treasure->ApplyTreasureToObjects(record);
    }
    ASSERT_EQ(quest->GetQuestObjects().size(), 1u) << "the prop, not the gold";
    ASSERT_EQ(m_World->WorldProps.size(), 1u);
    const CWorldProp* placed = m_World->WorldProps[0];
    // The quest remembers the prop by its object ID, not by pointer.
    EXPECT_EQ(placed->GetObjectID(), quest->GetQuestObjects()[0]);
    EXPECT_EQ(std::make_pair(placed->GetTileX(), placed->GetTileY()), std::make_pair(3, 4));
    EXPECT_TRUE(quest->GetEscortedUnits().empty());
}
