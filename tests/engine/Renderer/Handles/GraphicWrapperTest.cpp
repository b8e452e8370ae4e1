/*
 * Takes the resource handles through creation, device loss and reset, and checks a few parts that
 * need no device. A handle owns its device object and drops it at the loss if it lives in the
 * default pool; ValidateDevice then resets the device and has the handles make their objects
 * again. An object that someone else still holds blocks the reset, so the tests release theirs
 * before it, except where the refusal is the point. Call records show what was created and the log
 * shows which warnings came.
 */
#include "engine/Renderer/Handles/GraphicWrapper.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/3DFontWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/IRendererSettings.h"
#include "engine/ResourceManager.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "platform/gfx/GfxResult.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The handle's name is part of the logged text, so the test that counts this line has to call its
// buffer Dynamic.vb.
const char* const VB_LOST_LINE =
    "The vertex buffer in vertex buffer wrapper Dynamic.vb was not fully released before resetting the device";

class HandlesTest : public NullDrawManagerTest
{
protected:
    void SetUp() override
    {
        // A cache an earlier test left (a scene makes one) has the device's
        // reset make its objects again after the buffers: the device records
        // the last creation only, so these tests start without one.
        CResourceManager::ReleaseGlobal();
        ASSERT_EQ(Start(), S_OK);
    }

    // The returned handle carries the creation's reference. Callers put it in a holder with Reset,
    // which adds one, and then release the first.
    CVertexBufferWrapper* MakeVertexBuffer(const char* name, uint32_t bytes, uint32_t access, uint32_t usage)
    {
        CVertexBufferWrapper* handle = nullptr;
        EXPECT_EQ(drawManager.CreateVertexBuffer(name, &handle, bytes, access, usage, false), S_OK);
        return handle;
    }
};
} // namespace

TEST(GraphicWrapper, SetNameSplitsTitleAndFolder)
{
    struct SCase { const char* name; const char* title; const char* folder; };
    // The title is what follows the last separator, without the extension. The folder is what
    // stands before that separator, without the separator itself. Both kinds of slash count, and a
    // name without one has an empty folder.
    const SCase cases[] = {
        {"Gfx\\Textures\\Stone.png", "Stone", "Gfx\\Textures"},
        {"Gfx/Models/Crate.x", "Crate", "Gfx/Models"},
        {"C:\\Art\\Sky.dds", "Sky", "C:\\Art"},
        {"Plain", "Plain", ""},
        {"", "", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CVertexBufferWrapper> handle(new CVertexBufferWrapper());
        handle->SetName(c.name, "extra");
        EXPECT_EQ(handle->GetName(), c.name);
        EXPECT_EQ(handle->GetFileTitle(), c.title);
        EXPECT_EQ(handle->GetFolder(), c.folder);
        EXPECT_EQ(handle->GetExtraText(), "extra");
    }
}

TEST_F(HandlesTest, HeldDynamicBufferLogsAtTheLossAndComesBackAsItWas)
{
    const uint32_t usage = GFXUSAGE_WRITEONLY;
    SmartPtr<CVertexBufferWrapper> handle;
    handle.Reset(MakeVertexBuffer("Dynamic.vb", 4096, GFXBUFFERACCESS_DYNAMIC, usage));
    handle->Release();   // the holder keeps the creation's reference
    ASSERT_TRUE(handle);
    ASSERT_TRUE(handle->IsLoaded());
    EXPECT_TRUE(handle->IsDynamic());

    CTestLog log;
    // Someone still holds the buffer when the loss comes.
    IGFXBuffer* held = handle->GetBuffer();
    LoseDevice();
    // The loss is passed on by hand here, to look at the handle between the loss and the reset.
    handle->OnDeviceLost();
    EXPECT_EQ(log.Count(VB_LOST_LINE), 1u);
    EXPECT_FALSE(handle->IsLoaded());
    EXPECT_EQ(held->GetRefCount(), 1);   // the handle let go of its own reference
    held->Release();                     // the device refuses a reset while it is held

    // Resets the device and also brings the handle's buffer back, with no call on the handle
    // itself.
    ASSERT_EQ(drawManager.ValidateDevice(), S_OK);
    ASSERT_TRUE(handle->IsLoaded());
    // Made again in the default pool with the dynamic usage it had.
    const platform::SNullGfxCallRecord& call = device->GetCall(platform::NULL_CALL_CREATE_RESOURCE);
    EXPECT_EQ(call.args[0], uint32_t(platform::D3DRTYPE_VERTEXBUFFER));
    EXPECT_EQ(call.args[1], uint32_t(platform::D3DPOOL_DEFAULT));
    // The handle was given only the write-only usage; the dynamic flag follows from the dynamic
    // access it was created with.
    EXPECT_EQ(call.args[2], platform::D3DUSAGE_DYNAMIC | platform::D3DUSAGE_WRITEONLY);
    IGFXBuffer* remade = handle->GetBuffer();
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->GetSize(), 4096u);
    remade->Release();
}

TEST_F(HandlesTest, StaticBufferIgnoresTheLoss)
{
    SmartPtr<CIndexBufferWrapper> handle;
    CIndexBufferWrapper* made = nullptr;
    ASSERT_EQ(drawManager.CreateIndexBuffer("Static.ib", &made, 600, false, GFXBUFFERACCESS_STATIC, 0, false), S_OK);
    handle.Reset(made);
    made->Release();
    // The indices are 16-bit, so 600 bytes hold 300 of them.
    EXPECT_EQ(handle->GetIndexCount(), 300u);
    // Held across the reset on purpose: while this reference lives, no new buffer can take the
    // same address, so equal pointers below prove that the buffer is the same one.
    IGFXBuffer* before = handle->GetBuffer();

    LoseDevice();
    ASSERT_EQ(drawManager.ValidateDevice(), S_OK);   // a managed buffer does not block the reset
    EXPECT_TRUE(handle->IsLoaded());
    IGFXBuffer* after = handle->GetBuffer();
    EXPECT_EQ(after, before);
    after->Release();
    before->Release();
}

TEST_F(HandlesTest, CreateResourceOnALoadedHandle)
{
    SmartPtr<CVertexBufferWrapper> buffer;
    buffer.Reset(MakeVertexBuffer("Loaded.vb", 64, GFXBUFFERACCESS_STATIC, 0));
    buffer->Release();
    const uint32_t creations = device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count;
    EXPECT_EQ(buffer->CreateResource(), S_OK);
    // Asking a loaded buffer handle to create itself succeeds without touching the device, so the
    // object and its contents stay.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count, creations);

    SmartPtr<CInputLayoutWrapper> layout(new CInputLayoutWrapper());
    // Marks the layout as loaded without making anything. Unlike the buffer handle above, a loaded
    // layout answers another creation with E_FAIL.
    layout->SetLoaded(true);
    EXPECT_EQ(layout->CreateResource(), E_FAIL);
}

TEST_F(HandlesTest, FailedCreationsAnswerTheirResult)
{
    // A layout the device refuses (stream 16 is past the last one) and a
    // text mesh in a face no font file carries: each handle answers that
    // failure, not success, and stays unloaded.
    const GFXInputElement elements[] = {MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0, 16),
                                        GFXInputElementEnd()};
    SmartPtr<CInputLayoutWrapper> layout(new CInputLayoutWrapper());
    layout->SetName("Layout");
    layout->SetElements(elements, -1);
    // The end element is not counted, and the stream number is not looked at yet: the bad stream
    // shows only when the device is asked.
    EXPECT_EQ(layout->GetElementCount(), 1);
    EXPECT_TRUE(FAILED(layout->CreateResource()));
    EXPECT_FALSE(layout->IsLoaded());

    SmartPtr<C3DFontWrapper> text(new C3DFontWrapper());
    text->SetName("Title", "Serif");
    text->SetText("Sundermoor", 0.01f, 0.2f);
    EXPECT_TRUE(FAILED(text->CreateResource()));
    EXPECT_FALSE(text->IsLoaded());

    // A failed creation of a new handle leaves no handle behind.
    CVertexBufferWrapper* none = nullptr;
    // A size of 0 makes the creation fail.
    EXPECT_TRUE(FAILED(drawManager.CreateVertexBuffer("Empty.vb", &none, 0, GFXBUFFERACCESS_DYNAMIC, 0, false)));
    EXPECT_EQ(none, nullptr);

    // A sprite is made on the device; after a loss its handle makes it again.
    SmartPtr<CSpriteWrapper> sprite(new CSpriteWrapper());
    sprite->SetName("Sprite");
    EXPECT_EQ(sprite->CreateResource(), S_OK);
    EXPECT_TRUE(sprite->IsLoaded());
    // Loss and reset are passed to the handle directly, without losing the device, so the sprite's
    // part is tested alone.
    sprite->OnDeviceLost();
    EXPECT_FALSE(sprite->IsLoaded());
    EXPECT_EQ(sprite->OnDeviceReset(), S_OK);
    SmartPtr<ICoreUnknown> object;
    object.Attach(sprite->GetSprite());
    EXPECT_TRUE(object);
}

TEST_F(HandlesTest, RenderTargetIsMadeAgainAfterTheReset)
{
    // What a reset makes by itself (the device's own surfaces).
    uint32_t creations = device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count;
    LoseDevice();
    ASSERT_EQ(drawManager.ValidateDevice(), S_OK);
    const uint32_t resetCreations = device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count - creations;

    SmartPtr<CRenderTargetSurfaceWrapper> target(new CRenderTargetSurfaceWrapper());
    target->SetName("Target");
    target->SetSize(256, 128);
    ASSERT_EQ(target->CreateResource(), S_OK);
    ASSERT_TRUE(target->IsLoaded());
    creations = device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count;

    LoseDevice();
    ASSERT_EQ(drawManager.ValidateDevice(), S_OK);   // the reset was not refused: the target let go first
    EXPECT_TRUE(target->IsLoaded());
    // Exactly one creation more than a bare reset makes, so the target was made again once and not
    // twice.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).count, creations + resetCreations + 1);
    // The record keeps the last creation, which here is the target's surface.
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_CREATE_RESOURCE).args[0], uint32_t(platform::D3DRTYPE_SURFACE));
}

TEST_F(HandlesTest, HeldDefaultPoolObjectMakesTheResetFailAndTheProgramQuit)
{
    SmartPtr<CVertexBufferWrapper> handle;
    handle.Reset(MakeVertexBuffer("Dynamic.vb", 256, GFXBUFFERACCESS_DYNAMIC, 0));
    handle->Release();
    IGFXBuffer* held = handle->GetBuffer();   // never let go: every reset is refused

    CTestLog log;
    LoseDevice();
    // The handle lets go of its own reference, but the one in held keeps the buffer alive, so no
    // attempt can succeed. ValidateDevice logs 50 attempts, then gives up with a single error line
    // and asks the program to quit.
    EXPECT_EQ(drawManager.ValidateDevice(), E_FAIL);
    EXPECT_EQ(log.Count("ValidateDevice::Reset"), 50u);
    EXPECT_EQ(log.Count("DX Error: "), 1u);
    EXPECT_EQ(log.Count("Device is now ready"), 0u);
    EXPECT_TRUE(drawManager.IsDeviceLost() || device->TestCooperativeLevel() != S_OK);
    platform::SMessage message;
    bool quit = false;
    // Reads the queue to its end and removes each message, so the quit message does not stay
    // behind for a later test.
    while (platform::PeekMessage(message, true)) {
        quit = quit || message.message == platform::WM_QUIT;
    }
    EXPECT_TRUE(quit);
    held->Release();
}

TEST_F(HandlesTest, CreationOffTheGraphicsThreadWarnsAndGoesOn)
{
    const CGraphicsThreadFaultsAllowed allowed;
    // Makes another thread the recorded graphics thread, which puts the test's own thread in the
    // wrong. The join makes sure the record is in place before the buffer is created.
    std::thread([] { RecordGraphicsThread(); }).join();
    CTestLog log;
    SmartPtr<CVertexBufferWrapper> handle;
    handle.Reset(MakeVertexBuffer("Other.vb", 64, GFXBUFFERACCESS_STATIC, 0));
    handle->Release();
    // Makes this thread the graphics thread again before the handle is destroyed and before later
    // tests run.
    RecordGraphicsThread();
    EXPECT_TRUE(handle->IsLoaded());
    // The expected text stops before the file's path, which differs from one build folder to
    // another.
    EXPECT_NE(log.Read().find("GFX-THREAD WARNING: Function marked as gfx thread only is being used in a different "
                              "thread in file: "),
              std::string::npos);
}

TEST(TexturePainterBuffer, RegistryKeepsOnlyWhatIsHeld)
{
    InitializeTexturePainterBuffers();
    CTexturePainterBuffer* kept = CreateTexturePainterBuffer("kept");
    CTexturePainterBuffer* dropped = CreateTexturePainterBuffer("dropped");
    ASSERT_EQ(GetTexturePainterBufferCount(), 2u);
    dropped->Release();
    CollectTexturePainterBuffers();
    CollectTexturePainterBuffers();
    // The buffer the test released is gone from the registry, while the one it still holds stays.
    EXPECT_EQ(GetTexturePainterBufferCount(), 1u);

    STextureTileStrip* strip = kept->GetStrip();
    strip->vertices.resize(2);
    strip->vertices[1].x = 7.0f;
    // The counts are set apart from the arrays, so a strip's arrays and its counts have to be kept
    // in step by whoever fills them.
    strip->vertexCount = 2;
    strip->indices16 = {3, 0xFFFF};
    strip->indexCount = 2;
    TextureTileVertex vertex;
    kept->GetVertex(1, &vertex);
    EXPECT_EQ(vertex.x, 7.0f);
    // Index 2 is past the two vertices. The call overwrites the 7 left from the read before with
    // an empty vertex instead of leaving it there.
    kept->GetVertex(2, &vertex);
    EXPECT_EQ(vertex.x, 0.0f);
    // 0xFFFF is a valid 16-bit index and comes back as 65535. A missing index answers 0xFFFFFFFF,
    // so the two cannot be confused.
    EXPECT_EQ(kept->GetIndex(1), 0xFFFFu);
    EXPECT_EQ(kept->GetIndex(2), 0xFFFFFFFFu);
    // A long strip's indices are read from its 32-bit array.
    strip->indices32 = {3, 70000};
    // 70000 does not fit in 16 bits. The 16-bit array is still filled, so this also shows that the
    // 32-bit one is preferred when it has entries.
    EXPECT_EQ(kept->GetIndex(1), 70000u);

    CTestLog log;
    // The shutdown reports the buffer that is still held, by name. The test's own reference stays
    // valid after it and is released last.
    ShutdownTexturePainterBuffers();
    EXPECT_EQ(log.Count("LEAK: CTexturePainterBuffer: kept"), 1u);
    kept->Release();
}

TEST(SpriteWrapper, ReleaseWarnsOfExtraReferences)
{
    // A bare object that counts references and offers no interface, enough for the handle to hold
    // and release without a device.
    class CSprite : public CCoreUnknownImpl<ICoreUnknown>
    {
    public:
        bool QueryInterface(uint32_t, void** out) override
        {
            *out = nullptr;
            return false;
        }
    };
    SmartPtr<CSpriteWrapper> handle(new CSpriteWrapper());
    handle->SetName("Cursor");
    CSprite* sprite = new CSprite();
    // Two references belong to the test and are released at its end. The handle has one of its
    // own, which it drops at the loss and does not count among the extra ones.
    sprite->AddRef();
    sprite->AddRef();
    handle->SetSprite(sprite);
    EXPECT_TRUE(handle->IsLoaded());
    CTestLog log;
    handle->OnDeviceLost();
    EXPECT_EQ(log.Count("WARNING: The sprite Cursor has 2 extra refs when unloaded"), 1u);
    EXPECT_FALSE(handle->IsLoaded());
    sprite->Release();
    sprite->Release();
}
