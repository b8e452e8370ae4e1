/*
 * Saves players to bytes, loads them into fresh players and compares, from a lone record with its
 * resources, spells and history up to units, cities, armies and order lists rebuilt in a new
 * world. The usual path is SaveToBytes, LoadFromBytes, then asking the loaded player for what the
 * source was given. Other tests damage, shorten or hand-write the bytes and expect either a
 * refused load with a logged error or a skipped entry with the rest read in step. The object tests
 * share a world pointer that NewGame replaces, so nothing borrowed from the old world may be used
 * after it.
 */
#include "game/Player/Player.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/Core/ContainerUtils.h"
#include "game/Defs/AllDefinitions.h"
#include "tests/game/Objects/TestUnitStatTypes.h"
#include "game/Player/HistoryLog.h"
#include "game/Player/HistoryLogEntry.h"
#include "game/Player/PlayerHistory.h"
#include "game/Player/PlayerProfile.h"
#include "game/Player/TechManager.h"
#include "game/Player/ResourceQuantity.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/ImprovementTestTypes.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/World/WorldTestSupport.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include "game/City/City.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"
#include "game/World/WorldListOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Holds a world with two resource types, one tax rate and two player slots, for the tests that
// need no units or cities.
class PlayerSaveTest : public ::testing::Test
{
protected:
    PlayerSaveTest()
    {
        m_Gold = m_World.m_Definitions.AddResource("Gold", {1, 0});
        m_Iron = m_World.m_Definitions.AddResource("Iron", {1, 1});
        m_World.m_Definitions.AddTaxRate("TaxRate_High", 0.4f, 3.0f);
        // The slots stay null; their number is what the round trip later finds as the length of
        // the loaded contact list.
        m_World.MakeWorld().Players.resize(2, nullptr);
    }

    CPlayerTestWorld m_World;
    CResourceType* m_Gold = nullptr;
    CResourceType* m_Iron = nullptr;
};

TEST_F(PlayerSaveTest, RoundTripKeepsTheRecord)
{
    // Registered for the length of the test, so that A_Speed is a known ability both when it is
    // adjusted and when the record is read back.
    CScopedAbilityTypes abilityTypes{"A_Speed", "A_Old"};
    CPlayer source;
    source.Initialize();
    source.GetHistory()->SetCell(3, 9999, 41);
    source.SetName("Queen Ada");
    source.SetPlayerIndex(1);
    source.SetControllerKind(CPlayer::CONTROLLER_MINOR_FACTION);
    source.SetStartTile(12, 34);
    source.SetDeathTurn(77);
    source.SetKillerIndex(0);
    source.SetDead(1);
    source.SetAllowRecruitmentLineOfSight(1);
    source.SetFloatValue("IncomeBonus", 0.5);
    source.SetFloatValue("TributeFromOthers", 2.0);
    source.SetTurnEnded(1);
    source.SetDoneMoving(1);
    source.SetUnitsAutoMoved(1);
    // Gold is stored with a cap of 200 and Iron without one, so the record has to carry both forms
    // of a stock entry.
    source.AdjustResourceOfType(m_Gold, 150.0f, 1, 200.0f, 0);
    source.AdjustResourceOfType(m_Iron, 3.0f, 0, 0.0f, 0);
    m_Iron->AddRef();   // the player takes this reference
    source.UnlockResource(m_Iron, 1);
    source.AdjustAbility("A_Speed", 1.5f);
    // Learnt B before A, and the spells must come back in that order. The first-time events below
    // are recorded Z before A and come back sorted.
    source.UnlockSpell("Spell_B");
    source.UnlockSpell("Spell_A");
    source.RecordFirstTimeEvent("FIRST_Z");
    source.RecordFirstTimeEvent("FIRST_A");
    source.AddLimitedUnitCap("Unit_Dragon", 2);
    source.AddUnitAttackImmunity("Unit_Ghost", 1);
    source.UnlockUnitAction("Fortify");
    source.UnlockCityAction("Raze");
    source.AddDiplomacyWndAbility(2);
    source.UnlockImprovement("Imp_Mill");
    source.ClaimExplorationTarget(41);
    source.SetTaxRateByName("TaxRate_High");
    m_World.MakeWorld().TurnNumber = 8;
    // Gold goes from 150 to -350, the check notes turn 8 as the turn of the last warning, and the
    // line after it brings the stock back to 150. The warning turn is therefore a saved value that
    // the loaded gold could not explain.
    source.AdjustResourceOfType(m_Gold, -500.0f, 0, 0.0f, 0);
    source.CheckNegativeGoldWarning();
    source.AdjustResourceOfType(m_Gold, 500.0f, 0, 0.0f, 0);

    const std::vector<uint8_t> bytes = SaveToBytes(source, CPlayer::SAVE_VERSION);
    CPlayer loaded;
    loaded.Initialize();
    // Starts with a controller other than the saved one, so the check for the minor faction passes
    // only if the load replaced it.
    loaded.SetControllerKind(CPlayer::CONTROLLER_HUMAN);
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);

    EXPECT_STREQ(loaded.GetName(), "Queen Ada");
    EXPECT_EQ(loaded.GetPlayerIndex(), 1);
    EXPECT_EQ(loaded.GetControllerKind(), CPlayer::CONTROLLER_MINOR_FACTION);
    int32_t x = 0;
    int32_t y = 0;
    loaded.GetStartTile(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    EXPECT_EQ(loaded.GetDeathTurn(), 77);
    EXPECT_EQ(loaded.GetKillerIndex(), 0);
    EXPECT_EQ(loaded.IsDead(), 1);
    EXPECT_EQ(loaded.GetAllowRecruitmentLineOfSight(), 1);
    EXPECT_DOUBLE_EQ(loaded.GetFloatValue("IncomeBonus", 0.0), 0.5);
    EXPECT_DOUBLE_EQ(loaded.GetFloatValue("TributeFromOthers", 0.0), 2.0);
    EXPECT_FLOAT_EQ(loaded.GetGold(), 150.0f);
    EXPECT_FLOAT_EQ(loaded.GetResourceAmount("Iron"), 3.0f);
    // Asserted before the entries are indexed. Gold was stocked first and comes first, with its
    // cap still on it.
    ASSERT_EQ(loaded.GetResourceStock().size(), 2u);
    EXPECT_EQ(loaded.GetResourceStock()[0]->IsCapped(), 1);
    EXPECT_FLOAT_EQ(loaded.GetResourceStock()[0]->GetCap(), 200.0f);
    EXPECT_EQ(loaded.GetResourcePerTurnList().size(), 2u);
    EXPECT_EQ(loaded.IsResourceUnlocked(m_Iron), 1);
    EXPECT_FLOAT_EQ(loaded.GetAbilityValue("A_Speed"), 1.5f);
    EXPECT_EQ(loaded.GetKnownSpells(), (std::vector<std::string>{"Spell_B", "Spell_A"}));
    EXPECT_EQ(loaded.GetFirstTimeEventsSeen(), (std::vector<std::string>{"FIRST_A", "FIRST_Z"}));
    EXPECT_EQ(loaded.GetLimitedUnitCaps().at("Unit_Dragon"), 2);
    EXPECT_EQ(loaded.GetUnitAttackImmunities().at("Unit_Ghost"), 1);
    // The actions were unlocked by name but are kept as numbers: Fortify as 16 and, on the next
    // line, Raze as 9.
    EXPECT_EQ(loaded.GetUnlockedUnitActions(), std::vector<int32_t>{16});
    EXPECT_EQ(loaded.GetUnlockedCityActions(), std::vector<int32_t>{9});
    EXPECT_EQ(loaded.GetDiplomacyWndAbilities(), std::vector<int32_t>{2});
    EXPECT_EQ(loaded.GetUnlockedImprovements(), std::vector<std::string>{"Imp_Mill"});
    // This definition is in capitals while the record holds Imp_Mill, so the match has to ignore
    // case. The forge was never unlocked, and a null definition counts as locked.
    CDataDefObject* mill = m_World.m_Definitions.AddPlain("IMP_MILL");
    CDataDefObject* forge = m_World.m_Definitions.AddPlain("Imp_Forge");
    EXPECT_EQ(loaded.IsImprovementUnlocked(mill), 1);
    EXPECT_EQ(loaded.IsImprovementUnlocked(forge), 0);
    EXPECT_EQ(loaded.IsImprovementUnlocked(nullptr), 0);
    EXPECT_EQ(loaded.GetClaimedKeys(), std::vector<int32_t>{41});
    EXPECT_STREQ(loaded.GetTaxRateName(), "TaxRate_High");
    EXPECT_EQ(loaded.GetLastNegativeGoldWarningTurn(), 8);
    EXPECT_EQ(loaded.GetLastDiplomaticContact().size(), 2u);
    EXPECT_EQ(loaded.GetHistory()->GetCell(3, 9999), 41);

    // A loaded game starts its turn afresh and recalculates its figures;
    // units that already made this turn's moves wait for the next turn.
    EXPECT_EQ(loaded.IsTurnEnded(), 0);
    EXPECT_EQ(loaded.IsDoneMoving(), 0);
    EXPECT_EQ(loaded.AreUnitsAutoMoved(), 1);
    EXPECT_EQ(loaded.AreResourcesDirty(), 1);
    EXPECT_EQ(loaded.IsRestoredFromSave(), 1);

    // Saving again gives the same bytes, but for the restored flag.
    CPlayer again;
    again.Initialize();
    ASSERT_EQ(LoadFromBytes(again, SaveToBytes(loaded, CPlayer::SAVE_VERSION)), 1);
    // Both players compared here have been through a load, so the restored flag is set on each of
    // them.
    EXPECT_EQ(SaveToBytes(again, CPlayer::SAVE_VERSION), SaveToBytes(loaded, CPlayer::SAVE_VERSION));
}

// The cities a player captured stay with its record; a game saved before
// the count was kept loads with none, and a negative count is refused.
TEST_F(PlayerSaveTest, CapturedCitiesTravelWithTheRecord)
{
    CPlayer source;
    source.Initialize();
    for (int32_t i = 0; i < 3; ++i) {
        source.RecordCapturedCity();
    }
    // The last archive version whose player record has no count.
    constexpr int32_t VERSION_WITHOUT_CAPTURES = 245;
    struct SCase { int32_t version; int32_t captured; };
    // One source is written in both layouts. The older one has no place for the 3 captures, so its
    // reader must end at 0 and still succeed.
    for (const SCase& c : {SCase{GAME_SAVE_VERSION, 3}, SCase{VERSION_WITHOUT_CAPTURES, 0}}) {
        SCOPED_TRACE(c.version);
        CPlayer loaded;
        loaded.Initialize();
        ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(source, c.version)), 1);
        EXPECT_EQ(loaded.GetCitiesCaptured(), c.captured);
    }
    std::vector<uint8_t> bytes = SaveToBytes(source, GAME_SAVE_VERSION);
    ASSERT_GE(bytes.size(), 4u);
    // The count is the record's last word.
    for (size_t i = bytes.size() - 4; i < bytes.size(); ++i) {
        // Four bytes of 0xFF read as the signed integer -1, a count that the load has to refuse.
        bytes[i] = 0xFF;
    }
    CTestLog log;
    CPlayer broken;
    broken.Initialize();
    EXPECT_EQ(LoadFromBytes(broken, bytes), 0);
    // The player was never named, so the message has two spaces in a row where the name would
    // stand.
    EXPECT_EQ(log.Count("ERROR: CPlayer::Load: player  has -1 captured cities"), 1u);
    EXPECT_EQ(broken.GetCitiesCaptured(), 0);
}

// The manager's and the history's records are in every record: a player
// without them (never initialised) writes their empty forms and reads
// theirs into scratch objects, so writer and reader never disagree.
TEST_F(PlayerSaveTest, ManagerAndHistoryRecordsReadWhoeverHoldsThem)
{
    // Runs the four pairings of writer and reader. The name must come through in each, even where
    // one side has no manager or history of its own.
    for (const bool writerInitialised : {false, true}) {
        for (const bool readerInitialised : {false, true}) {
            SCOPED_TRACE(std::to_string(writerInitialised) + " " + std::to_string(readerInitialised));
            CPlayer source;
            if (writerInitialised) {
                source.Initialize();
                source.GetHistory()->SetCell(1, 1, 6);
            }
            source.SetName("Either");
            CPlayer loaded;
            if (readerInitialised) {
                loaded.Initialize();
                // A mark of the reader's own, which must give way to the writer's 6, or to 0 if
                // the writer had no history.
                loaded.GetHistory()->SetCell(1, 1, 3);
            }
            ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(source, CPlayer::SAVE_VERSION)), 1);
            EXPECT_STREQ(loaded.GetName(), "Either");
            if (readerInitialised) {
                EXPECT_EQ(loaded.GetHistory()->GetCell(1, 1), writerInitialised ? 6 : 0);
            }
        }
    }
}

// The record around the history's shape words (11, then 10000), found in
// the bytes of an initialised player.
size_t FindHistoryShape(const std::vector<uint8_t>& bytes)
{
    // Two little-endian integers: 0B 00 00 00 is 11, and 10 27 00 00 is 0x2710, which is 10000.
    const uint8_t shape[8] = {11, 0, 0, 0, 0x10, 0x27, 0, 0};
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(shape), std::end(shape));
    // Returns 0 when the words are not found. That cannot be confused with a match, because the
    // player's name and figures stand before the history; the caller asserts on it.
    return found == bytes.end() ? 0 : size_t(found - bytes.begin());
}

TEST_F(PlayerSaveTest, HistoryOfAnotherShapeFailsTheLoad)
{
    CPlayer source;
    source.Initialize();
    const std::vector<uint8_t> good = SaveToBytes(source, CPlayer::SAVE_VERSION);
    const size_t shape = FindHistoryShape(good);
    ASSERT_NE(shape, 0u);
    std::vector<uint8_t> fewerRows = good;
    // Patching the low byte is enough: 11 rows become 10 here, and two lines further 0x2710
    // columns become 0x2711, one more than the table has.
    fewerRows[shape] = 10;
    std::vector<uint8_t> moreColumns = good;
    moreColumns[shape + 4] = 0x11;
    // Keeps the 8 bytes of the shape and 1000 more, far too few for 11 rows of 10000 cells, so the
    // data ends inside the table.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(shape + 8 + 1000));
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::vector<uint8_t>>>{
             {"10 rows", fewerRows}, {"more columns", moreColumns}, {"cut short", cut}}) {
        SCOPED_TRACE(name);
        CTestLog log;
        CPlayer loaded;
        loaded.Initialize();
        EXPECT_EQ(LoadFromBytes(loaded, bytes), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        // A player whose load failed must not pass for a restored one.
        EXPECT_EQ(loaded.IsRestoredFromSave(), 0);
    }
}

// The campaign carry-over: stored resources and known spells written at a
// chapter's end and read into the next chapter's player.
TEST_F(PlayerSaveTest, CarryOverReplacesStockAndSpellsAndKeepsPerTurnEntries)
{
    CPlayer source;
    source.AdjustResourceOfType(m_Gold, 150.0f, 1, 200.0f, 0);
    source.AdjustResourceOfType(m_Iron, 3.0f, 0, 0.0f, 0);
    source.UnlockSpell("Spell_B");
    source.UnlockSpell("Spell_A");
    CSaveArchive archive("carry-over", CPlayer::SAVE_VERSION, 1983, 1);
    // Nothing in the data marks where one list ends and the next begins but the counts, so they
    // must be read in the order written, spells first.
    source.WriteUnlockedSpells(&archive);
    source.WriteStoredResources(&archive);
    // A second pair by hand: a spell twice in another case, a resource
    // this chapter lacks, and Gold twice.
    archive.WriteInt32(3);
    archive.WriteString(std::string("Spell_C"));
    archive.WriteString(std::string("SPELL_C"));
    archive.WriteString(std::string("Spell_D"));
    archive.WriteInt32(3);
    for (const char* name : {"Salt", "Gold", "Gold"}) {
        archive.WriteString(std::string(name));
        archive.WriteFloat(10.0f);
        archive.WriteInt32(0);
        archive.WriteFloat(0.0f);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(archive.GetBuffer(&bytes, &length), 1);
    // The last constructor argument is 1 for an archive that writes and 0 for one that reads.
    CSaveArchive reader("carry-over", CPlayer::SAVE_VERSION, 1983, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);

    CPlayer next;
    // The new chapter's player has stock and a spell of its own, to tell replacing from adding:
    // Gold must end at 150, not at 157.
    next.AdjustResourceOfType(m_Gold, 7.0f, 0, 0.0f, 0);
    next.AdjustResourceOfType(m_Iron, 1.0f, 0, 0.0f, 0);
    next.UnlockSpell("Spell_Old");
    ASSERT_EQ(next.ReadUnlockedSpells(&reader), 1);
    ASSERT_EQ(next.ReadStoredResources(&reader), 1);
    EXPECT_EQ(next.GetKnownSpells(), (std::vector<std::string>{"Spell_B", "Spell_A"}));
    EXPECT_FLOAT_EQ(next.GetGold(), 150.0f);
    EXPECT_FLOAT_EQ(next.GetResourceAmount("Iron"), 3.0f);
    ASSERT_EQ(next.GetResourceStock().size(), 2u);
    EXPECT_EQ(next.GetResourceStock()[0]->IsCapped(), 1);
    EXPECT_FLOAT_EQ(next.GetResourceStock()[0]->GetCap(), 200.0f);
    EXPECT_EQ(next.GetResourcePerTurnList().size(), 2u) << "no second per-turn entry beside the kept one";

    ASSERT_EQ(next.ReadUnlockedSpells(&reader), 1);
    ASSERT_EQ(next.ReadStoredResources(&reader), 1);
    // SPELL_C counts as a repeat of Spell_C and is dropped, the first spelling staying.
    EXPECT_EQ(next.GetKnownSpells(), (std::vector<std::string>{"Spell_C", "Spell_D"}));
    // The two Gold entries are summed, 10 + 10, and share one place in the stock.
    EXPECT_FLOAT_EQ(next.GetGold(), 20.0f);
    EXPECT_EQ(next.GetResourceStock().size(), 1u) << "Iron was not carried; Salt does not exist";
    // Iron has left the stock but not the per-turn list, which still holds the two entries it
    // started with.
    EXPECT_EQ(next.GetResourcePerTurnList().size(), 2u);
    // The repeated spell and the unknown Salt must be read in full even though nothing is kept of
    // them; otherwise the reader would be out of step and not end exactly here.
    EXPECT_EQ(reader.GetRemaining(), 0u);

    // Hostile counts are refused whole and change nothing.
    for (const int32_t count : {-1, 0x7FFFFFFF}) {
        // One more word follows the count, so 0x7FFFFFFF entries cannot be present, and -1 is no
        // count at all. The count has to be judged before any entry is read or room is made for
        // it.
        CSaveArchive hostile("carry-over", CPlayer::SAVE_VERSION, 1983, 1);
        hostile.WriteInt32(count);
        hostile.WriteInt32(0);
        ASSERT_EQ(hostile.GetBuffer(&bytes, &length), 1);
        // Both readers get the same bytes from the start, the spells for 0 and the resources for
        // 1.
        for (int list = 0; list < 2; ++list) {
            CSaveArchive read("carry-over", CPlayer::SAVE_VERSION, 1983, 0);
            ASSERT_EQ(read.OpenFromMemory(bytes, length, 0, 1), 1);
            CTestLog log;
            EXPECT_EQ(list == 0 ? next.ReadUnlockedSpells(&read) : next.ReadStoredResources(&read), 0);
            EXPECT_GE(log.Count("ERROR: "), 1u);
        }
    }
    // The spells and the Gold of the second read are still there, so a refused list was not
    // emptied first.
    EXPECT_EQ(next.GetKnownSpells().size(), 2u);
    EXPECT_FLOAT_EQ(next.GetGold(), 20.0f);
    // Writing to no archive must simply return, and reading from none must report failure with 0.
    next.WriteStoredResources(nullptr);
    EXPECT_EQ(next.ReadStoredResources(nullptr), 0);
}

TEST_F(PlayerSaveTest, VanishedDefinitionsAreSkipped)
{
    CResourceType* salt = m_World.m_Definitions.AddResource("Salt", {1, 0});
    CPlayer source;
    source.AdjustResourceOfType(m_Gold, 5.0f, 0, 0.0f, 0);
    source.AdjustResourceOfType(salt, 9.0f, 0, 0.0f, 0);
    const std::vector<uint8_t> bytes = SaveToBytes(source, CPlayer::SAVE_VERSION);
    // Renamed between save and load: the record still says Salt, and no definition answers to that
    // name any more.
    salt->SetInternalName("Salt_Retired", 1);

    CPlayer loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    // The entry for Salt is stepped over without failing the load, which leaves Gold alone in the
    // stock.
    ASSERT_EQ(loaded.GetResourceStock().size(), 1u);
    EXPECT_FLOAT_EQ(loaded.GetGold(), 5.0f);
    salt->SetInternalName("Salt", 1);
}

// A record in the layout of an older version, item by item, with marker
// values, so the version gates of the reader are checked against the list
// of what each version holds.
std::vector<uint8_t> WriteOldRecord(int32_t version, bool withHistory = false)
{
    // Opened at the old version, so the stream itself names the version whose gates are followed
    // below. Each gate here must agree with one in the player's reader; one word too many or too
    // few would shift whatever comes after it.
    CSaveArchive archive("old record", version, 1983, 1);
    CSaveArchive* a = &archive;
    a->WriteString(std::string("Old"));
    for (int i = 0; i < 3; ++i) {
        a->WriteFloat(0.0f);
    }
    if (version >= 158) {
        a->WriteFloat(4.0f);   // tribute from others
        for (int i = 0; i < 4; ++i) {
            a->WriteFloat(0.0f);
        }
    }
    for (int i = 0; i < 11; ++i) {
        a->WriteInt32(i == 0 ? 1 : 0);   // index 1, then tiles, ratings, spares
    }
    if (version >= 64) {
        a->WriteInt32(CPlayer::CONTROLLER_WILDLANDS);
    }
    if (version >= 116) {
        for (int i = 0; i < 3; ++i) {
            a->WriteInt32(0);
        }
    }
    if (version >= 158) {
        a->WriteInt32(0);
        a->WriteInt32(0);
    }
    for (int i = 0; i < 9; ++i) {
        // Written as 1 so that a load which kept them would show up in the checks on the ended
        // turn and the automatic turn.
        a->WriteInt32(i >= 3 && i <= 6 ? 1 : 0);   // the four turn flags set
    }
    if (version >= 116) {
        a->WriteInt32(0);
    }
    // The newest record names a profile; the older ones have none.
    a->WriteString(std::string(withHistory ? "Ada Smith" : ""));
    a->WriteInt32(0);                // spells
    a->WriteInt32(0);                // enchantments
    a->WriteInt32(1);                // one ability
    a->WriteString(std::string("A_Old"));
    // From version 84 on the ability's value is a float, before that an integer, so the same
    // ability reads back as 2.5 or as 3.
    if (version >= 84) {
        a->WriteFloat(2.5f);
    } else {
        a->WriteInt32(3);
    }
    for (int i = 0; i < 12; ++i) {
        a->WriteInt32(0);   // rally points .. resources per turn
    }
    // The technology manager's record of that version: a reserved index
    // and an overflow to tell it was read in step.
    a->WriteString(std::string("Last"));
    a->WriteInt32(-1);
    a->WriteInt32(0);
    a->WriteInt32(0);
    if (version >= CTechManager::VERSION_RESEARCH_OVERFLOW) {
        a->WriteFloat(1.5f);
    }
    for (int i = 0; i < 5; ++i) {
        a->WriteInt32(0);   // categories, techs, states, queue, per category
    }
    if (version >= CTechManager::VERSION_KNOWLEDGE) {
        a->WriteInt32(0);
    }
    a->WriteInt32(0);   // weights
    a->WriteInt32(0);   // progress
    if (withHistory) {
        CPlayerHistory history;
        // Row 10, column 9999 is the last cell of the 11 by 10000 table, so a table read short or
        // askew would lose the 5.
        history.SetCell(10, 9999, 5);
        history.Save(a);
    } else {
        a->WriteInt32(0);   // a history of no rows
        a->WriteInt32(0);
    }
    a->WriteInt32(1);
    a->WriteInt32(-1);   // negative gold warning turn
    // The point lies on turn 5 with the value 7, which the test asks for again through the mana
    // series.
    a->WriteInt32(1);    // history log: owner, one series (key 2), one point
    a->WriteInt32(1);
    a->WriteInt32(2);
    a->WriteInt32(1);
    a->WriteInt32(5);
    a->WriteFloat(7.0f);
    for (int i = 0; i < 9; ++i) {
        a->WriteInt32(0);   // seen events .. modifiers
    }
    if (version >= 18) {
        a->WriteInt32(0);
    }
    if (version >= 89) {
        a->WriteInt32(0);
    }
    if (version >= 140) {
        a->WriteString(std::string());
    }
    if (version >= 155) {
        a->WriteInt32(3);   // one more than the world has players
        a->WriteInt32(20);
        a->WriteInt32(21);
        a->WriteInt32(22);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    // Copied out, because the buffer belongs to the archive and goes away with it on return.
    return std::vector<uint8_t>(bytes, bytes + length);
}

TEST_F(PlayerSaveTest, OlderVersionsLeaveLaterFieldsAlone)
{
    CScopedAbilityTypes abilityTypes{"A_Speed", "A_Old"};
    struct SCase
    {
        int32_t version;
        int32_t controller;
        float ability;
        float tribute;
        std::vector<int32_t> contacts;
        bool withHistory;
    };
    // The versions sit at the edges of the gates: 63 just before the controller word of 64, 83
    // before the float ability of 84, 154 before the contact turns of 155, and 157 before the
    // tribute of 158. Version 230 is past all four and also brings a full history and a profile
    // name.
    const SCase cases[] = {
        {63, CPlayer::CONTROLLER_MINOR_FACTION, 3.0f, 0.0f, {-1, -1}, false},
        {83, CPlayer::CONTROLLER_WILDLANDS, 3.0f, 0.0f, {-1, -1}, false},
        {154, CPlayer::CONTROLLER_WILDLANDS, 2.5f, 0.0f, {-1, -1}, false},
        // Contact turns of players beyond the count at reset are kept: the
        // list grows to what was saved.
        {157, CPlayer::CONTROLLER_WILDLANDS, 2.5f, 0.0f, {20, 21, 22}, false},
        {230, CPlayer::CONTROLLER_WILDLANDS, 2.5f, 4.0f, {20, 21, 22}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CPlayer player;
        player.Initialize();
        player.GetHistory()->SetCell(0, 0, 9);
        // Version 63 holds no controller, so this value must survive there. In the later records
        // the wildlands controller replaces it.
        player.SetControllerKind(CPlayer::CONTROLLER_MINOR_FACTION);
        CSaveArchive archive("old record", CPlayer::SAVE_VERSION, 1983, 0);
        // The reader is opened at the current version and is told to take older ones. The version
        // then comes from the bytes, as the check on GetVersion confirms.
        archive.SetAcceptOlderVersions(1);
        const std::vector<uint8_t> bytes = WriteOldRecord(c.version, c.withHistory);
        ASSERT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        ASSERT_EQ(archive.GetVersion(), c.version);
        ASSERT_EQ(player.Load(&archive), 1);
        // With nothing left over, the reader and the hand-written list agree on the length of the
        // whole record.
        EXPECT_EQ(archive.GetRemaining(), 0u);
        EXPECT_EQ(player.GetPlayerIndex(), 1);
        EXPECT_EQ(player.GetControllerKind(), c.controller);
        EXPECT_FLOAT_EQ(player.GetAbilityValue("A_Old"), c.ability);
        EXPECT_DOUBLE_EQ(player.GetFloatValue("TributeFromOthers", -1.0), c.tribute);
        EXPECT_EQ(player.GetLastDiplomaticContact(), c.contacts);
        ASSERT_NE(player.GetHistoryLog(), nullptr);
        CHistoryLogEntry* mana = player.GetHistoryLog()->GetSeries(CHistoryLog::HISTORY_MANA);
        ASSERT_NE(mana, nullptr);
        EXPECT_FLOAT_EQ(mana->GetValueAt(5), 7.0f);
        mana->Release();
        EXPECT_EQ(player.IsTurnEnded(), 0);
        EXPECT_EQ(player.IsReadyForAutoTurn(), 0);
        // The manager's and the history's records sit between the resources
        // and the warning turn in every version; a history of no rows
        // clears the table.
        EXPECT_EQ(player.GetTechManager()->GetLastUnlockedTech(), "Last");
        EXPECT_FLOAT_EQ(player.GetTechManager()->GetResearchOverflow(), 1.5f);
        EXPECT_EQ(player.GetHistory()->GetCell(10, 9999), c.withHistory ? 5 : 0);
        EXPECT_EQ(player.GetHistory()->GetCell(0, 0), 0);
        EXPECT_EQ(player.GetLastNegativeGoldWarningTurn(), -1);
        // An empty profile name makes no profile at all, while Ada Smith makes one that shows that
        // name.
        ASSERT_EQ(player.GetProfile() != nullptr, c.withHistory);
        if (c.withHistory) {
            EXPECT_EQ(player.GetProfile()->GetProfileDisplayName(), "Ada Smith");
        }
    }
}

TEST_F(PlayerSaveTest, BrokenRecordsFailTheLoad)
{
    CPlayer source;
    source.SetName("Cut");
    source.AdjustResourceOfType(m_Gold, 5.0f, 0, 0.0f, 0);
    const std::vector<uint8_t> whole = SaveToBytes(source, CPlayer::SAVE_VERSION);
    {
        CTestLog log;
        CPlayer player;
        // Half of a sound record. The reader runs out of data partway and has to report failure,
        // not carry on with what it has.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() / 2);
        EXPECT_EQ(LoadFromBytes(player, cut), 0);
        EXPECT_EQ(player.IsRestoredFromSave(), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
    }
    {
        // A damaged city record must not be skipped over silently: the rest
        // of the record would be read askew.
        CSaveArchive archive("city record", CPlayer::SAVE_VERSION, 1983, 1);
        archive.WriteString(std::string("WithCity"));
        // With the version gates open the record starts with 3 + 5 = 8 floats, then 11 + 1 + 3 + 2
        // + 9 + 1 = 27 integers, the same sequence that WriteOldRecord builds after the name.
        for (int i = 0; i < 8; ++i) {
            archive.WriteFloat(0.0f);
        }
        for (int i = 0; i < 27; ++i) {
            archive.WriteInt32(0);
        }
        archive.WriteString(std::string());
        for (int i = 0; i < 6; ++i) {
            archive.WriteInt32(0);   // spells .. secondary improvements
        }
        archive.WriteInt32(1);   // one city
        // A single word stands where the city's record should be and then the data ends, so the
        // announced city cannot be read.
        archive.WriteInt32(12345);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        archive.GetBuffer(&bytes, &length);
        CTestLog log;
        CPlayer player;
        EXPECT_EQ(LoadFromBytes(player, std::vector<uint8_t>(bytes, bytes + length)), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
    }
    CPlayer nothing;
    // Without an archive both directions must return 0 and touch nothing.
    EXPECT_EQ(nothing.Save(nullptr), 0);
    EXPECT_EQ(nothing.Load(nullptr), 0);
}

// A champion as its own class will make it.
class CSavedTestChampion : public CUnit
{
public:
    explicit CSavedTestChampion(const SUnitConstruction& args) : CUnit(args.unitType, args.groupingType, args.formation)
    {
    }
    EUnitClass GetUnitClass() const override { return UNIT_CLASS_CHAMPION; }
    bool IsChampion() const override { return true; }
};

// StartGame enters this in the factory table under the champion class, so champions made by the
// world, also during a load, are of the test's class. The new object is left to the caller.
CMobileGameObject* ConstructTestChampion(const SUnitConstruction& args)
{
    return new CSavedTestChampion(args);
}

// A player's units, champions and cities travel in its record and come back
// in a new world where they stood, with their ids.
class PlayerObjectSaveTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // Marked as a city hub; the tests' cities get this type as their hub and look for its name
        // after a load.
        m_Types.Add("Outpost", 15, {{"IsCityHub", 1.0}});
        m_Soldier = new CUnitType();
        m_Soldier->SetInternalName("Soldier", 1);
        // The registered type outlasts NewGame, so a load in the next world can find Soldier by
        // name.
        ASSERT_EQ(RegisterUnitType(m_Soldier), 1);
        StartGame();
    }

    void TearDown() override
    {
        // The world goes first, while the mapper, the factories and the unit type that its objects
        // rely on still exist. The type goes last, unless a test has removed it already and set
        // the pointer to null.
        WorldTest::TearDown();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        if (m_Soldier != nullptr) {
            RemoveUnitType(m_Soldier);
        }
    }

    // An empty world (a new one after the first) with its map and player 0.
    void StartGame()
    {
        if (GetWorld() == nullptr) {
            CreateWorldObject();
        }
        m_World = GetWorld();
        ASSERT_NE(CreateWorldSectorMapper(100, 8, 2, 2), nullptr);
        RegisterImprovementFactories();
        RegisterUnitFactories();
        // Set after the standard unit factories are registered, so that the test's champion maker
        // is the one that stands.
        GetGameObjectFactories().constructUnit[UNIT_CLASS_CHAMPION] = &ConstructTestChampion;
        m_Player = new CPlayer();
        // The tests create units and cities for player 0 by number, so this player must have got
        // that index.
        ASSERT_EQ(m_World->AddPlayer(m_Player), 0);
    }

    // Replaces the world, the mapper and player 0. Pointers to units, cities or the player taken
    // before are dead afterwards, while m_World and m_Player point to the new ones. The types
    // stay, unless a test removes them.
    void NewGame()
    {
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        StartGame();
    }

    CTestImprovementTypes m_Types;
    CUnitType* m_Soldier = nullptr;
    CPlayer* m_Player = nullptr;
};

TEST_F(PlayerObjectSaveTest, UnitsAndCityComeBackWhereTheyStoodWithTheirIds)
{
    // After the owner and the name come the tile, the type, the level and the object id: Scout
    // stands at 2, 3 with level 1 and id 7.
    CWorldUnit* scout = m_World->CreateUnit(0, "Scout", 2, 3, m_Soldier, 1, 7, -1);
    CWorldUnit* guard = m_World->CreateUnit(0, "Guard", 5, 6, m_Soldier, 2, 12, -1);
    CWorldUnit* hero = m_World->CreateChampion(0, "Hero", 7, 7, 1, m_Soldier, 3, 30, -1, 1);
    ASSERT_NE(scout, nullptr);
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(hero, nullptr);
    // CreateUnit hands out a reference of its own; once it is given back, the world still holds
    // the unit.
    scout->Release();
    guard->Release();
    hero->Release();
    CCity* city = m_World->CreateCity(0, "Harbour", 4, 10, 10, nullptr, 0, 0, 0, 20, 1, 1);
    ASSERT_NE(city, nullptr);
    city->Release();
    ASSERT_EQ(m_Player->GetNumUnits(), 3u);   // the champion among them
    const std::vector<uint8_t> bytes = SaveToBytes(*m_Player, CPlayer::SAVE_VERSION);

    NewGame();
    m_World->IsLoadingGame = 1;
    // This is the new world's player 0, not the one that was saved. The load fills it and also
    // puts the units and the city into the world.
    ASSERT_EQ(LoadFromBytes(*m_Player, bytes), 1);
    m_World->IsLoadingGame = 0;

    struct SUnit { int32_t x; int32_t y; int32_t id; const char* name; int32_t level; };
    for (const SUnit& expected :
         {SUnit{2, 3, 7, "Scout", 1}, SUnit{5, 6, 12, "Guard", 2}, SUnit{7, 7, 30, "Hero", 3}}) {
        SCOPED_TRACE(expected.name);
        // Looked up by tile, which shows that the world can find the unit on its map and not just
        // on the player's list. The lookup returns a reference that is given back at the end of
        // the loop.
        CWorldUnit* unit = m_World->FindUnitAtTile(expected.x, expected.y);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetObjectID(), expected.id);
        EXPECT_EQ(unit->GetName(), expected.name);
        EXPECT_EQ(unit->GetOwner(), 0);
        const CUnit* asUnit = dynamic_cast<const CUnit*>(unit);
        ASSERT_NE(asUnit, nullptr);
        EXPECT_EQ(asUnit->GetLevel(), expected.level);
        unit->Release();
    }
    // The champion, on both of the player's lists, came back once.
    EXPECT_EQ(m_World->GetNumUnits(), 3);
    EXPECT_EQ(m_Player->GetNumUnits(), 3u);
    EXPECT_EQ(m_Player->GetNumChampions(), 1u);
    // The next ids must lie beyond the highest ones loaded, or a new object would take an id in
    // use: 31 after the champion's 30, and below 5 after city 4 and 21 after hub 20.
    EXPECT_GE(m_World->NextUnitID, 31);

    CCity* loaded = m_World->GetCityByID(4);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCityName(), "Harbour");
    EXPECT_STREQ(loaded->GetHubTypeInternalName(), "Outpost");
    EXPECT_EQ(loaded->GetHubObjectId(), 20);
    EXPECT_EQ(loaded->GetHubTileX(), 10);
    EXPECT_EQ(loaded->GetHubTileY(), 10);
    EXPECT_EQ(loaded->GetOwnerPlayerId(), 0);
    loaded->Release();
    EXPECT_EQ(m_Player->GetNumCities(), 1u);
    EXPECT_EQ(m_World->GetNumCities(), 1);
    EXPECT_GE(m_World->NextCityID, 5);
    EXPECT_GE(m_World->NextImprovementID, 21);
}

// A unit comes back in the formation it stood in, found by name, not chosen
// again for its troops (which could pick another, or none).
TEST_F(PlayerObjectSaveTest, AUnitKeepsItsFormation)
{
    SmartPtr<CUnitGroupingType> single;
    single.Attach(CreateUnitGroupingType("Single"));
    // Grouping and formation both ask for one troop, which is how the Scout comes to stand in the
    // wedge when it is made.
    single->SetField("TroopCount", "1");
    SmartPtr<CUnitFormation> wedge;
    wedge.Attach(CreateUnitFormation("Wedge"));
    wedge->SetField("TroopCount", "1");
    CWorldUnit* made = m_World->CreateUnit(0, "Scout", 2, 3, m_Soldier, 1, 7, -1);
    ASSERT_NE(made, nullptr);
    made->Release();
    const std::vector<uint8_t> bytes = SaveToBytes(*m_Player, CPlayer::SAVE_VERSION);
    // No formation is made for one troop any more.
    wedge->SetField("TroopCount", "99");

    NewGame();
    m_World->IsLoadingGame = 1;
    ASSERT_EQ(LoadFromBytes(*m_Player, bytes), 1);
    m_World->IsLoadingGame = 0;
    CWorldUnit* found = m_World->FindUnitAtTile(2, 3);
    ASSERT_NE(found, nullptr);
    const auto* scout = dynamic_cast<const CUnit*>(found);
    ASSERT_NE(scout, nullptr);
    // The same object as before: formations stay registered across NewGame, so the name in the
    // record leads back to this one.
    EXPECT_EQ(scout->GetFormation(), wedge.Get());
    found->Release();
    // The old world takes its units with it before the formation they point to is let go. The
    // test's own references are dropped next, and the registries are emptied last.
    NewGame();
    wedge = nullptr;
    single = nullptr;
    ReleaseUnitFormations();
    ReleaseUnitGroupingTypes();
}

// Unit types with hit points: a unit of none is destroyed by the first
// refresh of its stats, which any modifier brings.
const char* const GUARD_DEFINITIONS =
    "<Defs><UnitType InternalName='Unit_Guard'><LevelMilestone InternalName='Level1'><Level>1</Level>"
    "<UnitStat_HitPoints>20</UnitStat_HitPoints></LevelMilestone></UnitType>"
    "<UnitType InternalName='Unit_Skiff'><MovementType>Water</MovementType><LevelMilestone "
    "InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>12</UnitStat_HitPoints></LevelMilestone>"
    "</UnitType></Defs>";

class PlayerUnitModifierTest : public PlayerObjectSaveTest
{
protected:
    void SetUp() override
    {
        PlayerObjectSaveTest::SetUp();
        // Gives the guard 20 and the skiff 12 hit points at level 1. The skiff moves on water, as
        // the boat made from it needs.
        ASSERT_EQ(GenericLoadXMLBuffer(GUARD_DEFINITIONS, std::strlen(GUARD_DEFINITIONS), "guard.xml", nullptr,
                                       nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        // The lookup returns a reference, and Attach takes it over without adding another.
        m_Guard.Attach(FindUnitTypeByName("Unit_Guard"));
        m_Skiff.Attach(FindUnitTypeByName("Unit_Skiff"));
        ASSERT_TRUE(m_Guard);
        ASSERT_TRUE(m_Skiff);
    }

    void TearDown() override
    {
        // Dropped by hand, since the fixture's members outlive TearDown and would otherwise hold
        // the types while the base takes the registries apart.
        m_Guard = SmartPtr<CUnitType>();
        m_Skiff = SmartPtr<CUnitType>();
        PlayerObjectSaveTest::TearDown();
    }

    // A modifier of the player's aimed at its units.
    void GivePlayerUnitModifier(const char* attribute, const char* stat, const char* value)
    {
        // The modifier is described by its text fields, turned into an instance and handed to the
        // player. The references here end with the method, so the player's list has to hold its
        // own.
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "Unit");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("StrVal", stat);
        modifier->SetField("Value", value);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        m_Player->AddTemporaryModifier(instance.Get());
    }

    // How many instances of the attribute the unit carries.
    static int32_t CountInstances(const CUnit& unit, const char* attribute)
    {
        // The vector comes with a reference on each instance, which is why it is released below
        // and not merely cleared.
        std::vector<COrvaneGameModifierInstance*> instances = unit.GetModifierInstances();
        int32_t count = 0;
        for (COrvaneGameModifierInstance* instance : instances) {
            const COrvaneGameModifier* modifier = instance->PeekModifier();
            // An instance without a modifier is passed over, and the attribute name has to match
            // exactly.
            count += modifier != nullptr && modifier->Attribute == attribute ? 1 : 0;
        }
        ReleaseAndClearRefVector(instances, 1);
        return count;
    }

    // Unloaded after the world is gone (members outlive TearDown).
    CTestUnitStatTypes m_StatTypes{"UnitStat_HitPoints", "UnitStat_Sight"};
    SmartPtr<CUnitType> m_Guard;
    SmartPtr<CUnitType> m_Skiff;
};

// Every unit the player gains (a unit, a champion, a boat) takes the
// player's unit modifiers once: a stat adjustment lands in its stats, an
// effect of no rule of its own stays on its list. A unit listed again takes
// none more, and units read back from a save bring theirs and take none
// again.
TEST_F(PlayerUnitModifierTest, NewUnitsTakeTheOwnersUnitModifiersOnce)
{
    // Given before there are any units, so a unit can get the modifiers only by joining the
    // player.
    GivePlayerUnitModifier("AdjustUnitStat", "UnitStat_Sight", "2");
    GivePlayerUnitModifier("Drill", "", "1");
    struct SMade { const char* kind; CWorldUnit* unit; int32_t x; };
    // The pointers die with the first world, so the column is kept beside them: after the load
    // each unit is found again by it, all of them in row 3.
    const SMade made[] = {
        {"unit", m_World->CreateUnit(0, "Scout", 2, 3, m_Guard.Get(), 1, 7, -1), 2},
        {"champion", m_World->CreateChampion(0, "Hero", 4, 3, 1, m_Guard.Get(), 1, 8, -1, 1), 4},
        {"boat", m_World->CreateBoat(0, "Skiff", 6, 3, m_Skiff.Get(), 1, 9), 6},
    };
    const auto expectModifiedOnce = [](const CUnit& unit) {
        EXPECT_FALSE(unit.IsDestroyed());
        EXPECT_GT(unit.GetHitPoints(), 0);
        // Sight has no other source here, so it is 2 if the adjustment was applied once and would
        // be 4 after a second time.
        EXPECT_FLOAT_EQ(unit.GetStoredStat("UnitStat_Sight"), 2.0f);
        EXPECT_EQ(CountInstances(unit, "Drill"), 1);
    };
    for (const SMade& entry : made) {
        SCOPED_TRACE(entry.kind);
        auto* unit = dynamic_cast<CUnit*>(entry.unit);
        ASSERT_NE(unit, nullptr);
        expectModifiedOnce(*unit);
        // The unit joined the player when it was made, so this call finds it listed, returns 0 and
        // must leave its stats and modifiers alone.
        EXPECT_EQ(m_Player->AddUnit(unit), 0);
        expectModifiedOnce(*unit);
        entry.unit->Release();
    }
    const std::vector<uint8_t> bytes = SaveToBytes(*m_Player, CPlayer::SAVE_VERSION);

    NewGame();
    m_World->IsLoadingGame = 1;
    ASSERT_EQ(LoadFromBytes(*m_Player, bytes), 1);
    m_World->IsLoadingGame = 0;
    // The player has both modifiers again while its units are read, so a load that treated them as
    // newcomers would show Sight 4 and two Drill instances below.
    ASSERT_EQ(m_Player->GetNumTemporaryModifiers(), 2u);
    for (const SMade& entry : made) {
        SCOPED_TRACE(entry.kind);
        SmartPtr<CWorldUnit> loaded;
        loaded.Attach(m_World->FindUnitAtTile(entry.x, 3));
        const auto* unit = dynamic_cast<const CUnit*>(loaded.Get());
        ASSERT_NE(unit, nullptr);
        expectModifiedOnce(*unit);
    }
}

// Reading the units and the city back adds them to the player's lists; the
// power rating saved with them stays as fresh (or as stale) as it was, so a
// loaded game rates its players when the running game would.
TEST_F(PlayerObjectSaveTest, PowerRatingKeepsItsSavedFreshness)
{
    CWorldUnit* scout = m_World->CreateUnit(0, "Scout", 2, 3, m_Soldier, 1, 7, -1);
    ASSERT_NE(scout, nullptr);
    scout->Release();
    CCity* city = m_World->CreateCity(0, "Harbour", 4, 10, 10, nullptr, 0, 0, 0, 20, 1, 1);
    ASSERT_NE(city, nullptr);
    city->Release();
    const uint32_t rating = m_Player->RecalculatePowerRating();
    // Saved before the stale mark is set, so the two records hold the same rating and differ in
    // its freshness.
    std::vector<uint8_t> fresh = SaveToBytes(*m_Player, CPlayer::SAVE_VERSION);
    m_Player->SetPowerRatingStale(1);
    std::vector<uint8_t> stale = SaveToBytes(*m_Player, CPlayer::SAVE_VERSION);

    for (const auto& [bytes, flag] : {std::pair{&fresh, 0}, std::pair{&stale, 1}}) {
        SCOPED_TRACE(flag);
        // Each record gets a world of its own; in a shared one the second load would meet the unit
        // and the city of the first.
        NewGame();
        m_World->IsLoadingGame = 1;
        ASSERT_EQ(LoadFromBytes(*m_Player, *bytes), 1);
        m_World->IsLoadingGame = 0;
        ASSERT_EQ(m_Player->GetNumUnits(), 1u);
        ASSERT_EQ(m_Player->GetNumCities(), 1u);
        EXPECT_EQ(m_Player->IsPowerRatingStale(), flag);
        EXPECT_EQ(m_Player->GetPowerRating(), rating);
    }
}

// The unit's own record sits behind its length: a unit whose type is gone
// (and no "Sentinel" to stand in) is stepped over and the rest reads on.
TEST_F(PlayerObjectSaveTest, UnitOfAVanishedTypeIsSteppedOver)
{
    CUnitType* archer = new CUnitType();
    archer->SetInternalName("Archer", 1);
    ASSERT_EQ(RegisterUnitType(archer), 1);
    CWorldUnit* scout = m_World->CreateUnit(0, "Scout", 2, 3, m_Soldier, 1, 7, -1);
    CWorldUnit* bowman = m_World->CreateUnit(0, "Bowman", 4, 4, archer, 2, 8, -1);
    ASSERT_NE(scout, nullptr);
    ASSERT_NE(bowman, nullptr);
    scout->Release();
    bowman->Release();
    m_Player->AddLimitedUnitCap("Archer", 3);
    const std::vector<uint8_t> bytes = SaveToBytes(*m_Player, CPlayer::SAVE_VERSION);

    NewGame();
    // Removed only after NewGame, when the units of that type are gone with their world. The null
    // pointer then keeps TearDown from removing it a second time.
    RemoveUnitType(m_Soldier);
    m_Soldier = nullptr;
    CTestLog log;
    EXPECT_EQ(LoadFromBytes(*m_Player, bytes), 1);
    // One warning and no error: a lost type costs the player that unit but does not fail the load.
    EXPECT_EQ(log.Count("WARNING: Couldn't find unit type Soldier on load for player 0"), 1u);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(m_World->GetNumUnits(), 1);
    // Bowman was made after Scout, so it comes back whole only if the reader moved on by exactly
    // the length of the lost unit's record.
    CWorldUnit* back = m_World->FindUnitAtTile(4, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), "Bowman");
    back->Release();
    EXPECT_EQ(m_Player->GetLimitedUnitCaps().at("Archer"), 3);
    EXPECT_EQ(m_Player->IsRestoredFromSave(), 1);
    RemoveUnitType(archer);
}

// The same for improvements and cities whose types are gone: a mill and a
// city (its hub's type gone) are stepped over, and the unit behind them
// comes back.
TEST_F(PlayerObjectSaveTest, ImprovementAndCityOfVanishedTypesAreSteppedOver)
{
    m_Types.Add("Mill", 15);
    CImprovementBuildInfo request(0, "Mill");
    request.SetTile(6, 6, SubTileData(15), 0);
    request.Founding = 1;
    request.CompletionWord = 1;
    request.Built = 1;
    CImprovement* mill = m_World->CreateImprovement(&request);
    ASSERT_NE(mill, nullptr);
    // The mill has to be on the player's own list to get into its record, and the count below
    // makes sure that it is there once.
    m_Player->AddImprovement(mill, 1);
    mill->Release();
    ASSERT_EQ(m_Player->GetNumImprovements(), 1u);
    CCity* city = m_World->CreateCity(0, "Harbour", 4, 10, 10, nullptr, 0, 0, 0, 20, 1, 1);
    ASSERT_NE(city, nullptr);
    city->Release();
    CWorldUnit* scout = m_World->CreateUnit(0, "Scout", 2, 3, m_Soldier, 1, 7, -1);
    ASSERT_NE(scout, nullptr);
    scout->Release();
    const std::vector<uint8_t> bytes = SaveToBytes(*m_Player, CPlayer::SAVE_VERSION);
    NewGame();
    // First a load with the types still registered. Mill, city and unit return, so the bytes are
    // known to be sound before they are read again without the types.
    ASSERT_EQ(LoadFromBytes(*m_Player, bytes), 1);
    EXPECT_EQ(m_Player->GetNumImprovements(), 1u);
    EXPECT_EQ(m_Player->GetNumCities(), 1u);
    EXPECT_EQ(m_World->GetNumUnits(), 1);

    NewGame();
    // Takes away Mill and the hub type Outpost together, so the improvement and the city both find
    // nothing to be rebuilt from.
    DestroyImprovementTypes();
    CTestLog log;
    EXPECT_EQ(LoadFromBytes(*m_Player, bytes), 1);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(log.Count("WARNING: CPlayer::ReadImprovementRecord: no improvement type Mill"), 1u);
    EXPECT_EQ(m_Player->GetNumImprovements(), 0u);
    EXPECT_EQ(log.Count("WARNING: CPlayer::ReadCityRecord: couldn't rebuild city Harbour"), 1u);
    EXPECT_EQ(m_World->GetNumCities(), 0);
    EXPECT_EQ(m_Player->GetNumCities(), 0u);
    EXPECT_EQ(m_World->GetNumUnits(), 1);
    EXPECT_EQ(m_Player->IsRestoredFromSave(), 1);
}

// The length word of the first unit's own record: behind the type name,
// two empty texts and nine integers (a plain unit has no sovereign word).
size_t FindUnitRecordLength(const std::vector<uint8_t>& bytes, const std::string& typeName)
{
    const auto found = std::search(bytes.begin(), bytes.end(), typeName.begin(), typeName.end());
    // For Soldier this is 7 + 8 + 36 = 51 bytes past the start of the name, since an empty text is
    // its length word alone. A result of 0 means that the name was not found.
    return found == bytes.end() ? 0 : size_t(found - bytes.begin()) + typeName.size() + 2 * 4 + 9 * 4;
}

TEST_F(PlayerObjectSaveTest, ARecordReadShortOrLongOfItsLengthFailsTheLoad)
{
    CWorldUnit* scout = m_World->CreateUnit(0, "Scout", 2, 3, m_Soldier, 1, 7, -1);
    ASSERT_NE(scout, nullptr);
    scout->Release();
    const std::vector<uint8_t> good = SaveToBytes(*m_Player, CPlayer::SAVE_VERSION);
    const size_t at = FindUnitRecordLength(good, "Soldier");
    ASSERT_NE(at, 0u);
    // Put together low byte first, the order in which the archive stores its words.
    const int32_t length = int32_t(good[at] | good[at + 1] << 8 | good[at + 2] << 16 | good[at + 3] << 24);
    // Guards against having hit some other word: the length must leave room for taking 4 away, and
    // the next check wants it to end inside the record.
    ASSERT_GT(length, 8);
    ASSERT_LT(at + 4 + size_t(length), good.size());
    // The unit's data stays as it was and just the stated length is off by one word. With -4 the
    // unit reads past its stated end, with 4 it stops short of it, and both must be noticed.
    for (const int32_t delta : {-4, 4}) {
        SCOPED_TRACE(delta);
        std::vector<uint8_t> bytes = good;
        // Made unsigned before the shifts that split it into bytes, again low byte first.
        const uint32_t patched = uint32_t(length + delta);
        for (int i = 0; i < 4; ++i) {
            bytes[at + size_t(i)] = uint8_t(patched >> (8 * i));
        }
        NewGame();
        CTestLog log;
        EXPECT_EQ(LoadFromBytes(*m_Player, bytes), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        // The unit that was being read when the load failed must not stay behind in the world.
        EXPECT_EQ(m_World->GetNumUnits(), 0);
        EXPECT_EQ(m_Player->IsRestoredFromSave(), 0);
    }
}

// The player's record lists every unit alone; a member comes back in its
// leader's army, so the two still move as one.
TEST_F(PlayerObjectSaveTest, ArmyMembersRejoinTheirLeaderAfterALoad)
{
    CWorldUnit* leaderObject = m_World->CreateUnit(0, "Captain", 3, 3, m_Soldier, 2, 10, -1);
    CWorldUnit* memberObject = m_World->CreateUnit(0, "Pike", 3, 3, m_Soldier, 1, 11, -1);
    ASSERT_NE(leaderObject, nullptr);
    ASSERT_NE(memberObject, nullptr);
    ASSERT_EQ(dynamic_cast<CUnit*>(leaderObject)->AddArmyMember(dynamic_cast<CUnit*>(memberObject), 0), 1);
    leaderObject->Release();
    memberObject->Release();
    const std::vector<uint8_t> bytes = SaveToBytes(*m_Player, CPlayer::SAVE_VERSION);

    NewGame();
    m_World->IsLoadingGame = 1;
    ASSERT_EQ(LoadFromBytes(*m_Player, bytes), 1);
    m_World->IsLoadingGame = 0;
    // Fetched by id, since the old pointers ended with the old world. Both references are given
    // back at the end of the test.
    CUnit* leader = m_World->GetUnitByID(10);
    CUnit* member = m_World->GetUnitByID(11);
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetArmy(), leader);
    EXPECT_EQ(leader->GetArmyMemberCount(), 1u);
    // The leader has one member but does not count as being in an army itself.
    EXPECT_FALSE(leader->IsInArmy());
    leader->Release();
    member->Release();
}

TEST_F(PlayerObjectSaveTest, ArmyRecordBringsTheLeaderAndItsMembersBack)
{
    CWorldUnit* leaderObject = m_World->CreateUnit(0, "Captain", 3, 3, m_Soldier, 2, 10, -1);
    CWorldUnit* firstObject = m_World->CreateUnit(0, "Pike", 3, 3, m_Soldier, 1, 11, -1);
    CWorldUnit* secondObject = m_World->CreateUnit(0, "Bow", 3, 3, m_Soldier, 1, 12, -1);
    CUnit* leader = dynamic_cast<CUnit*>(leaderObject);
    CUnit* first = dynamic_cast<CUnit*>(firstObject);
    CUnit* second = dynamic_cast<CUnit*>(secondObject);
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(leader->AddArmyMember(first, 0), 1);
    EXPECT_EQ(leader->AddArmyMember(second, 0), 1);
    // Neither the leader itself nor a null unit can join, and the count of 2 below shows that the
    // two refusals added nothing.
    EXPECT_EQ(leader->AddArmyMember(leader, 0), 0);
    EXPECT_EQ(leader->AddArmyMember(nullptr, 0), 0);
    ASSERT_EQ(leader->GetArmyMemberCount(), 2u);
    EXPECT_EQ(first->GetArmy(), leader);
    // The members are numbered 0 and 1, so 2 lies past the end and gives null.
    EXPECT_EQ(leader->GetArmyMember(2), nullptr);

    CSaveArchive archive("army", CPlayer::SAVE_VERSION, 1983, 1);
    m_Player->WriteArmyRecord(&archive, leader);
    // A null leader writes nothing: three calls are made on this archive, yet two reads use it up.
    m_Player->WriteArmyRecord(&archive, nullptr);
    // A unit of its own id (ids are unique in a saved game): no members,
    // the count 0.
    CWorldUnit* loneObject = m_World->CreateUnit(0, "Sling", 4, 4, m_Soldier, 1, 13, -1);
    ASSERT_NE(loneObject, nullptr);
    m_Player->WriteArmyRecord(&archive, dynamic_cast<CUnit*>(loneObject));
    loneObject->Release();
    leaderObject->Release();
    firstObject->Release();
    secondObject->Release();
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(archive.GetBuffer(&bytes, &length), 1);
    const std::vector<uint8_t> saved(bytes, bytes + length);

    NewGame();
    CSaveArchive reader("army", CPlayer::SAVE_VERSION, 1983, 0);
    ASSERT_EQ(reader.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
    CUnit* back = nullptr;
    // The second argument receives the leader, with a reference that the test gives back. It may
    // be left out, as the later read does.
    ASSERT_EQ(m_Player->ReadArmyRecord(&reader, &back), 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), "Captain");
    ASSERT_EQ(back->GetArmyMemberCount(), 2u);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < 2; ++i) {
        CUnit* member = back->GetArmyMember(i);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->GetArmy(), back);
        names.push_back(member->GetName());
        member->Release();
    }
    // The members return in the order in which they joined the leader.
    EXPECT_EQ(names, (std::vector<std::string>{"Pike", "Bow"}));
    back->Release();
    ASSERT_EQ(m_Player->ReadArmyRecord(&reader), 1);
    EXPECT_EQ(reader.GetRemaining(), 0u);
    // Captain, Pike and Bow come from the first record and Sling from the second.
    EXPECT_EQ(m_World->GetNumUnits(), 4);
    EXPECT_EQ(m_Player->ReadArmyRecord(nullptr), 0);
}
} // namespace

TEST_F(PlayerSaveTest, TemporaryModifiersTravelAndAgeOut)
{
    CScopedAbilityTypes abilityTypes{"A_Speed", "A_Old"};
    SmartPtr<COrvaneGameModifier> bonus(new COrvaneGameModifier());
    bonus->SetField("ModType", "player");
    bonus->SetField("Attribute", "AbilityBonus");
    bonus->SetField("StrVal", "A_Speed");
    bonus->SetField("Value", "2");
    // Lasts two turns: the update before the save leaves one, and the update after the load brings
    // it to its end.
    bonus->SetField("Duration", "2");
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(bonus.Get()));

    CPlayer source;
    source.SetName("Keeper");
    source.AddTemporaryModifier(instance.Get());
    // The bonus acts as soon as the modifier is added, before any turn has passed.
    EXPECT_FLOAT_EQ(source.GetAbilityValue("A_Speed"), 2.0f);
    source.UpdateTemporaryModifiers();

    CPlayer loaded;
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(source, CPlayer::SAVE_VERSION)), 1);
    ASSERT_EQ(loaded.GetNumTemporaryModifiers(), 1u);
    EXPECT_FLOAT_EQ(loaded.GetAbilityValue("A_Speed"), 2.0f) << "applied once, through the saved base ability";
    SmartPtr<COrvaneGameModifierInstance> back;
    back.Attach(loaded.GetTemporaryModifier(0));
    EXPECT_EQ(back->GetName(), instance->GetName());
    EXPECT_EQ(back->GetRemainingTurns(), 1);
    loaded.UpdateTemporaryModifiers();
    EXPECT_EQ(loaded.GetNumTemporaryModifiers(), 0u);
    EXPECT_FLOAT_EQ(loaded.GetAbilityValue("A_Speed"), 0.0f) << "the effect is taken back on expiry";
}

// The cached military strength is what the computer players weigh until the
// next turn works it out again: a loaded game reads the saved figure and
// its staleness, not a new count (a unit trained since would count early).
TEST_F(PlayerObjectSaveTest, MilitaryStrengthKeepsItsSavedFigure)
{
    CWorldUnit* first = m_World->CreateUnit(0, "Scout", 2, 3, m_Soldier, 1, 7, -1);
    ASSERT_NE(first, nullptr);
    first->Release();
    // Counts Scout alone. Guard is made afterwards and merely marks the figure stale, so the
    // cached value and a fresh count differ by Guard's rating.
    m_Player->RecalculateMilitaryPower();
    const uint32_t counted = m_Player->GetMilitaryPower(0);
    CWorldUnit* second = m_World->CreateUnit(0, "Guard", 5, 6, m_Soldier, 2, 12, -1);
    ASSERT_NE(second, nullptr);
    // Kept as a number, because the unit itself does not survive NewGame.
    const uint32_t secondPower = uint32_t(dynamic_cast<CUnit*>(second)->GetPowerRating());
    second->Release();
    ASSERT_EQ(m_Player->IsMilitaryPowerStale(), 1);
    const std::vector<uint8_t> bytes = SaveToBytes(*m_Player, GAME_SAVE_VERSION);

    NewGame();
    m_World->IsLoadingGame = 1;
    ASSERT_EQ(LoadFromBytes(*m_Player, bytes), 1);
    m_World->IsLoadingGame = 0;
    // The step that follows a load must not bring the stale figure up to date either.
    m_Player->OnGameLoaded();
    // Asked with 0, the player gives the cached figure even though it is stale. Asked with 1, in
    // the last line, it counts again and includes Guard.
    EXPECT_EQ(m_Player->GetMilitaryPower(0), counted);
    EXPECT_EQ(m_Player->IsMilitaryPowerStale(), 1);
    EXPECT_EQ(m_Player->GetMilitaryPower(1), counted + secondPower) << "worked out when asked for fresh";
}

// The world lists its units and cities as they were made; a load reads
// them player by player. The saved order puts them back as they stood.
TEST_F(PlayerObjectSaveTest, WorldListsComeBackInTheirSavedOrder)
{
    for (const char* name : {"Scout", "Guard", "Archer"}) {
        CWorldUnit* unit = m_World->CreateUnit(0, name, 2, 3, m_Soldier, 1, 7, -1);
        ASSERT_NE(unit, nullptr);
        unit->Release();
    }
    for (int32_t i = 0; i < 2; ++i) {
        // Harbour becomes city 4 on tile 4, 4 with hub 20, and Ford city 5 on tile 12, 12 with hub
        // 21.
        CCity* city = m_World->CreateCity(0, i == 0 ? "Harbour" : "Ford", 4 + i, 4 + 8 * i, 4 + 8 * i, nullptr, 0, 0,
                                          0, 20 + i, 1, 1);
        ASSERT_NE(city, nullptr);
        city->Release();
    }
    // Reads the world's list anew at each call, so the same helper serves before and after the
    // lists are changed.
    auto unitIds = [&] {
        std::vector<int32_t> ids;
        for (const CWorldUnit* unit : m_World->Units) {
            ids.push_back(unit->GetObjectID());
        }
        return ids;
    };
    auto cityIds = [&] {
        std::vector<int32_t> ids;
        for (const CCity* city : m_World->Cities) {
            ids.push_back(city->GetCityID());
        }
        return ids;
    };
    const std::vector<int32_t> units = unitIds();
    const std::vector<int32_t> cities = cityIds();
    ASSERT_EQ(units.size(), 3u);
    CSaveArchive out("lists", WORLD_LIST_ORDER_SAVE_VERSION, 1, 1);
    WriteWorldListOrder(*m_World, &out);
    const uint8_t* data = nullptr;
    size_t length = 0;
    ASSERT_EQ(out.GetBuffer(&data, &length), 1);

    // As a load might list them.
    m_World->Units.reverse();
    // With two cities of different ids a reversal is sure to change the order, so the match
    // further down shows that applying the record undid it.
    std::reverse(m_World->Cities.begin(), m_World->Cities.end());
    SWorldListOrder order;
    CSaveArchive in("lists", WORLD_LIST_ORDER_SAVE_VERSION, 1, 0);
    ASSERT_EQ(in.OpenFromMemory(data, length, 0, 1), 1);
    ASSERT_EQ(ReadWorldListOrder(&in, order), 1);
    ApplyWorldListOrder(*m_World, order);
    EXPECT_EQ(unitIds(), units);
    EXPECT_EQ(cityIds(), cities);

    // A record cut short is refused, and the lists stay as they are.
    CTestLog log;
    SWorldListOrder cut;
    CSaveArchive shortIn("lists", WORLD_LIST_ORDER_SAVE_VERSION, 1, 0);
    // Cut by two bytes, the data ends in the middle of a word.
    ASSERT_EQ(shortIn.OpenFromMemory(data, length - 2, 0, 1), 1);
    EXPECT_EQ(ReadWorldListOrder(&shortIn, cut), 0);
    EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    // The refused order is applied all the same, to show that it moves nothing.
    ApplyWorldListOrder(*m_World, cut);
    EXPECT_EQ(unitIds(), units);
}

// A loaded game lists the units the saved one listed for orders, and only
// those: a unit made after the turn's lists were filled waits for the next
// turn in both games. A record cut short in the lists fails the load.
TEST_F(PlayerObjectSaveTest, OrderListsComeBackAsSaved)
{
    std::vector<CUnit*> units;
    for (const char* name : {"Scout", "Guard", "Archer"}) {
        // The ids follow the growing vector: 7, 8 and 9.
        CWorldUnit* unit = m_World->CreateUnit(0, name, 2, 3, m_Soldier, 1, int32_t(7 + units.size()), -1);
        ASSERT_NE(unit, nullptr);
        // Kept as a plain pointer beyond the release on the next line. The world holds the unit,
        // so the pointer is good until NewGame.
        units.push_back(dynamic_cast<CUnit*>(unit));
        unit->Release();
    }
    // After the reset Guard alone is entered, so the saved count is 1 although the player has
    // three units.
    m_Player->ResetTurnOrders();
    m_Player->UpdateUnitAwaitingOrders(units[1]);
    ASSERT_EQ(m_Player->GetAwaitingOrdersCount(), 1u);
    const std::vector<uint8_t> bytes = SaveToBytes(*m_Player, GAME_SAVE_VERSION);

    NewGame();
    m_World->IsLoadingGame = 1;
    ASSERT_EQ(LoadFromBytes(*m_Player, bytes), 1);
    m_World->IsLoadingGame = 0;
    // Lists filled anew from the player's units could hold all three; the saved ones hold one, and
    // the other kinds of order stay empty.
    EXPECT_EQ(m_Player->GetAwaitingOrdersCount(), 1u);
    EXPECT_EQ(m_Player->GetStandingOrdersCount(), 0u);
    EXPECT_EQ(m_Player->GetMovingUnitsCount(), 0u);
    EXPECT_EQ(m_Player->GetDeferredOrdersCount(), 0u);

    // The lists end the record: without their last bytes the record fails.
    CTestLog log;
    NewGame();
    m_World->IsLoadingGame = 1;
    EXPECT_EQ(LoadFromBytes(*m_Player, std::vector<uint8_t>(bytes.begin(), bytes.end() - 4)), 0);
    m_World->IsLoadingGame = 0;
    EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
}
