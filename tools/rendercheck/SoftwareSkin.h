#pragma once

#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

class IGFXMesh;
class IGFXMeshContainer;
class IRenderer;

// Skinning on the CPU of a skinned mesh container: the mesh the skin
// information converted for indexed blending (its vertices carry blend
// weights and palette slots, its subsets are the bone combinations) is
// blended into a plain copy, which draws with one world matrix. It is the
// check of the device's own indexed vertex blending, which poses the same
// mesh from the palette (CStripPicture::DrawOnDevice): the two pictures must
// agree.

// A copy of the container's skinned mesh with its position, normal and
// texture coordinates only, same vertices, faces and subsets. Logs its
// failure with an "ERROR: " line.
HRESULT MakeSoftwareSkinTarget(IRenderer& renderer, IGFXMeshContainer& container, SmartPtr<IGFXMesh>& target);

// Writes into target (from MakeSoftwareSkinTarget) the skinned mesh's
// positions and normals moved by each bone's offset times its frame's
// combined matrix (LinkBoneMatrices must have run, and the frames'
// combined matrices be up to date). A vertex's last influence takes the
// weight the others leave. Logs its failure with an "ERROR: " line; a
// malformed table or declaration is a failure, never a read out of bounds.
HRESULT BlendSoftwareSkin(IGFXMeshContainer& container, IGFXMesh& target);
