#pragma once

#include "engine/Animation/AnimationMotionData.h"
#include "engine/Animation/AnimationQueue.h"
#include "engine/Animation/AnimationQueueEntry.h"
#include "engine/Animation/IAnimationNode.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/CharacterGfxData.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/UnitAnimationDriver.h"
#include "game/Screens/MapViewOptions.h"
#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/HkbFile.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One clip a test figure knows: its animation type, how many animations of
// the type, their length in seconds, their likelihood and their forward
// root motion over one play (0: none).
struct SUnitAnimationClip
{
    int32_t type;
    int32_t count = 1;
    float seconds = 1.0f;
    uint32_t likelihood = 100;
    float forward = 0.0f;
};

// Every entry the animation queues were given, per target node, as the
// entry described itself when it was queued; a clear of a queue empties its
// node's list.
class CUnitAnimationQueueRecorder : public IAnimationQueueObserver
{
public:
    CUnitAnimationQueueRecorder() { SetAnimationQueueObserver(this); }
    ~CUnitAnimationQueueRecorder() override { SetAnimationQueueObserver(nullptr); }

    void OnEntryQueued(const CAnimationQueue* queue, CAnimationQueueEntry* entry) override
    {
        SAnimationQueueEntryInfo info;
        entry->Describe(info);
        m_Nodes[queue] = entry->GetTarget();
        m_Entries[queue].push_back(info);
    }
    void OnQueueCleared(const CAnimationQueue* queue) override { m_Entries[queue].clear(); }

    std::vector<SAnimationQueueEntryInfo> EntriesOf(const CSceneNode* node) const
    {
        for (const auto& [queue, target] : m_Nodes) {
            if (target == node) {
                return m_Entries.at(queue);
            }
        }
        return {};
    }

private:
    std::map<const CAnimationQueue*, const CSceneNode*> m_Nodes;
    std::map<const CAnimationQueue*, std::vector<SAnimationQueueEntryInfo>> m_Entries;
};

// Figures of the install's bar model with bar animations of the test's
// choosing, in a group as a unit shows its members, a world unit and a
// tactical unit standing for it, game constants with a distinct playback
// factor per category, and a recorder on every queue.
class UnitAnimationTestFixture : public UnitCharacterTestFixture
{
protected:
    static constexpr const char* BAR = "Gfx\\Models\\TestBar.hkb";

    // The clips go to a scratch folder of the test's own: test shards run
    // at once, and a shared folder one of them removes loses the others'.
    UnitAnimationTestFixture() : folder(scratch.Path())
    {
        AddResourceFilePath(folder.string().c_str(), "*.hkb");
        auto options = std::make_unique<CPrefsOptionTable>(20);
        options->RegisterBoolOption("Display", "Shadows", SHADOWS_OPTION, 1);
        options->RegisterIntOption("Display", "UnitScale", UNIT_SCALE_OPTION, 2);
        options->RegisterBoolOption("Display", "ClothMapOnly", MAP_OPTION_CLOTH_MAP_ONLY, 0);
        SetPrefsOptionTable(std::move(options));
        defs = CreateGlobalDefs();
        worldUnit.reset(new CUnit(nullptr, nullptr, nullptr));
        worldUnit->SetName("Test Company");
        tacticalUnit.reset(new CTacticalUnit());
        tacticalUnit->SetWorldUnit(worldUnit.get());
        group.Attach(CreateMultiCharacterGraphic(scene.get(), 0));
    }

    ~UnitAnimationTestFixture() override
    {
        group = nullptr;
        figures.clear();
        tacticalUnit.reset();
        worldUnit.reset();
        if (defs != nullptr) {
            defs->Release();
        }
        ReleaseGlobalDefs();
        ReleaseAllSceneNodes();
    }

    // A bar animation of that length; one file per animation, as the
    // engine shares one file's animation between loads.
    std::string WriteClip(float seconds)
    {
        using namespace platform::anim;
        const std::filesystem::path path = folder / ("Clip" + std::to_string(fileCount++) + ".hkb");
        auto* animation = new CAnimAnimation;
        animation->duration = seconds;
        animation->numFrames = 31;
        animation->numTransformTracks = 2;
        animation->transforms.assign(62, IdentityTransform());
        animation->annotationTracks = {SAnimAnnotationTrack{"Root", {}}, SAnimAnnotationTrack{"Tip", {}}};
        auto* binding = new CAnimBinding;
        binding->originalSkeletonName = "TestBarSkeleton";
        binding->animation = AddAnimReference(animation);
        binding->transformTrackToBoneIndices = {0, 1};
        auto* container = new CAnimationContainer;
        container->animations.push_back(animation);
        container->bindings.push_back(binding);
        auto* root = new CAnimRootContainer;
        root->animationContainer = container;
        std::string error;
        EXPECT_TRUE(WriteHkbFile(path.string(), "Sundermoor test", root, error)) << error;
        root->RemoveReference();
        return path.string();
    }

    // A figure knowing the clips, added to the group at (x, 0, 0).
    CCharacterGraphic* AddFigure(const std::vector<SUnitAnimationClip>& clips, float x = 0.0f)
    {
        // Named, a pack makes the figure animated; that no definition of
        // it exists is only told.
        SmartPtr<CCharacterGraphic> figure = Make(BAR, "UnitAnimationTestPack");
        EXPECT_TRUE(figure);
        if (!figure) {
            return nullptr;
        }
        for (const SUnitAnimationClip& clip : clips) {
            for (int32_t index = 0; index < clip.count; ++index) {
                SmartPtr<CAnimationMotionData> motion(new CAnimationMotionData());
                motion->m_Totals[2] = clip.forward;
                figure->QueueAnimationFile(clip.type, index, WriteClip(clip.seconds).c_str(), 0,
                                           index == 0 ? clip.likelihood : clip.likelihood / 2,
                                           clip.forward != 0.0f ? motion.Get() : nullptr);
            }
        }
        EXPECT_EQ(figure->LoadQueuedAnimationFiles(), S_OK);
        const float offset[3] = {x, 0.0f, 0.0f};
        group->AddMember(figure.Get(), offset, 0.0f, 0);
        figures.push_back(figure);
        return figure.Get();
    }

    // One living record per figure (members added since).
    CharacterGfxData& AddRecord()
    {
        records.push_back(std::make_unique<CharacterGfxData>());
        return *records.back();
    }

    void SetClothMapShown(bool shown)
    {
        if ((GetPrefsOptionTable()->GetBoolOption(MAP_OPTION_CLOTH_MAP_ONLY) != 0) != shown) {
            GetPrefsOptionTable()->ToggleBoolOption(MAP_OPTION_CLOTH_MAP_ONLY, false);
        }
    }

    // Every playback factor 1 but the two of each category the tests look
    // at, which differ between the maps and from each other.
    void SetDistinctFactors()
    {
        defs->PlaybackSpeedModifier_All = 2.0f;
        defs->PlaybackSpeedModifierTactical_All = 3.0f;
        defs->PlaybackSpeedModifier_AttackKill = 5.0f;
        defs->PlaybackSpeedModifierTactical_AttackKill = 7.0f;
        defs->PlaybackSpeedModifier_Attack = 11.0f;
        defs->PlaybackSpeedModifierTactical_Attack = 13.0f;
        defs->PlaybackSpeedModifier_OnHit = 17.0f;
        defs->PlaybackSpeedModifierTactical_OnHit = 19.0f;
        defs->PlaybackSpeedModifier_Idle = 23.0f;
        defs->PlaybackSpeedModifierTactical_Idle = 29.0f;
        defs->PlaybackSpeedModifier_Run = 31.0f;
        defs->PlaybackSpeedModifierTactical_Run = 37.0f;
    }

    // The status for member index of the unit (the world unit by default).
    void Play(int32_t status, uint32_t index, CBasicGameObject* unit = nullptr)
    {
        UnitAnimationRequest request;
        request.unit = unit != nullptr ? unit : worldUnit.get();
        request.status = status;
        request.memberData = &records;
        request.memberIndex = index;
        request.sceneNode = group.Get();
        request.characters = group.Get();
        DoUnitAnimation(request);
    }

    // The figure's animation node face, with the holder's reference.
    static SmartPtr<IAnimationNode> NodeOf(CSceneNode* figure)
    {
        void* out = nullptr;
        SmartPtr<IAnimationNode> node;
        if (figure != nullptr && figure->QueryInterface(IID_ANIMATION_NODE, &out)) {
            node.Attach(static_cast<IAnimationNode*>(out));
        }
        return node;
    }

    std::vector<SAnimationQueueEntryInfo> Entries(const CSceneNode* node) const { return recorder.EntriesOf(node); }

    CScratchFolder scratch;
    std::filesystem::path folder;
    int32_t fileCount = 0;
    COrvaneDefs* defs = nullptr;
    UnitPtr<CUnit> worldUnit;
    TacticalUnitPtr tacticalUnit;
    SmartPtr<CMultiCharacterGraphic> group;
    std::vector<SmartPtr<CCharacterGraphic>> figures;
    CharacterGfxDataList records;
    CUnitAnimationQueueRecorder recorder;
};
