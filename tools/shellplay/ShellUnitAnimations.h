#pragma once

#include "ShellScript.h"

#include "engine/Animation/AnimationQueue.h"

#include <map>
#include <string>
#include <vector>

class CSceneNode;

// What a shellplay script prints of a unit's members acting out its status:
//
//   animations UNIT   the unit (as "battle" names it: local, aiN, local.K,
//                     an id): "animations U NAME: status S, N members[,
//                     sound SOUND]", then per member and animated item
//                     (0 the member's model, 1 the rider on it) every entry
//                     its animation queue was given since the status last
//                     cleared it, in queue order: "  member M.I KIND TYPE at
//                     DELAY in BLEND out BLEND speed FACTOR ..." (stop
//                     entries their blend, random choices their candidates,
//                     particle and fade entries their effect or direction and
//                     time); a world unit's offset to its meeting line
//                     ("  battle offset X,Y"); last per member its battle
//                     target, walk
//                     target and flags: "  member M target T walk X,Y
//                     [moving] [dead] [prone]"
//
// The entries are seen as they are queued (an observer on every animation
// queue), so those that have long finished are printed too, with the delay
// they were queued with.
//
// Threads: the game thread.
class CShellUnitAnimations : public IAnimationQueueObserver
{
public:
    static bool IsUnitAnimationCommand(const SScriptCommand& command);

    // Observes every queue from now until destroyed.
    CShellUnitAnimations();
    ~CShellUnitAnimations() override;
    CShellUnitAnimations(const CShellUnitAnimations&) = delete;
    CShellUnitAnimations& operator=(const CShellUnitAnimations&) = delete;

    // false with the reason in errorOut; the lines to print in linesOut.
    bool Run(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);

    void OnEntryQueued(const CAnimationQueue* queue, CAnimationQueueEntry* entry) override;
    void OnQueueCleared(const CAnimationQueue* queue) override;

private:
    struct SQueueLog
    {
        // The entries' targets, compared only: a unit's game piece plays
        // through the queue of the figure it carries.
        std::vector<const CSceneNode*> nodes;
        std::vector<std::string> entries;
    };

    // The entries queued on the node since its queue was last cleared.
    const SQueueLog* FindLog(const CSceneNode* node) const;

    std::map<const CAnimationQueue*, SQueueLog> m_Logs;
};
