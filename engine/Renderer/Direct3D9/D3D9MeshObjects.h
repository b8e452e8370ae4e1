#pragma once

#include "engine/Renderer/GFXAnimationTypes.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXMeshMaterial.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class IGFXAllocateHierarchy;
class IGFXAnimationController;
class IGFXAnimationSet;
class IGFXMesh;
class IGFXMeshBuffer;
class IGFXMeshContainer;
class IGFXSkinInfo;
class IGFXTransformFrame;
class IGFXWorkingPalette;
struct GFXInputElement;
struct STextMeshGeometry;

// The renderer's mesh and animation operations: they make the mesh, skin,
// frame, container and animation objects, and build them from .x files.
// IRenderer's operations of the same names call these; they need no device
// (meshes live in memory and are uploaded when drawn), so tools and tests
// call them directly too. Every object handed out carries one reference
// for the caller; on failure the out place is left null. Failures log an
// "ERROR: " line.
//
// Mesh options are the engine's GFXMESH bits; element lists end with the
// end element.

HRESULT D3D9CreateMesh(uint32_t faceCount, uint32_t vertexCount, uint32_t meshOptions,
                       const GFXInputElement* elements, IGFXMesh** mesh);
// elementCount -1 counts up to the end element.
HRESULT D3D9CloneMesh(uint32_t meshOptions, const GFXInputElement* elements, int32_t elementCount,
                      IGFXMesh* source, IGFXMesh** mesh);
HRESULT D3D9CreateSkinInfo(uint32_t vertexCount, uint32_t boneCount, const GFXInputElement* elements,
                           IGFXSkinInfo** skinInfo);
HRESULT D3D9CreateAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks,
                                      uint32_t maxEvents, IGFXAnimationController** controller);
HRESULT D3D9CreateKeyFramedAnimationSet(const char* name, double ticksPerSecond, uint32_t playbackType,
                                        uint32_t animationCount, uint32_t callbackKeyCount,
                                        const GFXKeyCallback* callbackKeys, IGFXAnimationSet** set);
HRESULT D3D9CreateAllocateHierarchy(IGFXAllocateHierarchy** allocator);
HRESULT D3D9CreateTransformFrame(IGFXTransformFrame** frame);
HRESULT D3D9CreateMeshContainer(IGFXMeshContainer** container);
// The palette an allocator needs before it makes containers (SetWorkingPalette).
HRESULT D3D9CreateWorkingPalette(IGFXWorkingPalette** palette);

// A text mesh of the built geometry: position and normal a vertex (24
// bytes), every face in subset 0, 16-bit indices unless there are more than
// 65,535 vertices; adjacency (may be null) gets three 32-bit entries a face.
HRESULT D3D9CreateTextMeshObjects(const STextMeshGeometry& geometry, IGFXMesh** mesh, IGFXMeshBuffer** adjacency);

// The nearest face the ray meets (both sides count). Each out may be null;
// allHits receives every hit as GFXIntersectInfo records, nearest first.
HRESULT D3D9IntersectMesh(IGFXMesh* mesh, const GFXVector3* rayOrigin, const GFXVector3* rayDirection, bool* hit,
                          uint32_t* faceIndex, float* u, float* v, float* distance, IGFXMeshBuffer** allHits,
                          uint32_t* hitCount);
// Only the faces of one attribute id.
HRESULT D3D9IntersectMeshSubset(IGFXMesh* mesh, uint32_t attributeId, const GFXVector3* rayOrigin,
                                const GFXVector3* rayDirection, bool* hit, uint32_t* faceIndex, float* u, float* v,
                                float* distance, IGFXMeshBuffer** allHits, uint32_t* hitCount);

// Every mesh of the file joined into one, 32 bytes a vertex (position,
// normal, one texture coordinate), its faces in one attribute range per
// material (attribute id = material index), indices at the size the options
// give. adjacency (three entries a face) and materials (one per material of
// the file) may be null. A file that gave only some vertices normals gets
// all its normals worked out from the faces. More than 65,535 vertices
// without GFXMESH_32BIT is refused.
HRESULT D3D9LoadMeshFromX(const char* fileName, uint32_t meshOptions, std::vector<uint32_t>* adjacency,
                          std::vector<GFXMeshMaterial>* materials, IGFXMesh** mesh);
// The same over text in memory; name is used in the messages.
HRESULT D3D9LoadMeshFromXText(const char* text, size_t length, const char* name, uint32_t meshOptions,
                              std::vector<uint32_t>* adjacency, std::vector<GFXMeshMaterial>* materials,
                              IGFXMesh** mesh);

// The file's frames below one unnamed root, each frame's meshes as its chain
// of mesh containers (made by the allocator, which needs a working palette;
// skinned meshes get skin information and are converted for indexed
// blending), and, when the file holds animation sets, a controller playing
// the first on track 0 with every named frame registered as an output.
// Either out may be null, not both. A mesh that cannot be built is left
// out (logged); the rest of the file still loads.
HRESULT D3D9LoadMeshHierarchyFromX(const char* fileName, uint32_t meshOptions, IGFXAllocateHierarchy* allocator,
                                   IGFXTransformFrame** frameRoot, IGFXAnimationController** controller);
HRESULT D3D9LoadMeshHierarchyFromXText(const char* text, size_t length, const char* name, uint32_t meshOptions,
                                       IGFXAllocateHierarchy* allocator, IGFXTransformFrame** frameRoot,
                                       IGFXAnimationController** controller);

// Works every vertex normal of every mesh container below root out again
// from the faces: each face's unit normal is added to its three vertices
// and the sums made unit length. Reads indices at each mesh's own size.
HRESULT D3D9RecomputeNormals(IGFXTransformFrame* root);
