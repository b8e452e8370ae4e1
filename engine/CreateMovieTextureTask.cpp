/*
 * Makes one tile's texture, fills it with the tint and passes it to the movie's frame source. Each
 * outcome answers true, so the task is never retried. The generation given at construction
 * accompanies the handover, which ties the result to the movie it was made for.
 */
#include "engine/CreateMovieTextureTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MovieFrameSource.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/ResourceManager.h"

#include <utility>

namespace
{
// A 32-bit texel of ARGB lies in memory as B, G, R, A: the value itself on
// a little-endian machine.
void FillTexture(IGFXTexture* texture, uint32_t width, uint32_t height, uint32_t argb)
{
    GFXLockedRect locked;
    if (FAILED(texture->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr)) || locked.bits == nullptr ||
        locked.pitch < int32_t(width * 4)) {
        return;
    }
    // Rows are stepped by the pitch, which may exceed width * 4: with a width of 100 and a pitch
    // of 512, row 2 starts at byte 1024, not 800.
    for (uint32_t row = 0; row < height; ++row) {
        uint32_t* texel = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) +
                                                      size_t(row) * size_t(locked.pitch));
        for (uint32_t column = 0; column < width; ++column) {
            texel[column] = argb;
        }
    }
    texture->UnlockRect(0);
}
} // namespace

CCreateMovieTextureTask::CCreateMovieTextureTask(std::shared_ptr<CMovieFrameSource> source, uint32_t generation,
                                                 const SDescription& description)
    : m_Source(std::move(source)), m_Generation(generation), m_Description(description)
{
}

bool CCreateMovieTextureTask::PerformTask()
{
    // A source that has moved on to another generation no longer wants this tile, so nothing is
    // made or reported.
    if (!m_Source || !m_Source->IsCurrent(m_Generation)) {
        return true;
    }
    SmartPtr<CTextureWrapper> handle;
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        handle.Attach(resources.Get()->GetUnmanagedTexture(m_Description.name.c_str(), m_Description.width,
                                                           m_Description.height, 1, m_Description.format,
                                                           GFXACCESS_MANAGED, true, false));
    }
    SmartPtr<IGFXTexture> texture;
    if (handle) {
        // Attach takes over the reference that GetTexture gives, so it is released when this
        // method returns.
        texture.Attach(handle->GetTexture());
    }
    if (!texture) {
        // The tile stays empty: copies and draws skip it.
        EchoDebugMessage("ERROR: the movie tile texture %s (%ux%u) could not be made", m_Description.name.c_str(),
                         unsigned(m_Description.width), unsigned(m_Description.height));
        // The failure is reported too, with the last flag: if the final tile cannot be made, the
        // source still learns that no more will come.
        m_Source->SetTileTexture(m_Generation, m_Description.index, nullptr, m_Description.last);
        return true;
    }
    FillTexture(texture.Get(), m_Description.width, m_Description.height, m_Description.tintArgb);
    // Handed over only after the fill, so the source does not receive a texture with undefined
    // texels.
    m_Source->SetTileTexture(m_Generation, m_Description.index, handle.Get(), m_Description.last);
    return true;
}
