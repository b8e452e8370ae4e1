#pragma once

#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <memory>
#include <string>
#include <vector>

class CCheckTexture;
class CDrawManager;
class IGFXAllocateHierarchy;
class IGFXAnimationController;
class IGFXMesh;
class IGFXMeshContainer;
class IGFXTransformFrame;
class IGFXWorkingPalette;
class IRenderer;

// The skinned picture: Gfx/Samples/SkinnedStrip.x loaded as a frame
// hierarchy with its animation controller, "Bend" on track 0 alone, posed
// half a second in (the tip turned by 45 degrees about the joint), drawn
// with its materials' textures, unlit, seen straight on. Draw blends the
// skinned containers on the CPU (SoftwareSkin.h); DrawOnDevice has the
// device skin the same pose by indexed vertex blending, and the two
// pictures check each other.
//
// Threads: graphics thread only.
class CStripPicture
{
public:
    CStripPicture();
    ~CStripPicture();
    CStripPicture(const CStripPicture&) = delete;
    CStripPicture& operator=(const CStripPicture&) = delete;

    // Each failure has logged its "ERROR: " line.
    HRESULT Load(CDrawManager& drawManager, IRenderer& renderer, const std::string& installFolder);
    // Inside BeginScene/EndScene; aspect: width over height.
    HRESULT Draw(IRenderer& renderer, float aspect);
    // The same, the container's own skinned mesh drawn with each bone
    // combination's palette in the device's world matrices (each bone's
    // offset times its frame's combined matrix) and indexed vertex blending
    // on; the blend states are put back after.
    HRESULT DrawOnDevice(IRenderer& renderer, float aspect);
    // After the device's reset: the textures are filled again.
    HRESULT OnDeviceReset(IRenderer& renderer);

private:
    struct SPart
    {
        SmartPtr<IGFXMeshContainer> container;
        SmartPtr<IGFXMesh> posed;                              // the CPU-skinned copy
        std::vector<std::unique_ptr<CCheckTexture>> textures;   // one a material
    };

    HRESULT Pose();
    void SetUpView(IRenderer& renderer, float aspect) const;
    // The subset's texture (a reference) bound to stage 0, or none.
    static void BindSubsetTexture(IRenderer& renderer, const SPart& part, uint32_t subset);
    HRESULT AddPart(CDrawManager& drawManager, IRenderer& renderer, const std::string& installFolder,
                    IGFXMeshContainer* container);

    SmartPtr<IGFXWorkingPalette> m_Palette;
    SmartPtr<IGFXAllocateHierarchy> m_Allocator;
    SmartPtr<IGFXTransformFrame> m_Root;
    SmartPtr<IGFXAnimationController> m_Controller;
    std::vector<SPart> m_Parts;
};
