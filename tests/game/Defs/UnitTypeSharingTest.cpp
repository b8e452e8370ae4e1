/*
 * Follows a player's new unit type from one machine to another: written into a message, decoded
 * from a packet, checked against its sender and put into the registry. Both sides run in one
 * process, so a design stays outside the registry while it is written; otherwise its arrival would
 * meet its own name. Types are compared through their saved records, which are also what the
 * message carries. The registry, the world with its two players and the game context are global,
 * and the fixture sets them up and takes them down in a fixed order.
 */
#include "game/Defs/UnitTypeSharing.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "engine/Multiplayer/MPMessageIds.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Makes the sharing code take its networked path once a test installs it; tests that leave it out
// share locally.
class CNetworkedSharingContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_NETWORKED; }
};

using ByteList = std::vector<uint8_t>;

ByteList Bytes(const CBitStream& stream)
{
    // Copies the bytes out, so the result outlives the stream.
    return ByteList(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// The header of kind 13 as a sender writes it, without time stamp: the
// body starts at a fixed place.
ByteList NewUnitTypeHeader()
{
    COrvaneGameMsgHeader header;
    CBitStream stream;
    header.Write(stream, MP_MSG_EXTENDED, false, ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE);
    return Bytes(stream);
}

// A kind-13 message holding the record bytes as its blob, whatever they are.
ByteList MessageWithRecord(const ByteList& record)
{
    CBitStream stream;
    const ByteList header = NewUnitTypeHeader();
    stream.Write(header.data(), uint32_t(header.size()));
    // The body is a four-byte flag, a four-byte length and then the blob. A flag of 1 announces a
    // design; the length is that of the given bytes, so damage inside them is met only when the
    // record itself is read.
    stream.Write(uint32_t(1));
    stream.Write(uint32_t(record.size()));
    stream.Write(record.data(), uint32_t(record.size()));
    return Bytes(stream);
}

// The other machine's side: the message decoded from the packet, then the
// design registered as the player at senderPlayerIndex's.
int Receive(ByteList bytes, int32_t senderPlayerIndex)
{
    Packet packet;
    // The packet merely points into the by-value parameter, which stays alive until the function
    // returns.
    packet.data = bytes.empty() ? nullptr : bytes.data();
    packet.length = uint32_t(bytes.size());
    packet.bitSize = packet.length * 8;
    COrvaneAddNewUnitTypeMsg message(packet);
    SmartPtr<CUnitType> type;
    // A packet that does not decode to a type leaves null here, and the refusal is then left to
    // ReceiveNewUnitType.
    type.Attach(message.GetUnitType());
    return ReceiveNewUnitType(senderPlayerIndex, type.Get());
}

// A world of two players: 0 of "Kingdom_Faction" (this machine), 1 of
// "Empire_Faction"; the unit type "Pikeman" (champion id 5) and the item
// type "Blade".
class UnitTypeSharingTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        InstallGameDefinitionSeams();
        ReadXml("<Defs><GameItemType InternalName='Blade'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
                "</GameItemType><UnitType InternalName='Pikeman'><DisplayName>Pikeman</DisplayName>"
                "<ChampionID>5</ChampionID><Equipment>Blade</Equipment></UnitType></Defs>");
        // The definitions must be finished before any test copies the pikeman, whose equipment
        // refers to the item type Blade.
        FinishLoadingAllDefinitions();
        CreateWorldObject();
        for (const char* name : {"Kingdom_Faction", "Empire_Faction"}) {
            CFactionConfig* faction = new CFactionConfig();
            faction->SetKeepAlive(0);
            // This reference belongs to the fixture and is given back in TearDown; the players get
            // the faction separately.
            faction->AddRef();
            faction->SetInternalName(name, 1);
            m_Factions.push_back(faction);
            CPlayer* player = new CPlayer();
            // The faction is already in the list, so size minus one is the player's index: 0 for
            // the first and 1 for the second. The tests pass these indices as the sender.
            ASSERT_EQ(GetWorld()->AddPlayer(player), int32_t(m_Factions.size()) - 1);
            player->SetFaction(faction, 0);
        }
    }

    void TearDown() override
    {
        // The context is a member of the fixture, so the global pointer is cleared first. The
        // world and its players go before the factions they refer to are released, and the base
        // fixture's definitions go last.
        SetGameContext(nullptr);
        DestroyWorldObject();
        for (CFactionConfig* faction : m_Factions) {
            faction->Release();
        }
        UninstallGameDefinitionSeams();
        CDefinitionsTest::TearDown();
    }

    // A player's new design copied from the pikeman, outside the registry.
    static SmartPtr<CUnitType> MakeDesign(const char* name, const char* faction)
    {
        SmartPtr<CUnitType> pikeman;
        pikeman.Attach(FindUnitTypeByName("Pikeman"));
        SmartPtr<CUnitType> design(new CUnitType(pikeman.Get()));
        design->SetKeepAlive(0);
        design->SetInternalName(name, 1);
        design->SetField("DisplayName", "Long pike");
        design->SetField("CreatorFactionName", faction);
        // The copy takes over the pikeman's champion number 5; zero makes the design an ordinary
        // type. One test sets 5 again to see the number travel.
        design->SetField("ChampionID", "0");
        design->SetUserDesigned(1);
        return design;
    }

    static std::vector<uint8_t> SaveRecord(CUnitType& type)
    {
        // Written with the current stream version and build number, so the result is a record that
        // the receiving side accepts.
        CSaveArchive writer("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
        EXPECT_EQ(type.Save(&writer), 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        writer.GetBuffer(&bytes, &length);
        // The buffer belongs to the writer, so it is copied before the writer goes out of scope.
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    // The message that sending the design puts on the wire.
    static ByteList MessageOf(CUnitType& design)
    {
        COrvaneAddNewUnitTypeMsg message;
        message.SetUnitType(&design);
        CBitStream stream;
        message.Write(stream, MP_MSG_EXTENDED, false, ORVANE_MP_MSG_ADD_NEW_UNIT_TYPE);
        // Asked after Write, since it reports whether that call put the type into the stream.
        EXPECT_TRUE(message.WroteUnitType());
        return Bytes(stream);
    }

    static SmartPtr<CUnitType> Find(const char* name)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        return type;
    }

    CNetworkedSharingContext m_Networked;
    // Each pointer holds one reference, released in TearDown.
    std::vector<CFactionConfig*> m_Factions;
};

// The first occurrence of text in bytes overwritten with as many others.
void PatchText(std::vector<uint8_t>& bytes, const char* text, const char* replacement)
{
    // The replacement needs at least as many characters as the text, because that many are copied.
    // The length stored before the text is not touched, so the message keeps its layout.
    const size_t length = std::strlen(text);
    const auto found = std::search(bytes.begin(), bytes.end(), text, text + length);
    ASSERT_NE(found, bytes.end());
    std::copy(replacement, replacement + length, found);
}
} // namespace


TEST_F(UnitTypeSharingTest, DesignTravelsAsKindThirteenAndArrivesEqualOnTheOtherSide)
{
    SmartPtr<CUnitType> design = MakeDesign("Design_Pike", "Empire_Faction");
    // A copy of the champion type keeps its number.
    design->SetField("ChampionID", "5");
    const ByteList message = MessageOf(*design);
    const size_t bodyStart = NewUnitTypeHeader().size();
    // Guards the iterator arithmetic below, which steps eight bytes into the body.
    ASSERT_GT(message.size(), bodyStart + 8);
    // The flag is 1 with the highest byte first, as the stream writes its integers.
    EXPECT_EQ(ByteList(message.begin() + long(bodyStart), message.begin() + long(bodyStart + 4)),
              (ByteList{0, 0, 0, 1}));
    // Skips the flag and the length, four bytes each, to reach the blob.
    EXPECT_EQ(ByteList(message.begin() + long(bodyStart + 8), message.end()), SaveRecord(*design))
        << "the blob is the type's record in the archive, nothing more";

    // The other machine: it has no such design yet, and player 1 sent it.
    const int32_t before = GetUnitTypeCount();
    CTestLog log;
    ASSERT_EQ(Receive(message, 1), 1);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(GetUnitTypeCount(), before + 1);
    SmartPtr<CUnitType> received = Find("Design_Pike");
    ASSERT_TRUE(received);
    EXPECT_NE(received.Get(), design.Get());
    // The receiver gives the type a serial number of its own, which is why the number is evened
    // out before the records are compared.
    EXPECT_NE(received->GetSequenceNumber(), design->GetSequenceNumber());
    EXPECT_EQ(received->GetEquipmentCount(), 1);
    // Apart from the serial number, which is each machine's own, the same type.
    received->SetSequenceNumber(design->GetSequenceNumber());
    EXPECT_EQ(SaveRecord(*received), SaveRecord(*design));
}

TEST_F(UnitTypeSharingTest, OutsideANetworkedGameADesignIsOnlyRegisteredOnceByName)
{
    SmartPtr<CUnitType> design = MakeDesign("Design_Pike", "");
    EXPECT_EQ(ShareNewUnitType(nullptr), 0);
    ASSERT_EQ(ShareNewUnitType(design.Get()), 1);
    // Differs from the registered name only in case, which is enough to be refused; the first
    // design stays the registered one.
    SmartPtr<CUnitType> twin = MakeDesign("design_pike", "");
    EXPECT_EQ(ShareNewUnitType(twin.Get()), 0);
    EXPECT_EQ(Find("Design_Pike").Get(), design.Get());
}

// Without a client there is no one to send to: the design is registered.
// A client that cannot send (here one never connected) registers nothing,
// so that no machine holds a design the others lack.
TEST_F(UnitTypeSharingTest, NetworkedShareRegistersWithoutAClientAndNothingWhenTheSendFails)
{
    SetGameContext(&m_Networked);
    ASSERT_EQ(GetMultiplayerClient(), nullptr);
    SmartPtr<CUnitType> alone = MakeDesign("Design_Alone", "");
    // Cleared so that the mark checked below can only come from ShareNewUnitType.
    alone->SetUserDesigned(0);
    // S_FALSE means there was nobody to send to, which is not a failure: ShareNewUnitType goes on
    // to register the design.
    EXPECT_EQ(SendNewUnitType(alone.Get()), S_FALSE);
    EXPECT_EQ(ShareNewUnitType(alone.Get()), 1);
    EXPECT_EQ(alone->IsUserDesigned(), 1) << "marked a player's design as every receiver marks it";
    EXPECT_EQ(Find("Design_Alone").Get(), alone.Get());

    // Once a client object exists the sharing code tries to send through it, and the failed send
    // must stop the registration.
    CMultiplayerClient unconnected;
    CTestLog log;
    SmartPtr<CUnitType> lost = MakeDesign("Design_Lost", "");
    EXPECT_EQ(ShareNewUnitType(lost.Get()), 0);
    EXPECT_FALSE(Find("Design_Lost"));
    EXPECT_EQ(log.Count("ERROR: SendNewUnitType: unit type Design_Lost could not be sent"), 1u);
    EXPECT_EQ(SendNewUnitType(nullptr), E_INVALIDARG);
}

TEST_F(UnitTypeSharingTest, PeerDesignIsMadeAPlayersOwnAndLosesItemsUnknownHere)
{
    SmartPtr<CUnitType> design = MakeDesign("Design_Pike", "");
    // The message leaves without the mark, so finding it on the received type shows that the
    // receiver sets it.
    design->SetUserDesigned(0);
    ByteList message = MessageOf(*design);
    // Both names have five letters. The record stays readable and merely names an item type this
    // machine lacks, which costs the design its equipment and brings a warning, but no refusal.
    PatchText(message, "Blade", "Ghost");
    CTestLog log;
    ASSERT_EQ(Receive(message, 1), 1);
    SmartPtr<CUnitType> received = Find("Design_Pike");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->IsUserDesigned(), 1);
    EXPECT_EQ(received->GetCreatorFactionName(), "") << "received as the sender keeps it";
    EXPECT_EQ(received->GetEquipmentCount(), 0);
    EXPECT_EQ(log.Count("WARNING: CUnitType::Load: unit type Design_Pike names the item type Ghost"), 1u);
}

TEST_F(UnitTypeSharingTest, HostilePeerMessagesAreRefusedWithAnErrorLine)
{
    SmartPtr<CUnitType> design = MakeDesign("Design_Pike", "Empire_Faction");
    const ByteList good = MessageOf(*design);
    const ByteList record = SaveRecord(*design);
    // Clashes with the registered Pikeman, since names are compared without regard to case.
    SmartPtr<CUnitType> namesakeOfPikeman = MakeDesign("PIKEMAN", "Empire_Faction");
    // Names the faction of player 0, while the message is delivered as coming from player 1.
    SmartPtr<CUnitType> stranger = MakeDesign("Design_Stranger", "Kingdom_Faction");
    const ByteList header = NewUnitTypeHeader();

    struct SCase
    {
        const char* name;
        ByteList bytes;
        int32_t sender = 1;
    };
    std::vector<SCase> cases;
    cases.push_back({"empty packet", {}});
    cases.push_back({"header alone", header});
    ByteList noDesign = header;
    // Four zero bytes form a flag of 0, meaning that no design follows.
    noDesign.insert(noDesign.end(), 4, 0);
    cases.push_back({"flag 0", noDesign});
    cases.push_back({"empty record", MessageWithRecord({})});
    cases.push_back({"garbage record", MessageWithRecord(ByteList(64, 0xAB))});
    // Here the blob's length promises more bytes than remain. In the next case the length is right
    // and the record inside ends too early.
    cases.push_back({"message cut short", ByteList(good.begin(), good.end() - 10)});
    cases.push_back({"record cut short", MessageWithRecord(ByteList(record.begin(), record.end() - 10))});
    ByteList longer = record;
    longer.insert(longer.end(), 4, 0);
    cases.push_back({"bytes left over in the record", MessageWithRecord(longer)});
    ByteList oversized = record;
    // One byte over the limit; the added bytes are zeros.
    oversized.resize(MAX_NEW_UNIT_TYPE_MESSAGE_BYTES + 1);
    cases.push_back({"oversized record", MessageWithRecord(oversized)});
    ByteList otherVersion = record;
    otherVersion[0] = uint8_t(DEFINITION_STREAM_VERSION - 1);
    cases.push_back({"other stream version", MessageWithRecord(otherVersion)});
    ByteList hugeLength = record;
    const char* displayName = "Long pike";
    const auto text = std::search(hugeLength.begin(), hugeLength.end(), displayName, displayName + 9);
    ASSERT_NE(text, hugeLength.end());
    // The four bytes before a text hold its length, which now reads 0x7F7F7F7F, over two billion
    // characters.
    std::fill(text - 4, text, uint8_t(0x7F));
    cases.push_back({"damaged text length", MessageWithRecord(hugeLength)});
    ByteList blobPastTheEnd = good;
    // The length follows the four-byte flag with its highest byte first, so this one byte raises
    // it to at least 0x7F000000.
    blobPastTheEnd[header.size() + 4] = 0x7F;
    cases.push_back({"blob length past the bytes left", blobPastTheEnd});
    cases.push_back({"name taken", MessageOf(*namesakeOfPikeman)});
    cases.push_back({"another player's faction", MessageOf(*stranger)});
    cases.push_back({"unknown sender", good, 9});

    const int32_t before = GetUnitTypeCount();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A log for each case, so an error line from an earlier one cannot satisfy the check.
        CTestLog log;
        EXPECT_EQ(Receive(c.bytes, c.sender), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        // A refusal must leave no half-registered type behind.
        EXPECT_EQ(GetUnitTypeCount(), before);
    }
    // The good message itself is taken, and so is the record alone.
    EXPECT_EQ(Receive(good, 1), 1);
    // Needs a name of its own, because Design_Pike has just been registered. The record is then
    // handed over directly, without a message around it.
    SmartPtr<CUnitType> other = MakeDesign("Design_Other", "");
    const ByteList otherRecord = SaveRecord(*other);
    EXPECT_EQ(ReceiveNewUnitType(1, otherRecord.data(), otherRecord.size()), 1);
}
