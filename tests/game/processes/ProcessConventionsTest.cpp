/*
 * Creates one process per table row, checks its name and type, then steps it once and compares
 * whether it died with what the row expects. Each row gets a process manager of its own, while a
 * recording presentation stays installed for the whole table. The game type in the shared game
 * context is saved first and put back at the end.
 */
#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "game/Shell/BeginCampaignProcess.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/processes/CompositeProcess.h"
#include "game/processes/CreateMapEditorWorldProcess.h"
#include "game/processes/ForceTurnButtonProcess.h"
#include "game/processes/MainMapCameraShakeProcess.h"
#include "game/processes/ProcessTypes.h"
#include "game/processes/SocialPopupProcesses.h"
#include "game/processes/StartUpTileEditorProcess.h"
#include "game/processes/UIRefillFactionPowerWndProcess.h"
#include "game/processes/UpdatePostToFacebookProcess.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct SProcessRow
{
    // Returns a new process that the caller must take over. Using a function delays construction
    // until the row's turn, so side effects of a constructor fall inside that row's trace.
    std::function<CProcess*()> make;
    const char* name;   // the class name, which the transcripts print
    uint32_t type;
    // False is checked too: such a process must still be alive after its first update.
    bool oneUpdate;     // its whole work is one update
};
} // namespace

// Each start-up and interface process names itself after its class, takes
// its type from the table of types, and the one-action classes live exactly
// one update.
TEST(ProcessConventionsTest, NamesTypesAndOneUpdateLives)
{
    CScopedRecordingPresentation recording;
    // The campaign process makes the game a campaign game.
    const int32_t gameType = GetShellGameContext().GetGameType();
    // The composite takes its type from its constructor argument, and since it is given no
    // children here, it ends on its first update. The campaign row uses a name that matches no
    // campaign, and the process must still outlive one update.
    const SProcessRow rows[] = {
        {[] { return new CCreateWorldProcess(); }, "CCreateWorldProcess", ProcessType::START_UP, false},
        {[] { return new CBeginCampaignProcess("No_Such_Campaign"); }, "CBeginCampaignProcess", ProcessType::START_UP,
         false},
        {[] { return new CCreateMapEditorWorldProcess(); }, "CCreateMapEditorWorldProcess", ProcessType::START_UP,
         false},
        {[] { return new CStartUpTileEditorProcess(); }, "CStartUpTileEditorProcess", ProcessType::START_UP, false},
        {[] { return new CMainMapCameraShakeProcess(1.0f, 1.0f, 0.0f, 1); }, "CMainMapCameraShakeProcess",
         ProcessType::START_UP, false},
        {[] { return new CCompositeProcess(ProcessType::TACTICAL_BATTLE); }, "CCompositeProcess",
         ProcessType::TACTICAL_BATTLE, true},
        {[] { return new CForceTurnButtonProcess(); }, "CForceTurnButtonProcess", ProcessType::START_UP, true},
        {[] { return new CUIRefillFactionPowerWndProcess(); }, "CUIRefillFactionPowerWndProcess",
         ProcessType::REFILL_FACTION_POWER, true},
        {[] { return new UpdateFacebookPopupProcess(1); }, "UpdateFacebookPopupProcess", ProcessType::SOCIAL_POPUP,
         true},
        {[] { return new FacebookSnapshotPopupProcess(nullptr, nullptr); }, "FacebookSnapshotPopupProcess",
         ProcessType::SOCIAL_SNAPSHOT, true},
        {[] { return new UpdatePostToFacebookProcess(4); }, "UpdatePostToFacebookProcess", ProcessType::SOCIAL_POST,
         true},
    };
    for (const SProcessRow& row : rows) {
        SCOPED_TRACE(row.name);
        // This reference keeps the process readable after the manager has dropped it, which the
        // check for death below relies on.
        SmartPtr<CProcess> process(row.make());
        EXPECT_EQ(process->GetName(), row.name);
        EXPECT_EQ(process->GetType(), row.type);
        // A fresh manager for each row keeps processes that outlive their update from being
        // stepped again during later rows.
        CProcessManager processes;
        processes.AddProcess(process);
        processes.Update(16);
        EXPECT_EQ(process->IsDead(), row.oneUpdate);
    }
    // The context is global, so without this, later tests would run with the game type the
    // campaign process set.
    GetShellGameContext().SetGameType(gameType);
}
