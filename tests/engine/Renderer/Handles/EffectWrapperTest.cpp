/*
 * Follows the textures bound to an effect through the loss and the reset of the device. The
 * wrapper clears both parameters at the loss; at the reset it binds the managed texture again and
 * leaves the render target's parameter empty. The test keeps the parameters but not the textures.
 */
#include "engine/Renderer/Handles/EffectWrapper.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectFactory.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EffectWrapperTest : public NullDrawManagerTest
{
protected:
    SmartPtr<IGFXTexture> MakeTexture(uint32_t access)
    {
        SmartPtr<IRenderer> renderer;
        // The renderer comes with a reference for the caller, which Attach takes over and releases
        // on return.
        renderer.Attach(drawManager.GetRenderer());
        IGFXTexture* texture = nullptr;
        EXPECT_EQ(renderer->CreateTexture(&texture, 8, 8, 1, GFXFMT_A8R8G8B8, access), S_OK);
        SmartPtr<IGFXTexture> held;
        held.Attach(texture);
        return held;
    }
};

// Whether the parameter has a texture bound now.
bool EffectParameterHoldsTexture(IGFXEffectParameter* parameter)
{
    // Starts as null because the call's result is not looked at: a failed call then counts as no
    // texture. The reference of a bound texture is given back, so asking changes nothing.
    IGFXTexture* bound = nullptr;
    parameter->GetTexture(&bound);
    if (bound == nullptr) {
        return false;
    }
    bound->Release();
    return true;
}
} // namespace

TEST_F(EffectWrapperTest, AResetGivesBackTheManagedTexturesOnly)
{
    ASSERT_EQ(Start(), S_OK);
    const std::string text = R"(<?xml version="1.0"?>
<Effect creator="test">
  <Parameter name="Target" type="texture2D"/>
  <Parameter name="Managed" type="texture2D"/>
</Effect>)";
    IGFXEffect* made = nullptr;
    ASSERT_EQ(CreateGFXEffectFromText(device, &made, text.c_str(), text.size(), "inline.fx", nullptr, 0), S_OK);
    SmartPtr<CEffectWrapper> wrapper(new CEffectWrapper());
    wrapper->SetEffect(made);
    SmartPtr<IGFXEffectParameter> target;
    target.Attach(made->GetParameterByName("Target"));
    SmartPtr<IGFXEffectParameter> managed;
    managed.Attach(made->GetParameterByName("Managed"));
    // From here on the effect is reached through the wrapper and the two parameters, so both have
    // to be fetched before this line.
    made->Release();
    // The temporary holder lives until the end of the statement. After that the test has no
    // reference to either texture, so a texture that comes back after the reset was not kept alive
    // by the test.
    target->SetTexture(MakeTexture(GFXACCESS_RENDERTARGET).Get());
    managed->SetTexture(MakeTexture(GFXACCESS_MANAGED).Get());

    EXPECT_EQ(wrapper->OnDeviceLost(), S_OK);
    EXPECT_FALSE(EffectParameterHoldsTexture(target.Get()));
    EXPECT_FALSE(EffectParameterHoldsTexture(managed.Get()));
    EXPECT_EQ(wrapper->OnDeviceReset(), S_OK);
    EXPECT_TRUE(EffectParameterHoldsTexture(managed.Get()));
    // The render target's owner binds it again.
    EXPECT_FALSE(EffectParameterHoldsTexture(target.Get()));
}
