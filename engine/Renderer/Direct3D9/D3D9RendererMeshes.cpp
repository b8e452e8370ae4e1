/*
 * Forwards mesh and animation calls to free functions, passing the arguments on in the same order
 * and handing their HRESULT straight back, so rules for optional arguments and failure codes are
 * those of the called function. Where a thread check is present it runs first, before an output is
 * touched. CreateTextMesh is the one operation with steps of its own: it clears its outputs, finds
 * a font file, builds the geometry in a local object and only then asks for the mesh objects, so a
 * failure in an early step ends the call before an object is made.
 */
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"
#include "engine/Renderer/TextMeshBuilder.h"

#include <string>

// The renderer's mesh and animation operations. Meshes live in memory and
// are uploaded when drawn, so these need no device: each checks the calling
// thread and hands the work to the mesh objects' builders.

HRESULT CD3D9Renderer::LoadMeshFromX(const char* fileName, uint32_t meshOptions, std::vector<uint32_t>* adjacency,
                                     std::vector<GFXMeshMaterial>* materials, IGFXMesh** mesh)
{
    GFX_THREAD_ONLY();
    return D3D9LoadMeshFromX(fileName, meshOptions, adjacency, materials, mesh);
}

HRESULT CD3D9Renderer::LoadMeshHierarchyFromX(const char* fileName, uint32_t meshOptions,
                                              IGFXAllocateHierarchy* allocator, IGFXTransformFrame** frameRoot,
                                              IGFXAnimationController** controller)
{
    GFX_THREAD_ONLY();
    return D3D9LoadMeshHierarchyFromX(fileName, meshOptions, allocator, frameRoot, controller);
}

HRESULT CD3D9Renderer::CreateMesh(uint32_t faceCount, uint32_t vertexCount, uint32_t meshOptions,
                                  const GFXInputElement* elements, IGFXMesh** mesh)
{
    GFX_THREAD_ONLY();
    return D3D9CreateMesh(faceCount, vertexCount, meshOptions, elements, mesh);
}

HRESULT CD3D9Renderer::CloneMesh(uint32_t meshOptions, const GFXInputElement* elements, int32_t elementCount,
                                 IGFXMesh* source, IGFXMesh** mesh)
{
    GFX_THREAD_ONLY();
    return D3D9CloneMesh(meshOptions, elements, elementCount, source, mesh);
}

HRESULT CD3D9Renderer::CreateAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks,
                                                 uint32_t maxEvents, IGFXAnimationController** controller)
{
    GFX_THREAD_ONLY();
    return D3D9CreateAnimationController(maxOutputs, maxSets, maxTracks, maxEvents, controller);
}

HRESULT CD3D9Renderer::CreateKeyFramedAnimationSet(const char* name, double ticksPerSecond, uint32_t playbackType,
                                                   uint32_t animationCount, uint32_t callbackKeyCount,
                                                   const GFXKeyCallback* callbackKeys, IGFXAnimationSet** set)
{
    GFX_THREAD_ONLY();
    return D3D9CreateKeyFramedAnimationSet(name, ticksPerSecond, playbackType, animationCount, callbackKeyCount,
                                           callbackKeys, set);
}

HRESULT CD3D9Renderer::CreateSkinInfo(uint32_t vertexCount, uint32_t boneCount, const GFXInputElement* elements,
                                      IGFXSkinInfo** skinInfo)
{
    GFX_THREAD_ONLY();
    return D3D9CreateSkinInfo(vertexCount, boneCount, elements, skinInfo);
}

// The three below make plain objects and may be called on any thread.
HRESULT CD3D9Renderer::CreateAllocateHierarchy(IGFXAllocateHierarchy** allocator)
{
    return D3D9CreateAllocateHierarchy(allocator);
}

HRESULT CD3D9Renderer::CreateTransformFrame(IGFXTransformFrame** frame)
{
    return D3D9CreateTransformFrame(frame);
}

HRESULT CD3D9Renderer::CreateMeshContainer(IGFXMeshContainer** container)
{
    return D3D9CreateMeshContainer(container);
}

HRESULT CD3D9Renderer::IntersectMesh(IGFXMesh* mesh, const GFXVector3* rayOrigin, const GFXVector3* rayDirection,
                                     bool* hit, uint32_t* faceIndex, float* u, float* v, float* distance,
                                     IGFXMeshBuffer** allHits, uint32_t* hitCount)
{
    GFX_THREAD_ONLY();
    return D3D9IntersectMesh(mesh, rayOrigin, rayDirection, hit, faceIndex, u, v, distance, allHits, hitCount);
}

HRESULT CD3D9Renderer::IntersectMeshSubset(IGFXMesh* mesh, uint32_t attributeId, const GFXVector3* rayOrigin,
                                           const GFXVector3* rayDirection, bool* hit, uint32_t* faceIndex, float* u,
                                           float* v, float* distance, IGFXMeshBuffer** allHits, uint32_t* hitCount)
{
    GFX_THREAD_ONLY();
    return D3D9IntersectMeshSubset(mesh, attributeId, rayOrigin, rayDirection, hit, faceIndex, u, v, distance,
                                   allHits, hitCount);
}

// Each stage returns on its own failure: E_INVALIDARG for bad arguments, E_FAIL when no font file
// is found, and the builder's own code when the geometry cannot be made.
HRESULT CD3D9Renderer::CreateTextMesh(const char* fontName, const char* text, float deviation, float extrusion,
                                      IGFXMesh** mesh, IGFXMeshBuffer** adjacency)
{
    GFX_THREAD_ONLY();
    // Both outputs are cleared ahead of the argument checks, so a caller that gets one of the
    // early errors finds null and not a stale pointer. A null adjacency is accepted here; a null
    // mesh is refused below.
    if (mesh != nullptr) {
        *mesh = nullptr;
    }
    if (adjacency != nullptr) {
        *adjacency = nullptr;
    }
    // A null font name is swapped for an empty string because face is printed with %s in both
    // messages, where a null pointer would be undefined behaviour.
    const char* face = fontName != nullptr ? fontName : "";
    // The pointer is tested before its first character is read, so the order of these tests
    // matters. An empty text is refused just as a null one is.
    if (mesh == nullptr || text == nullptr || text[0] == '\0') {
        EchoDebugMessage("ERROR: (CD3D9Renderer) ::CreateTextMesh has no text to make a mesh of in font '%s'.", face);
        return E_INVALIDARG;
    }
    const std::string file = FindTextMeshFontFile(face);
    // An empty path is the lookup's sign that it found nothing. Stopping here keeps the builder
    // from being called without a file.
    if (file.empty()) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) ::CreateTextMesh cannot make a mesh of '%s': no font file has the "
                         "face '%s'.",
                         text, face);
        return E_FAIL;
    }
    STextMeshGeometry geometry;
    // The geometry is a local, so whatever was built before a failure goes away on return.
    // Deviation and extrusion are passed on without a range check.
    HRESULT hr = BuildTextMeshGeometry(file, text, deviation, extrusion, geometry);
    if (FAILED(hr)) {
        return hr;
    }
    // From here mesh is known to be non-null, while adjacency may still be null and is passed on
    // as it came.
    return D3D9CreateTextMeshObjects(geometry, mesh, adjacency);
}
