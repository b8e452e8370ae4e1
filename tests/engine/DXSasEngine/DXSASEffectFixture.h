#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectFactory.h"
#include "engine/Renderer/IGFXEffect.h"
#include "platform/gfx/NullGfxDevice.h"

#include <gtest/gtest.h>

#include <string>

// An effect made from text on the null device, for the tests of the
// effect-script parts that read parameters and annotations.
class DXSASEffectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Device = new platform::CNullGfxDevice();
        bool windowed = true;
        uint32_t samples = 0;
        ASSERT_EQ(m_Device->Create(nullptr, 64, 64, windowed, samples), S_OK);
    }

    void TearDown() override
    {
        m_Effect.Reset();
        m_Device->Release();
    }

    // body: the elements inside <Effect>.
    void Load(const std::string& body)
    {
        const std::string text = "<?xml version=\"1.0\"?>\n<Effect creator=\"test\">\n" + body + "\n</Effect>\n";
        IGFXEffect* effect = nullptr;
        ASSERT_EQ(CreateGFXEffectFromText(m_Device, &effect, text.c_str(), text.size(), "inline.fx", nullptr, 0),
                  S_OK);
        m_Effect.Attach(effect);
    }

    SmartPtr<IGFXEffectParameter> Parameter(const char* name)
    {
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(m_Effect->GetParameterByName(name));
        EXPECT_TRUE(parameter) << name;
        return parameter;
    }

    platform::CNullGfxDevice* m_Device = nullptr;   // one reference
    SmartPtr<IGFXEffect> m_Effect;
};
