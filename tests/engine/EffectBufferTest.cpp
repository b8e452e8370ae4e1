/*
 * Drives CEffectBuffer through filling, uploading, expiring and drawing, and compares counts,
 * uploaded bytes and the floats read back from its data buffer with values worked out by hand.
 * Records are offered through a cursor that the buffer moves past what it consumed, and come back
 * in device form, 18 floats for a particle or a beam vertex. An upload is a task: normally it is
 * done by the time the add returns, but between HoldTasks and RunTasks it stays queued, which is
 * how the pending state is reached. The draw test passes in a stub technique whose passes note the
 * stream frequencies as they begin.
 */
#include "engine/EffectBuffer.h"

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/EffectBufferTasks.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "tests/engine/EffectRendererFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Direct3D 9 flag for the stream with the shared geometry. The low bits hold the instance count,
// so seven instances read as 0x40000007.
constexpr uint32_t BUFFER_TEST_INDEXED_DATA = 0x40000000u;
// The instance-data flag with a step of one: stream 1 moves on by one record for each instance.
constexpr uint32_t BUFFER_TEST_INSTANCE_ONE = 0x80000001u;

// A pass that notes the stream frequencies the draw inside it sees.
class CBufferTestPass : public CCoreUnknownImpl<IGFXEffectPass>
{
public:
    bool QueryInterface(uint32_t, void** out) override
    {
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }
    void SetName(const char*) override {}
    const char* GetName() const override { return "BufferTestPass"; }
    uint32_t GetComponentKind() const override { return GFXCOMPONENT_PASS; }
    HRESULT BeginPass() override
    {
        // Both start at zero, so a query that wrote nothing is noted as 0. Reading them here means
        // the frequencies must be set before the pass begins.
        uint32_t frequency0 = 0;
        uint32_t frequency1 = 0;
        GetDrawManager()->GetStreamSourceFrequency(0, &frequency0);
        GetDrawManager()->GetStreamSourceFrequency(1, &frequency1);
        seen.push_back({frequency0, frequency1});
        return S_OK;
    }
    HRESULT EndPass() override { return S_OK; }
    HRESULT GetDesc(GFXPassDesc*) override { return E_NOTIMPL; }

    // One entry for each BeginPass, stream 0 first. It is not cleared between draws, so a test
    // that counts entries needs a fresh technique.
    std::vector<std::pair<uint32_t, uint32_t>> seen;
};

// Two such passes, so "a draw a pass" is seen to hold.
class CBufferTestTechnique : public CCoreUnknownImpl<IGFXEffectTechnique>
{
public:
    CBufferTestTechnique()
    {
        for (auto& pass : passes) {
            pass.Reset(new CBufferTestPass());
        }
    }
    bool QueryInterface(uint32_t, void** out) override
    {
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }
    void SetName(const char*) override {}
    const char* GetName() const override { return "BufferTestTechnique"; }
    uint32_t GetComponentKind() const override { return GFXCOMPONENT_TECHNIQUE; }
    HRESULT Begin(uint32_t) override { return S_OK; }
    HRESULT End() override { return S_OK; }
    HRESULT GetDesc(GFXTechniqueDesc*) override { return E_NOTIMPL; }
    // Past the second pass the result is null. Without addRef the pointer is borrowed and the
    // technique's own reference keeps it alive.
    IGFXEffectPass* GetPass(uint32_t index, bool addRef) override
    {
        if (index >= 2) {
            return nullptr;
        }
        if (addRef) {
            passes[index]->AddRef();
        }
        return passes[index].Get();
    }
    // Has to agree with the size of passes and with the bound in GetPass.
    uint32_t GetPassCount() const override { return 2; }
    HRESULT CommitChanges() override { return S_OK; }

    SmartPtr<CBufferTestPass> passes[2];
};
} // namespace

class EffectBufferTest : public EffectRendererTest
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a fixture
    // that did not start.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(Start())); }

    // Capacity and the dynamic flag are set first, so they are in place when CreateBuffers runs.
    // Here 0 gives a buffer that takes particles and 1 one that takes beam segments. A failed
    // creation is reported, but the buffer is still returned.
    static SmartPtr<CEffectBuffer> MakeBuffer(uint32_t capacity, int32_t dynamic)
    {
        SmartPtr<CEffectBuffer> buffer(new CEffectBuffer());
        buffer->SetCapacity(capacity);
        buffer->SetDynamic(dynamic);
        EXPECT_EQ(buffer->CreateBuffers(), S_OK);
        return buffer;
    }

    static std::vector<SEffectParticleRecord> Particles(size_t count, float spawnTime, float lifetime)
    {
        std::vector<SEffectParticleRecord> records(count);
        for (size_t index = 0; index < count; ++index) {
            const SEffectParticleData data = MakeParticle(0, float(index), 0.0f, spawnTime, lifetime);
            // A byte copy between two types: their fields must lie at the same offsets, and the
            // source must be at least as large as the record.
            std::memcpy(&records[index], &data, sizeof(SEffectParticleRecord));
        }
        return records;
    }

    // These segments count their life from clock 0, so with a lifetime of 1 they are alive at 0.5
    // and dead at 1.0.
    static std::vector<SEffectSegmentRecord> Segments(size_t count, float lifetime)
    {
        std::vector<SEffectSegmentRecord> records(count);
        for (size_t index = 0; index < count; ++index) {
            const SEffectBeamSegmentData data = MakeSegment(0, float(index), 0.0f, 0.0f, lifetime);
            std::memcpy(&records[index], &data, sizeof(SEffectSegmentRecord));
        }
        return records;
    }
};

TEST_F(EffectBufferTest, TakesOnlyWhatFitsAndNothingWhileAnUploadIsPending)
{
    SmartPtr<CEffectBuffer> buffer = MakeBuffer(50, 0);
    ASSERT_NE(buffer->GetDataBuffer(), nullptr);
    const std::vector<SEffectParticleRecord> forty = Particles(40, 0.0f, 5.0f);
    size_t cursor = 0;
    // The counter is a running total, not one buffer's own, so the test takes a difference: 40
    // particles of 18 four-byte floats are 2880 bytes.
    const uint64_t bytesBefore = GetEffectBufferBytesUploaded();
    buffer->AddParticles(forty, cursor, 0.0f);
    EXPECT_EQ(cursor, 40u);
    // The whole array goes up at each upload.
    EXPECT_EQ(GetEffectBufferBytesUploaded() - bytesBefore, 40u * 72u);

    // 40 held: of 25 offered from position 5 on, 10 fit.
    const std::vector<SEffectParticleRecord> thirty = Particles(30, 0.0f, 5.0f);
    cursor = 5;
    buffer->AddParticles(thirty, cursor, 0.0f);
    // Five skipped plus ten taken. The cursor marks the first record left over, so a caller can
    // offer the rest to another buffer.
    EXPECT_EQ(cursor, 15u);
    EXPECT_EQ(buffer->GetParticleCount(), 50u);
    EXPECT_EQ(buffer->GetUploadedCount(), 50u);

    // Full: nothing more.
    buffer->AddParticles(thirty, cursor, 0.0f);
    EXPECT_EQ(cursor, 15u);

    // An upload still queued keeps the buffer from being refilled.
    SmartPtr<CEffectBuffer> second = MakeBuffer(50, 0);
    HoldTasks();
    cursor = 0;
    second->AddParticles(forty, cursor, 0.0f);
    EXPECT_EQ(second->IsUploadPending(), 1);
    // Held and uploaded are separate counts: the records are taken at once, but this one goes from
    // 0 to 40 when the queued task runs.
    EXPECT_EQ(second->GetUploadedCount(), 0u);
    size_t again = 0;
    second->AddParticles(forty, again, 0.0f);
    EXPECT_EQ(again, 0u);
    RunTasks();
    EXPECT_EQ(second->IsUploadPending(), 0);
    EXPECT_EQ(second->GetUploadedCount(), 40u);

    // A beam buffer takes no particles, a particle buffer no segments.
    SmartPtr<CEffectBuffer> beams = MakeBuffer(25, 1);
    cursor = 0;
    beams->AddParticles(forty, cursor, 0.0f);
    EXPECT_EQ(cursor, 0u);
    const std::vector<SEffectSegmentRecord> segments = Segments(3, 1.0f);
    // The cursor is still 0 from the refused add. This buffer has ten free places and no pending
    // upload, so it is the kind of record that is turned away.
    second->AddBeams(segments, cursor, 0.0f);
    EXPECT_EQ(cursor, 0u);
}

TEST_F(EffectBufferTest, WritesTheScaleRateAndTheStripIntegersAsUnsignedFloats)
{
    SmartPtr<CEffectBuffer> buffer = MakeBuffer(50, 0);
    std::vector<SEffectParticleRecord> records = Particles(2, 0.5f, 4.0f);
    records[0].startScale = 1.0f;
    records[0].endScale = 3.0f;
    // Frame 0xFFFFFFFF and the rate of -1 share one bit pattern. Read as unsigned it is
    // 4294967295, which a float rounds to 4294967296; a signed conversion would give -1.
    records[0].stripFrame = 0xFFFFFFFFu;
    records[0].texturesInStrip = 4;
    records[0].stripFps = -1;
    // A particle that lives no time gets no rate, rather than an infinity.
    records[1].lifetime = 0.0f;
    records[1].endScale = 5.0f;
    size_t cursor = 0;
    buffer->AddParticles(records, cursor, 0.0f);

    // 36 floats cover both particles. The second starts at float 18, so its scale rate is at 18 +
    // 12.
    const std::vector<float> device = ReadDataBuffer(*buffer, 36);
    EXPECT_FLOAT_EQ(device[0], 0.0f);        // position unchanged
    EXPECT_FLOAT_EQ(device[9], 0.5f);        // spawn time
    EXPECT_FLOAT_EQ(device[10], 4.0f);       // lifetime
    EXPECT_FLOAT_EQ(device[11], 1.0f);       // start scale
    EXPECT_FLOAT_EQ(device[12], 0.5f);       // (3 - 1) / 4 at offset 48
    EXPECT_FLOAT_EQ(device[15], 4294967296.0f);
    EXPECT_FLOAT_EQ(device[16], 4.0f);
    EXPECT_FLOAT_EQ(device[17], 4294967296.0f);
    EXPECT_FLOAT_EQ(device[18 + 12], 0.0f);
}

TEST_F(EffectBufferTest, ExpireRemovesTheDeadInOrderButNeverWhileAnUploadIsPending)
{
    SmartPtr<CEffectBuffer> buffer = MakeBuffer(50, 0);
    std::vector<SEffectParticleRecord> records = Particles(3, 0.0f, 1.0f);
    // Lifetimes of 1, 3 and 2 are out of order on purpose of the check: filling the gap with the
    // last particle would leave 2 before 3, while closing it in order leaves 3 before 2.
    records[1].lifetime = 3.0f;
    records[2].lifetime = 2.0f;
    size_t cursor = 0;
    buffer->AddParticles(records, cursor, 0.0f);

    // At 1.0 the first has died (clock >= spawn + lifetime); the others keep their order.
    EXPECT_EQ(buffer->Expire(1.0f), 0);
    ASSERT_EQ(buffer->GetParticleCount(), 2u);
    float particle[18];
    ASSERT_TRUE(buffer->GetDeviceParticle(0, particle));
    EXPECT_FLOAT_EQ(particle[10], 3.0f);
    ASSERT_TRUE(buffer->GetDeviceParticle(1, particle));
    EXPECT_FLOAT_EQ(particle[10], 2.0f);

    // All dead, but the upload of a refill is still queued: not empty yet.
    HoldTasks();
    std::vector<SEffectParticleRecord> more = Particles(1, 0.0f, 1.0f);
    cursor = 0;
    buffer->AddParticles(more, cursor, 0.0f);
    // Expire returns 1 once the buffer is empty. The two survivors and the new particle are all
    // past their time at 10.0, but the queued upload keeps all three; the same call after RunTasks
    // removes them.
    EXPECT_EQ(buffer->Expire(10.0f), 0);
    EXPECT_EQ(buffer->GetParticleCount(), 3u);
    RunTasks();
    EXPECT_EQ(buffer->Expire(10.0f), 1);
    EXPECT_EQ(buffer->GetParticleCount(), 0u);

    // Segments die the same way.
    SmartPtr<CEffectBuffer> beams = MakeBuffer(25, 1);
    const std::vector<SEffectSegmentRecord> segments = Segments(2, 1.0f);
    cursor = 0;
    beams->AddBeams(segments, cursor, 0.0f);
    EXPECT_EQ(beams->Expire(0.5f), 0);
    EXPECT_EQ(beams->Expire(1.0f), 1);
}

TEST_F(EffectBufferTest, BeamSegmentsBecomeFourVerticesAlongTheSegment)
{
    SmartPtr<CEffectBuffer> buffer = MakeBuffer(25, 1);
    // Capacity counts segments here: 25 quads of four vertices make 100, and six indices each make
    // 150.
    EXPECT_EQ(buffer->GetVertexCount(), 100u);
    EXPECT_EQ(buffer->GetIndexCount(), 150u);
    std::vector<SEffectSegmentRecord> segments = Segments(3, 2.0f);
    auto set = [](float* v, float x, float y, float z) {
        v[0] = x;
        v[1] = y;
        v[2] = z;
    };
    set(segments[0].startPoint, 0.0f, 0.0f, 0.0f);
    set(segments[0].endPoint, 0.0f, 0.0f, 10.0f);
    set(segments[0].boltDirection, 0.0f, 0.0f, 5.0f);
    // The width goes from 2 to 1 over a lifetime of 2, so the rate at float 12 is (1 - 2) / 2 =
    // -0.5.
    segments[0].startWidth = 2.0f;
    segments[0].endWidth = 1.0f;
    // A bolt of no length has no direction; a segment that lives no time
    // is dropped, as the shader would divide by its lifetime.
    set(segments[1].boltDirection, 0.0f, 0.0f, 0.0f);
    segments[2].lifetime = 0.0f;
    size_t cursor = 0;
    buffer->AddBeams(segments, cursor, 0.0f);
    // The dropped segment is consumed too: the cursor passes all three though two are kept, so it
    // is not offered again.
    EXPECT_EQ(cursor, 3u);
    EXPECT_EQ(buffer->GetSegmentCount(), 2u);
    EXPECT_EQ(buffer->GetUploadedCount(), 2u);

    const std::vector<float> device = ReadDataBuffer(*buffer, 2 * 4 * 18);
    // The first two vertices stand at the start point and the last two at the end point. All four
    // carry the bolt direction scaled to length one, (0, 0, 5) becoming (0, 0, 1).
    const float expectedZ[4] = {0.0f, 0.0f, 10.0f, 10.0f};
    for (int vertex = 0; vertex < 4; ++vertex) {
        SCOPED_TRACE(vertex);
        const float* v = device.data() + vertex * 18;
        EXPECT_FLOAT_EQ(v[0], 0.0f);
        EXPECT_FLOAT_EQ(v[2], expectedZ[vertex]);
        EXPECT_FLOAT_EQ(v[3], 0.0f);
        EXPECT_FLOAT_EQ(v[4], 0.0f);
        EXPECT_FLOAT_EQ(v[5], 1.0f);
        EXPECT_FLOAT_EQ(v[11], 2.0f);
        EXPECT_FLOAT_EQ(v[12], -0.5f);
    }
    // The second segment follows four vertices of 18 floats. Dividing its bolt by a length of zero
    // would give NaN, which fails these comparisons.
    const float* zeroBolt = device.data() + 4 * 18;
    EXPECT_FLOAT_EQ(zeroBolt[3], 0.0f);
    EXPECT_FLOAT_EQ(zeroBolt[5], 0.0f);
}

TEST_F(EffectBufferTest, DrawInstancesParticlesAndDrawsBeamsAsTheirOwnQuads)
{
    CResourceManagerRef resources;
    SmartPtr<CInputLayoutWrapper> layout;
    layout.Attach(resources.Get()->GetInputLayout(EFFECT_BUFFER_INPUT_LAYOUT_NAME, GetEffectBufferInputElements(),
                                                  -1, true, false));
    ASSERT_TRUE(layout);
    drawManager.SetInputLayout(layout.Get());
    drawManager.SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
    device->BeginScene();

    SmartPtr<CEffectBuffer> particles = MakeBuffer(50, 0);
    const std::vector<SEffectParticleRecord> seven = Particles(7, 0.0f, 5.0f);
    size_t cursor = 0;
    particles->AddParticles(seven, cursor, 0.0f);
    SmartPtr<CBufferTestTechnique> technique(new CBufferTestTechnique());
    device->ResetCallRecords();
    particles->Draw(technique.Get());
    // A reference, not a copy: after each ResetCallRecords below, the same name shows the counts
    // of the next draw.
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
    EXPECT_EQ(draw.count, 2u);     // one draw a pass
    EXPECT_EQ(draw.args[3], 4u);   // the four corners
    EXPECT_EQ(draw.args[5], 2u);   // two triangles, repeated per instance
    // The second pass is looked at, so the frequencies must still hold after the first pass has
    // ended.
    ASSERT_EQ(technique->passes[1]->seen.size(), 1u);
    for (const auto& seen : technique->passes[1]->seen) {
        EXPECT_EQ(seen.first, 7u | BUFFER_TEST_INDEXED_DATA);
        EXPECT_EQ(seen.second, BUFFER_TEST_INSTANCE_ONE);
    }
    uint32_t frequency = 0;
    // Stream 0 has to be back at 1, or a later draw without instances would inherit the repeat
    // count.
    drawManager.GetStreamSourceFrequency(0, &frequency);
    EXPECT_EQ(frequency, 1u);

    SmartPtr<CEffectBuffer> beams = MakeBuffer(25, 1);
    const std::vector<SEffectSegmentRecord> segments = Segments(7, 5.0f);
    cursor = 0;
    beams->AddBeams(segments, cursor, 0.0f);
    SmartPtr<CBufferTestTechnique> beamTechnique(new CBufferTestTechnique());
    device->ResetCallRecords();
    beams->Draw(beamTechnique.Get());
    EXPECT_EQ(draw.count, 2u);
    // The vertex range spans the whole capacity of 25 segments, while the triangle count follows
    // the seven in use: 7 * 2 = 14. A frequency of 1 shows that nothing is instanced.
    EXPECT_EQ(draw.args[3], 100u);
    EXPECT_EQ(draw.args[5], 14u);
    ASSERT_EQ(beamTechnique->passes[0]->seen.size(), 1u);
    EXPECT_EQ(beamTechnique->passes[0]->seen[0].first, 1u);

    // Without device buffers nothing is drawn.
    beams->ReleaseBuffers();
    device->ResetCallRecords();
    // The result is 1 even though no draw is made, so it does not tell a caller whether anything
    // was drawn.
    EXPECT_EQ(beams->Draw(beamTechnique.Get()), 1);
    EXPECT_EQ(draw.count, 0u);
    device->EndScene();
}
