/*
 * Runs the engine's Direct3D 9 wrappers for surfaces, textures, input layouts and
 * render-to-surface against the recording null device. The tests make a device object, wrap it,
 * work through the wrapper and then compare what the device saw or now has bound. Reference counts
 * matter throughout: the device refuses a reset while a default-pool object or its back buffer is
 * held, so the order of the Release calls before ResetDevice is part of what is tested. Wrappers
 * made with new get their first reference from the test's own AddRef, matched by a Release at the
 * end.
 */
#include "engine/Renderer/Direct3D9/DeviceRenderToSurface.h"
#include "engine/Renderer/Direct3D9/GFXInputLayout9.h"
#include "engine/Renderer/Direct3D9/GFXRenderToSurface9.h"
#include "engine/Renderer/Direct3D9/GFXSurface9.h"
#include "engine/Renderer/Direct3D9/GFXTexture9.h"

#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/gfx/GfxResult.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Renderer/Direct3D9/NullRendererFixture.h"

#include <gtest/gtest.h>

#include <memory>

TEST_F(NullRendererTest, BackBufferAndRenderTargetComeAsSurfaceObjects)
{
    MakeDevice();
    IGFXSurface* backBuffer = nullptr;
    ASSERT_EQ(renderer->GetBackBuffer(&backBuffer, 0, 0), S_OK);
    ASSERT_NE(backBuffer, nullptr);
    // The wrapper comes with exactly one reference, the caller's, so a single Release further down
    // is enough to let the back buffer go.
    EXPECT_EQ(backBuffer->GetRefCount(), 1);
    GFXSurfaceDesc desc;
    ASSERT_EQ(backBuffer->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.width, 1024u);
    EXPECT_EQ(desc.format, 22u);

    IGFXSurface* target = nullptr;
    ASSERT_EQ(renderer->GetRenderTarget(0, &target), S_OK);
    // Binding the wrapper that GetRenderTarget just returned still reaches the device as a call;
    // it is not skipped as already bound.
    ASSERT_EQ(renderer->SetRenderTarget(0, target), S_OK);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_RENDER_TARGET).count, 1u);

    // The device refuses a reset while its back buffer is held; once the
    // objects are gone it resets.
    target->Release();
    backBuffer->Release();
    EXPECT_EQ(renderer->ResetDevice(), S_OK);

    // MakeDevice ran without a depth buffer, so there is no surface to hand out. The caller gets
    // the device's own error code, a pointer that is still null and one line in the log.
    IGFXSurface* none = nullptr;
    CTestLog log;
    EXPECT_EQ(renderer->GetDepthStencilSurface(&none), platform::D3DERR_NOTFOUND);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(log.Count("Unable to create a depth stencil surface in ::GetDepthStencilSurface."), 1u);
}

TEST_F(NullRendererTest, LostDeviceResetsOnceItsDefaultPoolObjectsAreGone)
{
    MakeDevice();
    IGFXSurface* backBuffer = nullptr;
    ASSERT_EQ(renderer->GetBackBuffer(&backBuffer, 0, 0), S_OK);
    // Losing the device and ending the loss again leaves it in the state between: it is back, but
    // unusable until it has been reset. TestCooperativeLevel reports that state as
    // D3DERR_DEVICENOTRESET.
    device->SimulateDeviceLoss(true);
    device->SimulateDeviceLoss(false);
    EXPECT_EQ(device->TestCooperativeLevel(), platform::D3DERR_DEVICENOTRESET);
    // The back buffer wrapper is still held, so the reset is refused. The refusal does no lasting
    // harm: the same call succeeds after the Release.
    EXPECT_EQ(renderer->ResetDevice(), platform::D3DERR_INVALIDCALL);
    backBuffer->Release();
    EXPECT_EQ(renderer->ResetDevice(), S_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), S_OK);
}

TEST_F(NullRendererTest, TextureKindsAnswerOnlyTheirOwnOperations)
{
    MakeDevice();
    platform::IGfxTexture* flat = nullptr;
    // Zero levels asks for the full mip chain: 8x4, 4x2, 2x1 and 1x1, which are the 4 levels
    // counted below. Level 1 is therefore 4 wide.
    ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, platform::D3DFMT_A8R8G8B8, platform::D3DPOOL_MANAGED, &flat), S_OK);
    // The test has no Release of its own for flat, so it reads flat only while the wrapper is
    // alive.
    auto* texture = new CGFXTexture9(flat, GFXTEXTURE_2D);
    texture->AddRef();
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    GFXSurfaceDesc desc;
    ASSERT_EQ(texture->GetLevelDesc(1, &desc), S_OK);
    EXPECT_EQ(desc.width, 4u);
    EXPECT_EQ(desc.pool, GFXPOOL_MANAGED);
    GFXLockedRect locked;
    ASSERT_EQ(texture->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr), S_OK);
    // A row of level 0 holds 8 pixels of 4 bytes, 32 bytes in all.
    EXPECT_EQ(locked.pitch, 32);
    ASSERT_EQ(texture->UnlockRect(0), S_OK);

    // The level surface comes with a reference for the caller and has to be released apart from
    // the texture.
    IGFXSurface* level = texture->GetTextureSurfaceLevel(0);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.height, 4u);
    level->Release();

    GFXVolumeDesc volumeDesc;
    GFXBox box;
    GFXLockedBox lockedBox;
    // A 2D texture answers volume and cube calls with E_FAIL or null instead of passing them to
    // the device, so a caller has to check the result before using the output.
    EXPECT_EQ(texture->GetVolumeLevelDesc(0, &volumeDesc), E_FAIL);
    EXPECT_EQ(texture->LockBox(GFXLOCK_READ, 0, &lockedBox, &box), E_FAIL);
    EXPECT_EQ(texture->GetVolumeLevel(0), nullptr);
    EXPECT_EQ(texture->GetCubeMapSurface(GFXCUBEMAP_FACE_POSITIVE_X, 0), nullptr);
    EXPECT_EQ(texture->LockCubeRect(GFXCUBEMAP_FACE_POSITIVE_X, 0, &locked, nullptr, GFXLOCK_READ), E_FAIL);
    EXPECT_EQ(texture->GetD3DCubeTexture(), nullptr);
    texture->SetPriority(GFXPRIORITY_HIGH);
    EXPECT_EQ(texture->GetPriority(), GFXPRIORITY_HIGH);
    // The engine's priority value is translated on its way to the device, which stores its own
    // number for it, while the wrapper keeps answering in the engine's terms.
    EXPECT_EQ(flat->GetPriority(), 0xA0000000u);
    texture->Release();

    platform::IGfxCubeTexture* cube = nullptr;
    ASSERT_EQ(device->CreateCubeTexture(4, 1, 0, platform::D3DFMT_A8R8G8B8, platform::D3DPOOL_MANAGED, &cube), S_OK);
    auto* cubeTexture = new CGFXTexture9(cube, GFXTEXTURE_CUBE);
    cubeTexture->AddRef();
    // The same rule the other way round: a cube texture refuses the flat level calls and hands out
    // its surfaces by face.
    EXPECT_EQ(cubeTexture->GetTextureSurfaceLevel(0), nullptr);
    EXPECT_EQ(cubeTexture->GetLevelDesc(0, &desc), E_FAIL);
    IGFXSurface* face = cubeTexture->GetCubeMapSurface(GFXCUBEMAP_FACE_NEGATIVE_Z, 0);
    ASSERT_NE(face, nullptr);
    face->Release();
    EXPECT_EQ(cubeTexture->LockCubeRect(GFXCUBEMAP_FACE_POSITIVE_X, 0, &locked, nullptr, GFXLOCK_READ), E_FAIL);
    cubeTexture->Release();
}

TEST_F(NullRendererTest, InputLayoutKeepsItsOwnElementsAndBindsItsDeclaration)
{
    MakeDevice();
    auto elements = std::make_unique<GFXInputElement[]>(3);
    // The colour starts at byte 12 because the FLOAT3 position before it takes 3 x 4 bytes.
    elements[0] = MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0);
    elements[1] = MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_D3DCOLOR, 12);
    elements[2] = GFXInputElementEnd();
    std::vector<platform::D3DVERTEXELEMENT9> declarationElements;
    // The result counts the two real elements and leaves the end element out, the same count the
    // layout is given below.
    ASSERT_EQ(GetD3DInputLayout(&declarationElements, elements.get(), -1), 2);
    platform::IGfxVertexDeclaration* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(declarationElements.data(), &declaration), S_OK);
    auto* layout = new CGFXInputLayout9(declaration, elements.get(), 2);
    layout->AddRef();
    // Frees the list before the layout is read, so a layout that had kept the caller's pointer
    // instead of a copy would be caught here.
    elements.reset();   // the caller's list is gone

    EXPECT_EQ(layout->GetElementCount(), 2u);
    EXPECT_EQ(layout->GetElements()[1].usage, GFXDECLUSAGE_COLOR);
    // The end element is copied too, one place past the count, so the layout's list can also be
    // walked without knowing its length.
    EXPECT_TRUE(IsInputElementEnd(layout->GetElements()[2]));
    EXPECT_EQ(renderer->SetInputLayout(layout), S_OK);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_SET_VERTEX_DECLARATION).count, 1u);
    // A null layout is an error for the renderer, not a way to unbind the current one.
    EXPECT_EQ(renderer->SetInputLayout(nullptr), E_FAIL);
    layout->Release();
}

TEST_F(NullRendererTest, RenderToSurfaceDrawsIntoItsTargetAndPutsTheBackBufferBack)
{
    MakeDevice();
    platform::IGfxSurface* deviceTarget = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(64, 32, platform::D3DFMT_A8R8G8B8, platform::D3DMULTISAMPLE_NONE, 0, 0,
                                         &deviceTarget),
              S_OK);
    auto* target = new CGFXSurface9(deviceTarget);
    target->AddRef();
    CDeviceRenderToSurface* helper = nullptr;
    ASSERT_EQ(CDeviceRenderToSurface::Create(device, 64, 32, platform::D3DFMT_A8R8G8B8, true, platform::D3DFMT_D24S8,
                                             &helper),
              S_OK);
    auto* renderToSurface = new CGFXRenderToSurface9(helper);
    renderToSurface->AddRef();

    GFXRenderToSurfaceDesc desc;
    ASSERT_EQ(renderToSurface->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.width, 64u);
    EXPECT_EQ(desc.depthStencil, 1);
    EXPECT_EQ(desc.depthStencilFormat, 75u);
    void* out = nullptr;
    // A successful QueryInterface adds a reference, which the Release two lines down gives back.
    ASSERT_TRUE(renderToSurface->QueryInterface(GFXIID_RENDER_TO_SURFACE, &out));
    EXPECT_EQ(out, static_cast<IGFXRenderToSurface*>(renderToSurface));
    renderToSurface->Release();

    GFXViewport viewport;
    viewport.width = 64;
    viewport.height = 32;
    // The refused call opens no scene, so the valid BeginScene after it succeeds without an
    // EndScene between them.
    EXPECT_EQ(renderToSurface->BeginScene(target, nullptr), E_INVALIDARG);
    ASSERT_EQ(renderToSurface->BeginScene(target, &viewport), S_OK);
    platform::IGfxSurface* bound = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &bound), S_OK);
    EXPECT_EQ(bound, deviceTarget);
    // GetRenderTarget adds a reference for the caller. If it were kept, it would also block the
    // reset at the end of the test.
    bound->Release();
    EXPECT_EQ(renderer->Clear(1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0, true, true, false), S_OK);
    ASSERT_EQ(renderToSurface->EndScene(GFXFILTER_BOX), S_OK);
    // The first EndScene closed the scene, so a second one has nothing to end and must not report
    // success.
    EXPECT_NE(renderToSurface->EndScene(GFXFILTER_BOX), S_OK);

    ASSERT_EQ(device->GetRenderTarget(0, &bound), S_OK);
    EXPECT_NE(bound, deviceTarget);
    bound->Release();
    GFXViewport restored;
    ASSERT_EQ(renderer->GetViewport(&restored), S_OK);
    // BeginScene set a viewport of 64x32. The width of 1024 is the back buffer's, so the viewport
    // comes back together with the target.
    EXPECT_EQ(restored.width, 1024u);

    // Its depth surface lives in the default pool: a reset needs it gone.
    target->Release();
    EXPECT_EQ(renderer->ResetDevice(), platform::D3DERR_INVALIDCALL);
    // OnLostDevice drops the helper's depth surface and OnResetDevice prepares the helper for use
    // again, so the two have to stand on either side of the reset.
    ASSERT_EQ(renderToSurface->OnLostDevice(), S_OK);
    EXPECT_EQ(renderer->ResetDevice(), S_OK);
    ASSERT_EQ(renderToSurface->OnResetDevice(), S_OK);
    renderToSurface->Release();
}

TEST_F(NullRendererTest, RenderToSurfaceDrawsAPlainTextureLevelThroughARenderTargetOfItsOwn)
{
    MakeDevice();
    platform::IGfxTexture* texture = nullptr;
    // A dynamic texture without render target usage, so its level cannot be bound as a target
    // directly.
    ASSERT_EQ(device->CreateTexture(64, 32, 1, platform::D3DUSAGE_DYNAMIC, platform::D3DFMT_A8R8G8B8,
                                    platform::D3DPOOL_DEFAULT, &texture),
              S_OK);
    platform::IGfxSurface* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), S_OK);
    auto* target = new CGFXSurface9(level);   // takes over the level's reference
    target->AddRef();
    CDeviceRenderToSurface* helper = nullptr;
    ASSERT_EQ(CDeviceRenderToSurface::Create(device, 64, 32, platform::D3DFMT_A8R8G8B8, true, platform::D3DFMT_D16,
                                             &helper),
              S_OK);
    auto* renderToSurface = new CGFXRenderToSurface9(helper);
    renderToSurface->AddRef();
    GFXViewport viewport;
    viewport.width = 64;
    viewport.height = 32;
    platform::IGfxSurface* backBuffer = nullptr;
    // This pointer is kept to compare against after each scene. It is a reference to the back
    // buffer, so it has to be released before the reset below.
    ASSERT_EQ(device->GetRenderTarget(0, &backBuffer), S_OK);

    // The device refuses a plain surface as its target: the scene goes to
    // a render target of the helper's own, copied over at the end.
    for (int scene = 0; scene < 2; ++scene) {
        // The second round shows that the first left the helper ready for another scene on the
        // same target.
        SCOPED_TRACE(scene);
        ASSERT_EQ(renderToSurface->BeginScene(target, &viewport), S_OK);
        platform::IGfxSurface* bound = nullptr;
        ASSERT_EQ(device->GetRenderTarget(0, &bound), S_OK);
        EXPECT_NE(bound, level);
        EXPECT_NE(bound, backBuffer);
        platform::D3DSURFACE_DESC desc;
        ASSERT_EQ(bound->GetDesc(&desc), S_OK);
        EXPECT_EQ(desc.Width, 64u);
        EXPECT_NE(desc.Usage & platform::D3DUSAGE_RENDERTARGET, 0u);
        bound->Release();
        // The count is taken just before EndScene, so exactly one copy has to come from ending
        // this scene.
        const uint32_t copies = device->GetCall(platform::NULL_CALL_STRETCH_RECT).count;
        ASSERT_EQ(renderToSurface->EndScene(GFXFILTER_NONE), S_OK);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_STRETCH_RECT).count, copies + 1);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_STRETCH_RECT).result, S_OK);
        ASSERT_EQ(device->GetRenderTarget(0, &bound), S_OK);
        EXPECT_EQ(bound, backBuffer);
        bound->Release();
    }
    backBuffer->Release();
    target->Release();
    texture->Release();
    // The stand-in lives in the default pool: a reset needs it gone.
    EXPECT_EQ(renderer->ResetDevice(), platform::D3DERR_INVALIDCALL);
    ASSERT_EQ(renderToSurface->OnLostDevice(), S_OK);
    EXPECT_EQ(renderer->ResetDevice(), S_OK);
    renderToSurface->Release();
}
