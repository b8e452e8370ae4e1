#include "game/Defs/UnitTypeSharing.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/IMultiplayerSender.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class CNetworkedSharingContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_NETWORKED; }
};

// The other players as one loopback: every message sent is kept, and
// Deliver hands them to this machine's receiving end as if the player at
// that index had sent them.
class CLoopbackSender : public IMultiplayerSender
{
public:
    HRESULT SendToOtherPlayers(int32_t kind, const uint8_t* bytes, uint32_t length) override
    {
        if (FAILED(m_Answer)) {
            return m_Answer;
        }
        m_Kinds.push_back(kind);
        m_Messages.emplace_back(bytes, bytes + length);
        return S_OK;
    }

    int Deliver(int32_t senderPlayerIndex) const
    {
        int taken = 1;
        for (size_t i = 0; i < m_Messages.size(); ++i) {
            taken &= ReceiveMultiplayerMessage(m_Kinds[i], senderPlayerIndex, m_Messages[i].data(),
                                               m_Messages[i].size());
        }
        return taken;
    }

    HRESULT m_Answer = S_OK;
    std::vector<int32_t> m_Kinds;
    std::vector<std::vector<uint8_t>> m_Messages;
};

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
        FinishLoadingAllDefinitions();
        CreateWorldObject();
        for (const char* name : {"Kingdom_Faction", "Empire_Faction"}) {
            CFactionConfig* faction = new CFactionConfig();
            faction->SetKeepAlive(0);
            faction->AddRef();
            faction->SetInternalName(name, 1);
            m_Factions.push_back(faction);
            CPlayer* player = new CPlayer();
            ASSERT_EQ(GetWorld()->AddPlayer(player), int32_t(m_Factions.size()) - 1);
            player->SetFaction(faction, 0);
        }
        SetMultiplayerSender(&m_Peers);
    }

    void TearDown() override
    {
        SetMultiplayerSender(nullptr);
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
        design->SetField("ChampionID", "0");
        design->SetUserDesigned(1);
        return design;
    }

    static std::vector<uint8_t> SaveRecord(CUnitType& type)
    {
        CSaveArchive writer("record", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
        EXPECT_EQ(type.Save(&writer), 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        writer.GetBuffer(&bytes, &length);
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    // The message that sending the design puts on the wire.
    std::vector<uint8_t> MessageOf(CUnitType& design)
    {
        m_Peers.m_Messages.clear();
        m_Peers.m_Kinds.clear();
        EXPECT_EQ(SendNewUnitType(&design), S_OK);
        EXPECT_EQ(m_Peers.m_Messages.size(), 1u);
        return m_Peers.m_Messages.empty() ? std::vector<uint8_t>() : m_Peers.m_Messages[0];
    }

    static SmartPtr<CUnitType> Find(const char* name)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        return type;
    }

    CLoopbackSender m_Peers;
    CNetworkedSharingContext m_Networked;
    std::vector<CFactionConfig*> m_Factions;
};

// The first occurrence of text in bytes overwritten with as many others.
void PatchText(std::vector<uint8_t>& bytes, const char* text, const char* replacement)
{
    const size_t length = std::strlen(text);
    const auto found = std::search(bytes.begin(), bytes.end(), text, text + length);
    ASSERT_NE(found, bytes.end());
    std::copy(replacement, replacement + length, found);
}
} // namespace

TEST_F(UnitTypeSharingTest, NetworkedDesignIsSentAndRegisteredAndArrivesEqualOnTheOtherSide)
{
    SetGameContext(&m_Networked);
    SmartPtr<CUnitType> design = MakeDesign("Design_Pike", "Empire_Faction");
    // A copy of the champion type keeps its number; the sender marks its
    // copy a player's design as every receiver does.
    design->SetField("ChampionID", "5");
    design->SetUserDesigned(0);
    const int32_t before = GetUnitTypeCount();
    ASSERT_EQ(ShareNewUnitType(design.Get()), 1);
    EXPECT_EQ(design->IsUserDesigned(), 1);
    EXPECT_EQ(GetUnitTypeCount(), before + 1);
    EXPECT_EQ(Find("Design_Pike").Get(), design.Get());
    ASSERT_EQ(m_Peers.m_Kinds, std::vector<int32_t>{IMultiplayerSender::MSG_NEW_UNIT_TYPE});

    // The other machine: it has no such design yet, and player 1 sent it.
    RemoveUnitType(design.Get());
    CTestLog log;
    ASSERT_EQ(m_Peers.Deliver(1), 1);
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    SmartPtr<CUnitType> received = Find("Design_Pike");
    ASSERT_TRUE(received);
    EXPECT_NE(received.Get(), design.Get());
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
    EXPECT_TRUE(m_Peers.m_Messages.empty());
    SmartPtr<CUnitType> twin = MakeDesign("design_pike", "");
    EXPECT_EQ(ShareNewUnitType(twin.Get()), 0);
    EXPECT_EQ(Find("Design_Pike").Get(), design.Get());
}

TEST_F(UnitTypeSharingTest, NetworkedSendWithoutPeersRegistersAndAFailedSendRegistersNothing)
{
    SetGameContext(&m_Networked);
    SetMultiplayerSender(nullptr);
    SmartPtr<CUnitType> alone = MakeDesign("Design_Alone", "");
    EXPECT_EQ(SendNewUnitType(alone.Get()), S_FALSE);
    EXPECT_EQ(ShareNewUnitType(alone.Get()), 1);

    SetMultiplayerSender(&m_Peers);
    m_Peers.m_Answer = E_FAIL;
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
    design->SetUserDesigned(0);
    std::vector<uint8_t> message = MessageOf(*design);
    PatchText(message, "Blade", "Ghost");
    CTestLog log;
    ASSERT_EQ(ReceiveMultiplayerMessage(IMultiplayerSender::MSG_NEW_UNIT_TYPE, 1, message.data(), message.size()), 1);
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
    const std::vector<uint8_t> good = MessageOf(*design);
    SmartPtr<CUnitType> namesakeOfPikeman = MakeDesign("PIKEMAN", "Empire_Faction");
    SmartPtr<CUnitType> stranger = MakeDesign("Design_Stranger", "Kingdom_Faction");

    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t sender = 1;
        int32_t kind = IMultiplayerSender::MSG_NEW_UNIT_TYPE;
    };
    std::vector<SCase> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"garbage", std::vector<uint8_t>(64, 0xAB)});
    cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 10)});
    std::vector<uint8_t> longer = good;
    longer.insert(longer.end(), 4, 0);
    cases.push_back({"bytes left over", longer});
    std::vector<uint8_t> oversized = good;
    oversized.resize(MAX_NEW_UNIT_TYPE_MESSAGE_BYTES + 1);
    cases.push_back({"oversized", oversized});
    std::vector<uint8_t> otherVersion = good;
    otherVersion[0] = uint8_t(DEFINITION_STREAM_VERSION - 1);
    cases.push_back({"other stream version", otherVersion});
    std::vector<uint8_t> hugeLength = good;
    const char* displayName = "Long pike";
    const auto text = std::search(hugeLength.begin(), hugeLength.end(), displayName, displayName + 9);
    ASSERT_NE(text, hugeLength.end());
    std::fill(text - 4, text, uint8_t(0x7F));
    cases.push_back({"damaged text length", hugeLength});
    cases.push_back({"name taken", MessageOf(*namesakeOfPikeman)});
    cases.push_back({"another player's faction", MessageOf(*stranger)});
    cases.push_back({"unknown sender", good, 9});
    cases.push_back({"unknown message kind", good, 1, 99});

    const int32_t before = GetUnitTypeCount();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        EXPECT_EQ(ReceiveMultiplayerMessage(c.kind, c.sender, c.bytes.empty() ? nullptr : c.bytes.data(),
                                            c.bytes.size()),
                  0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_EQ(GetUnitTypeCount(), before);
    }
    // The good message itself is taken.
    EXPECT_EQ(ReceiveMultiplayerMessage(IMultiplayerSender::MSG_NEW_UNIT_TYPE, 1, good.data(), good.size()), 1);
}
