/*
 * Looks up vertex data, attributes and node matrices in a loaded scene, and releases what its
 * objects hold. Lookups return null when nothing matches, and their pointers lead into the owner's
 * storage, so they last only while that is unchanged. Destructors return one reference for each
 * place an object is held, so a mesh held by both a node and the scene needs two.
 */
#include "platform/anim/AnimScene.h"

namespace platform::anim
{
uint32_t GetAnimVertexTypeSize(uint8_t type)
{
    switch (type) {
    case ANIM_TYPE_FLOAT2:
        return 8;
    case ANIM_TYPE_FLOAT4:
        return 16;
    case ANIM_TYPE_UBYTE4:
        return 4;
    default:
        return 0;
    }
}

const SAnimVertexDeclaration* CAnimVertexBuffer::FindDeclaration(uint16_t usage) const
{
    for (const SAnimVertexDeclaration& declaration : declarations) {
        if (declaration.usage == usage) {
            return &declaration;
        }
    }
    return nullptr;
}

// Takes a null declaration, so the result of FindDeclaration can be passed straight in. With a
// stride of 32 and a byte offset of 12, vertex 2 starts at byte 76, and a FLOAT4 there needs at
// least 92 bytes of data.
const uint8_t* CAnimVertexBuffer::GetElement(const SAnimVertexDeclaration* declaration, uint32_t vertex) const
{
    if (declaration == nullptr || vertex >= numVerts) {
        return nullptr;
    }
    const size_t at = size_t(vertex) * stride + declaration->byteOffset;
    if (at + GetAnimVertexTypeSize(declaration->type) > data.size()) {
        return nullptr;
    }
    return data.data() + at;
}

const SAnimAttribute* SAnimAttributeGroup::FindAttribute(const std::string& attributeName) const
{
    for (const SAnimAttribute& attribute : attributes) {
        if (attribute.name == attributeName) {
            return &attribute;
        }
    }
    return nullptr;
}

CAnimMaterial::~CAnimMaterial()
{
    for (SAnimTextureStage& stage : stages) {
        RemoveAnimReference(stage.texture);
    }
    RemoveAnimReferences(subMaterials);
}

CAnimMeshSection::~CAnimMeshSection()
{
    RemoveAnimReference(vertexBuffer);
    RemoveAnimReferences(indexBuffers);
    RemoveAnimReference(material);
}

CAnimMesh::~CAnimMesh()
{
    RemoveAnimReferences(sections);
}

CAnimSkinBinding::~CAnimSkinBinding()
{
    RemoveAnimReference(mesh);
}

// The cast trusts objectKind, which must match the object's real class.
CAnimMesh* CAnimNode::GetMesh() const
{
    return objectKind == ANIM_NODE_OBJECT_MESH ? static_cast<CAnimMesh*>(object) : nullptr;
}

CAnimSkinBinding* CAnimNode::GetSkinBinding() const
{
    return objectKind == ANIM_NODE_OBJECT_SKIN_BINDING ? static_cast<CAnimSkinBinding*>(object) : nullptr;
}

// The parent pointer is not released here: references run downwards, from node to child.
CAnimNode::~CAnimNode()
{
    RemoveAnimReference(object);
    RemoveAnimReferences(children);
}

SAnimMatrix CAnimScene::GetWorldFromNode(const CAnimNode* node, uint32_t key) const
{
    SAnimMatrix world = IdentityAnimMatrix();
    // A child's world matrix is its own key times its parent's world matrix.
    for (const CAnimNode* at = node; at != nullptr; at = at->parent) {
        // A node with too few keys is skipped, as if its matrix were the identity; its last key is
        // not reused. A null node gives the identity.
        if (key < at->keyFrames.size()) {
            world = MultiplyAnimMatrices(world, at->keyFrames[key]);
        }
    }
    return world;
}

CAnimScene::~CAnimScene()
{
    RemoveAnimReference(rootNode);
    RemoveAnimReferences(skinBindings);
    RemoveAnimReferences(meshes);
    RemoveAnimReferences(materials);
    RemoveAnimReferences(textures);
}

SAnimMatrix MultiplyAnimMatrices(const SAnimMatrix& a, const SAnimMatrix& b)
{
    SAnimMatrix result{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Both matrices are stored row by row: element 6 (row 1, column 2) sums a[4..7]
                // times b[2], b[6], b[10] and b[14].
                sum += a[row * 4 + k] * b[k * 4 + column];
            }
            result[row * 4 + column] = sum;
        }
    }
    return result;
}

SAnimMatrix IdentityAnimMatrix()
{
    return SAnimMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}
} // namespace platform::anim
