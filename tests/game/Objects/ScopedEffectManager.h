#pragma once

#include "engine/EffectKeyframeSet.h"
#include "engine/EffectManager.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EmitterBlueprint.h"
#include "engine/IEffectManager.h"

#include <string>
#include <vector>

// The game's effect manager installed for one test, with effect sequencers
// of the given names registered: each fires one emitter that never ends on
// its own, so an effect runs until whoever started it removes it. The
// counts of the manager's current set tell what is still running.
class CScopedEffectManager
{
public:
    explicit CScopedEffectManager(const std::vector<std::string>& sequencers) : m_Names(sequencers)
    {
        for (const std::string& name : m_Names) {
            RegisterSequencer(name);
        }
        m_Manager = new CEffectManager();
        m_Manager->AddRef();
        SetEffectManager(m_Manager);
    }
    ~CScopedEffectManager()
    {
        SetEffectManager(nullptr);
        m_Manager->Release();
        for (const std::string& name : m_Names) {
            UnregisterEffectSequencer(name.c_str());
        }
    }
    CScopedEffectManager(const CScopedEffectManager&) = delete;
    CScopedEffectManager& operator=(const CScopedEffectManager&) = delete;

    // One step of the effect clock: due frames fire into instances.
    void Step() { m_Manager->Update(0.1f); }
    size_t Sequences() const { return m_Manager->GetSequenceCount(); }
    size_t Instances() const { return m_Manager->GetInstanceCount(); }

private:
    static void RegisterSequencer(const std::string& name)
    {
        CEffectSequencerBlueprint* sequencer = GetOrCreateEffectSequencer(name.c_str());
        if (sequencer == nullptr) {
            return;
        }
        CDataDefObject* child = sequencer->CreateChild(CEmitterBlueprint::TAG, (name + "_Emitter").c_str());
        if (auto* emitter = dynamic_cast<CEmitterBlueprint*>(child)) {
            emitter->SetEmitterLifetime(1.0f);
            emitter->SetIndefinite(1);
            SEffectKeyframe keyframe;
            keyframe.value = 1.0f;
            emitter->GetKeyframeSet(EMITTER_SET_PARTICLE_LIFETIME).ClearKeyframes();
            emitter->GetKeyframeSet(EMITTER_SET_PARTICLE_LIFETIME).AddKeyframe(keyframe);
            sequencer->AddChild(emitter);
            sequencer->AddFrame((name + "_Emitter").c_str(), 0.0f);
        }
        if (child != nullptr) {
            child->Release();
        }
        sequencer->Release();
    }

    std::vector<std::string> m_Names;
    CEffectManager* m_Manager = nullptr;   // one reference
};
