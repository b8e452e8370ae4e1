#include "game/Events/UnitListener.h"

#include "engine/Core/Event.h"
#include "game/Events/SpellEventRecords.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Battle/FakeTacticalBattle.h"
#include "tests/game/World/SmallSpellWorld.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A tactical cast delivered to a unit's listener goes to the battle the
// real world is fighting.
class UnitListenerTacticalTest : public CSpellDefinitionsTest
{
protected:
    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        LoadSpells(SpellXml("Strike", "<SpellType>Tactical</SpellType><SpellTargetType>EnemyUnit</SpellTargetType>" +
                                          ModifierXml("<ModType>Unit</ModType><Attribute>Hit</Attribute>")));
        CreateWorldObject();
        GetWorld()->TacticalBattle = &m_Battle;
    }

    void TearDown() override
    {
        DestroyWorldObject();
        CSpellDefinitionsTest::TearDown();
    }

    CFakeTacticalBattle m_Battle;
    CFakeTacticalUnit& m_Caster = m_Battle.AddUnit(0, 10, 10);
    CFakeTacticalUnit& m_Enemy = m_Battle.AddUnit(1, 11, 10);
    UnitPtr<CSpellTestUnit> m_Unit{new CSpellTestUnit(0, 3, 3)};
};
} // namespace

TEST_F(UnitListenerTacticalTest, TheWorldsBattleCarriesOutTheCastOrTheEventIsRefused)
{
    struct SCase
    {
        const char* name;
        const char* spell;
        int32_t sender;
        bool battle;
        int32_t result;
    };
    const SCase cases[] = {
        {"a local cast", "Strike", COrvaneEventData::LOCAL_SENDER, true, CEvent::RESULT_SUCCEEDED},
        {"sent by the caster's owner", "Strike", 0, true, CEvent::RESULT_SUCCEEDED},
        {"an unknown spell", "Nothing", COrvaneEventData::LOCAL_SENDER, true, CEvent::RESULT_FAILED},
        {"no battle is fought", "Strike", COrvaneEventData::LOCAL_SENDER, false, CEvent::RESULT_FAILED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Battle.castsHeard.clear();
        GetWorld()->TacticalBattle = c.battle ? &m_Battle : nullptr;
        CEventData_UnitCastTacticalSpell record(m_Caster.id, c.spell, 11, 10, 0.0f);
        record.SetSenderPlayer(c.sender);
        CUnitListener listener(m_Unit.get(), "Listener");
        CEvent event(CEventData_UnitCastTacticalSpell::EVENT_NAME, &record);
        listener.OnEvent(event);
        EXPECT_EQ(event.GetResult(), c.result);
        const bool cast = c.result == CEvent::RESULT_SUCCEEDED;
        EXPECT_EQ(m_Battle.castsHeard.size(), cast ? 1u : 0u);
        EXPECT_EQ(record.GetCastId() >= 100, cast) << "the host's new cast id travels on with the record";
    }
}

TEST_F(UnitListenerTacticalTest, AReceivedCastForAnotherPlayersTacticalUnitIsRefused)
{
    // The enemy's tactical unit named through a unit the sender owns.
    UnitPtr<CSpellTestUnit> sendersUnit(new CSpellTestUnit(1, 4, 4));
    CTestLog log;
    CEventData_UnitCastTacticalSpell record(m_Caster.id, "Strike", 11, 10, 0.0f);
    record.SetSenderPlayer(1);
    CUnitListener listener(sendersUnit.get(), "Listener");
    CEvent event(CEventData_UnitCastTacticalSpell::EVENT_NAME, &record);
    listener.OnEvent(event);
    EXPECT_EQ(event.GetResult(), CEvent::RESULT_FAILED);
    EXPECT_TRUE(m_Battle.castsHeard.empty());
    EXPECT_EQ(log.Count("ERROR: Tactical spell cast from player 1"), 1u);
}
