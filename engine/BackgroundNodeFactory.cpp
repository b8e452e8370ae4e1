/*
 * Builds background nodes, either stretched over their rectangle or tiled across it, and
 * optionally hangs them under a parent. The stretched kinds share MakeStretched, which takes a
 * texture name or a ready texture. The fitting variant first finds the image's size and tiles only
 * when the rectangle exceeds it.
 */
#include "engine/BackgroundNodeFactory.h"

#include "engine/BackgroundNode.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/TiledBackgroundNode.h"

#include <filesystem>
#include <new>
#include <system_error>

namespace
{
// Null only when allocation or Set fails. Set merely warns about an unknown texture name, so such
// a node is still returned, without a texture. On failure the smart pointer drops the node; on
// success Detach passes its reference on.
CSceneNode* MakeStretched(const char* textureName, CTextureWrapper* texture, const GFXRect& rect, int32_t mode)
{
    SmartPtr<CBackgroundNode> node(new (std::nothrow) CBackgroundNode());
    if (!node) {
        return nullptr;
    }
    // Upright before Set: the quad Set uploads is then the right way round.
    node->SetUpright(1);
    // Without a name Set keeps the texture given.
    node->UseTexture(texture);
    if (FAILED(node->Set(&rect, texture != nullptr ? nullptr : textureName, mode))) {
        return nullptr;
    }
    return node.Detach();
}

// The node, under the parent when one is given.
CSceneNode* PlaceUnder(CSceneNode* parent, CSceneNode* node)
{
    if (parent != nullptr && node != nullptr) {
        parent->AddChild(node);
    }
    return node;
}
} // namespace

CSceneNode* CreateBackgroundNode(CSceneNode* parent, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 const char* textureName, int32_t mode)
{
    if (textureName == nullptr || textureName[0] == '\0') {
        return nullptr;
    }
    return PlaceUnder(parent, MakeStretched(textureName, nullptr, GFXRect{left, top, right, bottom}, mode));
}

CSceneNode* CreateFittingBackgroundNode(CSceneNode* parent, int32_t left, int32_t top, int32_t right,
                                        int32_t bottom, const char* textureName)
{
    if (textureName == nullptr || textureName[0] == '\0') {
        return nullptr;
    }
    uint32_t imageWidth = 0;
    // The scope lets go of the manager and the texture once the size is read; the node built later
    // looks the texture up by name again.
    uint32_t imageHeight = 0;
    {
        CResourceManagerRef resources;
        if (resources.Get() == nullptr) {
            return nullptr;
        }
        // Attach takes over the reference GetTexture returned without adding another. A name that
        // yields no texture ends here with null.
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(resources.Get()->GetTexture(textureName, true, true));
        if (!texture) {
            return nullptr;
        }
        imageWidth = texture->GetImageWidth();
        imageHeight = texture->GetImageHeight();
    }
    // A texture still loading has no size yet: the file's header has it,
    // so the choice is the same whether the graphics thread loaded it or not.
    if (imageWidth == 0 || imageHeight == 0) {
        const char* path = FindResourceFilePath(textureName);
        std::error_code error;
        SImageInfo info;
        // The error_code overload reports a file system error as false instead of throwing.
        if (path != nullptr && std::filesystem::is_regular_file(path, error) &&
            SUCCEEDED(GetImageInfoFromFile(path, info))) {
            imageWidth = info.width;
            imageHeight = info.height;
        }
    }
    const GFXRect rect{left, top, right, bottom};
    const bool known = imageWidth > 0 && imageHeight > 0;
    // Exceeding the image in one direction is enough: an 800 x 200 rectangle tiles a 256 x 256
    // image, while a 256 x 256 one stretches it. The subtraction is done in 64 bits because
    // extreme edges could overflow 32.
    const bool larger = known && (int64_t(right) - left > int64_t(imageWidth) ||
                                  int64_t(bottom) - top > int64_t(imageHeight));
    // An unknown size also counts as not larger, so the image is stretched.
    if (!larger) {
        return PlaceUnder(parent, MakeStretched(textureName, nullptr, rect, 1));
    }
    SmartPtr<CTiledBackgroundNode> tiled(new (std::nothrow) CTiledBackgroundNode());
    if (!tiled || FAILED(tiled->Set(&rect, textureName))) {
        return nullptr;
    }
    return PlaceUnder(parent, tiled.Detach());
}

// Takes no parent, so placing the node is left to the caller. The fit flag is 0, so
// FitTextureToRect would not clear the stored offsets first.
CSceneNode* CreateBackgroundNodeFromTexture(CTextureWrapper* texture, const GFXRect& rect)
{
    if (texture == nullptr) {
        return nullptr;
    }
    return MakeStretched(nullptr, texture, rect, 0);
}
