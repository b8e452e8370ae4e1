/*
 * Decides whether a trigger may open a lore-book lesson and, if so, records that it was shown.
 * OpenTutorialPage tests the trigger text and game settings, then the player, the seen mark and
 * last the lesson lookup, and marks or opens nothing until all have passed. The seen marks are
 * first-time events of the world's local player, read and written under the same key.
 */
#include "game/Triggers/TutorialPages.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SmartPtr.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/TutorialDef.h"
#include "game/Triggers/TutorialDefList.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <string>

namespace
{
// Part of the key kept in saved games: with another prefix, lessons already seen would open again.
constexpr const char* TUTORIAL_SEEN_PREFIX = "TUTORIAL_TRIGGER_";
constexpr const char* TUTORIAL_REPORT_ICON = "gfx/icons/exclamation_icon.png";
constexpr int32_t TUTORIAL_REPORT_SHOW = 1;
constexpr int32_t TUTORIAL_REPORT_LIFETIME = 3;
constexpr int32_t TUTORIAL_REPORT_CATEGORY = 1;

CPlayer* PeekLocalPlayer()
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

std::string TutorialSeenMark(const char* trigger)
{
    // Trigger "CITY" gives "TUTORIAL_TRIGGER_CITY"; null gives the bare prefix.
    return std::string(TUTORIAL_SEEN_PREFIX) + (trigger != nullptr ? trigger : "");
}

// Without an option table (the headless programs) pages stay off: a game
// played there and loaded later must not have used up its lessons.
bool AreTutorialPagesOn()
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options != nullptr && options->GetBoolOption(TUTORIAL_PAGES_OPTION) != 0;
}
} // namespace

int32_t IsTutorialTriggerSeen(const char* trigger)
{
    const CPlayer* local = PeekLocalPlayer();
    if (local == nullptr) {
        return 1;
    }
    return local->HasSeenFirstTimeEvent(TutorialSeenMark(trigger).c_str()) ? 1 : 0;
}

void MarkTutorialTriggerSeen(const char* trigger)
{
    if (CPlayer* local = PeekLocalPlayer()) {
        local->AddSeenEvent(TutorialSeenMark(trigger).c_str());
    }
}

int32_t OpenTutorialPage(const char* trigger, int32_t playerIndex, CBasicGameObject* subject)
{
    // The tutorial campaign guides through its own steps (ShowTutorialStep);
    // its pages would cover them.
    if (trigger == nullptr || trigger[0] == '\0' || GetGameContext().IsTutorialCampaign() ||
        !AreTutorialPagesOn()) {
        return 0;
    }
    CWorld* world = GetWorld();
    // With local index 2, a call for player 3 stops here, while 2 or -1 goes on.
    if (playerIndex != -1 && (world == nullptr || playerIndex != world->LocalPlayerIndex)) {
        return 0;
    }
    // Also stops a call without a world or local player, since the answer is then 1.
    if (IsTutorialTriggerSeen(trigger) != 0) {
        return 0;
    }
    SmartPtr<CTutorialDef> tutorial;
    // Attach takes over the reference the lookup added, and the smart pointer gives it up on every
    // return below.
    tutorial.Attach(FindTutorialByTrigger(trigger));
    if (tutorial.Get() == nullptr) {
        return 0;
    }
    // Marked only once a lesson is found, so a trigger without one is not used up.
    MarkTutorialTriggerSeen(trigger);
    GetGamePresentation().OpenLoreBookTutorialPage(tutorial->GetInternalName());
    if (!tutorial->GetReportItemText().empty() && world != nullptr && subject != nullptr) {
        world->PostTileReport(subject->GetTileX(), subject->GetTileY(), tutorial->GetReportItemText().c_str(),
                              TUTORIAL_REPORT_SHOW, TUTORIAL_REPORT_LIFETIME, TUTORIAL_REPORT_CATEGORY,
                              TUTORIAL_REPORT_ICON);
    }
    return 1;
}
