#pragma once

#include "platform/anim/AnimReferenced.h"
#include "platform/anim/AnimTransform.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The scene half of an animation file as the kit holds it: textures,
// materials, meshes of sections with vertex and index buffers, skin
// bindings and the node tree. These are data records: the file reader fills
// them, the engine's wrappers read them; each pointer field holds one kit
// reference on its object.
namespace platform::anim
{
using SAnimMatrix = std::array<float, 16>;   // row-vector layout, translation in the fourth row

// What a vertex element means; the first declaration of a usage is the one used.
enum EAnimVertexUsage : uint16_t
{
    ANIM_USAGE_POSITION = 1,
    ANIM_USAGE_COLOR = 2,
    ANIM_USAGE_NORMAL = 4,
    ANIM_USAGE_TANGENT = 8,
    ANIM_USAGE_BINORMAL = 16,
    ANIM_USAGE_TEXCOORD = 32,
    ANIM_USAGE_BLENDWEIGHTS = 64,
    ANIM_USAGE_BLENDINDICES = 128,
    ANIM_USAGE_USERDATA = 256,
};

// How an element is stored: positions, normals, tangents and binormals are
// four floats, texture coordinates two, blend weights and indices four bytes.
enum EAnimVertexType : uint8_t
{
    ANIM_TYPE_FLOAT2 = 1,
    ANIM_TYPE_FLOAT4 = 2,
    ANIM_TYPE_UBYTE4 = 3,
};

// Bytes an element of the type takes; 0 for an unknown type.
uint32_t GetAnimVertexTypeSize(uint8_t type);

struct SAnimVertexDeclaration
{
    uint32_t byteOffset = 0;
    uint8_t type = ANIM_TYPE_FLOAT4;
    uint16_t usage = ANIM_USAGE_POSITION;
    uint32_t byteStride = 0;   // the vertex size of the buffer
};

class CAnimVertexBuffer : public CAnimReferenced
{
public:
    // The first declaration of the usage, or null.
    const SAnimVertexDeclaration* FindDeclaration(uint16_t usage) const;
    // The element's bytes of one vertex; null past the data or for a null declaration.
    const uint8_t* GetElement(const SAnimVertexDeclaration* declaration, uint32_t vertex) const;

    uint32_t numVerts = 0;
    uint32_t stride = 0;
    std::vector<SAnimVertexDeclaration> declarations;
    std::vector<uint8_t> data;   // numVerts × stride bytes
};

class CAnimIndexBuffer : public CAnimReferenced
{
public:
    std::vector<uint16_t> indices16;
    std::vector<uint32_t> indices32;
    uint32_t length = 0;   // the number of indices the buffer means
};

class CAnimTextureFile : public CAnimReferenced
{
public:
    std::string filename;
};

struct SAnimEnumItem
{
    int32_t value = 0;
    std::string name;
};

enum EAnimAttributeKind : uint8_t
{
    ANIM_ATTRIBUTE_INT = 1,
    ANIM_ATTRIBUTE_ENUM = 2,
};

struct SAnimAttribute
{
    std::string name;
    uint8_t kind = ANIM_ATTRIBUTE_INT;
    std::vector<int32_t> values;   // one a key frame
    bool hasEnumTable = false;     // enumerations only
    std::vector<SAnimEnumItem> enumItems;
};

struct SAnimAttributeGroup
{
    std::string name;
    std::vector<SAnimAttribute> attributes;

    // The first attribute of the name (exact), or null.
    const SAnimAttribute* FindAttribute(const std::string& attributeName) const;
};

struct SAnimTextureStage
{
    CAnimTextureFile* texture = nullptr;   // null: the stage has no texture file
    int32_t usageHint = 0;
    int32_t channel = 0;
};

class CAnimMaterial : public CAnimReferenced
{
public:
    std::string name;
    SAnimVector4 ambientColor;
    SAnimVector4 diffuseColor;
    SAnimVector4 emissiveColor;
    SAnimVector4 specularColor;
    std::vector<SAnimTextureStage> stages;
    std::vector<SAnimAttributeGroup> attributeGroups;
    std::vector<CAnimMaterial*> subMaterials;

protected:
    ~CAnimMaterial() override;
};

class CAnimMeshSection : public CAnimReferenced
{
public:
    CAnimVertexBuffer* vertexBuffer = nullptr;
    std::vector<CAnimIndexBuffer*> indexBuffers;
    CAnimMaterial* material = nullptr;

protected:
    ~CAnimMeshSection() override;
};

class CAnimMesh : public CAnimReferenced
{
public:
    std::vector<CAnimMeshSection*> sections;

protected:
    ~CAnimMesh() override;
};

class CAnimSkinBinding : public CAnimReferenced
{
public:
    CAnimMesh* mesh = nullptr;
    std::vector<std::string> nodeNames;
    SAnimMatrix initSkinTransform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

protected:
    ~CAnimSkinBinding() override;
};

enum EAnimNodeObject : uint8_t
{
    ANIM_NODE_OBJECT_NONE = 0,
    ANIM_NODE_OBJECT_MESH = 1,
    ANIM_NODE_OBJECT_SKIN_BINDING = 2,
};

class CAnimNode : public CAnimReferenced
{
public:
    // The object as a mesh or skin binding; null when it is something else.
    CAnimMesh* GetMesh() const;
    CAnimSkinBinding* GetSkinBinding() const;

    std::string name;
    uint8_t objectKind = ANIM_NODE_OBJECT_NONE;
    CAnimReferenced* object = nullptr;
    std::vector<SAnimMatrix> keyFrames;
    std::vector<CAnimNode*> children;
    CAnimNode* parent = nullptr;   // borrowed: the parent holds this node

protected:
    ~CAnimNode() override;
};

class CAnimScene : public CAnimReferenced
{
public:
    // The product from the root down to the node of each node's key frame
    // (the identity for a node without that key).
    SAnimMatrix GetWorldFromNode(const CAnimNode* node, uint32_t key) const;

    CAnimNode* rootNode = nullptr;
    std::vector<CAnimTextureFile*> textures;
    std::vector<CAnimMaterial*> materials;
    std::vector<CAnimMesh*> meshes;
    std::vector<CAnimSkinBinding*> skinBindings;

protected:
    ~CAnimScene() override;
};

// Row-vector product a × b.
SAnimMatrix MultiplyAnimMatrices(const SAnimMatrix& a, const SAnimMatrix& b);
SAnimMatrix IdentityAnimMatrix();

// Removes one reference from every element and empties the list.
template <class T>
void RemoveAnimReferences(std::vector<T*>& objects)
{
    for (T*& object : objects) {
        RemoveAnimReference(object);
    }
    objects.clear();
}
} // namespace platform::anim
