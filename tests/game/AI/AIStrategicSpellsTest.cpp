#include "game/AI/AIOpponent.h"

#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/UnitListenerHook.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A strategic ward on a friendly city: cast on the capital while the
// capital lacks it, with no draw to wait for. Instant: a lasting one would
// need essence in the city.
const std::string STRATEGIC_WARD =
    SpellXml("Ward", "<SpellType>Strategic</SpellType><SpellClass>Defensive</SpellClass>"
                     "<SpellTargetType>FriendlyCity</SpellTargetType><Range>10</Range>" +
                         ModifierXml("<ModType>City</ModType><Attribute>Ward</Attribute><Value>1</Value>"));

// A computer opponent as player 0 on the small world, its sovereign at
// (2, 2) and its capital at (5, 5).
class AIStrategicSpells : public CSmallSpellWorldTest
{
protected:
    void SetUp() override
    {
        CSmallSpellWorldTest::SetUp();
        LoadSpells(STRATEGIC_WARD);
        BuildLandWorld(0);
        // A city out of the player's sight is no target.
        SeeAround(5, 5, 6.0f);
        ASSERT_EQ(m_World->AddPlayer(new CAIOpponent()), 0);
        m_World->TurnNumber = 3;
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        CUnitListener::InstallMaker();
        sovereign->SetObjectID(10);
        sovereign->SetCanCastSpells(1);
        sovereign->SetMovesLeft(4);
        m_World->AddUnit(sovereign.get());
        ASSERT_EQ(sovereign->CreateListener(), 1);
        ASSERT_NE(FoundCity(0, 5, 5), nullptr);
        Opponent().MakeFirstCityCapital();
    }
    void TearDown() override
    {
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        CSmallSpellWorldTest::TearDown();
    }

    CAIOpponent& Opponent() { return *static_cast<CAIOpponent*>(m_World->GetPlayer(0)); }
    static size_t Queued() { return GetGameEventCenter()->GetQueuedCount(); }

    UnitPtr<CSpellTestUnit> sovereign{new CSpellTestUnit(0, 2, 2, false, true)};
};
} // namespace

// The frame step calls UpdateAI every frame; the sovereign casts once in
// each turn, and never without a sovereign, nor while a script gives the
// player's orders.
TEST_F(AIStrategicSpells, SovereignCastsOnceInEachTurn)
{
    const size_t before = Queued();   // the founding's own events
    EXPECT_EQ(Opponent().UpdateAI(), 0) << "no sovereign";
    EXPECT_EQ(Queued(), before);
    m_World->TurnNumber = 4;
    Opponent().SetSovereign(sovereign.get());
    struct SCase { int32_t turn; bool scripted; int32_t answer; size_t queued; };
    const SCase cases[] = {
        {4, false, 1, 1},   // the first frame of the turn casts on the capital
        {4, false, 0, 1},   // the later frames of the turn do not
        {4, false, 0, 1},
        {5, true, 0, 1},    // scripted: the script casts
        {5, false, 1, 2},   // the script gone, the turn's cast follows
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.turn);
        m_World->TurnNumber = c.turn;
        Opponent().SetOrdersFromScript(c.scripted);
        EXPECT_EQ(Opponent().UpdateAI(), c.answer);
        EXPECT_EQ(Queued() - before, c.queued);
    }
    Opponent().SetSovereign(nullptr);
}
