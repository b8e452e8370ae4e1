#include "game/Shell/AutoSaving.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "game/Shell/CampaignAutoSave.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/World/IGameContext.h"
#include "game/World/SaveWriteHold.h"
#include "game/World/World.h"

int AutoSaving()
{
    const IGameContext& context = GetGameContext();
    // The host saves a networked game for everyone.
    if (context.IsMultiplayer() && !context.IsHost()) {
        return 0;
    }
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    const bool due = manager != nullptr && options != nullptr && options->GetBoolOption(OPTION_AUTOSAVE) != 0 &&
                     world->TurnNumber - world->LastAutosaveTurn >= options->GetIntOption(OPTION_AUTOSAVE_TURNS);
    const bool campaign = context.IsCampaign();
    if (!due && !campaign) {
        return 0;
    }
    // The caller between turns has the hold already (it is re-entrant):
    // taken here as well, so that no caller can write while a frame changes
    // the world.
    const CSaveWriteHold hold;
    CRecursiveLockGuard saveLock(world->SaveLock);
    CRecursiveLockGuard turnLock(world->TurnLock);
    DebugMessage("AutoSaving - Begin");
    // Recorded before the save: a failing save is not retried every turn.
    world->LastAutosaveTurn = world->TurnNumber;
    int saved = 0;
    if (campaign) {
        saved = AutoSaveCampaignGame();
    } else {
        saved = manager->AutoSave(nullptr, nullptr);
    }
    DebugMessage("AutoSaving - Complete");
    return saved;
}
