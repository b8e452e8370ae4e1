/*
 * Exercises dynasty families inside a small live world: marriage, birth, growing up, death,
 * saving, and the agreement between a host and a client. The fixture builds two crowned players,
 * and the tests then act either by calling the world and its members directly or by handing event
 * records to the world's listener. Network tests play both machines in one process: the host's
 * record is serialized and read back, and in two of them the world is rebuilt before the record is
 * delivered to it as a client. Unit types must be registered before the players are crowned, and
 * references into a world must be dropped before it is replaced.
 */
#include "../../engine/Core/TestLog.h"
#include "../World/WorldTestSupport.h"

#include "engine/Core/Event.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/WorldSaveSections.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Differs from CPlayer only in its answer to IsAI, which makes player 1 the computer side that
// marries and accepts proposals without being asked.
class CFamilyTestAIPlayer : public CPlayer
{
public:
    bool IsAI() const override { return true; }
};

// Returns a copy, so the bytes can still be compared after the archive has gone out of scope, as
// the save test does with its local writer.
std::vector<uint8_t> FamilyArchiveBytes(const CSaveArchive& archive)
{
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Player 0 the local human, player 1 a computer player; each crowned with
// a male sovereign "Lord" standing alone on the map, its dynasty made from
// it. Dynasties are on; the game is a single-player one unless a test says.
class DynastyFamilyTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // Taken before the first AddType, so that it counts just the types that were there before
        // the test; TearDown shrinks the registry back to this number.
        m_TypeCount = GetUnitTypeCount();
        ASSERT_NE(CreateWorldSectorMapper(100, 8, 2, 2), nullptr);
        RegisterUnitFactories();
        m_Defs.Attach(CreateGlobalDefs());
        m_Defs->EnableDynasties = 1;
        SetGameContext(&m_Context);
        SetEventDispatchLimit(0);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // The fixed seed makes the CRT random sequence repeat from run to run.
        platform::CrtSrand(11);
        // Units read their type's modifiers, and take and give back their
        // type's reference, through the seams: installed for the units' life.
        InstallGameDefinitionSeams();
        m_Lord = AddType("Lord", "Male");
        AddType("Lady", "Female");
        AddType(CDynastyMember::SPOUSE_FEMALE_UNIT_TYPE, "Female");
        AddType(CDynastyMember::SPOUSE_MALE_UNIT_TYPE, "Male");
        // Comes last because crowning needs the Lord type, the unit factories, the sector mapper
        // and the enabled dynasties.
        StartPlayers();
    }

    void TearDown() override
    {
        // The world goes first, while the seams, definitions and factories its units lean on are
        // still there. The types go last, once no unit refers to them.
        WorldTest::TearDown();
        UninstallGameDefinitionSeams();
        SetGameContext(nullptr);
        m_Defs = nullptr;
        ReleaseGlobalDefs();
        DestroyWorldSectorMapper();
        ResetGameObjectFactories();
        // The registry keeps the designs made for spouses and children too.
        while (GetUnitTypeCount() > m_TypeCount) {
            // Taking the last type each time keeps the index valid and stops exactly at the types
            // that existed before the test.
            CUnitType* type = GetUnitTypeByIndex(GetUnitTypeCount() - 1);
            RemoveUnitType(type);
            type->Release();
        }
    }

    // The returned pointer carries no reference: the local SmartPtr lets go on return, and the
    // type lives on in the registry until TearDown removes it.
    CUnitType* AddType(const char* name, const char* gender)
    {
        SmartPtr<CUnitType> type(new CUnitType());
        type->SetKeepAlive(0);
        type->SetInternalName(name, 1);
        type->SetField("DisplayName", name);
        type->SetField("Gender", gender);
        EXPECT_EQ(RegisterUnitType(type.Get()), 1);
        return type.Get();
    }

    void StartPlayers()
    {
        // The indices are asserted because the tests write 0 for the local human and 1 for the
        // computer player throughout.
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
        ASSERT_EQ(m_World->AddPlayer(new CFamilyTestAIPlayer()), 1);
        m_World->LocalPlayerIndex = 0;
        Crown(0, 2, 2);
        Crown(1, 6, 6);
    }

    // A new sovereign, and with it a new dynasty, for the player.
    void Crown(int32_t player, int32_t x, int32_t y, CUnitType* type = nullptr)
    {
        CWorldUnit* created =
            m_World->CreateChampion(player, "Lord", x, y, 0, type != nullptr ? type : m_Lord, 1, -1, -1, 1);
        ASSERT_NE(created, nullptr);
        // The player gets its sovereign before the creation reference is given back. Tests fetch
        // the unit again through GetSovereign and don't keep it from here.
        m_World->GetPlayer(player)->SetSovereign(dynamic_cast<CUnit*>(created));
        created->Release();
    }

    // A fresh world for the other machine of a networked game.
    void RestartWorld()
    {
        // Members and units of the old world end here, so a caller first copies out the ids, names
        // and bytes it needs and clears its SmartPtrs. Types, factories and definitions stay, and
        // m_World must be fetched anew.
        DestroyWorldObject();
        CreateWorldObject();
        m_World = GetWorld();
        StartPlayers();
    }

    // Both helpers dereference without a check, so the player must exist and have been crowned.
    CDynasty& DynastyOf(int32_t player) { return *m_World->GetPlayer(player)->GetDynasty(); }
    CDynastyMember* Head(int32_t player) { return DynastyOf(player).GetHead(); }

    // The head's new wife, with a reference.
    SmartPtr<CDynastyMember> Marry(int32_t player)
    {
        CDynastyMember* spouse = nullptr;
        // Works on the head directly, without the turn-zero rules or an event, and also succeeds
        // while the context says client. CreateChild differs there: it refuses a client. The
        // reference returned through the out parameter is adopted by Attach, not added to.
        EXPECT_EQ(Head(player)->CreateSpouse(*m_World, nullptr, nullptr, &spouse), 1);
        SmartPtr<CDynastyMember> held;
        held.Attach(spouse);
        return held;
    }

    void Drain()
    {
        // Several passes leave room for events that are posted while an earlier one is being
        // handled.
        for (int i = 0; i < 3; ++i) {
            GetGameEventCenter()->ProcessQueue();
        }
    }

    void Deliver(CEvent& event)
    {
        // Skips the queue and goes straight to the world's listener, so the caller can read the
        // outcome, including HasFailed and anything written into the record, as soon as this
        // returns.
        GetGameEventCenter()->DispatchToListener(static_cast<uint32_t>(m_World->GetListenerID()), event);
    }

    // The record as it reaches another machine: written and read back.
    template <class Record>
    void Transmit(const Record& sent, Record& received)
    {
        uint8_t* bytes = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(sent.Serialize(&bytes, &length), 1);
        // The buffer is freed before the result is asserted, so a failed read doesn't leak it. The
        // received record is used long after that, so it can't depend on these bytes.
        const int read = received.Deserialize(bytes, length);
        sent.FreeSerialized(bytes);
        ASSERT_EQ(read, 1);
    }

    // Changes only what the context reports. The world stays as it is, so a test can switch from
    // host to client midway.
    void BeNetworked(bool host)
    {
        m_Context.m_GameType = IGameContext::GAME_NETWORKED;
        m_Context.m_Host = host;
    }

    size_t MemberCount() const { return m_World->DynastyMembers.size(); }

    CTestGameContext m_Context;
    SmartPtr<COrvaneDefs> m_Defs;
    // Not owned: valid from AddType until TearDown empties the registry.
    CUnitType* m_Lord = nullptr;
    int32_t m_TypeCount = 0;
};
} // namespace

TEST_F(DynastyFamilyTest, AChildsAllegianceFollowsTheRollTable)
{
    // Mother of player 0 (her home 0 unless given), father of home
    // fatherHome; the child is player 0's. A last child (maximum 2) has one
    // elder sibling, a child destined for siblingSide.
    struct SCase
    {
        const char* name;
        int32_t fatherHome;
        int32_t motherHome;
        bool lastChild;
        int32_t siblingSide;
        int32_t expected;
        int rolls;
    };
    // With father 1 and mother 0 the candidate is player 1: a roll of 0.1 sends the child there,
    // 0.9 keeps it at 0. For the second of two children the elder's destiny settles it without a
    // roll: an elder destined for 1 leaves the mother's side empty, so the child stays; an elder
    // destined for 0 lets it go to 1.
    const SCase cases[] = {
        {"both parents of the child's player: no roll", 0, 0, false, -1, 0, 0},
        {"roll below the chance: the father's player", 1, 0, false, -1, 1, 1},
        {"roll above the chance: stays", 1, 0, false, -1, 0, 1},
        {"father at home: the mother's player is the candidate", 0, 2, false, -1, 2, 1},
        {"the father's player first even when the mother's differs", 1, 2, false, -1, 1, 1},
        {"last child, no sibling on the mother's side: stays", 1, 0, true, 1, 0, 0},
        {"last child, every sibling on the mother's side: leaves", 1, 0, true, 0, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CDynastyMember> mother;
        mother.Attach(m_World->CreateDynastyMember("Mother", c.motherHome));
        // The mother serves player 0 in each row while her home varies. In the row with home 2 the
        // expected result is 2, so it is the home that counts, not the player she serves. No
        // player 2 exists in this world; the number is only compared.
        mother->SetPlayer(0);
        SmartPtr<CDynastyMember> father;
        father.Attach(m_World->CreateDynastyMember("Father", c.fatherHome));
        SmartPtr<CDynastyMember> child;
        child.Attach(m_World->CreateDynastyMember("Child", 0));
        child->SetParents(mother->GetDynastyID(), father->GetDynastyID());
        if (c.lastChild) {
            SmartPtr<CDynastyMember> sibling;
            sibling.Attach(m_World->CreateDynastyMember("Sibling", 0));
            sibling->SetDestinedPlayer(c.siblingSide);
            mother->AddChildID(sibling->GetDynastyID());
            child->SetMaxChildren(2);
        }
        // Added after the sibling, so with a maximum of 2 the mother's list is full and this child
        // is the last one.
        mother->AddChildID(child->GetDynastyID());
        int rolls = 0;
        // The two values sit far to either side of the chance, so the test fixes the direction of
        // the comparison but not the exact threshold.
        const float roll = c.expected == 0 ? 0.9f : 0.1f;
        // The roll is passed in as a function, which lets the test count the calls; a row
        // expecting 0 fails if the random source is touched at all.
        child->ChooseChildAllegiance(*m_World, [&] {
            ++rolls;
            return roll;
        });
        EXPECT_EQ(child->GetDestinedPlayer(), c.expected);
        EXPECT_EQ(rolls, c.rolls);
    }
}

TEST_F(DynastyFamilyTest, AChildIsBornGrowsUpAndJoinsItsDestinedPlayer)
{
    CScopedRecordingPresentation shown;
    CDynastyMember* head = Head(0);
    SmartPtr<CDynastyMember> wife = Marry(0);
    EXPECT_EQ(wife->IsFemale(), 1);
    EXPECT_EQ(wife->GetUnitTypeName(), CDynastyMember::SPOUSE_FEMALE_UNIT_TYPE);
    EXPECT_EQ(wife->GetSuccessionNumber(), 0) << "a spouse shares the head's place";

    // The birth runs through the event queue, so the child can't be looked for until Drain has
    // run.
    DynastyOf(0).RequestChildForFirstCouple(*m_World);
    Drain();
    ASSERT_EQ(wife->GetChildCount(), 1);
    SmartPtr<CDynastyMember> child;
    child.Attach(wife->GetChild(*m_World, 0));
    ASSERT_NE(child.Get(), nullptr);
    // The child's id has to be in both parents' lists, although it was only looked up through the
    // mother.
    EXPECT_EQ(head->GetChildIDs(), wife->GetChildIDs());
    EXPECT_EQ(child->GetMotherID(), wife->GetDynastyID());
    EXPECT_EQ(child->GetFatherID(), head->GetDynastyID());
    EXPECT_EQ(child->GetGeneration(), 1);
    EXPECT_TRUE(child->IsChild());
    EXPECT_TRUE(DynastyOf(0).HasMember(child.Get()));
    EXPECT_EQ(child->GetDestinedPlayer(), 0) << "both parents are player 0's";
    EXPECT_EQ(child->GetMedallionImage(*m_World), child->IsFemale() != 0 ? CDynastyMember::BABY_GIRL_MEDALLION
                                                                          : CDynastyMember::BABY_BOY_MEDALLION);
    SmartPtr<CUnitType> design;
    design.Attach(FindUnitTypeByName(child->GetUnitTypeName().c_str()));
    ASSERT_NE(design.Get(), nullptr) << "the child's own design is registered";
    EXPECT_EQ(design->HasEssence(), 1);
    EXPECT_EQ(shown.m_Presentation.Count("ShowNameChildPopup"), 1u) << "the local player names its child";

    // Promised to the computer player, it serves it once grown; the local
    // player, who knows that player, hears of it.
    child->SetDestinedPlayer(1);
    // Any level but 0 would do for the report; the test of births abroad covers level 0, where the
    // local player hears nothing.
    m_World->GetPlayer(0)->SetRelationLevel(1, 6);
    DynastyOf(0).GrowUpFirstChild(*m_World);
    Drain();
    EXPECT_FALSE(child->IsChild());
    SmartPtr<CUnit> unit;
    unit.Attach(child->GetUnit(*m_World));
    ASSERT_NE(unit.Get(), nullptr);
    EXPECT_EQ(unit->GetOwner(), 1);
    // Player and home part here: the member now serves player 1, but its home stays 0. The
    // allegiance rule reads homes, so its own children would still be judged by the house it came
    // from.
    EXPECT_EQ(child->GetPlayer(), 1);
    EXPECT_EQ(child->GetHomePlayer(), 0);
    EXPECT_TRUE(DynastyOf(1).HasMember(child.Get()));
    EXPECT_FALSE(DynastyOf(0).HasMember(child.Get()));
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(m_World->GetPlayer(1)->GetSovereign());
    EXPECT_EQ(unit->GetTileX(), sovereign->GetTileX()) << "beside its new sovereign";
    EXPECT_EQ(unit->GetTileY(), sovereign->GetTileY());
    // The head of dynasty 1 is unmarried too but isn't counted; the newcomer alone makes the 1.
    EXPECT_EQ(DynastyOf(1).CountMarriageCandidates(*m_World), 1) << "grown, unmarried and alive";
    ASSERT_EQ(shown.m_Presentation.Count("ShowReportItem"), 1u);
    for (const std::string& call : shown.m_Presentation.m_Calls) {
        // A search by rfind from position 0 is a starts-with test. The count above has made sure
        // there is exactly one such call, so the inner check can't be skipped for want of a match.
        if (call.rfind("ShowReportItem ", 0) == 0) {
            EXPECT_EQ(call.rfind("ShowReportItem ChildGrownDiffKingdom|", 0), 0u) << call;
        }
    }

    // Renaming the unit renames the member.
    CEventData_RenameObject rename(CEventData_RenameObject::KIND_UNIT, unit->GetObjectID(), "Edric");
    CEvent renamed(CEventData_RenameObject::EVENT_NAME, &rename);
    Deliver(renamed);
    EXPECT_EQ(child->GetName(), "Edric");
}

TEST_F(DynastyFamilyTest, TurnZeroMarriesWhereTheRulesSayAndTheHostDecides)
{
    struct SCase
    {
        const char* name;
        bool networked;
        bool host;
        int32_t dynasties;
        int32_t player;
        bool married;
        size_t posted;
    };
    // The last column counts events added to the queue. A single-player marriage adds none, since
    // there is no other machine to tell, and a client adds none because it doesn't marry anyone
    // itself.
    const SCase cases[] = {
        {"a computer player", false, false, 1, 1, true, 0},
        {"a human of a single-player game", false, false, 1, 0, false, 0},
        {"dynasties off", false, false, 0, 1, false, 0},
        // The marriage, and the new spouse's move status for the others.
        {"a human on the host: sent to the others", true, true, 1, 0, true, 2},
        {"a client: waits for the host", true, false, 1, 1, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Context.m_GameType = c.networked ? IGameContext::GAME_NETWORKED : IGameContext::GAME_STANDARD;
        m_Context.m_Host = c.host;
        m_Defs->EnableDynasties = c.dynasties;
        // A new sovereign brings a new, unmarried head. Without it, the marriage from the first
        // row would still stand when player 1 comes up again with dynasties off.
        Crown(c.player, 3, 4);
        // Measured after the crowning, so that only what GiveTurnZeroSpouse posts enters the
        // difference.
        const size_t queued = GetGameEventCenter()->GetQueuedCount();
        m_World->GiveTurnZeroSpouse(*m_World->GetPlayer(c.player));
        CDynastyMember* head = Head(c.player);
        EXPECT_EQ(head->GetSpouseID() != -1, c.married);
        EXPECT_EQ(GetGameEventCenter()->GetQueuedCount() - queued, c.posted);
        if (c.married) {
            SmartPtr<CDynastyMember> spouse;
            spouse.Attach(head->GetSpouse(*m_World));
            SmartPtr<CUnit> unit;
            unit.Attach(spouse->GetUnit(*m_World));
            ASSERT_NE(unit.Get(), nullptr);
            EXPECT_EQ(unit->GetOwner(), c.player);
            EXPECT_TRUE(DynastyOf(c.player).HasMember(spouse.Get()));
            EXPECT_EQ(spouse->GetSpouseID(), head->GetDynastyID());
        }
        // Empties the queue under this row's own context, before the next row changes game type
        // and host.
        Drain();
    }
}

TEST_F(DynastyFamilyTest, MarriageProposalsMarryOrAskByTheTable)
{
    CScopedRecordingPresentation shown;
    struct SCase
    {
        const char* name;
        int32_t player;
        const char* affected;
        bool networked;
        bool married;
        size_t popups;
    };
    // Both sovereigns are made from the male Lord type, so "Male" matches them and "Female"
    // doesn't. For the local player the proposal only opens the popup, and the head is still
    // single when the call returns.
    const SCase cases[] = {
        {"a computer player's king: accepted at once", 1, "Male", false, true, 0},
        {"a proposal for a queen to a king: nothing", 1, "Female", false, false, 0},
        {"the local player is asked", 0, "Male", false, false, 1},
        {"never in a networked game", 1, "Male", true, false, 0},
    };
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetKeepAlive(0);
    modifier->StrVal = "A princess of the marches seeks your hand.";
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Context.m_GameType = c.networked ? IGameContext::GAME_NETWORKED : IGameContext::GAME_STANDARD;
        // The first row marries player 1's head, so each row needs a fresh one for its own check
        // of the spouse id to mean anything.
        Crown(c.player, 3, 4);
        modifier->AffectedUnits = c.affected;
        // One recording spans all rows, hence the count before the call and the difference after
        // it.
        const size_t popups = shown.m_Presentation.Count("ShowMarriageProposalPopup");
        m_World->ApplyMarriageProposal(*m_World->GetPlayer(c.player), *modifier);
        EXPECT_EQ(Head(c.player)->GetSpouseID() != -1, c.married);
        EXPECT_EQ(shown.m_Presentation.Count("ShowMarriageProposalPopup") - popups, c.popups);
    }
}

TEST_F(DynastyFamilyTest, AClientTakesTheHostsChildAsTheHostMadeIt)
{
    BeNetworked(true);
    SmartPtr<CDynastyMember> wife = Marry(0);
    // The request holds only the mother's id. Handling it on the host writes the new child into
    // this same record, which is then what the client receives.
    CEventData_CreateDynastyMemberChild asked(wife->GetDynastyID());
    CEvent event(CEventData_CreateDynastyMemberChild::EVENT_NAME, &asked);
    Deliver(event);
    ASSERT_TRUE(asked.GetChildInfo().IsPresent()) << "the host sends the child it made";
    SmartPtr<CDynastyMember> made;
    made.Attach(wife->GetChild(*m_World, 0));
    ASSERT_NE(made.Get(), nullptr);
    CSaveArchive hostForm("member", 230, 1983, 1);
    ASSERT_EQ(m_World->WriteDynastyMember(&hostForm, made.Get()), 1);
    // Comparing the written form covers whatever a member saves, without naming each field. Both
    // archives are opened with the same arguments so that their bytes can be compared.
    const std::vector<uint8_t> expected = FamilyArchiveBytes(hostForm);
    CEventData_CreateDynastyMemberChild received;
    Transmit(asked, received);
    // Both references are cleared before RestartWorld destroys the world they point into.
    made = nullptr;
    wife = nullptr;

    // The client's world holds the same family; it draws nothing itself.
    RestartWorld();
    BeNetworked(false);
    // The record names the mother by id. It finds this wife because both worlds are built in the
    // same order, two heads and then player 0's spouse, and so give her the same id.
    wife = Marry(0);
    CScopedRecordingPresentation shown;
    CEvent arrived(CEventData_CreateDynastyMemberChild::EVENT_NAME, &received);
    Deliver(arrived);
    SmartPtr<CDynastyMember> child;
    child.Attach(wife->GetChild(*m_World, 0));
    ASSERT_NE(child.Get(), nullptr);
    CSaveArchive clientForm("member", 230, 1983, 1);
    ASSERT_EQ(m_World->WriteDynastyMember(&clientForm, child.Get()), 1);
    EXPECT_EQ(FamilyArchiveBytes(clientForm), expected);
    EXPECT_EQ(Head(0)->GetChildIDs(), wife->GetChildIDs());
    EXPECT_TRUE(DynastyOf(0).HasMember(child.Get()));
    // The recording began after the restart, so this popup is the client's own: player 0 is local
    // there too and names the child.
    EXPECT_EQ(shown.m_Presentation.Count("ShowNameChildPopup"), 1u);

    // A client asked directly makes no child of its own.
    CDynastyMember* own = nullptr;
    EXPECT_EQ(wife->CreateChild(*m_World, 1, &own), 0);
    EXPECT_EQ(own, nullptr);
}

TEST_F(DynastyFamilyTest, HostileChildRecordsAreRefusedWhole)
{
    BeNetworked(false);
    SmartPtr<CDynastyMember> wife = Marry(0);
    const int32_t takenId = wife->GetDynastyID();
    struct SCase
    {
        const char* name;
        int32_t home;
        int32_t id;
        bool cutShort;
    };
    const SCase cases[] = {
        {"an id already listed", 0, takenId, false},
        {"a player that does not exist", 9, 40, false},
        {"a record cut short", 0, 41, true},
    };
    // The mother's id in the record is valid in each row, so only the child block can cause the
    // refusal.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CDynastyMember forged("Usurper", c.home);
        forged.SetDynastyID(c.id);
        CEventData_CreateDynastyMemberChild sent(takenId);
        CSaveArchive* block = sent.CreateChildInfoBlock();
        // A child block is the name, the home player and then the member's own saved form. The
        // short row puts a single integer where that form should be.
        block->WriteString(forged.GetName());
        block->WriteInt32(c.home);
        if (c.cutShort) {
            block->WriteInt32(0);
        } else {
            forged.Save(block);
        }
        CEventData_CreateDynastyMemberChild received;
        // Passes even for the forged records: the child block travels as plain bytes and is judged
        // only when the event is delivered.
        Transmit(sent, received);
        const size_t members = MemberCount();
        CEvent event(CEventData_CreateDynastyMemberChild::EVENT_NAME, &received);
        Deliver(event);
        EXPECT_EQ(MemberCount(), members);
        EXPECT_EQ(wife->GetChildCount(), 0);
        // The log is made anew in each row, so exactly one error must come from this delivery.
        // Together with the unchanged member count it shows that nothing half read was listed.
        EXPECT_EQ(log.Count("ERROR: CWorld::ReadDynastyMember"), 1u);
    }
}

TEST_F(DynastyFamilyTest, AClientActsOnlyForItsOwnMembers)
{
    BeNetworked(true);
    // A third player, who owns no member of this family, gives the requests below a sender that
    // exists but has no claim.
    ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 2);
    SmartPtr<CDynastyMember> wife = Marry(0);
    const std::string name = wife->GetName();
    // Opened after the marriage, so the three errors counted further down belong to the three
    // refused events alone.
    CTestLog log;

    CEventData_CreateDynastyMemberChild child(wife->GetDynastyID());
    child.SetSenderPlayer(2);
    CEvent childEvent(CEventData_CreateDynastyMemberChild::EVENT_NAME, &child);
    Deliver(childEvent);
    EXPECT_TRUE(childEvent.HasFailed());
    EXPECT_EQ(wife->GetChildCount(), 0);

    CEventData_ChangeDynastyMemberChildName rename(wife->GetDynastyID(), "Renamed");
    rename.SetSenderPlayer(2);
    CEvent renameEvent(CEventData_ChangeDynastyMemberChildName::EVENT_NAME, &rename);
    Deliver(renameEvent);
    EXPECT_TRUE(renameEvent.HasFailed());
    EXPECT_EQ(wife->GetName(), name);

    // A spouse is the host's to make, whoever it names.
    CEventData_CreateDynastyMemberSpouse spouse(Head(0)->GetDynastyID());
    spouse.SetSenderPlayer(2);
    CEvent spouseEvent(CEventData_CreateDynastyMemberSpouse::EVENT_NAME, &spouse);
    Deliver(spouseEvent);
    EXPECT_TRUE(spouseEvent.HasFailed());
    EXPECT_EQ(log.Count("ERROR: "), 3u);

    // Its own player's member may be named by it.
    CEventData_ChangeDynastyMemberChildName own(wife->GetDynastyID(), "Renamed");
    // The same kind of record for the same member as the refused rename above; only the sender
    // differs, so the sender is what decides.
    own.SetSenderPlayer(0);
    CEvent ownEvent(CEventData_ChangeDynastyMemberChildName::EVENT_NAME, &own);
    Deliver(ownEvent);
    EXPECT_EQ(wife->GetName(), "Renamed");
}

TEST_F(DynastyFamilyTest, AFamilySavedAndReadBackWritesTheSameBytes)
{
    SmartPtr<CDynastyMember> wife = Marry(0);
    CDynastyMember* born = nullptr;
    ASSERT_EQ(wife->CreateChild(*m_World, 0, &born), 1);
    // Differs from the child's home 0, so the round trip has to carry the destined player and
    // can't pass on a default.
    born->SetDestinedPlayer(1);
    born->Release();
    const auto save = [&] {
        // The world's members are written first and the dynasty after them, and the load below
        // must read in the same order.
        CSaveArchive writer("dynasty", 230, 1983, 1);
        EXPECT_EQ(SaveDynastySection(*m_World, &writer), 1);
        EXPECT_EQ(DynastyOf(0).Save(&writer), 1);
        return FamilyArchiveBytes(writer);
    };
    const std::vector<uint8_t> first = save();
    wife = nullptr;

    CSaveArchive reader("dynasty", 230, 1983, 0);
    ASSERT_EQ(reader.OpenFromMemory(first.data(), first.size(), 0, 1), 1);
    ASSERT_EQ(LoadDynastySection(*m_World, &reader, true), 1);
    ASSERT_EQ(DynastyOf(0).Load(&reader), 1);
    // A dynasty's record holds member ids, not members. They are turned into members here, which
    // needs the world's section to have been loaded already; the three are the head, his wife and
    // their child.
    DynastyOf(0).ResolveMembers(*m_World);
    EXPECT_EQ(DynastyOf(0).GetMembers().size(), 3u);
    EXPECT_EQ(save(), first);
}

TEST_F(DynastyFamilyTest, ASlainSpouseIsMarkedOnceAndRemembersItsKiller)
{
    SmartPtr<CDynastyMember> wife = Marry(0);
    SmartPtr<CUnit> unit;
    unit.Attach(wife->GetUnit(*m_World));
    ASSERT_NE(unit.Get(), nullptr);
    EXPECT_NE(wife->GetMedallionImage(*m_World), CDynastyMember::TOMB_MEDALLION);

    // The killer is recorded under the unit's object id before the unit is destroyed.
    DynastyOf(0).SetKillerOfUnit(unit->GetObjectID(), 1);
    unit->SetDestroyed(true, false);
    // The computer players' question marks nothing.
    EXPECT_TRUE(DynastyOf(0).WasHeadSpouseKilledBy(*m_World, 1));
    EXPECT_FALSE(DynastyOf(0).WasHeadSpouseKilledBy(*m_World, 0));
    // Has to be checked before IsDead is called: that call looks like a plain question, but it
    // sets the noticed mark as it answers, which the next two lines show.
    EXPECT_EQ(wife->IsDeathNoticed(), 0);

    EXPECT_TRUE(wife->IsDead(*m_World));
    EXPECT_EQ(wife->IsDeathNoticed(), 1);
    EXPECT_EQ(wife->GetMedallionImage(*m_World), CDynastyMember::TOMB_MEDALLION);
    EXPECT_EQ(wife->GetSuccessionNumber(), 0) << "her husband lives";
    EXPECT_EQ(DynastyOf(0).CountMarriageCandidates(*m_World), 0);
}

TEST_F(DynastyFamilyTest, AClientTakesTheHostsSpouseWithItsUnit)
{
    BeNetworked(true);
    SmartPtr<CDynastyMember> wife = Marry(0);
    {
        // No free tile beside him on this map: she joins his army.
        SmartPtr<CUnit> hers;
        // These references end with the block, before RestartWorld destroys the host's units.
        hers.Attach(wife->GetUnit(*m_World));
        SmartPtr<CUnit> his;
        his.Attach(m_World->GetPlayer(0)->GetSovereign());
        ASSERT_EQ(hers->GetArmy(), his.Get());
    }
    CEventData_CreateDynastyMemberSpouse sent(Head(0)->GetDynastyID());
    ASSERT_EQ(m_World->WriteDynastySpouse(sent, *wife), 1);
    // Ids and name are copied out while the host's world still exists; afterwards they are all
    // that is left to compare the client's spouse with.
    const int32_t wifeId = wife->GetDynastyID();
    const int32_t unitId = wife->GetUnitID();
    const std::string name = wife->GetName();
    CEventData_CreateDynastyMemberSpouse received;
    Transmit(sent, received);
    wife = nullptr;

    RestartWorld();
    // Unlike in the child test nobody is married here first, so the wife and her unit can come
    // only from the record.
    BeNetworked(false);
    CEvent event(CEventData_CreateDynastyMemberSpouse::EVENT_NAME, &received);
    Deliver(event);
    EXPECT_EQ(Head(0)->GetSpouseID(), wifeId);
    SmartPtr<CDynastyMember> taken;
    taken.Attach(Head(0)->GetSpouse(*m_World));
    ASSERT_NE(taken.Get(), nullptr);
    EXPECT_EQ(taken->GetName(), name);
    EXPECT_TRUE(DynastyOf(0).HasMember(taken.Get()));
    SmartPtr<CUnit> unit;
    unit.Attach(taken->GetUnit(*m_World));
    ASSERT_NE(unit.Get(), nullptr);
    // The unit keeps the host's object id, so a later event that names it by id means the same
    // unit on both machines.
    EXPECT_EQ(unit->GetObjectID(), unitId);
    EXPECT_EQ(unit->GetOwner(), 0);
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(m_World->GetPlayer(0)->GetSovereign());
    EXPECT_EQ(unit->GetArmy(), sovereign.Get()) << "in the sovereign's army, as on the host";
}

TEST_F(DynastyFamilyTest, AHostileDynastyRecordIsRefusedAndTheDynastyKept)
{
    SmartPtr<CDynastyMember> wife = Marry(0);
    CDynastyMember* const head = Head(0);
    struct SCase
    {
        const char* name;
        std::vector<int32_t> words;   // player, count, ids
    };
    // The second row promises 3 ids and supplies one, so the load fails after a good id has been
    // read and must not keep it. The third promises 2147483647 with none behind it.
    const SCase cases[] = {
        {"more members than the cap", {0, int32_t(CDynasty::MAX_SAVED_MEMBERS) + 1}},
        {"ids cut short", {0, 3, 0}},
        {"a count far past the end", {0, 0x7FFFFFFF}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CSaveArchive writer("dynasty", 230, 1983, 1);
        for (int32_t word : c.words) {
            writer.WriteInt32(word);
        }
        const std::vector<uint8_t> bytes = FamilyArchiveBytes(writer);
        CSaveArchive reader("dynasty", 230, 1983, 0);
        ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        EXPECT_EQ(DynastyOf(0).Load(&reader), 0);
        EXPECT_EQ(log.Count("ERROR: CDynasty::Load"), 1u);
        // Two members, the head and his wife, remain after each refusal, and the head is still the
        // same object, not an equal copy.
        EXPECT_EQ(DynastyOf(0).GetMembers().size(), 2u);
        EXPECT_EQ(DynastyOf(0).GetHead(), head);
        EXPECT_TRUE(DynastyOf(0).HasMember(wife.Get()));
    }
}

TEST_F(DynastyFamilyTest, ASovereignsUnitModifiersAddToItsChildren)
{
    CUnitType* fertile = AddType("FertileLord", "Male");
    const auto addModifier = [&](const char* modType, const char* attribute, float value) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetKeepAlive(0);
        modifier->SetModType(modType, 1);
        modifier->Attribute = attribute;
        modifier->Value = value;
        fertile->AddModifier(modifier.Get());
    };
    // Only the first two count: type and attribute are matched without regard to case, and 1.5
    // adds just 1, so 4 + 2 + 1 gives 7. Counting the player modifier would give 12, and the other
    // attribute 10.
    addModifier("Unit", "NumberOfChildren", 2.0f);
    addModifier("unit", "numberofchildren", 1.5f);
    addModifier("Player", "NumberOfChildren", 5.0f);
    addModifier("Unit", "AdjustUnitStat", 3.0f);
    // Crowned after the modifiers are in place, so the new head is made from the finished type.
    Crown(0, 2, 2, fertile);
    EXPECT_EQ(Head(0)->GetMaxChildren(), 4 + 2 + 1);
}

TEST_F(DynastyFamilyTest, ABirthAbroadIsReportedOnlyToThoseWhoKnowTheHouse)
{
    SmartPtr<CDynastyMember> wife = Marry(1);
    // The same wife bears a child in each pass; only player 0's relation to player 1 changes, so
    // it alone explains the difference in reports.
    for (const int32_t level : {0, 6}) {
        SCOPED_TRACE(level);
        CScopedRecordingPresentation shown;
        m_World->GetPlayer(0)->SetRelationLevel(1, level);
        CDynastyMember* child = nullptr;
        ASSERT_EQ(wife->CreateChild(*m_World, 1, &child), 1);
        child->Release();
        EXPECT_EQ(shown.m_Presentation.Count("ShowNameChildPopup"), 0u) << "not the local player's child";
        EXPECT_EQ(shown.m_Presentation.Count("ShowReportItem"), level != 0 ? 1u : 0u);
    }
}

TEST_F(DynastyFamilyTest, TheFirstTurnMarriesTheComputerPlayersSovereign)
{
    // Runs turn zero for the world as a whole, under the single-player context from SetUp, where
    // the table test above calls the marriage step for one player at a time.
    m_World->OnTurnZero();
    EXPECT_NE(Head(1)->GetSpouseID(), -1);
    EXPECT_EQ(Head(0)->GetSpouseID(), -1) << "the local human of a single-player game chooses for itself";
}
