/*
 * Tests buffers, textures and surfaces on the null device, which keeps their contents in memory so
 * that writes can be read back. Data goes in through a lock, a fill or a copy and is checked
 * through a second lock, often by another route than the one that wrote it. Further cases cover
 * which creations and locks are refused and how a texture and its surfaces share one reference
 * count. Each test releases what it creates before the fixture lets go of the device.
 */
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/NullGfxDevice.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace
{
class GfxResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Device = new CNullGfxDevice();
        D3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = 32;
        parameters.BackBufferHeight = 32;
        ASSERT_EQ(m_Device->CreateWithParameters(parameters, 0), S_OK);
    }
    void TearDown() override { m_Device->Release(); }

    CNullGfxDevice* m_Device = nullptr;
};
} // namespace

TEST_F(GfxResourceTest, BufferLocksRoundTripAndRefuseASecondLock)
{
    IGfxIndexBuffer* buffer = nullptr;
    // 12 bytes hold six 16-bit indices.
    ASSERT_EQ(m_Device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer), S_OK);
    void* data = nullptr;
    // Offset 4 and size 4 cover bytes 4 to 7, that is indices 2 and 3, which is where the values
    // are read back below.
    ASSERT_EQ(buffer->Lock(4, 4, &data, 0), S_OK);
    const uint16_t written[2] = {7, 9};
    std::memcpy(data, written, sizeof(written));
    void* again = nullptr;
    // One lock at a time: the second is refused and the first stays valid, as its Unlock then
    // shows.
    EXPECT_EQ(buffer->Lock(0, 0, &again, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Unlock(), S_OK);
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_READONLY), S_OK);   // 0 bytes: to the end
    const uint16_t* read = static_cast<const uint16_t*>(data);
    EXPECT_EQ(read[2], 7u);
    EXPECT_EQ(read[3], 9u);
    buffer->Unlock();
    // 8 + 8 is 16, beyond the 12 bytes of the buffer. The range is refused, not shortened.
    EXPECT_EQ(buffer->Lock(8, 8, &data, 0), D3DERR_INVALIDCALL);   // past the end
    D3DINDEXBUFFER_DESC desc;
    ASSERT_EQ(buffer->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.Size, 12u);
    EXPECT_EQ(desc.Format, D3DFMT_INDEX16);
    buffer->Release();
}

TEST_F(GfxResourceTest, TextureLevelsLockByRectangleAndBox)
{
    IGfxTexture* texture = nullptr;
    // Zero levels asks for the full chain: 16x8, 8x4, 4x2, 2x1 and 1x1.
    ASSERT_EQ(m_Device->CreateTexture(16, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
    EXPECT_EQ(texture->GetLevelCount(), 5u);   // 16x8 down to 1x1
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->GetLevelDesc(2, &desc), S_OK);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Height, 2u);
    // Left, top, right, bottom, with right and bottom exclusive: two pixels wide and two high,
    // starting at x 2, y 1.
    const RECT rect{2, 1, 4, 3};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), S_OK);
    // The pitch is that of the whole level, 16 pixels of 4 bytes, even when only a part is locked.
    // The pointer, though, starts at the rectangle's corner.
    EXPECT_EQ(locked.Pitch, 64);
    static_cast<uint32_t*>(locked.pBits)[0] = 0x11223344u;
    texture->UnlockRect(0);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), S_OK);
    EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[1 * 16 + 2], 0x11223344u);
    texture->UnlockRect(0);
    // Right edge 17 is one past the width of 16.
    const RECT outside{0, 0, 17, 1};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    // Five levels are numbered 0 to 4.
    EXPECT_EQ(texture->LockRect(5, &locked, nullptr, 0), D3DERR_INVALIDCALL);

    IGfxVolumeTexture* volume = nullptr;
    ASSERT_EQ(m_Device->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED, &volume), S_OK);
    // Left, top, right, bottom, front, back: the single texel at x 1, y 1, z 3. In the whole
    // volume it lies at 3 * 16 + 1 * 4 + 1 = byte 53.
    const D3DBOX box{1, 1, 2, 2, 3, 4};
    D3DLOCKED_BOX lockedBox;
    ASSERT_EQ(volume->LockBox(0, &lockedBox, &box, 0), S_OK);
    // One byte per texel makes a row 4 bytes and a slice of four rows 16.
    EXPECT_EQ(lockedBox.RowPitch, 4);
    EXPECT_EQ(lockedBox.SlicePitch, 16);
    *static_cast<uint8_t*>(lockedBox.pBits) = 200;
    volume->UnlockBox(0);
    ASSERT_EQ(volume->LockBox(0, &lockedBox, nullptr, D3DLOCK_READONLY), S_OK);
    EXPECT_EQ(static_cast<const uint8_t*>(lockedBox.pBits)[3 * 16 + 1 * 4 + 1], 200u);
    volume->UnlockBox(0);
    texture->Release();
    volume->Release();
}

TEST_F(GfxResourceTest, CubeFacesAndLevelSurfacesShareTheTexturesCount)
{
    IGfxCubeTexture* cube = nullptr;
    ASSERT_EQ(m_Device->CreateCubeTexture(8, 2, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &cube), S_OK);
    IGfxSurface* face = nullptr;
    // Level 1 of an 8-pixel cube is 4 pixels wide. The surface is a view of the cube's memory, so
    // what is written through the face is read back through the cube.
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Z, 1, &face), S_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(face->LockRect(&locked, nullptr, 0), S_OK);
    static_cast<uint32_t*>(locked.pBits)[0] = 0xABCDEF01u;
    face->UnlockRect();
    ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 1, &locked, nullptr, D3DLOCK_READONLY), S_OK);
    EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[0], 0xABCDEF01u);
    cube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 1);
    // The face keeps the cube alive after the cube's own reference goes.
    EXPECT_EQ(cube->Release(), 1u);
    D3DSURFACE_DESC desc;
    EXPECT_EQ(face->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(face->Release(), 0u);

    IGfxTexture* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
    IGfxBaseTexture* base = texture;
    // A successful query adds a reference, which is why asTexture is released apart from texture.
    // A query for another kind of texture gives null.
    IGfxTexture* asTexture = base->QueryTexture();
    EXPECT_EQ(asTexture, texture);
    EXPECT_EQ(base->QueryCubeTexture(), nullptr);
    asTexture->Release();
    texture->Release();
}

TEST_F(GfxResourceTest, CreationRefusesWhatThePoolOrFormatCannotHold)
{
    IGfxTexture* texture = nullptr;
    struct SCase { const char* name; uint32_t width; uint32_t levels; uint32_t usage; D3DFORMAT format; D3DPOOL pool; HRESULT result; };
    // Arguments that contradict each other or exceed a limit give D3DERR_INVALIDCALL, while a
    // format the device does not offer gives D3DERR_NOTAVAILABLE.
    const SCase cases[] = {
        {"render target outside the default pool", 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"dynamic and managed", 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"automatic mipmaps with levels", 8, 3, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"zero width", 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"beyond the caps", 16385, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
        {"unknown format", 8, 1, 0, 12345, D3DPOOL_MANAGED, D3DERR_NOTAVAILABLE},
        {"palette format", 8, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, D3DERR_NOTAVAILABLE},
        {"DXT", 8, 0, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, S_OK},
        {"render target", 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, S_OK},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_Device->CreateTexture(c.width, 8, c.levels, c.usage, c.format, c.pool, &texture), c.result);
        // Ties the pointer to the result: set on success, null on failure.
        EXPECT_EQ(texture != nullptr, SUCCEEDED(c.result));
        if (texture != nullptr) {
            texture->Release();
            // Cleared so that a failing case after a successful one does not find the old pointer.
            texture = nullptr;
        }
    }
}

TEST_F(GfxResourceTest, OnlyMemoryTheCallerMayTouchIsLockable)
{
    IGfxTexture* gpuTexture = nullptr;
    // A default-pool texture without the dynamic usage lives out of the caller's reach.
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &gpuTexture), S_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(gpuTexture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    gpuTexture->Release();

    IGfxTexture* dxt = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &dxt), S_OK);
    // DXT formats store blocks of 4x4 pixels, so a rectangle must start and end on multiples of 4.
    // Left edge 2 would cut through a block.
    const RECT offGrid{2, 0, 6, 4};
    EXPECT_EQ(dxt->LockRect(0, &locked, &offGrid, 0), D3DERR_INVALIDCALL);
    const RECT onGrid{4, 4, 8, 8};
    ASSERT_EQ(dxt->LockRect(0, &locked, &onGrid, 0), S_OK);
    EXPECT_EQ(locked.Pitch, 16);   // two 8-byte blocks a row
    dxt->UnlockRect(0);
    dxt->Release();

    IGfxSurface* depth = nullptr;
    ASSERT_EQ(m_Device->CreateDepthStencilSurface(8, 8, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, 0, &depth), S_OK);
    EXPECT_EQ(depth->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    depth->Release();
    IGfxSurface* multisampled = nullptr;
    // Asked for as lockable by the 1, but its 4 samples a pixel rule out a lock all the same.
    ASSERT_EQ(m_Device->CreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, 4, 0, 1, &multisampled), S_OK);
    EXPECT_EQ(multisampled->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    multisampled->Release();

    IGfxSurface* plain = nullptr;
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &plain), S_OK);
    EXPECT_EQ(plain->LockRect(&locked, nullptr, 0), S_OK);
    plain->UnlockRect();
    plain->Release();
}

TEST_F(GfxResourceTest, ColorFillAndUpdateSurfaceMoveTheMemoryCopy)
{
    IGfxSurface* target = nullptr;
    ASSERT_EQ(m_Device->CreateRenderTarget(4, 4, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, 1, &target), S_OK);
    const RECT corner{2, 2, 4, 4};
    // Fills the lower right 2x2 pixels. Reading back the last pixel and the first shows that the
    // fill reached its corner and left the rest alone.
    EXPECT_EQ(m_Device->ColorFill(target, &corner, 0xFF00FF00u), S_OK);
    IGfxSurface* copy = nullptr;
    ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy), S_OK);
    // The target's pixels are fetched into a system-memory surface of the same size and format,
    // and are examined there.
    ASSERT_EQ(m_Device->GetRenderTargetData(target, copy), S_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, 0), S_OK);
    const uint32_t* pixels = static_cast<const uint32_t*>(locked.pBits);
    EXPECT_EQ(pixels[3 * 4 + 3], 0xFF00FF00u);
    EXPECT_EQ(pixels[0], 0u);
    // Changes only the copy in system memory; the target does not see it until UpdateSurface.
    static_cast<uint32_t*>(locked.pBits)[0] = 0xFF0000FFu;
    copy->UnlockRect();
    // The destination's left and top. The copy's pixel (0, 0) therefore lands at (1, 0) in the
    // target.
    const int32_t point[2] = {1, 0};
    const RECT first{0, 0, 1, 1};
    EXPECT_EQ(m_Device->UpdateSurface(copy, &first, target, point), S_OK);
    // Overwrites the copy with the target's contents, so the value found at index 1 must have
    // passed through the target.
    EXPECT_EQ(m_Device->GetRenderTargetData(target, copy), S_OK);
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[1], 0xFF0000FFu);
    copy->UnlockRect();
    // Copies go from system memory to the default pool, never the other way.
    EXPECT_EQ(m_Device->UpdateSurface(target, nullptr, copy, nullptr), D3DERR_INVALIDCALL);
    copy->Release();
    target->Release();
}
