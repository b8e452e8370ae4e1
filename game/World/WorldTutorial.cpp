/*
 * Derives the tutorial's phase from the event names the local player has seen and shows the
 * matching step when the phase changes. OnTutorialPhase records the name first and counts
 * afterwards, since ComputeTutorialPhase reads that same record.
 */
#include "game/World/World.h"

#include "game/Player/Player.h"
#include "game/Shell/TutorialSteps.h"
#include "game/World/IGameEndShell.h"

const char* const CWorld::TUTORIAL_PHASE_NAMES[CWorld::TUTORIAL_PHASE_COUNT] = {
    "TutorialPhase_BuildCity",         "TutorialPhase_BuildImprovement", "TutorialPhase_SetMiningToResearch",
    "TutorialPhase_CastCitySpell",     "TutorialPhase_GotGoodieHut",     "TutorialPhase_QueuedPioneer",
    "TutorialPhase_AdjustTaxes",       "TutorialPhase_BuiltPioneer",     "TutorialPhase_IronInTerritory",
    "TutorialPhase_BuiltIronMine",     "TutorialPhase_RecruitedChampion", "TutorialPhase_Killed_Bandits"};

int32_t CWorld::ComputeTutorialPhase() const
{
    const CPlayer* local = GetLocalPlayer();
    if (local == nullptr) {
        return 0;
    }
    // A name recorded out of order waits for the names before it.
    int32_t phase = 0;
    // The phase is the length of the unbroken run of seen names from the start of the table. With
    // names 0, 1 and 3 seen it is 2, and seeing name 2 then lifts it straight to 4.
    while (phase < TUTORIAL_PHASE_COUNT && local->HasSeenFirstTimeEvent(TUTORIAL_PHASE_NAMES[phase])) {
        ++phase;
    }
    return phase;
}

void CWorld::OnTutorialPhase(const char* phaseName, int32_t /*unused*/)
{
    if (!GetGameEndShell().IsTutorial()) {
        return;
    }
    if (CPlayer* local = GetLocalPlayer()) {
        local->AddSeenEvent(phaseName);
    }
    const int32_t phase = ComputeTutorialPhase();
    if (phase == TutorialPhase) {
        return;
    }
    // Each page is shown once per change, however often a name comes again.
    TutorialPhase = phase;
    ShowTutorialStep(phase);
}
