#pragma once

#include "engine/Animation/AnimationQueue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCharacterGraphic;
class CSceneNode;
class CUnit;
class ICamera;
class IScene;
struct SWorldCheckOptions;

// The world's objects drawn through the game's scene sink: the sink
// installed over the run's scene as the world map view installs it, the
// mapper's graphic pass run every frame as the view runs it (units build
// their stacks of characters, with shadows; the kinds not built yet make
// nothing), and the units' options: an attack ordered (--attack-unit), a
// unit sent into the fog with its fade values printed each frame
// (--fade-unit), every animation event printed (--events), and the zoom
// swept with each character's scale printed (--zoom-sweep).
//
// Threads: the game thread.
class CWorldCheckUnits
{
public:
    explicit CWorldCheckUnits(const SWorldCheckOptions& options) : m_Options(options) {}
    ~CWorldCheckUnits();
    CWorldCheckUnits(const CWorldCheckUnits&) = delete;
    CWorldCheckUnits& operator=(const CWorldCheckUnits&) = delete;

    // After the game started: false, with an "ERROR: " line, when a unit
    // the options name is not in the world.
    bool CheckUnits() const;
    // The sink over the scene (borrowed until Uninstall).
    void Install(IScene* scene);
    // Before each frame's scene update: the objects' graphic requests
    // carried out, the event handlers hooked on new characters, and, once
    // the frames asked for have begun, the fade values printed. frame counts
    // every frame drawn, the warm-up's included.
    void BeforeUpdate(uint32_t frame);
    // The first of the frames asked for is next: the attack ordered and the
    // fading unit sent into the fog.
    void BeginFrames(uint32_t frame);
    // One line per unit with characters: how many, each one's model scale
    // and zoom scale, and for a unit shown the window's rectangle its
    // figures stand in ("screen X,Y,W,H": its place and the tallest figure's
    // top, widened by half the height and a margin), for the pictures'
    // comparisons of the units alone.
    void PrintCharacters(const IScene& scene) const;
    // The eye moves toward its target in the steps asked for, the scene
    // updated at each; a line of each character's zoom scale per step.
    void SweepZoom(IScene& scene) const;
    // Every graphic let go through the sink, then the default sink back.
    void Uninstall();

    // Borrowed: the unit's characters, in the order its node holds them.
    static void FindCharacters(CUnit& unit, std::vector<CCharacterGraphic*>& out);

private:
    // Tells when the ordered attack starts: the unit animation driver
    // staggers a unit's members by a small random delay.
    class CAttackStartWatch : public IAnimationQueueObserver
    {
    public:
        explicit CAttackStartWatch(int32_t unitId);
        ~CAttackStartWatch() override;
        void OnEntryQueued(const CAnimationQueue* queue, CAnimationQueueEntry* entry) override;
        void OnQueueCleared(const CAnimationQueue* /*queue*/) override {}

    private:
        int32_t m_UnitId;
        bool m_Told = false;
    };

    void PrintFades(uint32_t frame) const;
    void PrintAttackTimes(CUnit& unit) const;
    void HookEvents();

    const SWorldCheckOptions& m_Options;
    bool m_Installed = false;
    bool m_FramesBegun = false;
    std::unique_ptr<CAttackStartWatch> m_AttackStart;
};
