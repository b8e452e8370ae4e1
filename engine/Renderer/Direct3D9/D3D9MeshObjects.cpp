/*
 * Builds the reference-counted wrapper objects through which callers use meshes, skin data,
 * animation and frame hierarchies, and runs ray tests on meshes. The larger creators share one
 * path: check the pointers, null the output, convert the vertex layout if there is one, create the
 * native object, then wrap it and pass it out through HandOut. The text mesh creator builds on
 * D3D9CreateMesh and fills the result through its locks, while both ray tests go through the
 * Intersect template. The functions share no mutable state, so they depend on no call order beyond
 * having a source mesh where one is needed.
 */
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9GFXAnimationController.h"
#include "engine/Renderer/Direct3D9/D3D9GFXAnimationSet.h"
#include "engine/Renderer/Direct3D9/D3D9GFXMesh.h"
#include "engine/Renderer/Direct3D9/D3D9GFXMeshBuffer.h"
#include "engine/Renderer/Direct3D9/D3D9GFXSkinInfo.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/GFXAllocateHierarchy.h"
#include "engine/Renderer/Direct3D9/GFXMeshContainer.h"
#include "engine/Renderer/Direct3D9/GFXTransformFrame.h"
#include "engine/Renderer/Direct3D9/GFXWorkingPalette.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/Mesh/AnimationController.h"
#include "engine/Renderer/Mesh/KeyFramedAnimationSet.h"
#include "engine/Renderer/Mesh/Mesh.h"
#include "engine/Renderer/Mesh/MeshClone.h"
#include "engine/Renderer/Mesh/MeshIntersect.h"
#include "engine/Renderer/Mesh/SkinInfo.h"
#include "engine/Renderer/TextMeshBuilder.h"

#include <cstring>
#include <vector>

namespace
{

// Gives the caller a reference of its own, which the caller must release. The count is raised
// before the pointer is published. TObject may differ from TInterface, in which case the
// assignment does the upcast. Neither pointer is checked, so callers must have ruled out a null
// out first.
template <class TObject, class TInterface>
HRESULT HandOut(TObject* object, TInterface** out)
{
    object->AddRef();
    *out = object;
    return S_OK;
}

// Either intersection: hit and nearest from the CPU mesh, the hits wrapped.
template <class TIntersect>
HRESULT Intersect(IGFXMesh* mesh, const GFXVector3* rayOrigin, const GFXVector3* rayDirection, bool* hit,
                  uint32_t* faceIndex, float* u, float* v, float* distance, IGFXMeshBuffer** allHits,
                  uint32_t* hitCount, bool logFailure, TIntersect intersect)
{
    // Only the mesh and the ray are required. Each output is optional and is tested separately
    // before it is written.
    if (mesh == nullptr || rayOrigin == nullptr || rayDirection == nullptr) {
        return E_INVALIDARG;
    }
    // The intersection code works on the native CMesh, so a wrapper that yields none is refused as
    // a bad argument.
    const SmartPtr<CMesh> native = GetNativeMeshOf(mesh);
    if (!native) {
        return E_INVALIDARG;
    }
    const SVector3 origin{rayOrigin->x, rayOrigin->y, rayOrigin->z};
    const SVector3 direction{rayDirection->x, rayDirection->y, rayDirection->z};
    bool met = false;
    SMeshHit nearest;
    std::vector<SMeshHit> hits;
    // The full hit list is collected if either the list or just its count is wanted. Otherwise a
    // null vector is passed and only the nearest hit comes back.
    const bool wantHits = allHits != nullptr || hitCount != nullptr;
    const HRESULT result = intersect(*native, origin, direction, met, &nearest, wantHits ? &hits : nullptr);
    // An early return here leaves the caller's outputs exactly as they were. logFailure also
    // decides the error code: with it the caller sees a plain E_FAIL, without it the code from
    // intersect itself.
    if (FAILED(result)) {
        if (logFailure) {
            EchoDebugMessage("ERROR: An error occured while executing D3DXIntersect.");
        }
        return logFailure ? E_FAIL : result;
    }
    if (hit != nullptr) {
        *hit = met;
    }
    // On a miss the face, u, v and distance keep whatever the caller had in them, so hit has to be
    // read first.
    if (met) {
        if (faceIndex != nullptr) {
            *faceIndex = nearest.face;
        }
        if (u != nullptr) {
            *u = nearest.u;
        }
        if (v != nullptr) {
            *v = nearest.v;
        }
        if (distance != nullptr) {
            *distance = nearest.distance;
        }
    }
    if (hitCount != nullptr) {
        *hitCount = uint32_t(hits.size());
    }
    if (allHits != nullptr) {
        // Packs the hits one after another as GFXIntersectInfo records, so hit i starts at byte i
        // * sizeof(GFXIntersectInfo). With no hits the caller still gets a buffer object, of size
        // zero. The local block reference ends with this scope, so the buffer wrapper has to hold
        // its own.
        SmartPtr<CMeshByteBlock> block(new CMeshByteBlock(hits.size() * sizeof(GFXIntersectInfo)));
        for (size_t i = 0; i < hits.size(); ++i) {
            const GFXIntersectInfo info{hits[i].face, hits[i].u, hits[i].v, hits[i].distance};
            std::memcpy(block->GetData() + i * sizeof(info), &info, sizeof(info));
        }
        HandOut(new CGFXMeshBuffer9(block.Get()), allHits);
    }
    return result;
}

} // namespace

// Creates an empty mesh of the given size, with its buffers left for the caller to fill. On
// failure *mesh is null once the argument check has passed.
HRESULT D3D9CreateMesh(uint32_t faceCount, uint32_t vertexCount, uint32_t meshOptions,
                       const GFXInputElement* elements, IGFXMesh** mesh)
{
    if (elements == nullptr || mesh == nullptr) {
        return E_INVALIDARG;
    }
    *mesh = nullptr;
    std::vector<platform::D3DVERTEXELEMENT9> declaration;
    // There is no count parameter here, so -1 is passed and the array must mark its own end, as
    // the text mesh layout does with GFXInputElementEnd.
    if (GetD3DInputLayout(&declaration, elements, -1) < 0) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to convert input layout in ::CreateMesh.");
        return E_FAIL;
    }
    SmartPtr<CMesh> native;
    const HRESULT result =
        CMesh::Create(faceCount, vertexCount, GetD3DXMeshOptions(meshOptions), declaration.data(), native);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to create mesh during ::CreateMesh.");
        return result;
    }
    return HandOut(new CGFXMesh9(native.Get()), mesh);
}

// Turns finished text geometry into a mesh and, if asked, its adjacency. Both outputs are nulled
// up front and the mesh is published last, so a failure part way leaves *mesh null.
HRESULT D3D9CreateTextMeshObjects(const STextMeshGeometry& geometry, IGFXMesh** mesh, IGFXMeshBuffer** adjacency)
{
    if (mesh == nullptr) {
        return E_INVALIDARG;
    }
    *mesh = nullptr;
    if (adjacency != nullptr) {
        *adjacency = nullptr;
    }
    const uint32_t vertexCount = uint32_t(geometry.vertices.size());
    // Three indices make one face, so 36 indices give 12 faces.
    const uint32_t faceCount = uint32_t(geometry.indices.size() / 3);
    // Geometry without vertices or without a whole triangle, such as text that produces no
    // outlines, is refused rather than made into an empty mesh.
    if (vertexCount == 0 || faceCount == 0) {
        return E_INVALIDARG;
    }
    // The normal starts at byte 12, right after three 4-byte position floats. STextMeshVertex is
    // copied in as raw bytes below, so its layout must match this table; change both together.
    static const GFXInputElement elements[] = {
        MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
        MakeInputElement(GFXDECLUSAGE_NORMAL, 0, GFXDECLTYPE_FLOAT3, 12),
        GFXInputElementEnd(),
    };
    // Chooses the index width. With 65535 vertices the highest index is 65534 and 16 bits are
    // used; from 65536 vertices on the mesh gets 32-bit indices. The copy into the index buffer
    // must follow the same choice.
    const bool wide = vertexCount > 0xFFFFu;
    IGFXMesh* raw = nullptr;
    HRESULT hr = D3D9CreateMesh(faceCount, vertexCount, wide ? GFXMESH_32BIT : 0u, elements, &raw);
    if (FAILED(hr)) {
        return hr;
    }
    SmartPtr<IGFXMesh> made;
    // Takes over the reference that D3D9CreateMesh handed out, without adding another, so the
    // early returns below release the mesh.
    made.Attach(raw);
    void* data = nullptr;
    if (FAILED(made->LockVertexBuffer(GFXLOCK_WRITE, &data)) || data == nullptr) {
        return E_FAIL;
    }
    std::memcpy(data, geometry.vertices.data(), geometry.vertices.size() * sizeof(STextMeshVertex));
    made->UnlockVertexBuffer();
    if (FAILED(made->LockIndexBuffer(GFXLOCK_WRITE, &data)) || data == nullptr) {
        return E_FAIL;
    }
    if (wide) {
        std::memcpy(data, geometry.indices.data(), geometry.indices.size() * sizeof(uint32_t));
    } else {
        // The source indices are 32-bit, so they are narrowed one at a time. No value is lost as
        // long as each index is below vertexCount, which is at most 65535 here.
        auto* narrow = static_cast<uint16_t*>(data);
        for (size_t i = 0; i < geometry.indices.size(); ++i) {
            narrow[i] = uint16_t(geometry.indices[i]);
        }
    }
    made->UnlockIndexBuffer();
    uint32_t* attributes = nullptr;
    // Puts each face in subset 0, so the whole text can be drawn or tested as one subset. A failed
    // lock is not treated as an error and creation goes on.
    if (SUCCEEDED(made->LockAttributeBuffer(GFXLOCK_WRITE, &attributes)) && attributes != nullptr) {
        std::memset(attributes, 0, size_t(faceCount) * sizeof(uint32_t));
        made->UnlockAttributeBuffer();
    }
    if (adjacency != nullptr) {
        // Adjacency holds one 32-bit entry per triangle edge: 12 faces need 36 entries, or 144
        // bytes. It is computed from the mesh contents, so this must come after both buffers are
        // filled and unlocked.
        SmartPtr<CMeshByteBlock> block(new CMeshByteBlock(size_t(faceCount) * 3 * sizeof(uint32_t)));
        hr = made->GenerateAdjacency(0.0f, reinterpret_cast<uint32_t*>(block->GetData()));
        if (FAILED(hr)) {
            EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to generate the adjacency of a text mesh.");
            return hr;
        }
        HandOut(new CGFXMeshBuffer9(block.Get()), adjacency);
    }
    *mesh = made.Detach();
    return S_OK;
}

// Makes a new mesh from source with other options or another vertex layout. The source keeps its
// own reference and the clone gets a separate wrapper.
HRESULT D3D9CloneMesh(uint32_t meshOptions, const GFXInputElement* elements, int32_t elementCount,
                      IGFXMesh* source, IGFXMesh** mesh)
{
    if (elements == nullptr || source == nullptr || mesh == nullptr) {
        return E_INVALIDARG;
    }
    *mesh = nullptr;
    std::vector<platform::D3DVERTEXELEMENT9> declaration;
    // Unlike the other creators, this one lets the caller give the element count.
    if (GetD3DInputLayout(&declaration, elements, elementCount) < 0) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to clone mesh due to vertex declaration wonkiness.");
        return E_FAIL;
    }
    const SmartPtr<CMesh> native = GetNativeMeshOf(source);
    if (!native) {
        return E_INVALIDARG;
    }
    SmartPtr<CMesh> clone;
    const HRESULT result = CloneMesh(*native, GetD3DXMeshOptions(meshOptions), declaration.data(), clone);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to clone mesh.");
        return result;
    }
    return HandOut(new CGFXMesh9(clone.Get()), mesh);
}

// Creates skin data for a fixed number of vertices and bones, with the layout ended by its own
// terminator as in D3D9CreateMesh.
HRESULT D3D9CreateSkinInfo(uint32_t vertexCount, uint32_t boneCount, const GFXInputElement* elements,
                           IGFXSkinInfo** skinInfo)
{
    if (elements == nullptr || skinInfo == nullptr) {
        return E_INVALIDARG;
    }
    *skinInfo = nullptr;
    std::vector<platform::D3DVERTEXELEMENT9> declaration;
    if (GetD3DInputLayout(&declaration, elements, -1) < 0) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to convert input layout in ::CreateSkinInfo.");
        return E_FAIL;
    }
    SmartPtr<CSkinInfo> native;
    const HRESULT result = CSkinInfo::Create(vertexCount, declaration.data(), boneCount, native);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to create skin information during ::CreateSkinInfo.");
        return result;
    }
    return HandOut(new CGFXSkinInfo9(native.Get()), skinInfo);
}

// Creates a controller whose limits on outputs, sets, tracks and events are given here. A null
// output pointer is logged and reported as E_FAIL, where the other creators return E_INVALIDARG.
HRESULT D3D9CreateAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks,
                                      uint32_t maxEvents, IGFXAnimationController** controller)
{
    if (controller == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Bad pointer passed to CreateAnimationController");
        return E_FAIL;
    }
    *controller = nullptr;
    SmartPtr<CAnimationController> native;
    const HRESULT result = CAnimationController::Create(maxOutputs, maxSets, maxTracks, maxEvents, native);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to create D3DX animation controller in "
                         "::CreateAnimationController");
        return result;
    }
    return HandOut(new CGFXAnimationController9(native.Get()), controller);
}

// Creates a key framed set but returns it as the more general IGFXAnimationSet. The callback keys
// are optional.
HRESULT D3D9CreateKeyFramedAnimationSet(const char* name, double ticksPerSecond, uint32_t playbackType,
                                        uint32_t animationCount, uint32_t callbackKeyCount,
                                        const GFXKeyCallback* callbackKeys, IGFXAnimationSet** set)
{
    if (name == nullptr || set == nullptr) {
        return E_INVALIDARG;
    }
    *set = nullptr;
    // Converts the callback keys to the native type. The vector dies when this function returns,
    // so its pointer is good only during the Create call.
    std::vector<SCallbackKey> keys;
    if (callbackKeys != nullptr) {
        for (uint32_t i = 0; i < callbackKeyCount; ++i) {
            keys.push_back(SCallbackKey{callbackKeys[i].time, callbackKeys[i].callbackData});
        }
    }
    SmartPtr<CKeyFramedAnimationSet> native;
    // The playback numberings agree (loop 0, once 1, ping-pong 2).
    const HRESULT result =
        CKeyFramedAnimationSet::Create(name, ticksPerSecond, playbackType, animationCount, callbackKeyCount,
                                       callbackKeys != nullptr ? keys.data() : nullptr, native);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to create D3DX key framed animation set: %s", name);
        return result;
    }
    // With the cast, HandOut works on the key framed interface, and the store into set converts
    // from that interface rather than from the concrete class.
    return HandOut(static_cast<IGFXKeyFramedAnimationSet*>(new CGFXAnimationSet9(native.Get())), set);
}

// The allocator has no native object behind it, so past the null check there is no failing step
// and the output need not be nulled first. The next three creators work the same way.
HRESULT D3D9CreateAllocateHierarchy(IGFXAllocateHierarchy** allocator)
{
    if (allocator == nullptr) {
        return E_INVALIDARG;
    }
    return HandOut(new CGFXAllocateHierarchy9(), allocator);
}

HRESULT D3D9CreateTransformFrame(IGFXTransformFrame** frame)
{
    if (frame == nullptr) {
        return E_INVALIDARG;
    }
    return HandOut(new CGFXTransformFrame9(), frame);
}

HRESULT D3D9CreateMeshContainer(IGFXMeshContainer** container)
{
    if (container == nullptr) {
        return E_INVALIDARG;
    }
    return HandOut(new CGFXMeshContainer9(), container);
}

HRESULT D3D9CreateWorkingPalette(IGFXWorkingPalette** palette)
{
    if (palette == nullptr) {
        return E_INVALIDARG;
    }
    return HandOut(new CGFXWorkingPalette(), palette);
}

// Tests the ray against the whole mesh. A failure is logged and comes back as E_FAIL.
HRESULT D3D9IntersectMesh(IGFXMesh* mesh, const GFXVector3* rayOrigin, const GFXVector3* rayDirection, bool* hit,
                          uint32_t* faceIndex, float* u, float* v, float* distance, IGFXMeshBuffer** allHits,
                          uint32_t* hitCount)
{
    return Intersect(mesh, rayOrigin, rayDirection, hit, faceIndex, u, v, distance, allHits, hitCount, true,
                     [](const CMesh& native, const SVector3& origin, const SVector3& direction, bool& met,
                        SMeshHit* nearest, std::vector<SMeshHit>* hits) {
                         return IntersectMesh(native, origin, direction, met, nearest, hits);
                     });
}

// Tests only the faces of one attribute id, which the lambda captures because Intersect has no
// parameter for it. A failure is not logged, and its original code reaches the caller.
HRESULT D3D9IntersectMeshSubset(IGFXMesh* mesh, uint32_t attributeId, const GFXVector3* rayOrigin,
                                const GFXVector3* rayDirection, bool* hit, uint32_t* faceIndex, float* u, float* v,
                                float* distance, IGFXMeshBuffer** allHits, uint32_t* hitCount)
{
    return Intersect(mesh, rayOrigin, rayDirection, hit, faceIndex, u, v, distance, allHits, hitCount, false,
                     [attributeId](const CMesh& native, const SVector3& origin, const SVector3& direction, bool& met,
                                   SMeshHit* nearest, std::vector<SMeshHit>* hits) {
                         return IntersectMeshSubset(native, attributeId, origin, direction, met, nearest, hits);
                     });
}
