#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class CSceneNode;
class IAnimationController;
class IAnimationNode;

// What an entry was told, as developer tools print it: its kind, the
// animation (type and index; -1 for none or for a choice among
// candidates), the blends in seconds, the playback speed, the plays, the
// candidates of a random choice and, for the game's own entries, a name
// (an effect's).
struct SAnimationQueueEntryInfo
{
    std::string kind;
    float delay = 0.0f;
    int32_t type = -1;
    int32_t typeIndex = -1;
    float blendIn = 0.0f;
    float blendOut = 0.0f;
    float speed = 1.0f;
    int32_t plays = 0;
    int32_t candidates = 0;
    std::string name;
};

// One step of an animation node's queue. The delay counts down at every
// update and keeps counting after the start, so minus the delay is the time
// since the start. Waiting → initialised (OnInitialize once; GetDuration may
// bring it earlier) → active (OnStart once, then OnUpdate each update) →
// finished (never updated again).
//
// Entries know animations by (animation type, type index) and resolve them
// on the target, a scene node asked for its animation interface whenever it
// is used: without a target, or with one that is no animation node, every
// operation does nothing.
//
// The target is borrowed: it is the node whose queue takes the entry, and
// that node owns the queue. Held as a reference, the target and its queued
// entries would keep each other alive, and a node dropped with an entry
// still playing (an idle that never ends) would never be freed. The node
// abandons its queue as it goes (CAnimationQueue::Abandon), so no entry
// reaches it afterwards.
//
// Threads: the thread that updates the node (the game thread).
class CAnimationQueueEntry : public CCoreRefCount
{
public:
    // target borrowed (null allowed; see above). delay in seconds.
    CAnimationQueueEntry(CSceneNode* target, float delay);
    ~CAnimationQueueEntry() override;
    CAnimationQueueEntry(const CAnimationQueueEntry&) = delete;
    CAnimationQueueEntry& operator=(const CAnimationQueueEntry&) = delete;

    // Seconds from queueing to the end; 0 for an entry of no fixed length.
    virtual float GetDuration() { return 0.0f; }
    virtual void OnInitialize() {}
    virtual void OnStart() {}
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnFinish() {}
    // The queue is cleared while the entry is unfinished.
    virtual void OnStop() {}
    // The entry's whole duration had passed before it could start.
    virtual void OnSkip() {}
    // The base fills the kind "entry" and the delay left; each kind adds its
    // own.
    virtual void Describe(SAnimationQueueEntryInfo& out) const;

    // dt in seconds. Starts the entry once its delay is below 0.00001; an
    // entry whose whole duration lies behind it by then finishes unstarted.
    void Update(float dt);
    void EnsureInitialized();
    void Finish();

    bool IsInitialized() const { return m_Initialized != 0; }
    bool IsActive() const { return m_Active != 0; }
    bool IsFinished() const { return m_Finished != 0; }
    float GetDelay() const { return m_Delay; }

    // Holds a reference; the queue takes the follow-up over at its next
    // update (see CAnimationQueue::Update).
    void SetFollowUp(CAnimationQueueEntry* entry);
    // Borrowed.
    CAnimationQueueEntry* GetFollowUp() const { return m_FollowUp.Get(); }
    // With the caller's reference; the link is cleared.
    CAnimationQueueEntry* TakeFollowUp() { return m_FollowUp.Detach(); }

    // Borrowed.
    CSceneNode* GetTarget() const { return m_Target; }
    // The target is going: from now on every operation does nothing with
    // it. Follow-ups forget it too.
    void ForgetTarget();

protected:
    // A controller's ease status.
    static constexpr int32_t EASE_EASING_IN = 0;
    static constexpr int32_t EASE_EASED_IN = 1;
    static constexpr int32_t EASE_EASING_OUT = 2;
    static constexpr int32_t EASE_EASED_OUT = 3;

    // The target's animation interface with the caller's reference; null
    // without a target or when it is no animation node.
    IAnimationNode* QueryAnimationNode() const;

    // The start rule every playing entry shares: a controller easing in is
    // left alone; any other restarts from its crop start with no loops
    // counted, at the speed given, limited to maxCycles (-1: no limit), and
    // eases in over easeInTime seconds. A null controller is skipped.
    static void StartController(IAnimationController* controller, float easeInTime, float playbackSpeed,
                                int32_t maxCycles);
    // The controller of (skeleton, animation) with the caller's reference:
    // made on first use, or, with existingOnly, only one the node already
    // has; null when there is none.
    static IAnimationController* GetController(IAnimationNode* node, int32_t skeleton, int32_t animation,
                                               bool existingOnly);
    // The controllers of the target's animation (type, typeIndex), one per
    // skeleton that gives one, made on first use: what a playing entry
    // starts. 1 when the animation was found; 0 when the target has no such
    // animation (the caller logs it); -1 without an animation-node target.
    int32_t CollectControllers(int32_t type, int32_t typeIndex,
                               std::vector<SmartPtr<IAnimationController>>& controllers) const;

private:
    CSceneNode* m_Target;   // borrowed
    float m_Delay;
    int32_t m_Initialized = 0;
    int32_t m_Active = 0;
    int32_t m_Finished = 0;
    SmartPtr<CAnimationQueueEntry> m_FollowUp;
};
