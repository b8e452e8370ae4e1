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
CSceneNode* MakeStretched(const char* textureName, CTextureWrapper* texture, const GFXRect& rect)
{
    SmartPtr<CBackgroundNode> node(new (std::nothrow) CBackgroundNode());
    if (!node) {
        return nullptr;
    }
    // Upright before Set: the quad Set uploads is then the right way round.
    node->SetUpright(1);
    node->SetFitFlag(0);
    // A name the resource manager does not know still makes the node (it
    // warns and draws nothing): the view keeps its layering either way.
    // Without a name Set keeps the texture given.
    node->UseTexture(texture);
    if (FAILED(node->Set(&rect, texture != nullptr ? nullptr : textureName, 0))) {
        return nullptr;
    }
    return node.Detach();
}
} // namespace

CSceneNode* CreateBackgroundNodeFromImage(const char* imageName, const GFXRect& rect)
{
    if (imageName == nullptr || imageName[0] == '\0') {
        return nullptr;
    }
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    {
        CResourceManagerRef resources;
        if (resources.Get() != nullptr) {
            SmartPtr<CTextureWrapper> texture;
            texture.Attach(resources.Get()->GetTexture(imageName, true, true));
            if (texture) {
                imageWidth = texture->GetImageWidth();
                imageHeight = texture->GetImageHeight();
            }
        }
    }
    // A texture still loading has no size yet: the file's header has it,
    // so the choice is the same whether the graphics thread loaded it or not.
    if (imageWidth == 0 || imageHeight == 0) {
        const char* path = FindResourceFilePath(imageName);
        std::error_code error;
        SImageInfo info;
        if (path != nullptr && std::filesystem::is_regular_file(path, error) &&
            SUCCEEDED(GetImageInfoFromFile(path, info))) {
            imageWidth = info.width;
            imageHeight = info.height;
        }
    }
    const bool known = imageWidth > 0 && imageHeight > 0;
    const bool smaller = known && (int64_t(imageWidth) < int64_t(rect.right) - rect.left ||
                                   int64_t(imageHeight) < int64_t(rect.bottom) - rect.top);
    if (!smaller) {
        return MakeStretched(imageName, nullptr, rect);
    }
    SmartPtr<CTiledBackgroundNode> tiled(new (std::nothrow) CTiledBackgroundNode());
    if (!tiled || FAILED(tiled->Set(&rect, imageName))) {
        return nullptr;
    }
    return tiled.Detach();
}

CSceneNode* CreateBackgroundNodeFromTexture(CTextureWrapper* texture, const GFXRect& rect)
{
    if (texture == nullptr) {
        return nullptr;
    }
    return MakeStretched(nullptr, texture, rect);
}
