/*
 * Checks how a texture object takes its size, format, name and content from the annotations of one
 * effect parameter, and how a render target set holds such textures in its slots. Most tests go
 * through MakeTexture, which writes a small effect, hands its parameter and wrapper to a new
 * texture and calls Init. The tests then look at the texture's getters, the handle's description,
 * the device's call records and the log. Pixels are not compared.
 */
#include "engine/DXSasEngine/DXSASTexture.h"

#include "engine/DXSasEngine/DXSASRenderTargetSet.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/DXSasEngine/DXSASTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class DXSASTextureTest : public DXSASTestBase
{
protected:
    // A texture for the one parameter "Target" of type, semantic and annotations.
    SmartPtr<CDXSASTexture> MakeTexture(const std::string& type, const std::string& semantic,
                                        const std::string& annotations, HRESULT expected = S_OK)
    {
        // The semantic attribute is left out when the string is empty, so such a texture comes
        // from a parameter that has no semantic rather than an empty one.
        m_Wrapper = MakeEffect("<Parameter name=\"Target\" type=\"" + type + "\"" +
                               (semantic.empty() ? "" : " semantic=\"" + semantic + "\"") + ">" + annotations +
                               "</Parameter>");
        SmartPtr<CDXSASTexture> texture;
        texture.Attach(CreateDXSASTexture());
        // Parameter and wrapper have to be in place before Init, which works from both of them.
        texture->SetParameter(Parameter(m_Wrapper.Get(), "Target").Get());
        texture->SetEffectWrapper(m_Wrapper.Get());
        // A mismatch does not stop the helper: the texture is returned after a failed Init too, so
        // that tests can read what it had worked out by then.
        EXPECT_EQ(texture->Init(m_Engine.Get()), expected);
        return texture;
    }

    // Annotation elements of the effect text.
    static std::string Float(const char* name, const char* value, int columns = 1)
    {
        // columns has to match the count of numbers in value, as in "0.5 0.25" with 2.
        return std::string("<Annotation name=\"") + name + "\" type=\"float\" columns=\"" + std::to_string(columns) +
               "\" value=\"" + value + "\"/>";
    }

    static std::string Text(const char* name, const char* value)
    {
        return std::string("<Annotation name=\"") + name + "\" type=\"string\" value=\"" + value + "\"/>";
    }

    // The effect of the latest MakeTexture call, kept so that a test can make further textures
    // from the same parameter. The next call replaces it.
    SmartPtr<CEffectWrapper> m_Wrapper;
};
} // namespace

TEST_F(DXSASTextureTest, TargetSizesFromTheAnnotations)
{
    struct SCase
    {
        const char* name;
        std::string annotations;
        float width;
        float height;
    };
    // Ratios multiply the 1024 x 768 viewport, per axis when two are given: 1024 * 0.5 = 512 and
    // 768 * 0.25 = 192. maxsize limits the longer side and keeps the proportions: 1024 x 768 is
    // scaled by 512 / 1024 to 512 x 384, and 256 x 1024 by the same half to 128 x 512.
    const SCase cases[] = {
        {"viewport ratio 0.5", Float("viewportratio", "0.5"), 512, 384},
        {"ratio -1 counts as 1", Float("viewportratio", "-1"), 1024, 768},
        {"ratio per axis", Float("ViewportRatio", "0.5 0.25", 2), 512, 192},
        {"maxsize on the width",
         Float("width", "1024") + Float("height", "768") + Float("maxsize", "512"), 512,
         384},
        {"maxsize on the height",
         Float("width", "256") + Float("height", "1024") + Float("maxsize", "512"), 128,
         512},
        {"dimensions", Float("dimensions", "256 128", 2), 256, 128},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CDXSASTexture> texture = MakeTexture("texture2D", "RenderColorTarget", c.annotations);
        EXPECT_FLOAT_EQ(texture->GetWidth(), c.width);
        EXPECT_FLOAT_EQ(texture->GetHeight(), c.height);
        EXPECT_EQ(texture->IsRenderTarget(), 1);
        SmartPtr<CTextureWrapper> handle;
        handle.Attach(texture->GetTextureWrapper());
        // Ends the test here when there is no handle, since the next lines read through it.
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->GetDescription().width, uint32_t(c.width));
        EXPECT_EQ(handle->GetDescription().height, uint32_t(c.height));
    }
}

TEST_F(DXSASTextureTest, FormatsLevelsAndDepths)
{
    // Both names for the level count are given with different values, and the 5 of "levels" is the
    // one that must come out, not the 3 of "miplevels".
    SmartPtr<CDXSASTexture> levels = MakeTexture(
        "texture2D", "RenderColorTarget",
        Float("miplevels", "3") + Float("levels", "5") + Text("format", "x8r8g8b8"));
    EXPECT_FLOAT_EQ(levels->GetMipLevels(), 5.0f);
    EXPECT_EQ(levels->GetFormat(), 22u);

    // Two values of "dimensions" leave the depth unset.
    SmartPtr<CDXSASTexture> flat =
        MakeTexture("texture2D", "RenderColorTarget", Float("dimensions", "256 128", 2));
    EXPECT_FLOAT_EQ(flat->GetDepth(), CDXSASTexture::UNSET_SIZE);

    // With no format annotation a depth target falls back to D24S8; the D16 case below shows that
    // an annotation replaces that default.
    SmartPtr<CDXSASTexture> depth = MakeTexture("texture2D", "RenderDepthStencilTarget", "");
    EXPECT_EQ(depth->GetFormat(), GFXFMT_D24S8);
    SmartPtr<CDepthStencilSurfaceWrapper> surface;
    surface.Attach(depth->GetDepthStencilSurface());
    EXPECT_TRUE(surface);
    SmartPtr<CDXSASTexture> d16 =
        MakeTexture("texture2D", "RenderDepthStencilTarget", Text("format", "D16"));
    EXPECT_EQ(d16->GetFormat(), GFXFMT_D16);

    // A volume target given no depth is asked for with one slice rather
    // than none; the device, like Direct3D 9's, draws into no volume.
    CTestLog log;
    // The parameter is of the plain type "texture", so it is the ResourceType annotation that
    // makes it a volume.
    SmartPtr<CDXSASTexture> volume = MakeTexture(
        "texture", "RenderColorTarget",
        Text("ResourceType", "volume") + Float("width", "16") + Float("height", "8"),
        E_FAIL);
    EXPECT_EQ(volume->GetTextureType(), 9);
    EXPECT_FLOAT_EQ(volume->GetDepth(), 1.0f);
    // The name is built from file title, parameter name and sizes, here 16 x 8 with a depth of 1,
    // and ends in the format number 21, which is a8r8g8b8.
    EXPECT_EQ(log.Count("DXSASVolumeTexture_Test_Target_16_8_1_1_21"), 1u);
    EXPECT_EQ(log.Count("CDXSASTexture ERROR: Failed to create volume target texture"), 1u);
}

TEST_F(DXSASTextureTest, BadAnnotationsFailInitWithTheirLine)
{
    CTestLog log;
    MakeTexture("texture2D", "", Text("format", "A9R9G9B9"), E_FAIL);
    EXPECT_EQ(log.Count("CDXSASTexture ERROR: Could not find texture format for parameter in Init: Target"), 1u);
    // A plain "texture" parameter needs its kind from an annotation, and "4d" names none.
    MakeTexture("texture", "", Text("TextureType", "4d"), E_FAIL);
    EXPECT_EQ(log.Count("CDXSASTexture ERROR: Could not determine texture type for parameter: Target"), 1u);
    // The engine's base path goes before the resource name.
    m_Engine->SetBasePath("gfx/");
    SmartPtr<CDXSASTexture> missing =
        MakeTexture("texture2D", "", Text("ResourceName", "noise.dds"), E_FAIL);
    EXPECT_EQ(missing->GetResourceName(), "gfx/noise.dds");
    EXPECT_EQ(log.Count("Failed to load texture specified by resource name: gfx/noise.dds"), 1u);
    // The log has been open since the first texture, so a count of one also shows that the bad
    // format and the bad type did not log this line.
    EXPECT_EQ(log.Count("CDXSASTexture ERROR: InitTargets failed for parameter: Target"), 1u);
    SmartPtr<CTextureWrapper> none;
    none.Attach(missing->GetTextureWrapper());
    EXPECT_FALSE(none);
}

TEST_F(DXSASTextureTest, SingleSampledTargetsAndSharedNames)
{
    // The device does not multisample: no multisampled surface.
    SmartPtr<CDXSASTexture> first = MakeTexture("texture2D", "RenderColorTarget", Float("width", "64") +
                                                                                       Float("height", "64"));
    EXPECT_EQ(first->IsMultisampled(), 0);
    SmartPtr<CRenderTargetSurfaceWrapper> surface;
    surface.Attach(first->GetRenderTargetSurface());
    EXPECT_FALSE(surface);
    // With no multisampled surface to resolve from, the call reports failure instead of passing as
    // a success that did nothing.
    EXPECT_EQ(first->ResolveMultisample(), E_FAIL);

    // A second texture of the same file and parameter reaches the same target.
    SmartPtr<CDXSASTexture> second;
    // Made by hand because MakeTexture would write the file again and replace m_Wrapper; this way
    // both textures come from the same loaded effect.
    second.Attach(CreateDXSASTexture());
    second->SetParameter(Parameter(m_Wrapper.Get(), "Target").Get());
    second->SetEffectWrapper(m_Wrapper.Get());
    ASSERT_EQ(second->Init(m_Engine.Get()), S_OK);
    SmartPtr<CTextureWrapper> a;
    SmartPtr<CTextureWrapper> b;
    a.Attach(first->GetTextureWrapper());
    b.Attach(second->GetTextureWrapper());
    // Compares the pointers: it is one shared handle, not two with equal descriptions.
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(first->BindToEffect(), S_OK);
}

TEST_F(DXSASTextureTest, TextureFunctionsFillGeneratedTextures)
{
    // CDATA lets the function's source stand in the XML without escaping its special characters.
    const char* function = R"(<TextureFunction name="Ramp"><![CDATA[
vec4 Ramp(vec3 position, vec3 texelSize) { return vec4(position.x, position.y, 0.0, 1.0); }
]]></TextureFunction>)";
    // Target names the function that exists, Wrong one that the effect does not have.
    m_Wrapper = MakeEffect(std::string(function) + "<Parameter name=\"Target\" type=\"texture2D\">" +
                           Text("function", "Ramp") + Float("dimensions", "32 16", 2) +
                           "</Parameter><Parameter name=\"Wrong\" type=\"texture2D\">" +
                           Text("function", "Missing") + "</Parameter>");
    SmartPtr<CDXSASTexture> texture;
    texture.Attach(CreateDXSASTexture());
    texture->SetParameter(Parameter(m_Wrapper.Get(), "Target").Get());
    texture->SetEffectWrapper(m_Wrapper.Get());
    // Clears what setting up has recorded, so that the counts below belong to Init alone.
    device->ResetCallRecords();
    ASSERT_EQ(texture->Init(m_Engine.Get()), S_OK);
    // One quad drawn into the texture, and the frame's target given back.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE_UP).count, 1u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE_UP).result, S_OK);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_RENDER_TARGET).count, 2u);
    SmartPtr<CTextureWrapper> handle;
    handle.Attach(texture->GetTextureWrapper());
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->GetName(), "DXSASTexture_Test_Target_32_16_1_21");

    CTestLog log;
    SmartPtr<CDXSASTexture> wrong;
    wrong.Attach(CreateDXSASTexture());
    wrong->SetParameter(Parameter(m_Wrapper.Get(), "Wrong").Get());
    wrong->SetEffectWrapper(m_Wrapper.Get());
    EXPECT_EQ(wrong->Init(m_Engine.Get()), E_FAIL);
    // The counts search for pieces of the log text, so just the fixed start of this line is given.
    EXPECT_EQ(log.Count("DirectX Shader Compiler Error ("), 1u);
    EXPECT_EQ(log.Count("no texture function Missing."), 1u);
    EXPECT_EQ(log.Count("CDXSASTexture ERROR: Failed to compile shader: "), 1u);
}

TEST_F(DXSASTextureTest, RenderTargetSetSlots)
{
    SmartPtr<CDXSASRenderTargetSet> set;
    set.Attach(CreateDXSASRenderTargetSet());
    // With four slots, 3 is the last valid index and 4 the first invalid one; both are tried
    // below.
    ASSERT_EQ(set->GetTargetCount(), 4u);
    SmartPtr<CDXSASTexture> texture = MakeTexture("texture2D", "RenderColorTarget", "");
    EXPECT_EQ(set->SetTextureTarget(3, texture.Get()), 1);
    EXPECT_EQ(texture->GetRefCount(), 3);   // the registry's, ours and the set's
    CTestLog log;
    EXPECT_EQ(set->SetTextureTarget(4, texture.Get()), 0);
    EXPECT_EQ(log.Count("CDXSASRenderTargetSet ERROR: Invalid target index passed to SetTextureTarget"), 1u);
    // Reading a bad index gives null without a log line, unlike writing to one, which logs an
    // error.
    EXPECT_EQ(set->GetTextureTarget(4), nullptr);
    EXPECT_EQ(log.Count("GetTextureTarget"), 0u);

    SmartPtr<CDXSASRenderTargetSet> copy;
    copy.Attach(CreateDXSASRenderTargetSet());
    copy->CopyFrom(set.Get());
    SmartPtr<CDXSASTexture> copied;
    copied.Attach(copy->GetTextureTarget(3));
    // The copy holds the same texture object, not a duplicate of it.
    EXPECT_EQ(copied.Get(), texture.Get());
    // Copying from null is allowed and leaves the slot empty.
    copy->CopyFrom(nullptr);
    EXPECT_EQ(copy->GetTextureTarget(3), nullptr);
}
