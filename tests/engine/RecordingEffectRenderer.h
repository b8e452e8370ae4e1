/*
 * Takes the place of the effect renderer during a test: constructing it registers it through
 * SetEffectRenderer, and effects that submit to the global renderer then fill its lists.
 * Submissions stay in call order and are read back through the accessors. Overrides with nothing
 * to record answer a fixed value or echo their argument.
 */
#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/EffectBeamSegmentData.h"
#include "engine/EffectParticleData.h"
#include "engine/IEffectRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

// An effect renderer that keeps what the effects submit, names copied (the
// records only borrow them), and answers a room of its choosing. Installed
// as the global renderer for the life of the object.
class CRecordingEffectRenderer : public CCoreUnknownImpl<IEffectRenderer>
{
public:
    // In a stored record the three name pointers inside data are null; read the names from the
    // strings beside it. The colour interpolation texture's name is not kept.
    struct SParticle
    {
        SEffectParticleData data;
        std::string technique;
        std::string textureName;
    };
    // Of a beam's names only the technique is kept.
    struct SSegment
    {
        SEffectBeamSegmentData data;
        std::string technique;
    };

    // Kept alive: it lives on the test's stack whatever the global does
    // with its count.
    CRecordingEffectRenderer()
    {
        SetKeepAlive(1);
        SetEffectRenderer(this);
    }
    // Leaves no global renderer at all, not the one installed before, so the lifetimes of two such
    // objects should not overlap.
    ~CRecordingEffectRenderer() override { SetEffectRenderer(nullptr); }
    CRecordingEffectRenderer(const CRecordingEffectRenderer&) = delete;
    CRecordingEffectRenderer& operator=(const CRecordingEffectRenderer&) = delete;

    // Answers no interface: whatever the id, the result is false and the caller's pointer is
    // nulled.
    bool QueryInterface(uint32_t, void** out) override
    {
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }
    HRESULT Initialize(const char*, float) override { return S_OK; }
    int32_t Render(IScene* scene, int32_t) override
    {
        m_RenderedScenes.push_back(scene);
        return 0;
    }
    uint32_t Update(float) override { return 0; }
    void ClearRenderSets() override { ++m_ClearCount; }
    HRESULT Reset() override { return S_OK; }
    int32_t SubmitParticles(const SEffectParticleData& particle) override
    {
        // The strings are built here, before the borrowed pointers are cleared. A std::string
        // cannot be built from null, so a particle must carry both names.
        m_Particles.push_back({particle, particle.technique, particle.textureName});
        m_Particles.back().data.technique = nullptr;
        m_Particles.back().data.textureName = nullptr;
        m_Particles.back().data.colorInterpTextureName = nullptr;
        // Stops at 0, as an unsigned count would wrap round. A full renderer still records: after
        // SetRoom(2), three submissions leave three records and a room of 0, and each returns 1.
        if (m_Room > 0) {
            --m_Room;
        }
        return 1;
    }
    int32_t SubmitBeams(const SEffectBeamSegmentData& segment) override
    {
        m_Segments.push_back({segment, segment.technique});
        m_Segments.back().data.technique = nullptr;
        m_Segments.back().data.textureName = nullptr;
        m_Segments.back().data.colorInterpTextureName = nullptr;
        return 1;
    }
    void SetBounds(float, float, float, float) override {}
    int32_t SetDisabled(int32_t disabled) override { return disabled; }
    // Each change kept in order.
    int32_t SetSuppressed(int32_t suppressed) override
    {
        m_SuppressedChanges.push_back(suppressed);
        return suppressed;
    }
    // Follows the latest SetSuppressed call, and is 0 before the first.
    int32_t IsSuppressed() const override { return m_SuppressedChanges.empty() ? 0 : m_SuppressedChanges.back(); }
    int32_t SetPaused(int32_t paused) override { return paused; }
    int32_t IsPaused() const override { return 0; }
    uint32_t GetLargeBuffersInUse() const override { return 0; }
    uint32_t GetSmallBuffersInUse() const override { return 0; }
    uint32_t GetTinyBuffersInUse() const override { return 0; }
    void FormatLargeBufferStatistics(uint32_t, std::string&) const override {}
    void FormatSmallBufferStatistics(uint32_t, std::string&) const override {}
    void FormatTinyBufferStatistics(uint32_t, std::string&) const override {}
    // Each particle submitted takes one place.
    uint32_t GetParticleRoom() const override { return m_Room; }

    void SetRoom(uint32_t room) { m_Room = room; }
    const std::vector<SParticle>& Particles() const { return m_Particles; }
    const std::vector<SSegment>& Segments() const { return m_Segments; }
    // The scenes Render was asked for, in order (borrowed, compared only).
    const std::vector<IScene*>& RenderedScenes() const { return m_RenderedScenes; }
    uint32_t GetClearCount() const { return m_ClearCount; }
    const std::vector<int32_t>& SuppressedChanges() const { return m_SuppressedChanges; }
    // Empties the two submission lists only; the room, the rendered scenes, the clear count and
    // the suppressed changes carry on. ClearRenderSets, by contrast, is only counted and empties
    // nothing.
    void Clear()
    {
        m_Particles.clear();
        m_Segments.clear();
    }

private:
    uint32_t m_Room = 50000;
    std::vector<SParticle> m_Particles;
    std::vector<SSegment> m_Segments;
    std::vector<IScene*> m_RenderedScenes;
    uint32_t m_ClearCount = 0;
    std::vector<int32_t> m_SuppressedChanges;
};
