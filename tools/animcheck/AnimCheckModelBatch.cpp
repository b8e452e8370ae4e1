/*
 * Stores a world matrix and an alpha for each instance and hands them to the drawing code in one
 * of two forms. AddInstance fills two parallel vectors, and a full batch passes the instance on to
 * an overflow batch of the same class. UpdateInstanceBuffer packs the vectors into records in a
 * vertex buffer, while FillInstanceArrays copies one call's share into constant arrays.
 */
#include "tools/animcheck/AnimCheckModelBatch.h"

#include "engine/Batching/BatchMappedBuffer.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// Column c of a row-vector matrix: what a position (x, y, z, 1) is dotted
// with to give world coordinate c.
void WriteAnimCheckColumn(float* out, const GFXMatrix& world, uint32_t column)
{
    // Column 0 takes m[0], m[4], m[8] and m[12], so the fourth float is the translation along that
    // axis.
    for (uint32_t row = 0; row < 4; ++row) {
        out[row] = world.m[row * 4 + column];
    }
}

// The base's instance record: three columns, three unused four-float
// values, the alpha.
constexpr uint32_t ANIMCHECK_RECORD_FLOATS = 25;
} // namespace

CAnimCheckModelBatch* CAnimCheckModelBatch::Create(const char* effectFileName)
{
    auto* batch = new (std::nothrow) CAnimCheckModelBatch();
    if (batch == nullptr) {
        return nullptr;
    }
    // A new batch starts at count 0; this is the caller's reference.
    batch->AddRef();
    batch->SetEffectFileName(effectFileName);
    return batch;
}

void CAnimCheckModelBatch::AddInstance(const GFXMatrix& world, float alpha)
{
    if (IsUpdated() != 0 || GetScene() == nullptr) {
        return;
    }
    // The base's count is the truth: a cleared batch starts over.
    m_Worlds.resize(GetInstanceCount());
    // Both vectors are cut to the same length, so one index names the same instance in each.
    m_AlphaValues.resize(GetInstanceCount());
    if (GetInstanceCount() < GetCapacity()) {
        m_Worlds.push_back(world);
        m_AlphaValues.push_back(alpha);
        SetInstanceCount(GetInstanceCount() + 1);
        return;
    }
    // The cast holds because CreateOverflowBatch makes this very class. With a capacity of 32, the
    // 33rd instance becomes the first of the next batch; if none can be made, it is dropped.
    auto* overflow = static_cast<CAnimCheckModelBatch*>(GetOrCreateOverflow());
    if (overflow != nullptr) {
        overflow->AddInstance(world, alpha);
    }
}

int32_t CAnimCheckModelBatch::UpdateInstanceBuffer()
{
    CVertexBufferWrapper* buffer = GetInstanceBuffer();
    const uint32_t count = std::min<uint32_t>(GetInstanceCount(), uint32_t(m_Worlds.size()));
    if (buffer == nullptr || count == 0) {
        return 0;
    }
    // Discarding gives up the old contents, so every record up to count is written again.
    CBatchMappedBuffer mapped(buffer->GetBuffer(), GFXLOCK_WRITE_DISCARD);
    if (mapped.Data() == nullptr || mapped.Size() < count * GetInstanceStride() ||
        GetInstanceStride() < ANIMCHECK_RECORD_FLOATS * sizeof(float)) {
        return 0;
    }
    for (uint32_t index = 0; index < count; ++index) {
        // Floats 0 to 11 take the columns, 12 to 23 stay zero and 24 is the alpha: 100 bytes.
        // Records lie a full stride apart, which may be more than that.
        float record[ANIMCHECK_RECORD_FLOATS] = {};
        for (uint32_t column = 0; column < 3; ++column) {
            WriteAnimCheckColumn(record + column * 4, m_Worlds[index], column);
        }
        record[ANIMCHECK_RECORD_FLOATS - 1] = m_AlphaValues[index];
        std::memcpy(mapped.Data() + size_t(index) * GetInstanceStride(), record, sizeof(record));
    }
    return 0;
}

void CAnimCheckModelBatch::FillInstanceArrays(uint32_t first)
{
    const uint32_t count = std::min<uint32_t>(GetInstanceCount(), uint32_t(m_Worlds.size()));
    float* alphas = GetAlphas();
    // The last call may be partly filled: with 20 per call, 32 instances and first at 20, only
    // slots 0 to 11 are written.
    for (uint32_t at = 0; at < GetInstancesPerCall() && first + at < count; ++at) {
        for (uint32_t column = 0; column < 3; ++column) {
            float* values = GetMatrixColumn(column);
            if (values != nullptr) {
                WriteAnimCheckColumn(values + at * 4, m_Worlds[first + at], column);
            }
        }
        if (alphas != nullptr) {
            alphas[at] = m_AlphaValues[first + at];
        }
    }
}

CSceneNodeBatch* CAnimCheckModelBatch::CreateOverflowBatch()
{
    // At count 0: the chain takes the reference.
    auto* made = new (std::nothrow) CAnimCheckModelBatch();
    if (made != nullptr) {
        CopySettingsTo(*made);
    }
    return made;
}
