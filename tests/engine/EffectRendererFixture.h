#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/EffectBeamSegmentData.h"
#include "engine/EffectBuffer.h"
#include "engine/EffectParticleData.h"
#include "engine/EffectRenderer.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

// The effect shader as the shell names it, and a picture every test install
// holds (the sets need a loaded diffuse texture to draw).
inline const char* const EFFECT_TEST_SHADER = "gfx/fx/fxo/effectSystemShaders.fxo";
inline const char* const EFFECT_TEST_TEXTURE = "Gfx\\Scene\\BillboardIcon.png";

// The effect renderer over the recording device, with the install's shader
// and pictures; without the graphics thread every buffer task runs at once.
class EffectRendererTest : public NullDrawManagerTest
{
protected:
    EffectRendererTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
    }

    ~EffectRendererTest() override
    {
        renderer.Reset();
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
    }

    void StartRenderer()
    {
        ASSERT_TRUE(SUCCEEDED(Start()));
        renderer.Reset(new CEffectRenderer());
        ASSERT_EQ(renderer->Initialize(EFFECT_TEST_SHADER, 0.0f), S_OK);
    }

    // Queue the buffer tasks instead of running them (a graphics thread
    // that has not run its pass yet); RunTasks runs them.
    void HoldTasks() { drawManager.SetGraphicsThreadEnabled(true); }
    void RunTasks()
    {
        drawManager.SetGraphicsThreadEnabled(false);
        drawManager.RunTaskPass();
    }

    static SEffectParticleData MakeParticle(int32_t handle, float x, float z, float spawnTime, float lifetime)
    {
        SEffectParticleData particle;
        particle.position = {x, 0.0f, z};
        particle.origin = {x, 0.0f, z};
        particle.spawnTime = spawnTime;
        particle.lifetime = lifetime;
        particle.startScale = 1.0f;
        particle.endScale = 1.0f;
        particle.textureName = EFFECT_TEST_TEXTURE;
        particle.colorInterpTextureName = EFFECT_TEST_TEXTURE;
        particle.technique = "ParticleDefault";
        particle.handle = handle;
        return particle;
    }

    static SEffectBeamSegmentData MakeSegment(int32_t handle, float x, float z, float spawnTime, float lifetime)
    {
        SEffectBeamSegmentData segment;
        segment.startPoint = {x, 0.0f, z};
        segment.endPoint = {x, 0.0f, z + 1.0f};
        segment.boltDirection = {0.0f, 0.0f, 1.0f};
        segment.target = {x, 0.0f, z + 1.0f};
        segment.spawnTime = spawnTime;
        segment.lifetime = lifetime;
        segment.startWidth = 1.0f;
        segment.endWidth = 1.0f;
        segment.textureName = EFFECT_TEST_TEXTURE;
        segment.colorInterpTextureName = EFFECT_TEST_TEXTURE;
        segment.technique = "BeamDefault";
        segment.handle = handle;
        return segment;
    }

    // The floats the device buffer holds: what the upload wrote.
    static std::vector<float> ReadDataBuffer(const CEffectBuffer& buffer, size_t floats)
    {
        std::vector<float> values(floats, -1.0f);
        if (buffer.GetDataBuffer() == nullptr) {
            return values;
        }
        SmartPtr<IGFXBuffer> object;
        object.Attach(buffer.GetDataBuffer()->GetBuffer());
        void* data = nullptr;
        if (object && SUCCEEDED(object->Map(GFXLOCK_READ, &data)) && data != nullptr) {
            std::memcpy(values.data(), data, floats * sizeof(float));
            object->Unmap();
        }
        return values;
    }

    // A technique of the installed shader, with a reference.
    SmartPtr<IGFXEffectTechnique> FindTechnique(const char* name)
    {
        SmartPtr<IGFXEffectTechnique> technique;
        CResourceManagerRef resources;
        SmartPtr<CEffectWrapper> wrapper;
        wrapper.Attach(resources.Get()->GetEffect(EFFECT_TEST_SHADER, false, false));
        SmartPtr<IGFXEffect> effect;
        if (wrapper) {
            effect.Attach(wrapper->GetEffectObject());
        }
        if (effect) {
            technique.Attach(effect->GetTechniqueByName(name));
        }
        return technique;
    }

    std::filesystem::path previousFolder;
    SmartPtr<CEffectRenderer> renderer;
};
