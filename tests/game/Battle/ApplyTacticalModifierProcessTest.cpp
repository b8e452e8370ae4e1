/*
 * Steps the process that lands a tactical spell through a small battle, where A casts and E is
 * struck, and checks when effects start, when the spell applies, what is heard and shaken, and how
 * the cast ends. Cast fills the record, Pending hangs the process on the caster, and the process
 * then runs through the process manager or a time-out guard, with time passed as the milliseconds
 * given to Update. Results are read from the process's flags, the spell modifiers on E, the
 * caster's state and the recorded presentation calls. World and recording live through a whole
 * test, so loops compare with an earlier count or clear the calls first. The stamp rotation test
 * needs no battle.
 */
#include "game/Battle/ApplyTacticalModifierProcess.h"

#include "engine/Core/ProcessManager.h"
#include "engine/EffectManager.h"
#include "engine/SectorMapper.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/processes/TimeoutTestProcess.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Battle/TacticalMoveTestWorld.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
const std::string OFFENSIVE = "<SpellType>Tactical</SpellType><SpellClass>Offensive</SpellClass>";
// The two names differ so that a recorded PlaySound call tells whether the spell was judged a hit
// or a miss.
const std::string SOUNDS = "<HitSoundFX>Sfx_Hit</HitSoundFX><MissSoundFX>Sfx_Miss</MissSoundFX>";

// Gives a spell something to leave behind on its target: Hits counts the resulting instance, which
// is how the tests see that the spell landed.
std::string HitModifier()
{
    return ModifierXml("<ModType>Unit</ModType><Attribute>Hit</Attribute>");
}

// With onAllTargets at 1 the effect is started once for each target, with 0 once at the target
// tile's object. The default local position lifts it by 2, the height EffectAtTile expects;
// another value here would no longer match that helper.
std::string Effect(const char* name, int32_t onAllTargets, const char* local = "0,2,0")
{
    return std::string("<SpellDefEffect><EffectName>") + name + "</EffectName><LocalPosition>" + local +
           "</LocalPosition><SnapToTerrain>0</SnapToTerrain><PlayOnAllTargets>" + std::to_string(onAllTargets) +
           "</PlayOnAllTargets></SpellDefEffect>";
}

// The tactical spell effect process on the started 12 x 12 battle, run by a
// real process manager under a stepped clock; the effects and sounds land
// in the recording presentation.
class ApplyTacticalModifierProcessTest : public CTacticalMoveTestWorld
{
protected:
    void SetUp() override
    {
        CTacticalMoveTestWorld::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so the failure
        // has to be asked for here before its world is used.
        ASSERT_FALSE(HasFatalFailure());
        // After the game's start, which wants no shell of its own.
        m_Recording = std::make_unique<CScopedRecordingPresentation>();
        // The shell is created after the recording and destroyed before it, see TearDown.
        m_Shell = std::make_unique<CSmallWorldShell>();
        m_Processes = m_Shell->GetProcessManager();
        // The four spells differ in one respect each: Bolt plays its effect on every target, Glare
        // does not, Wither strikes all enemies and shakes the camera, and Phantom names an effect
        // that does not exist and has no sounds.
        LoadSpells({
            {"Bolt", OFFENSIVE + "<SpellTargetType>EnemyUnit</SpellTargetType>" + SOUNDS + Effect("Fx_Bolt", 1) +
                         HitModifier()},
            {"Glare", OFFENSIVE + "<SpellTargetType>EnemyUnit</SpellTargetType>" + SOUNDS + Effect("Fx_Glare", 0) +
                          HitModifier()},
            {"Wither", OFFENSIVE + "<SpellTargetType>AllEnemyUnits</SpellTargetType><CanStack>1</CanStack>" +
                           SOUNDS + "<CameraShakeDuration>0.5</CameraShakeDuration>" +
                           "<CameraShakeStrength>2</CameraShakeStrength>" + Effect("Fx_Wither", 1) + HitModifier()},
            {"Phantom", OFFENSIVE + "<SpellTargetType>EnemyUnit</SpellTargetType>" + Effect("Fx_NoSuchEffect", 1) +
                            HitModifier()},
        });
        ASSERT_FALSE(HasFatalFailure());
        Place(A(), 2, 2);
        Place(E(), 6, 4);
        // The caster's owner is the local player by default, so its spell sounds go through the
        // interface and show up as PlaySound calls.
        m_World->LocalPlayerIndex = A().GetOwner();
    }

    // The caster is always A, and x and y are the tile the record aims at. The outcomes stay
    // empty, which stands for nothing rolled yet; a test that needs hits or misses adds them by
    // object ID.
    STacticalCastRecord Cast(const char* spell, int32_t x, int32_t y) const
    {
        STacticalCastRecord cast;
        cast.spellName = spell;
        cast.casterID = A().GetObjectID();
        cast.x = x;
        cast.y = y;
        cast.castID = 7;
        return cast;
    }

    // The process, pending in the caster as a cast leaves it.
    SmartPtr<CApplyTacticalModifierProcess> Pending(const STacticalCastRecord& cast, float delay)
    {
        SmartPtr<CApplyTacticalModifierProcess> process(new CApplyTacticalModifierProcess(cast, delay));
        // The caster now holds a reference of its own to the process, so a test may drop its
        // pointer and the process lives until the cast ends.
        A().SetCastData("", 1.0f, 0, 50.0f, "", -1, -1, process.Get(), 0);
        // Set by hand so that a later IsCasting of 0 proves that the process ended the cast.
        A().SetCasting(1);
        return process;
    }

    // Counts only modifiers whose source is a spell, so others on the unit do not disturb the
    // result. Every instance in the list is released, counted or not; a return or continue before
    // the Release would leak a reference.
    static size_t Hits(const CTacticalUnit& unit)
    {
        size_t hits = 0;
        for (COrvaneGameModifierInstance* instance : unit.GetWorldUnit()->GetModifierInstances()) {
            hits += instance->GetSourceType() == CSpellDef::TYPE_ID ? 1 : 0;
            instance->Release();
        }
        return hits;
    }

    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : m_Recording->m_Presentation.m_Calls) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // plain prefix test. A longer prefix narrows the result, as "PlaySound Sfx_Hush" does
            // against "PlaySound".
            if (call.rfind(prefix, 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }

    // "StartEffect <name>|x,y,z" at the tile's centre raised by 2, as the
    // recording effect manager writes it.
    static std::string EffectAtTile(const char* name, int32_t x, int32_t y)
    {
        const CSectorMapper* mapper = GetTacticalSectorMapper();
        // %g drops trailing zeros, so 2.0 is written as "2"; the strings are compared exactly, and
        // a different number format would fail every effect check.
        auto number = [](float value) {
            char text[32];
            std::snprintf(text, sizeof(text), "%g", double(value));
            return std::string(text);
        };
        return std::string("StartEffect ") + name + "|" + number(float(mapper->TileXToWorld(x, true))) + "," +
               number(2.0f) + "," + number(float(mapper->TileYToWorld(y, true)));
    }

    // Takes things down in the reverse order of SetUp: the shell with its process manager first,
    // then the recording, and the world last, since the processes refer to its units.
    void TearDown() override
    {
        m_Shell.reset();
        m_Recording.reset();
        CTacticalMoveTestWorld::TearDown();
    }

    std::unique_ptr<CScopedRecordingPresentation> m_Recording;
    std::unique_ptr<CSmallWorldShell> m_Shell;
    // Borrowed from m_Shell, so it must not be used once the shell is reset.
    CProcessManager* m_Processes = nullptr;
};
} // namespace

// Drives one Bolt per case through a list of frame lengths and checks after each frame whether it
// has applied. In the last case the frames add up to 16, 216, 499 and 501 ms, so half a second is
// passed only in frame 3. The first frame's 16 ms must count too: without them the sum would stop
// at 485.
TEST_F(ApplyTacticalModifierProcessTest, TheDelayIsCountedDownUnlessItIsAtMostATenthOfAMillisecond)
{
    struct SCase
    {
        const char* name;
        float delay;
        std::vector<uint32_t> frames;
        // Index of the first frame after which the spell counts as applied; it stays applied in
        // the frames that follow.
        size_t appliedFrame;
    };
    const SCase cases[] = {
        {"exactly 0.0001 s applies in the first update", 0.0001f, {16}, 0},
        {"less applies in the first update", 0.00005f, {16}, 0},
        {"half a second waits for it", 0.5f, {16, 200, 283, 2}, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // E keeps the modifiers of earlier cases, so only the difference is checked.
        const size_t before = Hits(E());
        SmartPtr<CApplyTacticalModifierProcess> process = Pending(Cast("Bolt", 6, 4), c.delay);
        m_Processes->AddProcess(process);
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            m_Processes->Update(c.frames[frame]);
            EXPECT_EQ(process->IsApplied(), frame >= c.appliedFrame ? 1 : 0) << "frame " << frame;
            EXPECT_EQ(process->HaveEffectsStarted(), 1) << "effects start in the first update";
        }
        EXPECT_TRUE(process->IsDead());
        EXPECT_EQ(Hits(E()) - before, 1u);
        EXPECT_EQ(A().IsCasting(), 0) << "the cast is over";
        EXPECT_EQ(A().PeekCastProcess(), nullptr);
        // An update of no time lets the manager clear out the dead process, so the next case
        // starts with an empty list.
        m_Processes->Update(0);
        EXPECT_EQ(m_Processes->GetProcessCount(), 0u);
    }
}

TEST_F(ApplyTacticalModifierProcessTest, EffectsPlayAtTheTargetsOrFallBackToTheCastersLists)
{
    // Radius 0: no candidates are collected; the object standing at the
    // target tile is the one target. Without one, an effect for every
    // target falls back to the caster's own list (the units at the tile
    // the caster aimed at).
    struct SCase
    {
        const char* name;
        const char* spell;
        int32_t x;
        int32_t y;
        std::vector<int32_t> targets;   // 1 for E
        std::vector<std::string> effects;
    };
    const SCase cases[] = {
        {"radius 0, an object at the tile", "Bolt", 6, 4, {1}, {EffectAtTile("Fx_Bolt", 6, 4)}},
        {"radius 0, nothing at the tile: the caster's list", "Bolt", 8, 8, {}, {EffectAtTile("Fx_Bolt", 6, 4)}},
        {"not on every target: the object's tile", "Glare", 6, 4, {1}, {EffectAtTile("Fx_Glare", 6, 4)}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Recording->m_Presentation.m_Calls.clear();
        // The caster's own aim is kept at 6,4 while the record may name another tile. In the
        // second case the record says 8,8, so an effect seen at 6,4 can have come only from the
        // caster's list.
        A().SetSpellTargetTile(6, 4);
        // Half a second of delay keeps the spell from applying in the single 16 ms update, so only
        // the choice of targets and the start of effects are seen.
        SmartPtr<CApplyTacticalModifierProcess> process = Pending(Cast(c.spell, c.x, c.y), 0.5f);
        m_Processes->AddProcess(process);
        m_Processes->Update(16);
        std::vector<int32_t> targets;
        for (const STacticalApplyEntry& entry : process->GetEffectTargets()) {
            // E is shown as 1 because its object ID is not fixed in the table; any other target
            // keeps its raw ID and so fails the comparison.
            targets.push_back(entry.affectedID == E().GetObjectID() ? 1 : entry.affectedID);
        }
        EXPECT_EQ(targets, c.targets);
        EXPECT_EQ(Calls("StartEffect"), c.effects);
        // The delay is still running, so the process has to be killed and cleared before the next
        // case adds its own.
        process->Kill();
        m_Processes->Update(0);
    }
}

// One sound is played for the whole spell, however many targets it has. Outcome 1 is a hit; a
// single 3 (missed) or 6 (immune) among the targets turns the sound into the miss sound, whichever
// target has it, and with no outcome at all the hit sound plays.
TEST_F(ApplyTacticalModifierProcessTest, AnArmySpellPlaysOnEveryTargetShakesTheViewAndSoundsOnce)
{
    CTacticalUnit* second = AddUnitBeside(E(), 7, 6);
    ASSERT_NE(second, nullptr);
    struct SCase
    {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> outcomes;   // 0 for E, 1 for the second
        const char* sound;
    };
    const SCase cases[] = {
        {"every target hit", {{0, 1}, {1, 1}}, "PlaySound Sfx_Hit|1|1"},
        {"one missed", {{0, 1}, {1, 3}}, "PlaySound Sfx_Miss|1|1"},
        {"one immune", {{0, 6}, {1, 1}}, "PlaySound Sfx_Miss|1|1"},
        {"no outcome rolled", {}, "PlaySound Sfx_Hit|1|1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Recording->m_Presentation.m_Calls.clear();
        STacticalCastRecord cast = Cast("Wither", 6, 4);
        for (const auto& [who, outcome] : c.outcomes) {
            cast.outcomes[who == 0 ? E().GetObjectID() : second->GetObjectID()] = outcome;
        }
        SmartPtr<CApplyTacticalModifierProcess> process = Pending(cast, 0.0f);
        m_Processes->AddProcess(process);
        m_Processes->Update(16);
        EXPECT_EQ(process->GetEffectTargets().size(), 2u);
        EXPECT_EQ(Calls("StartEffect Fx_Wither").size(), 2u);
        // The calls are compared as whole lists after this second update, so a shake, sound or
        // refresh that was repeated would fail the test.
        m_Processes->Update(0);
        EXPECT_EQ(Calls("SetMapViewCameraShake"), std::vector<std::string>{"SetMapViewCameraShake 0|1|2"})
            << "the tactical view shakes at the spell's strength";
        EXPECT_EQ(Calls("PlaySound"), std::vector<std::string>{c.sound});
        EXPECT_EQ(Calls("RefreshTacticalUnitDisplay"),
                  std::vector<std::string>{"RefreshTacticalUnitDisplay " + std::to_string(A().GetObjectID())});
        EXPECT_TRUE(process->IsDead());
    }
}

// Gameplay draws come from the shared generator, so a sound that used it would shift every later
// roll. The generator's state is compared before and after four casts, each choosing one of two
// sounds.
TEST_F(ApplyTacticalModifierProcessTest, TheSoundIsNotDrawnFromTheGamesRandomStream)
{
    // A spell of no modifiers rolls nothing when it applies: only its sound,
    // one of two, is drawn.
    LoadSpells({{"Hush", OFFENSIVE + "<SpellTargetType>EnemyUnit</SpellTargetType>"
                                     "<HitSoundFX>Sfx_HushA</HitSoundFX><HitSoundFX>Sfx_HushB</HitSoundFX>"}});
    const uint32_t stream = platform::CrtRandState();
    for (int32_t cast = 0; cast < 4; ++cast) {
        SmartPtr<CApplyTacticalModifierProcess> process = Pending(Cast("Hush", 6, 4), 0.0f);
        m_Processes->AddProcess(process);
        m_Processes->Update(16);
        EXPECT_EQ(process->IsApplied(), 1);
    }
    EXPECT_EQ(platform::CrtRandState(), stream);
    // The prefix fits both sounds, so the count is 4 whichever of them was picked each time.
    EXPECT_EQ(Calls("PlaySound Sfx_Hush").size(), 4u);
}

TEST_F(ApplyTacticalModifierProcessTest, AForeignCastersSoundPlaysOnTheCaster)
{
    // Making E's owner the local player turns A into a foreign caster without changing the cast
    // itself.
    m_World->LocalPlayerIndex = E().GetOwner();
    SmartPtr<CApplyTacticalModifierProcess> process = Pending(Cast("Bolt", 6, 4), 0.0f);
    m_Processes->AddProcess(process);
    m_Processes->Update(16);
    EXPECT_TRUE(process->IsApplied());
    EXPECT_TRUE(Calls("PlaySound").empty()) << "not through the interface's own sounds";
}

TEST_F(ApplyTacticalModifierProcessTest, ATimeOutBeforeTheHitEndsTheCastWithoutApplyingIt)
{
    // The caster's hit never came: the guard forces the process, whose
    // delay is still running, so the spell is not applied.
    SmartPtr<CApplyTacticalModifierProcess> process = Pending(Cast("Bolt", 6, 4), 0.5f);
    // Only the guard is given to the manager. Its limit of 1 ms is passed by the 16 ms update, so
    // the process runs solely because the guard forces it.
    SmartPtr<CProcess> guard(new CTimeoutTestProcess(1, process, A().GetObjectID()));
    m_Processes->AddProcess(guard);
    m_Processes->Update(16);
    EXPECT_TRUE(process->IsDead());
    EXPECT_EQ(process->HaveEffectsStarted(), 1);
    EXPECT_EQ(process->IsApplied(), 0);
    EXPECT_EQ(Hits(E()), 0u);
    EXPECT_EQ(A().IsCasting(), 0);
    m_Processes->Update(16);
    EXPECT_TRUE(guard->IsDead()) << "the guard ends once the process is no longer the caster's";

    // No delay left: the forced run applies.
    SmartPtr<CApplyTacticalModifierProcess> due = Pending(Cast("Bolt", 6, 4), 0.0f);
    m_Processes->AddProcess(SmartPtr<CProcess>(new CTimeoutTestProcess(1, due, A().GetObjectID())));
    m_Processes->Update(16);
    EXPECT_EQ(due->IsApplied(), 1);
    EXPECT_EQ(Hits(E()), 1u);
}

// Shows the two ways the guard can stand by without forcing anything: its time is not up, or the
// caster has dropped the cast. The process is never handed to the manager and so never applies,
// although its delay is 0.
TEST_F(ApplyTacticalModifierProcessTest, TheGuardWaitsForTheHitAndOutlivesTheCaster)
{
    SmartPtr<CApplyTacticalModifierProcess> process = Pending(Cast("Bolt", 6, 4), 0.0f);
    CApplyTacticalModifierProcess* raw = process.Get();
    SmartPtr<CProcess> guard(new CTimeoutTestProcess(15000, process, A().GetObjectID()));
    // Drops the test's own reference, leaving the caster and the guard as holders. The raw pointer
    // is good only while one of them keeps the process, and it is not read after EndCast.
    process.Reset();
    m_Processes->AddProcess(guard);
    m_Processes->Update(14000);
    EXPECT_FALSE(guard->IsDead());
    EXPECT_FALSE(raw->IsDead()) << "still waiting for the hit";

    // The caster lets go of the cast (its battle state reset): the guard
    // still holds the process and ends on its next look.
    A().EndCast();
    // 14000 + 16 = 14016 ms is still below the limit of 15000, so the guard ends here because the
    // cast is gone and not because time ran out.
    m_Processes->Update(16);
    EXPECT_TRUE(guard->IsDead());
    EXPECT_EQ(Hits(E()), 0u);
}

TEST_F(ApplyTacticalModifierProcessTest, AMissingSpellCasterOrEffectEndsWithAWarning)
{
    CTestLog log;
    // The spell's effect does not exist: the real effect manager warns and
    // its duration counts 0; the spell still applies.
    SmartPtr<CEffectManager> effects(new CEffectManager());
    // Replaces the recording of effects with a real manager, because the warning about an unknown
    // name comes from there.
    SetEffectManager(effects.Get());
    SmartPtr<CApplyTacticalModifierProcess> phantom = Pending(Cast("Phantom", 6, 4), 0.0f);
    m_Processes->AddProcess(phantom);
    m_Processes->Update(16);
    EXPECT_EQ(phantom->IsApplied(), 1);
    EXPECT_EQ(phantom->GetEffectTimeMs(), 0);
    EXPECT_NE(log.Read().find("WARNING: StartEffect - no effect sequence named Fx_NoSuchEffect"), std::string::npos);
    // Undone before the local smart pointer goes out of scope, and before the cases below run.
    SetEffectManager(nullptr);

    struct SCase
    {
        const char* name;
        const char* spell;
        bool casterDies;
    };
    // The case with the dying caster has to stay last, as A is not brought back afterwards.
    const SCase cases[] = {{"no such spell", "NoSuchSpell", false}, {"the caster died", "Bolt", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Hits(E());
        SmartPtr<CApplyTacticalModifierProcess> process = Pending(Cast(c.spell, 6, 4), 0.0f);
        m_Processes->AddProcess(process);
        if (c.casterDies) {
            // Destroyed after the process was added but before its first update, so the process
            // itself must notice that its caster is gone.
            A().SetDestroyed(true, false);
        }
        m_Processes->Update(16);
        EXPECT_TRUE(process->IsDead());
        EXPECT_EQ(process->IsApplied(), 0);
        EXPECT_EQ(Hits(E()), before);
        EXPECT_NE(log.Read().find("WARNING: CApplyTacticalModifierProcess"), std::string::npos);
    }
}

// Tiles are numbered row by row as y * columns + x; an even number gives 4.712389 radians, three
// quarters of a full turn of 6.283185, and an odd one gives 0. On an even width such as 12 the
// parity follows x alone, so whole columns turn alike; on an odd width such as 13 it follows x + y
// and makes a checkerboard.
TEST(TacticalStampRotation, EveryOtherTileTurnsThreeQuartersWhenAllowed)
{
    struct SCase
    {
        int32_t allow;
        int32_t x;
        int32_t y;
        int32_t columns;
        float rotation;
    };
    const SCase cases[] = {
        {1, 2, 3, 12, 4.712389f},   // 3 x 12 + 2 = 38, even
        {1, 3, 3, 12, 0.0f},        // 39, odd
        {1, 0, 1, 13, 0.0f},        // 13, odd: the row's width counts
        {1, 1, 1, 13, 4.712389f},   // 14
        {0, 2, 3, 12, 0.0f},        // not allowed
    };
    for (const SCase& c : cases) {
        EXPECT_FLOAT_EQ(GetTacticalStampRotation(c.allow, c.x, c.y, c.columns), c.rotation)
            << c.x << "," << c.y << " of " << c.columns;
    }
}

// Uses the sample's own spell definitions instead of spells written for the test, so it also fails
// when their delay, shake, effects or sounds are changed.
TEST_F(ApplyTacticalModifierProcessTest, TheSampleSpellsPlayOutOverTime)
{
    // The sample's withering: every enemy, half a second after its flash,
    // with the view shaken at once and once more when it lands.
    SmartPtr<CSpellDef> withering;
    withering.Attach(GetSpellRepository()->FindSpell("Spell_Withering"));
    ASSERT_TRUE(withering);
    EXPECT_EQ(withering->ShakesCamOnModifier(), 1);
    SmartPtr<CApplyTacticalModifierProcess> process =
        Pending(Cast("Spell_Withering", 6, 4), withering->GetModifierDelay());
    // Delay and shake word are both taken from the definition; the word asks for the second shake
    // on landing and is expected to be back at 0 afterwards.
    process->SetCameraShakeWord(withering->ShakesCamOnModifier());
    m_Processes->AddProcess(process);
    const uint32_t stream = platform::CrtRandState();
    m_Processes->Update(16);
    // Compared before the spell lands, since applying its modifiers may draw from the generator.
    EXPECT_EQ(platform::CrtRandState(), stream) << "collecting the targets rolls nothing";
    EXPECT_EQ(Calls("StartEffect Fx_FireboltImpact").size(), 1u) << "over the one enemy";
    EXPECT_EQ(process->IsApplied(), 0);
    // 16 + 500 = 516 ms, past the half second of delay, so the spell lands in this update.
    m_Processes->Update(500);
    EXPECT_EQ(process->IsApplied(), 1);
    // The effects' shake, then the landing's jolt of strength 1.
    const std::vector<std::string> shakes = Calls("SetMapViewCameraShake 0|1|");
    // The prefix leaves the strength open, so both shakes are caught and their order is checked:
    // 1.5 with the effects, then 1 on landing.
    EXPECT_EQ(shakes, (std::vector<std::string>{"SetMapViewCameraShake 0|1|1.5", "SetMapViewCameraShake 0|1|1"}));
    const std::vector<std::string> sounds = Calls("PlaySound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].rfind("PlaySound Sfx_Wither", 0), 0u) << sounds[0];
    EXPECT_EQ(process->GetCameraShakeWord(), 0);

    // The rally: its delay of a tenth of a millisecond applies at once, its
    // horn one of two.
    SmartPtr<CApplyTacticalModifierProcess> rally = Pending(Cast("Spell_RallyingHorn", 2, 2), 0.0001f);
    // The withering is already dead, and its recorded calls are not cleared; the checks below hold
    // because the horn and the ward effect have names of their own.
    m_Processes->AddProcess(rally);
    m_Processes->Update(16);
    EXPECT_EQ(rally->IsApplied(), 1);
    EXPECT_EQ(Calls("PlaySound Sfx_HornCall").size(), 1u);
    EXPECT_EQ(Calls("StartEffect Effect_Deathward").size(), 1u) << "at the one friendly unit";
}
