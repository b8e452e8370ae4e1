// A unit's saved record in a live headless game: every class of unit reads
// back what it wrote, byte for byte; records of older formats load; what
// moves or dies is not carried over; damaged and hostile records are
// refused whole; and what a unit leaves behind when it is destroyed.
#include "tests/game/Objects/ArmyTestWorld.h"

#include "engine/Core/SaveArchive.h"
#include "game/AI/AIUnitBehavior.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GameItem.h"
#include "game/Shell/GameGlobals.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/OldUnitRecord.h"
#include "tests/game/Objects/UnitPtr.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
struct SUnitClass
{
    const char* name;
    int32_t classCode;
    const char* typeName;
};

// Every class of unit the world makes, with a type of the sample data.
const SUnitClass UNIT_CLASSES[] = {
    {"unit", CWorld::UNIT_CLASS_CODE_UNIT, "Militia"},
    {"caravan", CWorld::UNIT_CLASS_CODE_CARAVAN, "Trader"},
    {"recruitable champion", CWorld::UNIT_CLASS_CODE_NPC_CHAMPION, "NPC_Hero_Maelis"},
    {"champion", CWorld::UNIT_CLASS_CODE_CHAMPION, "Human_Male"},
};

class UnitSaveTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(FindOpenRow(m_X, m_Y));
    }

    UnitRef MakeOfClass(const SUnitClass& unitClass)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(unitClass.typeName));
        EXPECT_TRUE(type) << unitClass.typeName;
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(unitClass.classCode, 0, unitClass.typeName, m_X, m_Y, type.Get(), 1, 1,
                                               -1, -1, -1));
        return UnitRef(dynamic_cast<CUnit*>(made.Get()));
    }

    // A timed modifier of the unit kind (one reference for the caller).
    static SmartPtr<COrvaneGameModifierInstance> MakeInstance(const char* attribute, const char* duration)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "unit");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("Value", "1");
        modifier->SetField("Duration", duration);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        return instance;
    }

    // Something in every list and field of the record a unit of any class
    // can carry.
    void Fill(CUnit& unit)
    {
        unit.SetLevel(2, 0);
        unit.SetHitPoints(3);
        unit.SetCustomName("Grey Company");
        unit.SetStoredStat("UnitStat_Accuracy", 12.5f);
        unit.SetOrderFlag(16, 1);
        unit.SetOrderFlag(27, 5);
        unit.SetResourceUpkeep("Mana", 2.5f);
        unit.SetSpellCooldown("Spell_Fireball", 3);
        unit.SetSpellCooldown("Spell_Heal", -1);
        unit.AddLearnedSpell(5);
        unit.AddMarkedSpell(8);
        unit.SetTacticalSlotEntry(2, 40, "Spell_Heal");
        unit.SetSummonSourceId(31);
        unit.SetGuardedObjectId(17);
        unit.SetHealLimit(4);
        unit.SetPreventSpellcasting(1);
        SmartPtr<CGameItemType> sword;
        sword.Attach(FindGameItemType("Item_IronShortsword", 0));
        ASSERT_TRUE(sword);
        unit.SetEquipment({sword.Get()});
        SmartPtr<CGameItemType> amulet;
        amulet.Attach(FindGameItemType("Item_WardingAmulet", 0));
        ASSERT_TRUE(amulet);
        SmartPtr<CGameItem> item;
        item.Attach(m_World->CreateItem(amulet.Get(), -1));
        unit.AddPersonalItem(item.Get());
        SmartPtr<COrvaneGameModifierInstance> ward = MakeInstance("DeathWard", "3");
        ASSERT_EQ(unit.AddTemporaryModifier(ward.Get()), 1);
        unit.AddBattleModifierInstance(MakeInstance("AdjustUnitStat", "1").Get());
        unit.BeginChannelling(2, std::make_unique<CEventData_UnitCastSpell>(
                                     CEventData_UnitCastSpell::CAST_TIME_EVENT_NAME, unit.GetObjectID(), "Spell_Heal",
                                     m_X, m_Y, std::vector<int32_t>{unit.GetObjectID()}, 1.5f,
                                     std::vector<int32_t>{unit.GetObjectID()}, 1));
    }

    int32_t m_X = 0;
    int32_t m_Y = 0;
};

// Where two records first differ; the shorter one's length when one is the
// other's start; npos when equal.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t at = 0; at < common; ++at) {
        if (a[at] != b[at]) {
            return at;
        }
    }
    return a.size() == b.size() ? std::string::npos : common;
}

// The record of the unit read by a fresh unit of the same class, which is
// then filed on the map again, as the player's reading of its units does.
int LoadInto(CUnit& unit, const std::vector<uint8_t>& bytes)
{
    const int loaded = LoadFromBytes(unit, bytes);
    if (loaded != 0) {
        unit.NotifyMapperMoved();
    }
    return loaded;
}
} // namespace

// Whatever a unit of any class wrote, a unit of that class reads back and
// writes again unchanged.
TEST_F(UnitSaveTest, EachUnitClassRoundTripsByteForByte)
{
    for (const SUnitClass& unitClass : UNIT_CLASSES) {
        SCOPED_TRACE(unitClass.name);
        UnitRef unit = MakeOfClass(unitClass);
        ASSERT_TRUE(unit);
        Fill(*unit);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<uint8_t> written = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);

        UnitRef loaded = MakeOfClass(unitClass);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(LoadInto(*loaded, written), 1);
        EXPECT_EQ(FirstDifference(SaveToBytes(*loaded, TEST_ARCHIVE_VERSION), written), std::string::npos)
            << "of " << written.size() << " bytes";
        EXPECT_EQ(loaded->GetChannelingTurns(), 2);
        ASSERT_NE(loaded->GetPendingCast(), nullptr);
        EXPECT_TRUE(loaded->GetPendingCast()->IsCastTimeEvent());
        EXPECT_EQ(loaded->GetPersonalItemCount(), 1u);
        EXPECT_EQ(loaded->HasDeathWard(), 1) << "the instance's effect is the unit's again";
        unit->Destroy(1, 0);
        loaded->Destroy(1, 0);
    }
}

// A record of each format just older than a field's version loads: the
// fields it holds land where they belong and the missing ones take their
// defaults, as the record written again shows.
TEST_F(UnitSaveTest, RecordsOfOlderFormatsLoad)
{
    UnitRef unit = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(unit);
    // One below each version that brought a field.
    for (int32_t gate : {6, 14, 61, 66, 95, 127, 168, 169, 196, 214, 233}) {
        const int32_t version = gate - 1;
        SCOPED_TRACE(version);
        SOldUnitFields old;
        // Older games kept essence as a stat.
        old.stats["UnitStat_Essence"] = version < 95 ? 2.0f : 0.0f;
        UnitRef loaded = MakeOfClass(UNIT_CLASSES[0]);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(LoadInto(*loaded, OldUnitRecordBytes(*unit, version, old)), 1);

        SOldUnitFields expected = old;
        if (version < 61) {
            expected.guardedObjectId = -1;
        }
        if (version < 6) {
            expected.spareText1.clear();
        }
        if (version < 66) {
            expected.spareText2.clear();
        }
        if (version < 14) {
            expected.countedInOwnerTally = false;
        }
        if (version < 127) {
            expected.spareValue3 = 0;
        }
        if (version < 168) {
            expected.preventSpellcasting = false;
        }
        if (version < 196) {
            expected.learnedSpells.clear();
            expected.markedSpells.clear();
        }
        if (version < 214) {
            expected.hasSlotEntry = false;
        }
        if (version < 233) {
            // The level-up waiting for its perk came later: none waits.
            expected.pendingLevelUps = 0;
            expected.offeredPerks.clear();
        }
        std::vector<uint8_t> again = SaveToBytes(*loaded, TEST_ARCHIVE_VERSION);
        std::vector<uint8_t> wanted = OldUnitRecordBytes(*loaded, TEST_ARCHIVE_VERSION, expected);
        EXPECT_EQ(FirstDifference(again, wanted), std::string::npos) << "of " << wanted.size() << " bytes";
        EXPECT_EQ(loaded->GetLevel(), 3);
        EXPECT_EQ(loaded->GetCustomName(), "Old Guard");
        EXPECT_EQ(loaded->GetGuardedObjectId(), version < 61 ? -1 : 12);
        EXPECT_EQ(loaded->GetPendingLevelUps(), version < 233 ? 0 : 1);
        loaded->Destroy(1, 0);
    }
    unit->Destroy(1, 0);
}

// A level-up waiting for its perk comes back with the offer the game drew
// for it, so the loaded game offers the same perks; an offer naming perks
// no longer defined, or standing without a level-up, loses them with a
// "WARNING: "; a count the record cannot hold is refused. Records of the
// current format carry them.
TEST_F(UnitSaveTest, AWaitingPerkOfferComesBackAsItWasDrawn)
{
    UnitRef champion = MakeOfClass(UNIT_CLASSES[3]);
    ASSERT_TRUE(champion);
    ASSERT_EQ(champion->GainExperience(champion->GetNextLevelExperience(), 1, nullptr), 1);
    ASSERT_EQ(champion->GetPendingLevelUps(), 1);
    const std::vector<std::string> offer = champion->OfferLevelUpPerks();
    ASSERT_FALSE(offer.empty());
    const std::vector<uint8_t> bytes = SaveToBytes(*champion, GAME_SAVE_VERSION);
    UnitRef loaded = MakeOfClass(UNIT_CLASSES[3]);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(LoadInto(*loaded, bytes), 1);
    EXPECT_EQ(loaded->GetPendingLevelUps(), 1);
    EXPECT_EQ(loaded->OfferLevelUpPerks(), offer) << "not drawn again";
    EXPECT_EQ(FirstDifference(SaveToBytes(*loaded, GAME_SAVE_VERSION), bytes), std::string::npos);
    champion->Destroy(1, 0);
    loaded->Destroy(1, 0);

    UnitRef unit = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(unit);
    struct SCase
    {
        const char* name;
        int32_t pending;
        std::vector<std::string> offered;
        int32_t pendingLoaded;
        std::vector<std::string> offerLoaded;
        size_t warnings;
    };
    const SCase cases[] = {
        {"unknown perk dropped", 2, {"Perk_Gone", "Perk_Nimble"}, 2, {"Perk_Nimble"}, 1},
        {"offer without a level-up dropped", 0, {"Perk_Nimble"}, 0, {}, 1},
        {"negative level-ups are none", -3, {}, 0, {}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SOldUnitFields fields;
        fields.pendingLevelUps = c.pending;
        fields.offeredPerks = c.offered;
        UnitRef read = MakeOfClass(UNIT_CLASSES[0]);
        ASSERT_TRUE(read);
        CTestLog log;
        ASSERT_EQ(LoadInto(*read, OldUnitRecordBytes(*unit, GAME_SAVE_VERSION, fields)), 1);
        EXPECT_EQ(read->GetPendingLevelUps(), c.pendingLoaded);
        EXPECT_EQ(read->GetOfferedPerks(), c.offerLoaded);
        EXPECT_EQ(log.Count("WARNING: "), c.warnings);
        read->Destroy(1, 0);
    }

    // The offer's count is the record's last word (in the format before the
    // battle identifier followed it): one past what is left.
    SOldUnitFields none;
    none.offeredPerks.clear();
    std::vector<uint8_t> hostile = OldUnitRecordBytes(*unit, 235, none);
    hostile[hostile.size() - 4] = 1;
    hostile.insert(hostile.end(), {0, 0, 0});
    UnitRef refused = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(refused);
    CTestLog log;
    EXPECT_EQ(LoadInto(*refused, hostile), 0);
    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_NE(refused->GetCustomName(), "Old Guard") << "nothing of the record reached the unit";
    refused->Destroy(1, 0);
    unit->Destroy(1, 0);
}

// Order flags past the unit's 28 are read past, keeping the stream in step;
// a spell id 0 in a set is read but never kept.
TEST_F(UnitSaveTest, ExtraOrderFlagsAndSpellIdZeroAreReadPast)
{
    UnitRef unit = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(unit);
    SOldUnitFields odd;
    odd.orderFlagCount = CUnit::ORDER_FLAG_COUNT + 3;
    odd.learnedSpells = {0, 4, 9};
    odd.markedSpells = {0};
    UnitRef loaded = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(LoadInto(*loaded, OldUnitRecordBytes(*unit, TEST_ARCHIVE_VERSION, odd)), 1);
    EXPECT_EQ(loaded->GetOrderFlag(16), 1);
    EXPECT_EQ(loaded->GetLearnedSpells(), (std::set<int32_t>{4, 9}));
    EXPECT_TRUE(loaded->GetMarkedSpells().empty());
    EXPECT_EQ(loaded->GetTacticalSlotEntries().size(), 1u) << "the fields after the flags in their place";

    SOldUnitFields written = odd;
    written.orderFlagCount = CUnit::ORDER_FLAG_COUNT;
    written.learnedSpells = {4, 9};
    written.markedSpells.clear();
    EXPECT_EQ(FirstDifference(SaveToBytes(*loaded, TEST_ARCHIVE_VERSION),
                              OldUnitRecordBytes(*loaded, TEST_ARCHIVE_VERSION, written)),
              std::string::npos);
    loaded->Destroy(1, 0);
    unit->Destroy(1, 0);
}

// Loading never keeps a death, attack or move animation running; the
// statuses of a unit standing still come back as they were.
TEST_F(UnitSaveTest, MovingStatusesComeBackStill)
{
    UnitRef unit = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(unit);
    struct SCase
    {
        int32_t saved;
        int32_t loaded;
    };
    const SCase cases[] = {{1, 0}, {3, 0}, {4, 0}, {5, 0}, {9, 0}, {10, 0}, {11, 0},
                           {0, 0}, {2, 2}, {6, 6}, {12, 12}, {22, 22}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.saved);
        unit->SetAnimationStatus(c.saved);
        UnitRef loaded = MakeOfClass(UNIT_CLASSES[0]);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(LoadInto(*loaded, SaveToBytes(*unit, TEST_ARCHIVE_VERSION)), 1);
        EXPECT_EQ(loaded->GetAnimationStatus(), c.loaded);
        loaded->Destroy(1, 0);
    }
    unit->Destroy(1, 0);
}

// Every cut of a good record is refused with an "ERROR: " line and leaves
// no item in the world; a record with any byte changed loads or is
// refused, never crashes, and what loads writes itself again.
TEST_F(UnitSaveTest, DamagedAndHostileRecordsAreRefusedWithoutCrash)
{
    UnitRef unit = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(unit);
    Fill(*unit);
    const std::vector<uint8_t> good = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);
    const size_t header = OldArchiveHeader(TEST_ARCHIVE_VERSION).size();
    ASSERT_GT(good.size(), header + 100);
    const size_t itemsBefore = m_World->Items.size();

    // Every third byte reaches each field (none is shorter than four
    // bytes); the last bytes are all tried.
    const auto tried = [&good](size_t at) { return at % 3 == 0 || at + 16 >= good.size(); };
    for (size_t cut = header; cut < good.size(); ++cut) {
        if (!tried(cut)) {
            continue;
        }
        SCOPED_TRACE(cut);
        CTestLog log;
        UnitRef loaded = MakeOfClass(UNIT_CLASSES[0]);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(LoadInto(*loaded, std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut))), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        loaded->Destroy(1, 0);
        loaded.Reset();
        EXPECT_EQ(m_World->Items.size(), itemsBefore);
        if (HasFailure()) {
            break;
        }
    }

    size_t refused = 0;
    const uint8_t patterns[] = {0xFF, 0x80, 0x01};
    for (size_t at = header; at < good.size(); ++at) {
        if (!tried(at)) {
            continue;
        }
        std::vector<uint8_t> hostile = good;
        hostile[at] ^= patterns[(at / 3) % 3];
        CTestLog log;
        UnitRef loaded = MakeOfClass(UNIT_CLASSES[0]);
        ASSERT_TRUE(loaded);
        if (LoadInto(*loaded, hostile) == 0) {
            ++refused;
        } else {
            CSaveArchive again("again", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
            EXPECT_EQ(loaded->Save(&again), 1) << "byte " << at;
        }
        loaded->Destroy(1, 0);
    }
    EXPECT_GT(refused, 0u);
}

// A unit saved in its city takes its place there again as it is loaded,
// without a new "Event_UnitEnterCity".
TEST_F(UnitSaveTest, ALoadedUnitReentersItsCityWithoutPostingEvents)
{
    SmartPtr<CCity> city = MakeCity(0, "Keep");
    ASSERT_TRUE(city);
    UnitRef unit = MakeUnit(0, city->GetHubTileX(), city->GetHubTileY());
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->EnterCity(city.Get()), 1);
    DeliverEvents();
    const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);
    CSelectableObject* hub = HubGroup(*city);
    ASSERT_NE(hub, nullptr);
    const uint32_t stationed = hub->GetGroupedObjectCount();

    UnitRef loaded = MakeUnit(0, m_X, m_Y);
    ASSERT_TRUE(loaded);
    DeliverEvents();
    const size_t queued = GetGameEventCenter()->GetQueuedCount();
    ASSERT_EQ(LoadInto(*loaded, bytes), 1);
    EXPECT_TRUE(loaded->IsInThisCity(city.Get()));
    EXPECT_EQ(hub->GetGroupedObjectCount(), stationed + 1);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), queued) << "no event posted";

    // Entering a city in play still announces itself.
    UnitRef walker = MakeUnit(0, city->GetHubTileX(), city->GetHubTileY());
    ASSERT_TRUE(walker);
    DeliverEvents();
    ASSERT_EQ(walker->EnterCity(city.Get()), 1);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 1u);
    DeliverEvents();
    for (CUnit* each : {unit.Get(), loaded.Get(), walker.Get()}) {
        each->Destroy(1, 0);
    }
}

// A unit held by a modifier (a defeated champion's immobilisation) is held
// again once loaded: the flag is worked out from the modifiers, not saved.
TEST_F(UnitSaveTest, AUnitHeldByAModifierIsStillHeldWhenLoaded)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "free");
        UnitRef unit = MakeOfClass(UNIT_CLASSES[0]);
        ASSERT_TRUE(unit);
        if (held) {
            ASSERT_EQ(unit->AddTemporaryModifier(MakeInstance("Immobilize", "3").Get()), 1);
        }
        ASSERT_EQ(unit->CanMove(), !held);
        const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);

        UnitRef loaded = MakeOfClass(UNIT_CLASSES[0]);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(LoadInto(*loaded, bytes), 1);
        EXPECT_EQ(loaded->CanMove(), !held);
        unit->Destroy(1, 0);
        loaded->Destroy(1, 0);
    }
}

// A game's load ends with each unit's stored rating as its record held it,
// which the quick battles read: entering its empty city on the way works
// the rating out anew from the unit as it stands.
TEST_F(UnitSaveTest, AGameLoadEndsWithTheStoredPowerRatingOfTheRecord)
{
    SmartPtr<CCity> city = MakeCity(0, "Keep");
    ASSERT_TRUE(city);
    UnitRef unit = MakeUnit(0, city->GetHubTileX(), city->GetHubTileY());
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->EnterCity(city.Get()), 1);
    DeliverEvents();
    const uint32_t stored = unit->CalculatePowerRating(0);
    // The stored rating stays until something works it out again.
    unit->SetHitPoints(1);
    const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);
    unit->Destroy(1, 0);
    DeliverEvents();
    CSelectableObject* hub = HubGroup(*city);
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->GetGroupedObjectCount(), 0u);

    UnitRef loaded = MakeUnit(0, m_X, m_Y);
    ASSERT_TRUE(loaded);
    m_World->IsLoadingGame = 1;
    const int read = LoadInto(*loaded, bytes);
    m_World->IsLoadingGame = 0;
    ASSERT_EQ(read, 1);
    ASSERT_TRUE(loaded->IsInThisCity(city.Get()));
    EXPECT_NE(loaded->GetPowerRating(0, 0), stored) << "entering the empty city worked the rating out anew";
    loaded->RestorePowerRatingAfterLoad();
    EXPECT_EQ(loaded->GetPowerRating(0, 0), stored);
    // Once only: a later calculation stands.
    const uint32_t fresh = loaded->CalculatePowerRating(0);
    loaded->RestorePowerRatingAfterLoad();
    EXPECT_EQ(loaded->GetPowerRating(0, 0), fresh);
    loaded->Destroy(1, 0);
}

// A destroyed unit's instances end with their effects undone; a summoned
// one leaves its summoner's summon instances; an owner whose unit produced
// resources counts its totals again.
TEST_F(UnitSaveTest, DestroyEndsInstancesAndTellsSummonerAndOwner)
{
    UnitRef summoner = MakeUnit(0, m_X, m_Y);
    UnitRef summoned = MakeUnit(0, m_X + 1, m_Y);
    ASSERT_TRUE(summoner);
    ASSERT_TRUE(summoned);
    SmartPtr<COrvaneGameModifierInstance> summon = MakeInstance("SummonUnit", "5");
    summon->SetCreatedUnitID(summoned->GetObjectID());
    SmartPtr<COrvaneGameModifierInstance> other = MakeInstance("SummonUnit", "5");
    other->SetCreatedUnitID(summoned->GetObjectID() + 1000);
    ASSERT_EQ(summoner->AddTemporaryModifier(summon.Get()), 1);
    ASSERT_EQ(summoner->AddTemporaryModifier(other.Get()), 1);
    summoned->SetSummonSourceId(summoner->GetObjectID());
    SmartPtr<COrvaneGameModifierInstance> ward = MakeInstance("DeathWard", "3");
    ASSERT_EQ(summoned->AddTemporaryModifier(ward.Get()), 1);
    ASSERT_EQ(summoned->HasDeathWard(), 1);
    summoned->SetResourceUpkeep(std::map<std::string, float>{{"Mana", 2.0f}});
    ASSERT_FLOAT_EQ(summoned->GetResourceProduction("Mana"), -2.0f);
    CPlayer* owner = m_World->GetPlayer(0);
    ASSERT_NE(owner, nullptr);
    owner->RecalculateResourcesPerTurn();
    ASSERT_EQ(owner->AreResourcesDirty(), 0);

    summoned->Destroy(1, 0);
    EXPECT_EQ(summoned->HasDeathWard(), 0) << "the ward's effect undone";
    EXPECT_NE(ward->IsEnded(), 0);
    EXPECT_EQ(ward->GetRefCount(), 1) << "released by the unit";
    EXPECT_EQ(summon->GetRefCount(), 1) << "the summoner let its summon go";
    std::vector<COrvaneGameModifierInstance*> left = summoner->GetModifierInstances();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], other.Get());
    ReleaseAllAndClear(left);
    EXPECT_NE(owner->AreResourcesDirty(), 0) << "the production it counted is gone";
    EXPECT_FLOAT_EQ(summoned->GetResourceProduction("Mana"), 0.0f);
    summoner->Destroy(1, 0);
}

// A unit that goes takes its personal items out of the world with it, and
// posts nothing for them.
TEST_F(UnitSaveTest, AUnitLetGoTakesItsItemsOutOfTheWorld)
{
    SmartPtr<CGameItemType> amulet;
    amulet.Attach(FindGameItemType("Item_WardingAmulet", 0));
    ASSERT_TRUE(amulet);
    const size_t itemsBefore = m_World->Items.size();
    SmartPtr<CGameItem> item;
    item.Attach(m_World->CreateItem(amulet.Get(), -1));
    {
        UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->AddPersonalItem(item.Get());
        EXPECT_EQ(m_World->Items.size(), itemsBefore + 1);
        DeliverEvents();
    }
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 0u);
    EXPECT_EQ(m_World->Items.size(), itemsBefore);
    EXPECT_EQ(item->GetRefCount(), 1) << "this test's alone";
}

// A unit saved inside a dungeon goes back in as it is loaded; while a game
// loads, only once the world brings its dungeons back. A dungeon that is
// gone leaves the unit outside.
TEST_F(UnitSaveTest, AUnitSavedInADungeonIsInsideItAgain)
{
    ASSERT_GT(m_World->GetNumDungeons(), 0);
    SmartPtr<CDungeon> dungeon;
    dungeon.Attach(m_World->GetDungeon(0));
    ASSERT_TRUE(dungeon);
    UnitRef unit = MakeUnit(0, dungeon->GetTileX(), dungeon->GetTileY());
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->EnterDungeonByName(dungeon->GetName().c_str()), 1);
    const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);
    ASSERT_EQ(unit->LeaveDungeon(dungeon->GetName().c_str(), SVector3()), 1);

    UnitRef loaded = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(LoadInto(*loaded, bytes), 1);
    EXPECT_EQ(loaded->GetDungeon(), dungeon.Get());
    EXPECT_EQ(dungeon->PeekExplorer(), loaded.Get());
    EXPECT_FALSE(loaded->IsRegistered());
    EXPECT_EQ(FirstDifference(SaveToBytes(*loaded, TEST_ARCHIVE_VERSION), bytes), std::string::npos);
    ASSERT_EQ(loaded->LeaveDungeon(dungeon->GetName().c_str(), SVector3()), 1);

    UnitRef later = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(later);
    m_World->IsLoadingGame = 1;
    ASSERT_EQ(LoadInto(*later, bytes), 1);
    EXPECT_EQ(later->GetDungeon(), nullptr) << "the game's dungeons are not back yet";
    m_World->IsLoadingGame = 0;
    later->RejoinSavedDungeon();
    EXPECT_EQ(later->GetDungeon(), dungeon.Get());
    ASSERT_EQ(later->LeaveDungeon(dungeon->GetName().c_str(), SVector3()), 1);

    // The name, and so the record, of a dungeon the world no longer has.
    std::vector<uint8_t> gone = bytes;
    const std::string name = dungeon->GetName();
    const auto at = std::search(gone.begin(), gone.end(), name.begin(), name.end());
    ASSERT_NE(at, gone.end());
    *at ^= 0x20;
    UnitRef outside = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(outside);
    ASSERT_EQ(LoadInto(*outside, gone), 1);
    EXPECT_EQ(outside->GetDungeon(), nullptr);
    for (CUnit* each : {unit.Get(), loaded.Get(), later.Get(), outside.Get()}) {
        each->Destroy(1, 0);
    }
}

// A treasure found while exploring a dungeon is one item type drawn from
// all of them, asked for through the unit's own request.
TEST_F(UnitSaveTest, DungeonTreasureAsksForARandomPersonalItem)
{
    ASSERT_GT(m_World->GetNumDungeons(), 0);
    SmartPtr<CDungeon> dungeon;
    dungeon.Attach(m_World->GetDungeon(0));
    ASSERT_TRUE(dungeon);
    UnitRef unit = MakeUnit(0, dungeon->GetTileX(), dungeon->GetTileY());
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->EnterDungeonByName(dungeon->GetName().c_str()), 1);
    CTestLog log;
    for (int32_t step = 0; step < 200 && log.Count("Requested ") == 0; ++step) {
        DeliverEvents();
        const size_t queued = GetGameEventCenter()->GetQueuedCount();
        ASSERT_EQ(unit->ExploreDungeon(dungeon->GetName().c_str(), 1), 1);
        if (log.Count("Requested ") != 0) {
            EXPECT_GE(GetGameEventCenter()->GetQueuedCount(), queued + 1) << "the request is posted";
            EXPECT_NE(log.Read().find("for the player's personal items"), std::string::npos);
        }
    }
    EXPECT_EQ(log.Count("Requested "), 1u);
    EXPECT_EQ(log.Count("personal items are not part of the game yet"), 0u);
    ASSERT_EQ(unit->LeaveDungeon(dungeon->GetName().c_str(), SVector3()), 1);
    unit->Destroy(1, 0);
}

namespace
{
// The format version from which the unit's record ends with its battle
// identifier, and from which its hunter flag follows.
constexpr int32_t VERSION_BATTLE_IDENTIFIER = 236;
constexpr int32_t VERSION_HUNTER = 240;
constexpr int32_t VERSION_TACTICAL_MAP_NAME = 248;

// A behaviour of a kind this build does not make.
class CUnknownBehavior : public CAIUnitBehavior
{
public:
    const char* GetBehaviorTag() const override { return "AIUnitBehavior_Unknown"; }
    void CollectFields(std::vector<std::pair<std::string, std::string>>& /*fields*/) const override {}
    void Execute(CUnit* /*unit*/) override {}
};

std::vector<std::pair<std::string, std::string>> BehaviorFields(const CAIUnitBehavior& behavior)
{
    std::vector<std::pair<std::string, std::string>> fields;
    behavior.CollectFields(fields);
    return fields;
}

SmartPtr<CAIUnitBehavior> MakeWaveBehavior()
{
    SmartPtr<CAIUnitBehavior> behavior;
    behavior.Attach(CreateAIUnitBehavior(CAIUnitBehavior_WaveTowardsTarget::TAG));
    if (behavior) {
        behavior->SetField("InternalName", "Wave_North");
        behavior->SetField("TargetTileX", "5");
        behavior->SetField("TargetTileY", "9");
    }
    return behavior;
}
} // namespace

// The battle identifier and the behaviour a trigger gave a unit, and the
// hunter flag and battle map of its encounter, come back with it; a record
// older than the identifier, the flag or the map loads without it, and a
// behaviour of an unknown kind fails the load.
TEST_F(UnitSaveTest, BattleIdentifierHunterAndBehaviourTravelWithTheUnit)
{
    UnitRef unit = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(unit);
    unit->SetBattleIdentifier("Ambush");
    unit->SetHunter(1);
    unit->SetTacticalMapName("T_Bog");
    SmartPtr<CAIUnitBehavior> wave = MakeWaveBehavior();
    ASSERT_TRUE(wave);
    unit->SetAIUnitBehavior(wave.Get());

    struct SCase
    {
        int32_t version;
        const char* identifier;
        bool hunter;
        const char* map;
    };
    for (const SCase& c : {SCase{VERSION_TACTICAL_MAP_NAME, "Ambush", true, "T_Bog"},
                           SCase{VERSION_TACTICAL_MAP_NAME - 1, "Ambush", true, ""},
                           SCase{VERSION_HUNTER - 1, "Ambush", false, ""},
                           SCase{VERSION_BATTLE_IDENTIFIER - 1, "", false, ""}}) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> written = SaveToBytes(*unit, c.version);
        UnitRef loaded = MakeOfClass(UNIT_CLASSES[0]);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(LoadInto(*loaded, written), 1);
        EXPECT_EQ(loaded->GetBattleIdentifier(), c.identifier);
        EXPECT_EQ(loaded->IsHunter(), c.hunter);
        EXPECT_EQ(loaded->GetTacticalMapName(), c.map);
        ASSERT_NE(loaded->GetAIUnitBehavior(), nullptr);
        EXPECT_STREQ(loaded->GetAIUnitBehavior()->GetBehaviorTag(), CAIUnitBehavior_WaveTowardsTarget::TAG);
        EXPECT_STREQ(loaded->GetAIUnitBehavior()->GetInternalName(), "Wave_North");
        EXPECT_EQ(BehaviorFields(*loaded->GetAIUnitBehavior()), BehaviorFields(*wave));
        EXPECT_EQ(FirstDifference(SaveToBytes(*loaded, c.version), written), std::string::npos);
        loaded->Destroy(1, 0);
    }

    SmartPtr<CAIUnitBehavior> unknown(new CUnknownBehavior());
    unit->SetAIUnitBehavior(unknown.Get());
    CTestLog log;
    UnitRef loaded = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(LoadInto(*loaded, SaveToBytes(*unit, VERSION_BATTLE_IDENTIFIER)), 0);
    EXPECT_GE(log.Count("ERROR: "), 1u);
    EXPECT_EQ(loaded->GetAIUnitBehavior(), nullptr);
    loaded->Destroy(1, 0);
    unit->Destroy(1, 0);
}

// A per-turn modifier acts once a turn across a save and a load: reading
// the unit and running the game's after-load steps gives it no extra turn.
TEST_F(UnitSaveTest, APerTurnModifierActsOnceAcrossALoad)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    for (const auto& [field, value] : {std::pair<const char*, const char*>{"ModType", "unit"},
                                       {"Attribute", "AdjustUnitStat"},
                                       {"StrVal", "UnitStat_Accuracy"},
                                       {"Value", "1"},
                                       {"Duration", "5"},
                                       {"PerTurn", "1"}}) {
        modifier->SetField(field, value);
    }
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(modifier.Get()));
    UnitRef unit = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->AddTemporaryModifier(instance.Get()), 1);
    unit->ApplyPerTurnModifierEffects();
    const float before = unit->GetStoredStat("UnitStat_Accuracy");
    const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);

    UnitRef loaded = MakeOfClass(UNIT_CLASSES[0]);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(LoadInto(*loaded, bytes), 1);
    loaded->OnGameLoaded();
    EXPECT_FLOAT_EQ(loaded->GetStoredStat("UnitStat_Accuracy"), before);
    loaded->ApplyPerTurnModifierEffects();
    EXPECT_FLOAT_EQ(loaded->GetStoredStat("UnitStat_Accuracy"), before + 1.0f);
    unit->Destroy(1, 0);
    loaded->Destroy(1, 0);
}
