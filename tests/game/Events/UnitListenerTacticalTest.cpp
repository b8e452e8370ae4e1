#include "game/Events/UnitListener.h"

#include "engine/Core/Event.h"
#include "game/Battle/BattleResults.h"
#include "game/Events/SpellEventRecords.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A tactical cast delivered to a unit's listener goes to the battle the
// world is fighting: the attacker's unit A casts the data's damage spell at
// the defender's unit E next to it.
class UnitListenerTacticalTest : public CTacticalMoveTestWorld
{
protected:
    static constexpr const char* SPELL = "Spell_Cinderburst";

    void SetUp() override
    {
        CTacticalMoveTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Place(A(), 4, 4);
        Place(E(), 5, 4);
        m_CasterID = A().GetObjectID();
    }

    int32_t CastsTallied() const
    {
        const auto& tally = m_Battle->GetResults()->GetAttackerSpellTally();
        const auto found = tally.find(SPELL);
        return found != tally.end() ? found->second : 0;
    }

    // Delivers the cast of A (by its id, which outlives the battle) to the listener of the world unit.
    int32_t Deliver(CUnit& listenerUnit, const char* spell, int32_t sender, int32_t& castID)
    {
        CEventData_UnitCastTacticalSpell record(m_CasterID, spell, 5, 4, 0.0f);
        record.SetSenderPlayer(sender);
        CUnitListener listener(&listenerUnit, "Listener");
        CEvent event(CEventData_UnitCastTacticalSpell::EVENT_NAME, &record);
        listener.OnEvent(event);
        castID = record.GetCastId();
        return event.GetResult();
    }

    int32_t m_CasterID = -1;
};
} // namespace

TEST_F(UnitListenerTacticalTest, TheWorldsBattleCarriesOutTheCastOrTheEventIsRefused)
{
    struct SCase
    {
        const char* name;
        const char* spell;
        bool local;
        int32_t result;
    };
    const SCase cases[] = {
        {"a local cast", SPELL, true, CEvent::RESULT_SUCCEEDED},
        {"sent by the caster's owner", SPELL, false, CEvent::RESULT_SUCCEEDED},
        {"an unknown spell", "Nothing", true, CEvent::RESULT_FAILED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t tallied = CastsTallied();
        const int32_t lastCastID = m_World->CastIDCounter.load();
        const int32_t sender = c.local ? COrvaneEventData::LOCAL_SENDER : A().GetOwner();
        int32_t castID = 0;
        EXPECT_EQ(Deliver(*m_Attacker, c.spell, sender, castID), c.result);
        const bool cast = c.result == CEvent::RESULT_SUCCEEDED;
        EXPECT_EQ(CastsTallied(), tallied + (cast ? 1 : 0)) << "the battle counts the side's cast";
        if (cast) {
            EXPECT_EQ(castID, lastCastID + 1) << "the host's new cast id travels on with the record";
        }
    }

    // Once the battle is over nothing is cast.
    m_Battle->EndBattle();
    const int32_t lastCastID = m_World->CastIDCounter.load();
    int32_t castID = 0;
    EXPECT_EQ(Deliver(*m_Attacker, SPELL, COrvaneEventData::LOCAL_SENDER, castID), CEvent::RESULT_FAILED);
    EXPECT_EQ(m_World->CastIDCounter.load(), lastCastID);
}

TEST_F(UnitListenerTacticalTest, AReceivedCastForAnotherPlayersTacticalUnitIsRefused)
{
    // The attacker's tactical unit named through a unit the sender owns.
    CTestLog log;
    int32_t castID = 0;
    EXPECT_EQ(Deliver(*m_Defender, SPELL, E().GetOwner(), castID), CEvent::RESULT_FAILED);
    EXPECT_EQ(CastsTallied(), 0);
    EXPECT_EQ(log.Count("ERROR: Tactical spell cast from player " + std::to_string(E().GetOwner())), 1u);
}
