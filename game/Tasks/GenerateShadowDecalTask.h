#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CScene;
class CSceneNode;
class CTextureWrapper;
class CTileDesign;
class IRenderer;
struct SShadowFootprint;

// The draw task that makes a tile design's ground shadow: it draws the
// design from straight above in black on white into a size x size texture
// in an offscreen scene of its own, blurs the picture into a soft alpha
// mask, fades its edges with the shadow mask that fits the design's
// footprint, cuts the footprint out and saves it as
// "<user folder>/Tiles/Shadows/<design base name>_shadow.png", which the
// resource manager then serves (and reloads where already loaded).
//
// Ten warm-up attempts (one per pass, each with a renderer) let the
// design's models load; the eleventh generates. An attempt that cannot
// finish (a mask still loading, no renderer, a copy or save that failed)
// leaves the task queued and the next one tries again; a mask that never
// loads is given up with a warning and the shadow is made without it.
//
// Threads: made on the game thread, performed by the draw manager's task
// pass (the graphics thread, or at once without one). It holds a reference
// on the design and the masks; the scene is its own.
class CGenerateShadowDecalTask : public CDrawManagerTask
{
public:
    // Edges the masks are made for.
    static constexpr int32_t MASK_SMALL = 64;
    static constexpr int32_t MASK_LARGE = 128;
    // Passes a mask may stay unloaded before the shadow goes without it.
    static constexpr uint32_t MASK_WAIT_PASSES = 30;
    static constexpr uint32_t WARM_UP_ATTEMPTS = 10;

    // size in pixels (128 for designs, 512 blurs longer); notify non-zero
    // has the tile editor reload the design after every attempt.
    CGenerateShadowDecalTask(CTileDesign* design, int32_t size, int32_t notify);
    ~CGenerateShadowDecalTask() override;

    const char* GetTaskName() const override { return "CGenerateShadowDecalTask"; }
    bool PerformTask() override;
    void OnComplete() override;

    int32_t GetSize() const { return m_Size; }
    // "<safe base name>_shadow.png".
    const std::string& GetShadowFileName() const { return m_ShadowFileName; }
    // The full path the shadow is saved to.
    std::string GetShadowFilePath() const;
    // Attempts made with a renderer present.
    uint32_t GetRendererAttempts() const { return m_Attempts; }
    // The mask edge the last generation used (0: none).
    int32_t GetUsedMask() const { return m_UsedMask; }
    // true once the texture was saved.
    bool WroteFile() const { return m_WroteFile; }
    // Borrowed; null until the first attempt built it.
    CScene* GetScene() const { return m_Scene.get(); }

private:
    struct SMask
    {
        const char* name;
        CTextureWrapper* texture = nullptr;   // one reference
        bool givenUp = false;
        std::vector<uint8_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
    };

    // False while a mask is still loading.
    bool AreMasksReady();
    // The mask's pixels read once; false when it has none to give.
    bool ReadMask(SMask& mask);
    // False (logged) when the scene, the graphic or the camera was not made.
    bool BuildScene();
    // Steps 5 to 12: true once the shadow is saved.
    bool Generate(IRenderer& renderer);
    // The render texture made blurred, masked and flipped; false when its
    // level or a lock was not had (the picture is then left as drawn).
    bool ProcessRender(CTextureWrapper& render, const SShadowFootprint& footprint);
    void NotifyEditor();

    CTileDesign* m_Design;   // one reference
    int32_t m_Size;
    int32_t m_Detail = 3;
    int32_t m_Notify;
    uint32_t m_Attempts = 0;
    uint32_t m_MaskWaits = 0;
    SMask m_Masks[2];
    std::unique_ptr<CScene> m_Scene;
    CSceneNode* m_Graphic = nullptr;   // one reference; a child of the scene's root
    std::string m_ShadowFileName;
    int32_t m_UsedMask = 0;
    bool m_WroteFile = false;
};
