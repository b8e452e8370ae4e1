#pragma once

#include "tests/game/World/WorldTestSupport.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/AI/AISkeleton.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestManager.h"
#include "game/Shell/RecordingPresentation.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A computer player for the quest tests.
class CQuestTestAI : public CAISkeleton
{
public:
    CQuestTestAI() : CAISkeleton("") {}
};

// A world with the definition registry, a human local player 0 and a
// computer player 1, each with its quest manager, and a recording
// presentation. Quest defs come from XML through Load.
class QuestTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        UnloadAllDefinitions();
        platform::CrtSrand(7);
        AddPlayers();
    }

    void AddPlayers()
    {
        for (CPlayer* player : {static_cast<CPlayer*>(new CPlayer()), static_cast<CPlayer*>(new CQuestTestAI())}) {
            player->SetPlayerIndex(m_World->AddPlayer(player));
        }
        m_World->LocalPlayerIndex = 0;
    }

    // For a test that loads other quest defs: the players (and their
    // quests) go before the defs they refer to.
    void StartOver()
    {
        m_World->Clear();
        UnloadAllDefinitions();
        AddPlayers();
    }

    void TearDown() override
    {
        m_World->Clear();
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
        WorldTest::TearDown();
    }

    // Reads the quest defs and files them, then gives every player a quest
    // manager (which sees the defs).
    void Load(const std::string& xml)
    {
        ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "quests.xml", nullptr, nullptr, 0), S_OK);
        FinalizeQuestDefs();
        for (int32_t i = 0; i < 2; ++i) {
            ASSERT_NE(Player(i), nullptr);
            Player(i)->Initialize();
            ASSERT_NE(Manager(i), nullptr);
        }
    }

    CPlayer* Player(int32_t index = 0) const { return m_World->GetPlayer(index); }
    CQuestManager* Manager(int32_t index = 0) const { return Player(index)->GetQuestManager(); }

    static SmartPtr<CQuestDef> Def(const char* name)
    {
        SmartPtr<CQuestDef> def;
        def.Attach(FindQuestDef(name));
        return def;
    }

    // Offers the quest to the player and accepts it; its instance number.
    int32_t Accept(const char* name, int32_t player = 0, int32_t x = 0, int32_t y = 0, int32_t triggerType = 9)
    {
        SmartPtr<CQuestDef> def = Def(name);
        EXPECT_TRUE(def) << name;
        const int32_t instance = Manager(player)->OfferQuest(def.Get(), Player(player), x, y, triggerType, -1, -1);
        Manager(player)->RespondToOffer(instance, 1);
        return instance;
    }

    // A unit of the owner on the tile, held by the world.
    CUnit* PlaceUnit(int32_t owner, int32_t id, int32_t x = 1, int32_t y = 1)
    {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        unit->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        m_World->AddUnit(unit);
        return unit;
    }

    static std::vector<uint8_t> Bytes(const CSaveArchive& archive)
    {
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        archive.GetBuffer(&bytes, &length);
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;
    CScopedRecordingPresentation m_Shown;
};
