/*
 * Checks that a battle's outcome record survives saving and loading, refuses damaged bytes, works
 * out the winner's award and can put the captured end state back on the units. The two free
 * helpers turn a record into bytes and back through an in-memory archive, so a test can compare,
 * patch or shorten those bytes in between. Units come from the shared battle fixture and carry an
 * owner and an object id, which tell the sides apart. Writer and reader must be given the same
 * version, because the layout depends on it.
 */
#include "game/Battle/BattleResults.h"

#include "engine/Core/SaveArchive.h"
#include "game/Battle/BattleUnitFinalData.h"
#include "game/Defs/TreasureDef.h"
#include "game/Events/EventRecordFactories.h"
#include "game/Spells/SpellDef.h"
#include "tests/game/Battle/BattleUnitsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr int32_t RESULTS_TEST_VERSION = 230;

// Definitions made for one test: the record owns its own copies, so these
// are not kept alive past their last reference.
template <class T>
SmartPtr<T> MakeLooseDef(const char* name)
{
    // The internal name set below is also the key that the spell tallies are looked up by after
    // loading.
    SmartPtr<T> def(new T());
    def->SetKeepAlive(0);
    def->SetInternalName(name, 1);
    return def;
}

// Returns a copy, because the buffer belongs to an archive that ends with this function.
std::vector<uint8_t> SaveResults(const CBattleResults& results, int32_t version)
{
    CSaveArchive archive("battle results", version, -1, 1);
    // Functions that return a value cannot use ASSERT_*, so a failed save is reported here and the
    // test runs on with whatever bytes were written.
    EXPECT_EQ(results.Save(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// 1 when the bytes load whole into results.
int LoadResults(CBattleResults& results, const std::vector<uint8_t>& bytes, int32_t version)
{
    // The last argument is 0 for reading, where SaveResults passes 1 for writing.
    CSaveArchive archive("battle results", version, -1, 0);
    // Bytes that do not open as an archive give the same 0 as a record that does not load.
    if (archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1) == 0) {
        return 0;
    }
    const int loaded = results.Load(&archive);
    // A failed load may stop anywhere, so leftover bytes count as an error only after a successful
    // one.
    EXPECT_TRUE(loaded == 0 || archive.GetRemaining() == 0) << "a whole record is read to its end";
    return loaded;
}

class BattleResultsTest : public CBattleUnitsTest
{
protected:
    // Starts from a default unit at full hit points. The tests use owner 0 for the attacker and 1
    // for the defender, and the loaded record is checked against these numbers.
    UnitPtr<CUnit> MakeSideUnit(int32_t owner, int32_t id)
    {
        UnitPtr<CUnit> unit = MakeUnit({});
        unit->SetOwner(owner);
        unit->SetObjectID(id);
        return unit;
    }
};

TEST_F(BattleResultsTest, RoundTripKeepsEverythingButTheTacticalMark)
{
    UnitPtr<CUnit> attacker = MakeSideUnit(0, 11);
    UnitPtr<CUnit> defender = MakeSideUnit(1, 22);
    SmartPtr<CBattleResults> results;
    CBattleResults* made = nullptr;
    // Create enters both units as participants, the attacker at index 0 and the defender at index
    // 1. The checks on the loaded record rely on that order.
    ASSERT_EQ(CBattleResults::Create(&made, attacker.get(), defender.get()), 1);
    results.Attach(made);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->GetOutcome(), CBattleResults::OUTCOME_UNDECIDED);
    ASSERT_EQ(results->GetParticipantCount(), 2);

    results->SetOutcome(CBattleResults::OUTCOME_ATTACKER_WON);
    // Changes the record only. The unit keeps its 100 hit points, so the starting value of 100 and
    // the final value of 0 can be told apart after loading.
    results->SetFinalHitPoints(defender.get(), 0);
    results->SetDamageDealt(attacker.get(), 100);
    results->SetAttackerDamageTaken(7);
    results->SetDefenderDamageTaken(100);
    results->SetAttackerAward(30);
    results->SetDescription("The hill was held.");
    SmartPtr<CTreasureDef> gold = MakeLooseDef<CTreasureDef>("Gold");
    gold->SetField("Title", "A pouch");
    results->AddLoot(gold.Get(), "GoldLoot", "120 gold");
    // A null definition adds no entry, which is why the loot count is 1 after two calls.
    results->AddLoot(nullptr, "ignored", "");
    SmartPtr<CSpellDef> fireball = MakeLooseDef<CSpellDef>("Fireball");
    SmartPtr<CSpellDef> haste = MakeLooseDef<CSpellDef>("Haste");
    // Casting the same spell twice must give one tally entry of 2, not two entries.
    results->RecordAttackerSpellCast(fireball.Get());
    results->RecordAttackerSpellCast(fireball.Get());
    results->RecordDefenderSpellCast(haste.Get());
    // Set to a nonzero value so that the 0 read after loading shows the mark was not carried over.
    results->SetTacticalMark(1);

    SmartPtr<CBattleResults> loaded(new CBattleResults());
    ASSERT_EQ(LoadResults(*loaded, SaveResults(*results, RESULTS_TEST_VERSION), RESULTS_TEST_VERSION), 1);
    EXPECT_EQ(loaded->GetOutcome(), CBattleResults::OUTCOME_ATTACKER_WON);
    EXPECT_EQ(loaded->GetAttackerUnitId(), 11);
    EXPECT_EQ(loaded->GetDefenderPlayer(), 1);
    EXPECT_EQ(loaded->GetAttackerDamageTaken(), 7);
    EXPECT_EQ(loaded->GetDefenderDamageTaken(), 100);
    EXPECT_EQ(loaded->GetAttackerAward(), 30);
    // Nothing in this test sets the victory experience, so the loaded value is compared with the
    // source record instead of a literal.
    EXPECT_EQ(loaded->GetAttackerVictoryExperience(), results->GetAttackerVictoryExperience());
    EXPECT_EQ(loaded->GetDescription(), "The hill was held.");
    ASSERT_EQ(loaded->GetParticipantCount(), 2);
    EXPECT_EQ(loaded->GetParticipant(0)->m_DamageDealt, 100);
    EXPECT_EQ(loaded->GetParticipant(1)->m_StartingHitPoints, defender->GetHitPoints());
    EXPECT_EQ(loaded->GetParticipant(1)->m_FinalHitPoints, 0);
    EXPECT_EQ(loaded->GetParticipant(1)->GetUnit(), nullptr) << "no world: the unit is gone";
    ASSERT_EQ(loaded->GetLootCount(), 1);
    EXPECT_STREQ(loaded->GetLootName(0), "GoldLoot");
    EXPECT_STREQ(loaded->GetLootText(0), "120 gold");
    SmartPtr<CTreasureDef> loadedGold;
    loadedGold.Attach(loaded->GetLoot(0));
    ASSERT_TRUE(loadedGold);
    // The title was set on the definition itself, so this shows that its fields travel with the
    // record and not just its name.
    EXPECT_EQ(loadedGold->GetTitle(), "A pouch");
    EXPECT_EQ(loaded->GetAttackerSpellTally().at("Fireball"), 2);
    EXPECT_EQ(loaded->GetDefenderSpellTally().at("Haste"), 1);
    EXPECT_EQ(loaded->GetTacticalMark(), 0);

    // An old archive has no loot texts; both sides agree on the form.
    SmartPtr<CBattleResults> old(new CBattleResults());
    ASSERT_EQ(LoadResults(*old, SaveResults(*results, CBattleResults::VERSION_LOOT_TEXT),
                          CBattleResults::VERSION_LOOT_TEXT),
              1);
    ASSERT_EQ(old->GetLootCount(), 1);
    EXPECT_STREQ(old->GetLootName(0), "GoldLoot");
    EXPECT_STREQ(old->GetLootText(0), "");
    // The tallies are stored after the loot. If one side handled a loot text that the other did
    // not, the reader would be out of step by here.
    EXPECT_EQ(old->GetDefenderSpellTally().at("Haste"), 1);
}

TEST_F(BattleResultsTest, HostileRecordsAreRefusedWhole)
{
    UnitPtr<CUnit> attacker = MakeSideUnit(0, 11);
    UnitPtr<CUnit> defender = MakeSideUnit(1, 22);
    // The record is kept to two participants with no description, loot or spells. The offsets
    // below hold only for this shape.
    SmartPtr<CBattleResults> results(new CBattleResults(attacker.get(), defender.get(), 0));
    results->SetOutcome(CBattleResults::OUTCOME_DEFENDER_WON);
    const std::vector<uint8_t> good = SaveResults(*results, RESULTS_TEST_VERSION);

    // Offsets past the 8-byte header: sixteen words of fields, then the
    // participant count, two participants of a presence word and four
    // words, the empty description, the loot count, city captured, the
    // attacker's tally count.
    constexpr size_t PARTICIPANTS = 8 + 16 * 4;
    // The participant count is at byte 72, so the first presence word is at 76. Two participants
    // of 20 bytes end at 116, the empty description takes one word, the loot count is at 120 and
    // the attacker's tally count at 128.
    constexpr size_t FIRST_PRESENCE = PARTICIPANTS + 4;
    constexpr size_t LOOT = PARTICIPANTS + 4 + 2 * 20 + 4;
    constexpr size_t TALLY = LOOT + 8;
    // An offset of 0 means no word is overwritten, and cut is the number of bytes dropped from the
    // end. Each case damages the record in just one way.
    struct SCase { const char* name; size_t offset; int32_t value; size_t cut; };
    const SCase cases[] = {
        {"participant count past the bytes", PARTICIPANTS, 100000, 0},
        {"negative participant count", PARTICIPANTS, -1, 0},
        {"presence word 7", FIRST_PRESENCE, 7, 0},
        {"loot count past the bytes", LOOT, 1000000, 0},
        {"spell tally count past the limit", TALLY, 100000, 0},
        {"cut short", 0, 0, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(good.begin(), good.end() - std::ptrdiff_t(c.cut));
        if (c.offset != 0) {
            ASSERT_LE(c.offset + 4, bytes.size());
            // The offset points into a plain byte array, so the word is copied in bytewise rather
            // than written through an int32_t pointer.
            std::memcpy(bytes.data() + c.offset, &c.value, 4);
        }
        SmartPtr<CBattleResults> loaded(new CBattleResults());
        EXPECT_EQ(LoadResults(*loaded, bytes, RESULTS_TEST_VERSION), 0);
        // The good record says the defender won, so an undecided outcome here cannot have come
        // from the bytes.
        EXPECT_EQ(loaded->GetOutcome(), CBattleResults::OUTCOME_UNDECIDED) << "nothing half read stays";
        EXPECT_EQ(loaded->GetParticipantCount(), 0);
    }
    // Control case: without it, every refusal above could be due to a base record that never
    // loads.
    SmartPtr<CBattleResults> check(new CBattleResults());
    EXPECT_EQ(LoadResults(*check, good, RESULTS_TEST_VERSION), 1) << "the offsets point into a good record";
    EXPECT_EQ(check->GetOutcome(), CBattleResults::OUTCOME_DEFENDER_WON);
}

// The winner gets the full award as long as at least one enemy did not escape: 3 of 4 escaped
// still gives 40, and 4 of 4 gives 0.
TEST_F(BattleResultsTest, EscapesDecideTheWinnersAward)
{
    struct SCase { const char* name; int32_t escaped; int32_t award; };
    const SCase cases[] = {
        {"all four escaped", 4, 0},
        {"three of four escaped", 3, 40},
        {"none escaped", 0, 40},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> attacker = MakeSideUnit(0, 1);
        // Declared before the results, so the units are destroyed after the record that was built
        // from them.
        std::vector<UnitPtr<CUnit>> defenders;
        for (int32_t i = 0; i < 4; ++i) {
            defenders.push_back(MakeSideUnit(1, 10 + i));
        }
        SmartPtr<CBattleResults> results(new CBattleResults(attacker.get(), defenders[0].get(), 0));
        // Starts at 1 because the constructor has already entered defenders[0].
        for (int32_t i = 1; i < 4; ++i) {
            results->AddParticipant(defenders[size_t(i)].get());
        }
        for (int32_t i = 0; i < c.escaped; ++i) {
            results->SetEscaped(defenders[size_t(i)].get(), 1);
        }
        // 40 is for the attacker and 25 for the defender. The attacker wins, so the 25 must not
        // turn up as a defender award.
        results->SetVictoryExperience(40, 25);
        results->SetOutcome(CBattleResults::OUTCOME_ATTACKER_WON);
        // Called once escapes, experience and outcome are all set; the awards are read only
        // afterwards.
        results->CaptureFinalState();
        EXPECT_EQ(results->GetAttackerAward(), c.award);
        EXPECT_EQ(results->GetAttackerSovereignAward(), c.award);
        EXPECT_EQ(results->GetDefenderAward(), 0);
        EXPECT_EQ(results->CountDefenderEscaped(), c.escaped);
        EXPECT_EQ(results->CountAttackerEscaped(), 0);
    }
}

TEST_F(BattleResultsTest, FinalStateReachesTheUnits)
{
    UnitPtr<CUnit> attacker = MakeSideUnit(0, 1);
    UnitPtr<CUnit> defender = MakeSideUnit(1, 2);
    SmartPtr<CBattleResults> results(new CBattleResults(attacker.get(), defender.get(), 0));
    SmartPtr<CUnit> leader;
    leader.Attach(results->GetDefenderLeader());
    EXPECT_EQ(leader.Get(), defender.get());

    attacker->SetHitPoints(60);
    attacker->SetBattleDamageDealt(100);
    defender->SetHitPoints(0);
    results->SetVictoryExperience(5, 5);
    results->SetOutcome(CBattleResults::OUTCOME_ATTACKER_WON);
    results->CaptureFinalState();
    EXPECT_EQ(results->CountDefenderDead(), 1);
    // Starting hit points date from construction, when the unit was still at full health, so they
    // stay at the maximum although the unit is now at 60.
    EXPECT_EQ(results->GetStartingHitPoints(attacker.get()), attacker->GetMaxHitPoints());
    EXPECT_EQ(results->GetFinalHitPoints(attacker.get()), 60);

    // Hit points restored in between come back to the battle's end state.
    attacker->SetHitPoints(100);
    attacker->SetBattleDamageDealt(0);
    // Writes the captured values back, so the 100 hit points and 0 damage set just above give way
    // to 60 and 100.
    results->ApplyFinalState();
    EXPECT_EQ(attacker->GetHitPoints(), 60);
    EXPECT_EQ(attacker->GetBattleDamageDealt(), 100);
    EXPECT_EQ(defender->GetHitPoints(), 0);
}

TEST_F(BattleResultsTest, EventRecordsMakeRealResults)
{
    // The factories have to be registered before an object can be created by its archive name.
    RegisterEventRecordFactories();
    SmartPtr<IEventEmbeddedObject> made;
    made.Attach(CreateEventEmbeddedObject(BATTLE_RESULTS_ARCHIVE));
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<CBattleResults*>(made.Get()), nullptr);

    SmartPtr<CBattleResults> results(new CBattleResults());
    results->SetOutcome(CBattleResults::OUTCOME_DEFENDER_WON);
    const std::vector<uint8_t> bytes = SaveResults(*results, RESULTS_TEST_VERSION);
    CSaveArchive archive("battle results", RESULTS_TEST_VERSION, -1, 0);
    ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    // Loads through the event interface instead of LoadResults, showing that it reads the same
    // bytes that Save writes.
    ASSERT_EQ(made->LoadFromArchive(&archive), 1);
    EXPECT_EQ(dynamic_cast<CBattleResults*>(made.Get())->GetOutcome(), CBattleResults::OUTCOME_DEFENDER_WON);
}
}   // namespace
