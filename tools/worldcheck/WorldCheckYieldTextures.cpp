/*
 * Turns a list of picture names into textures registered under those same names, in two stages.
 * The queueing call copies the names into a task and hands it to the draw manager; when the task
 * is performed, each name is looked up, decoded, converted to 32-bit texels and copied into a
 * texture of the picture's size. A name that fails leaves the others unaffected, and its failure
 * does not reach whoever queued the list.
 */
#include "tools/worldcheck/WorldCheckYieldTextures.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageCodecs.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/ResourceManager.h"
#include "platform/gfx/GfxTypes.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The picture of the name as 32-bit texels; false, warned of, when it is
// missing or will not decode.
bool ReadWorldCheckYieldPicture(const std::string& name, CImage& image)
{
    const char* path = FindResourceFilePath(name.c_str());
    // A stream cannot be opened from a null pointer, so an empty path stands in and the null test
    // below settles that case.
    std::ifstream file(path != nullptr ? path : "", std::ios::binary);
    if (path == nullptr || !file) {
        EchoDebugMessage("WARNING: worldcheck: no picture %s for the tile-yield billboards", name.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CImage read;
    // Decoding keeps its own image, and the conversion then brings the texels to four bytes each,
    // which the row copy in FillWorldCheckYieldTexture counts on.
    if (FAILED(ReadPngImage(bytes.data(), bytes.size(), name.c_str(), read)) ||
        FAILED(ConvertImage(read, platform::D3DFMT_A8R8G8B8, image))) {
        EchoDebugMessage("WARNING: worldcheck: the picture %s for the tile-yield billboards will not read",
                         name.c_str());
        return false;
    }
    return true;
}

bool FillWorldCheckYieldTexture(const std::string& name)
{
    CImage image;
    if (!ReadWorldCheckYieldPicture(name, image)) {
        return false;
    }
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return false;
    }
    const SImageLevel level = image.GetLevel(0, 0);
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(resources.Get()->GetUnmanagedTexture(name.c_str(), level.width, level.height, 1, GFXFMT_A8R8G8B8,
                                                        GFXACCESS_MANAGED, true, false));
    SmartPtr<IGFXTexture> device;
    if (texture) {
        device.Attach(texture->GetTexture());
    }
    GFXLockedRect locked;
    if (!device || FAILED(device->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr)) || locked.bits == nullptr) {
        EchoDebugMessage("WARNING: worldcheck: no texture %s for the tile-yield billboards", name.c_str());
        return false;
    }
    // Copied row by row because the two pitches may differ. A picture 50 texels wide copies 200
    // bytes a row; with a locked pitch of 256, row 2 starts at byte 512 in the texture but at 400
    // in a tightly packed picture.
    for (uint32_t row = 0; row < level.height; ++row) {
        std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch),
                    level.data + size_t(row) * level.rowPitch, size_t(level.width) * 4);
    }
    device->UnlockRect(0);
    return true;
}

class CWorldCheckYieldTextureTask : public CDrawManagerTask
{
public:
    explicit CWorldCheckYieldTextureTask(std::vector<std::string> names) : m_Names(std::move(names)) {}
    const char* GetTaskName() const override { return "WorldCheckYieldTextureTask"; }
    // Done at its first pass: a picture that fails now fails every time.
    bool PerformTask() override
    {
        for (const std::string& name : m_Names) {
            // The result is dropped on purpose, so one bad picture does not stop the names after
            // it.
            FillWorldCheckYieldTexture(name);
        }
        return true;
    }

private:
    std::vector<std::string> m_Names;
};
} // namespace

bool QueueWorldCheckYieldTextures(const char* const* names, int count)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: worldcheck: no draw manager for the tile-yield textures");
        return false;
    }
    // The task runs later, so it owns copies and the caller's array need not outlive this call.
    // Each of the first count entries must be non-null; a count of zero still queues a task, which
    // does nothing.
    std::vector<std::string> list;
    for (int index = 0; index < count; ++index) {
        list.emplace_back(names[index]);
    }
    SmartPtr<CWorldCheckYieldTextureTask> task(new CWorldCheckYieldTextureTask(std::move(list)));
    drawManager->AddTask(task.Get());
    // True means queued, not that any texture has been filled.
    return true;
}
