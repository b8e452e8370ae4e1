/*
 * Answers each mesh and animation call with the same failure code from one shared helper, after
 * the thread check where the method has one. Arguments are not read and output pointers are not
 * written, so a caller must test the HRESULT before it looks at an output.
 */
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"

// Meshes and animation objects.
//
// TODO: these are built over the mesh and animation modules; until then each
// refuses with E_NOTIMPL and says so, so no caller takes a missing object for
// a made one.

namespace
{
// Logs the refusal and gives back E_NOTIMPL, which FAILED() reports as an error. The name goes
// straight after "::" in the message, so callers pass the bare method name: "CloneMesh" is logged
// as "::CloneMesh".
HRESULT RefuseNotBuilt(const char* operation)
{
    EchoDebugMessage("ERROR: (CD3D9Renderer) ::%s is not available in this build of the renderer.", operation);
    return E_NOTIMPL;
}
} // namespace

// The parameters stay unnamed, here and in the methods below, because none is read.
HRESULT CD3D9Renderer::LoadMeshFromX(const char*, uint32_t, std::vector<uint32_t>*, std::vector<GFXMeshMaterial>*, IGFXMesh**)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("LoadMeshFromX");
}

HRESULT CD3D9Renderer::LoadMeshHierarchyFromX(const char*, uint32_t, IGFXAllocateHierarchy*, IGFXTransformFrame**, IGFXAnimationController**)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("LoadMeshHierarchyFromX");
}

HRESULT CD3D9Renderer::CreateMesh(uint32_t, uint32_t, uint32_t, const GFXInputElement*, IGFXMesh**)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateMesh");
}

HRESULT CD3D9Renderer::CloneMesh(uint32_t, const GFXInputElement*, int32_t, IGFXMesh*, IGFXMesh**)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CloneMesh");
}

HRESULT CD3D9Renderer::CreateAnimationController(uint32_t, uint32_t, uint32_t, uint32_t, IGFXAnimationController**)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateAnimationController");
}

HRESULT CD3D9Renderer::CreateKeyFramedAnimationSet(const char*, double, uint32_t, uint32_t, uint32_t, const GFXKeyCallback*, IGFXAnimationSet**)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateKeyFramedAnimationSet");
}

HRESULT CD3D9Renderer::CreateSkinInfo(uint32_t, uint32_t, const GFXInputElement*, IGFXSkinInfo**)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateSkinInfo");
}

// This method and the next two have no thread check, so the helper and its log call run on
// whichever thread the caller is on.
HRESULT CD3D9Renderer::CreateAllocateHierarchy(IGFXAllocateHierarchy**)
{
    return RefuseNotBuilt("CreateAllocateHierarchy");
}

HRESULT CD3D9Renderer::CreateTransformFrame(IGFXTransformFrame**)
{
    return RefuseNotBuilt("CreateTransformFrame");
}

HRESULT CD3D9Renderer::CreateMeshContainer(IGFXMeshContainer**)
{
    return RefuseNotBuilt("CreateMeshContainer");
}

// The hit flag and the other results keep the values the caller gave them, so a false left in hit
// does not mean that the ray missed.
HRESULT CD3D9Renderer::IntersectMesh(IGFXMesh*, const GFXVector3*, const GFXVector3*, bool*, uint32_t*, float*, float*, float*, IGFXMeshBuffer**, uint32_t*)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("IntersectMesh");
}

HRESULT CD3D9Renderer::IntersectMeshSubset(IGFXMesh*, uint32_t, const GFXVector3*, const GFXVector3*, bool*, uint32_t*, float*, float*, float*, IGFXMeshBuffer**, uint32_t*)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("IntersectMeshSubset");
}

HRESULT CD3D9Renderer::CreateTextMesh(const char*, const char*, float, float, IGFXMesh**, IGFXMeshBuffer**)
{
    GFX_THREAD_ONLY();
    return RefuseNotBuilt("CreateTextMesh");
}
