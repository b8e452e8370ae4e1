/*
 * Turns the bytes of an animation file into a tree of reference-counted objects, or refuses them
 * with one message. A load drops the previous contents and runs a parser that checks the header,
 * splits each container into chunks by tag and reads the chunks in an order of its own, so that
 * whatever an index points at is read before the index. Objects under construction sit in holders
 * that drop them on an early return (local frames are tracked by hand). The readers share one
 * error string, and the packfile takes over version and root when the parse succeeds with that
 * string empty.
 */
#include "platform/anim/HkbFile.h"

#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/HkbFormat.h"
#include "platform/os/AsciiText.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace platform::anim
{
// HkbFile.h declares this extern, which gives it external linkage. A const pointer defined without
// that declaration in view would be local to this file, and other users would not link.
const char* const HKB_CURRENT_VERSION = "Sundermoor-HKB-1.0";

namespace
{
// Versions of ours the reader can bring up to the current one. Files of 0.9
// were laid out as today's; only their stamp differs.
const char* const HKB_UPDATABLE_VERSIONS[] = {"Sundermoor-HKB-0.9"};

// Owns what a parse has made until the parse succeeds: a refused file
// leaves nothing behind.
template <class T>
struct SAnimHolder
{
    // Holds the one reference a new object starts with. An early return drops it in the
    // destructor.
    T* object = nullptr;
    SAnimHolder() : object(new T) {}
    ~SAnimHolder() { RemoveAnimReference(object); }
    T* Release()
    {
        // The count is not touched: the reference moves to whoever takes the pointer. Without the
        // reset to null the destructor would drop a reference that a container now relies on.
        T* result = object;
        object = nullptr;
        return result;
    }
};

// The sub-chunks of a container body by tag; a tag twice is refused.
bool SplitChunks(CHkbByteReader& reader, std::map<uint32_t, CHkbByteReader>& chunks, const char* where)
{
    // Each pass takes one chunk header and steps over its body, so this checks the chunk structure
    // alone; contents are read later through the stored readers. Tags that no caller looks up stay
    // in the map unread, and the file is still accepted.
    while (!reader.AtEnd()) {
        uint32_t tag = 0;
        CHkbByteReader body;
        if (!reader.Chunk(tag, body)) {
            return false;
        }
        // emplace keeps the first entry and reports false for a second one with the same tag.
        // Going on would silently lose one of the two bodies.
        if (!chunks.emplace(tag, body).second) {
            return reader.Fail("chunk " + HkbTagText(tag) + " twice in " + where);
        }
    }
    return true;
}

// Reads an index into an array of size elements. -1 means no element and passes when allowNone is
// set; other negative values are refused. With size 3 the values 0 to 2 pass and 3 does not. With
// size 0 nothing but an allowed -1 passes, which callers use when the array itself does not exist.
bool ReadIndex(CHkbByteReader& reader, int32_t& index, size_t size, bool allowNone, const char* what)
{
    if (!reader.I32(index, what)) {
        return false;
    }
    if ((index == -1 && allowNone) || (index >= 0 && size_t(index) < size)) {
        return true;
    }
    return reader.Fail(std::string(what) + " " + std::to_string(index) + " out of range (" + std::to_string(size) +
                       ")");
}

// Reads 48 bytes: four floats each of translation, rotation and scale, in that order. The counts
// that ask for 48 bytes per element rest on this layout. transform is untouched when the read
// fails.
bool ReadTransform(CHkbByteReader& reader, SQsTransform& transform, const char* what)
{
    float values[12] = {};
    if (!reader.Floats(values, 12, what)) {
        return false;
    }
    transform.translation = SAnimVector4{values[0], values[1], values[2], values[3]};
    // Rotations are used as unit quaternions; a zero one becomes the identity.
    transform.rotation = NormalizeRotation(SAnimQuaternion{values[4], values[5], values[6], values[7]});
    transform.scale = SAnimVector4{values[8], values[9], values[10], values[11]};
    return true;
}

// Reads 16 floats, 64 bytes, in storage order. The minimum sizes of key frames and skin bindings
// include this figure.
bool ReadMatrix(CHkbByteReader& reader, SAnimMatrix& matrix, const char* what)
{
    return reader.Floats(matrix.data(), 16, what);
}

// Goes through a local array, so vector keeps its old value when the read fails.
bool ReadVector(CHkbByteReader& reader, SAnimVector4& vector, const char* what)
{
    float values[4] = {};
    if (!reader.Floats(values, 4, what)) {
        return false;
    }
    vector = SAnimVector4{values[0], values[1], values[2], values[3]};
    return true;
}

// Indices are bone (or float-slot) numbers or -1; limit is the count they
// address, or the type's range when the count is not known in this file.
bool ReadIndexList(CHkbByteReader& reader, std::vector<int16_t>& list, uint32_t expected, uint32_t limit,
                   const char* what)
{
    uint32_t count = 0;
    // Each claimed entry is checked as 2 bytes against the bytes left, so a made-up count cannot
    // drive the resize below: with 10 bytes left, at most 5 entries pass.
    if (!reader.Count(count, 2, HKB_MAX_ITEMS, what)) {
        return false;
    }
    // The callers pass an animation's track count as expected: the list runs parallel to the
    // tracks, one entry for each.
    if (count != expected) {
        return reader.Fail(std::string(what) + " holds " + std::to_string(count) + " entries, not " +
                           std::to_string(expected));
    }
    list.resize(count);
    for (int16_t& value : list) {
        if (!reader.I16(value, what)) {
            return false;
        }
        // With a limit of 3, the values -1 to 2 pass, while -2 and 3 are refused. The sign is
        // tested before the conversion because -1 as uint32_t would exceed the limit, and the
        // permitted empty entry would be refused.
        if (value < -1 || (value >= 0 && uint32_t(value) >= limit)) {
            return reader.Fail(std::string(what) + " entry " + std::to_string(value) + " out of range (" +
                               std::to_string(limit) + ")");
        }
    }
    return true;
}

// Keeps no parse state but the error string: the readers carry the position, and objects under
// construction are passed down by reference. A Parse method that fails returns false and leaves
// its partly filled object to the caller's holder.
class CHkbParser
{
public:
    explicit CHkbParser(std::string& error) : m_Error(error) {}

    // root is assigned in the last step of a successful parse and then carries one reference,
    // which the caller has to drop. Without a root chunk it stays as passed in. version may
    // already be set when the result is false.
    bool ParseFile(const uint8_t* bytes, size_t size, std::string& version, CAnimRootContainer*& root);

private:
    bool ParseScene(CHkbByteReader& reader, CAnimScene& scene);
    bool ParseMaterial(CHkbByteReader& reader, CAnimScene& scene, CAnimMaterial& material, uint32_t depth);
    bool ParseSection(CHkbByteReader& reader, CAnimScene& scene, CAnimMeshSection& section);
    bool ParseNode(CHkbByteReader& reader, CAnimScene& scene, CAnimNode& node, uint32_t depth);
    // scene is null when the file has an animation container but no scene; skins and attachments
    // then cannot name a mesh.
    bool ParseAnimationContainer(CHkbByteReader& reader, const CAnimScene* scene, CAnimationContainer& container);
    bool ParseSkeleton(CHkbByteReader& reader, CAnimSkeleton& skeleton);
    bool ParseAnimation(CHkbByteReader& reader, CAnimAnimation& animation);
    bool ParseBinding(CHkbByteReader& reader, CAnimationContainer& container, CAnimBinding& binding);
    bool ParseSkin(CHkbByteReader& reader, const CAnimScene* scene, CAnimationContainer& container,
                   CAnimMeshBinding& skin);
    bool ParseAttachment(CHkbByteReader& reader, const CAnimScene* scene, CAnimationContainer& container,
                         CAnimBoneAttachment& attachment);

    // Borrowed, so the string must outlive the parser. It has to be empty when a parse starts,
    // because a reader takes a non-empty string for an earlier failure.
    std::string& m_Error;
};

// Checks from the outside in: mark, length, chunk headers, then contents. The version is read but
// not judged, so a file with an unknown stamp still loads, and its user decides through
// IsCurrentVersion or UpdateToCurrentVersion.
bool CHkbParser::ParseFile(const uint8_t* bytes, size_t size, std::string& version, CAnimRootContainer*& root)
{
    CHkbByteReader reader(bytes, size, 0, &m_Error);
    uint32_t magic = 0;
    if (!reader.U32(magic, "the file mark")) {
        return false;
    }
    if (magic != HKB_MAGIC) {
        return reader.Fail("not an animation file (mark " + HkbTagText(magic) + ")");
    }
    // The length of everything after it: a file cut at a chunk boundary
    // would otherwise read as a smaller whole file.
    uint32_t length = 0;
    if (!reader.U32(length, "the file length")) {
        return false;
    }
    // In a file of 100 bytes the mark and the length word take 8, so the length has to be 92.
    // Extra bytes at the end are refused just as missing ones are.
    if (length != reader.GetRemaining()) {
        return reader.Fail("file of " + std::to_string(reader.GetRemaining()) + " bytes after its header, not " +
                           std::to_string(length));
    }
    std::map<uint32_t, CHkbByteReader> chunks;
    if (!SplitChunks(reader, chunks, "the file")) {
        return false;
    }
    auto versionChunk = chunks.find(HKB_TAG_VERSION);
    if (versionChunk == chunks.end()) {
        return reader.Fail("no version chunk");
    }
    if (!versionChunk->second.String(version, "the version")) {
        return false;
    }
    auto rootChunk = chunks.find(HKB_TAG_ROOT);
    if (rootChunk == chunks.end()) {
        // A file without contents is readable; its user finds no root container.
        return true;
    }
    std::map<uint32_t, CHkbByteReader> parts;
    if (!SplitChunks(rootChunk->second, parts, "the root container")) {
        return false;
    }
    // Owns the root container and, once attached, the scene, so a failure in the animation
    // container below releases both.
    SAnimHolder<CAnimRootContainer> holder;
    auto sceneChunk = parts.find(HKB_TAG_SCENE);
    if (sceneChunk != parts.end()) {
        SAnimHolder<CAnimScene> scene;
        if (!ParseScene(sceneChunk->second, *scene.object)) {
            return false;
        }
        holder.object->scene = scene.Release();
    }
    // Read after the scene whatever the order in the file, since skins and attachments look up
    // their meshes there.
    auto animationChunk = parts.find(HKB_TAG_ANIMATION_CONTAINER);
    if (animationChunk != parts.end()) {
        SAnimHolder<CAnimationContainer> container;
        if (!ParseAnimationContainer(animationChunk->second, holder.object->scene, *container.object)) {
            return false;
        }
        holder.object->animationContainer = container.Release();
    }
    // Handed over last, so no earlier return leaves the caller with a half-built container.
    root = holder.Release();
    return true;
}

// Reads the chunks by dependency, not in file order: texture stages index textures, mesh sections
// index materials, skin bindings index meshes, and nodes index meshes and skin bindings. Moving a
// block up would check its indices against arrays not yet filled. An absent chunk leaves its array
// empty, and then an index into it is refused unless it is an allowed -1.
bool CHkbParser::ParseScene(CHkbByteReader& reader, CAnimScene& scene)
{
    std::map<uint32_t, CHkbByteReader> chunks;
    if (!SplitChunks(reader, chunks, "the scene")) {
        return false;
    }
    uint32_t count = 0;
    if (auto found = chunks.find(HKB_TAG_TEXTURES); found != chunks.end()) {
        CHkbByteReader& body = found->second;
        // 4 bytes is the least an entry takes: an empty string still has its length word.
        if (!body.Count(count, 4, HKB_MAX_ITEMS, "textures")) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            SAnimHolder<CAnimTextureFile> texture;
            if (!body.String(texture.object->filename, "a texture file name")) {
                return false;
            }
            // The position in this array is the number the texture stages use, so entries go in by
            // file order and none may be skipped.
            scene.textures.push_back(texture.Release());
        }
    }
    if (auto found = chunks.find(HKB_TAG_MATERIALS); found != chunks.end()) {
        CHkbByteReader& body = found->second;
        if (!body.Count(count, 4, HKB_MAX_ITEMS, "materials")) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            SAnimHolder<CAnimMaterial> material;
            // Depth starts at 0 for each top-level material. These alone get a number in
            // scene.materials; nested ones are reached through their parent.
            if (!ParseMaterial(body, scene, *material.object, 0)) {
                return false;
            }
            scene.materials.push_back(material.Release());
        }
    }
    if (auto found = chunks.find(HKB_TAG_MESHES); found != chunks.end()) {
        CHkbByteReader& body = found->second;
        if (!body.Count(count, 4, HKB_MAX_ITEMS, "meshes")) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            SAnimHolder<CAnimMesh> mesh;
            uint32_t sections = 0;
            if (!body.Count(sections, 8, HKB_MAX_ITEMS, "mesh sections")) {
                return false;
            }
            // Sections lie one after another in the same body, so ParseSection has to consume
            // exactly its own bytes for the next one to start in the right place.
            for (uint32_t s = 0; s < sections; ++s) {
                SAnimHolder<CAnimMeshSection> section;
                if (!ParseSection(body, scene, *section.object)) {
                    return false;
                }
                mesh.object->sections.push_back(section.Release());
            }
            scene.meshes.push_back(mesh.Release());
        }
    }
    if (auto found = chunks.find(HKB_TAG_SKIN_BINDINGS); found != chunks.end()) {
        CHkbByteReader& body = found->second;
        // 72 bytes is a binding without names: 4 for the mesh index, 4 for the name count and 64
        // for the matrix.
        if (!body.Count(count, 72, HKB_MAX_ITEMS, "skin bindings")) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            SAnimHolder<CAnimSkinBinding> skin;
            int32_t mesh = -1;
            uint32_t names = 0;
            if (!ReadIndex(body, mesh, scene.meshes.size(), false, "skin binding mesh") ||
                !body.Count(names, 4, HKB_MAX_BONES, "skin binding node names")) {
                return false;
            }
            // scene.meshes and this binding both hold the mesh, so the binding needs a reference
            // of its own. ReadIndex was told to refuse -1, so the cast cannot produce a huge
            // index.
            skin.object->mesh = AddAnimReference(scene.meshes[size_t(mesh)]);
            skin.object->nodeNames.resize(names);
            for (std::string& name : skin.object->nodeNames) {
                if (!body.String(name, "a skin binding node name")) {
                    return false;
                }
            }
            if (!ReadMatrix(body, skin.object->initSkinTransform, "a skin transform")) {
                return false;
            }
            scene.skinBindings.push_back(skin.Release());
        }
    }
    // This chunk has no count: it holds one root node, with the rest of the tree nested inside it.
    if (auto found = chunks.find(HKB_TAG_NODES); found != chunks.end()) {
        SAnimHolder<CAnimNode> root;
        if (!ParseNode(found->second, scene, *root.object, 0)) {
            return false;
        }
        scene.rootNode = root.Release();
    }
    // The chunk readers report into the same string as reader, so an error recorded through one of
    // them shows here too.
    return !reader.Failed();
}

// Reads one material and, by calling itself, its sub-materials, which lie inline after it in the
// same reader. scene.textures has to be complete before the first call, as the stages refer to it
// by index.
bool CHkbParser::ParseMaterial(CHkbByteReader& reader, CAnimScene& scene, CAnimMaterial& material, uint32_t depth)
{
    // A top-level material has depth 0, so levels 0 to 7 pass and level 8 is refused. Testing
    // before any read bounds the recursion, and the stack it uses, whatever the file says.
    if (depth >= HKB_MAX_MATERIAL_DEPTH) {
        return reader.Fail("sub-materials nested deeper than " + std::to_string(HKB_MAX_MATERIAL_DEPTH));
    }
    uint32_t stages = 0;
    if (!reader.String(material.name, "a material name") ||
        !ReadVector(reader, material.ambientColor, "a material colour") ||
        !ReadVector(reader, material.diffuseColor, "a material colour") ||
        !ReadVector(reader, material.emissiveColor, "a material colour") ||
        !ReadVector(reader, material.specularColor, "a material colour") ||
        !reader.Count(stages, 12, HKB_MAX_ITEMS, "texture stages")) {
        return false;
    }
    material.stages.resize(stages);
    for (SAnimTextureStage& stage : material.stages) {
        // Three 32-bit fields make up the 12 bytes per stage counted above. A stage may have no
        // texture, written as -1.
        int32_t texture = -1;
        if (!ReadIndex(reader, texture, scene.textures.size(), true, "stage texture") ||
            !reader.I32(stage.usageHint, "a stage usage") || !reader.I32(stage.channel, "a stage channel")) {
            return false;
        }
        // Several stages may share a texture; each holds its own reference.
        stage.texture = texture >= 0 ? AddAnimReference(scene.textures[size_t(texture)]) : nullptr;
    }
    uint32_t groups = 0;
    if (!reader.Count(groups, 8, HKB_MAX_ITEMS, "attribute groups")) {
        return false;
    }
    material.attributeGroups.resize(groups);
    for (SAnimAttributeGroup& group : material.attributeGroups) {
        uint32_t attributes = 0;
        if (!reader.String(group.name, "an attribute group name") ||
            !reader.Count(attributes, 14, HKB_MAX_ITEMS, "attributes")) {
            return false;
        }
        group.attributes.resize(attributes);
        for (SAnimAttribute& attribute : group.attributes) {
            uint32_t values = 0;
            uint8_t hasTable = 0;
            if (!reader.String(attribute.name, "an attribute name") || !reader.U8(attribute.kind, "an attribute kind")) {
                return false;
            }
            // Both known kinds have the same layout, so the kind does not steer the reads below.
            // The enumeration table depends on its own flag and not on the kind.
            if (attribute.kind != ANIM_ATTRIBUTE_INT && attribute.kind != ANIM_ATTRIBUTE_ENUM) {
                return reader.Fail("attribute kind " + std::to_string(attribute.kind) + " unknown");
            }
            if (!reader.Count(values, 4, HKB_MAX_ITEMS, "attribute values")) {
                return false;
            }
            attribute.values.resize(values);
            for (int32_t& value : attribute.values) {
                if (!reader.I32(value, "an attribute value")) {
                    return false;
                }
            }
            if (!reader.U8(hasTable, "an enumeration table flag")) {
                return false;
            }
            // Any non-zero byte counts as set. A table without items stays distinct from no table:
            // the flag is true and enumItems is empty.
            attribute.hasEnumTable = hasTable != 0;
            if (attribute.hasEnumTable) {
                uint32_t items = 0;
                if (!reader.Count(items, 8, HKB_MAX_ITEMS, "enumeration items")) {
                    return false;
                }
                attribute.enumItems.resize(items);
                for (SAnimEnumItem& item : attribute.enumItems) {
                    if (!reader.I32(item.value, "an enumeration value") ||
                        !reader.String(item.name, "an enumeration name")) {
                        return false;
                    }
                }
            }
        }
    }
    uint32_t children = 0;
    if (!reader.Count(children, 72, HKB_MAX_ITEMS, "sub-materials")) {
        return false;
    }
    // A child is attached once it is complete. If it fails, its holder drops it, and the siblings
    // already attached go with the parent.
    for (uint32_t i = 0; i < children; ++i) {
        SAnimHolder<CAnimMaterial> child;
        if (!ParseMaterial(reader, scene, *child.object, depth + 1)) {
            return false;
        }
        material.subMaterials.push_back(child.Release());
    }
    return true;
}

// Each step is checked against the one before: elements against the vertex size, the data against
// count times size, and the indices against the vertex count. That fixes the order here.
// scene.materials must already be filled.
bool CHkbParser::ParseSection(CHkbByteReader& reader, CAnimScene& scene, CAnimMeshSection& section)
{
    SAnimHolder<CAnimVertexBuffer> vertices;
    CAnimVertexBuffer& buffer = *vertices.object;
    uint32_t declarations = 0;
    if (!reader.U32(buffer.numVerts, "a vertex count") || !reader.U32(buffer.stride, "a vertex size")) {
        return false;
    }
    // With a size of 0, any vertex count would pass the byte check below with no data behind it,
    // and the index checks would then mean nothing.
    if (buffer.stride == 0 || buffer.stride > HKB_MAX_VERTEX_STRIDE) {
        return reader.Fail("vertex size " + std::to_string(buffer.stride) + " out of range");
    }
    if (!reader.Count(declarations, 7, HKB_MAX_DECLARATIONS, "vertex declarations")) {
        return false;
    }
    buffer.declarations.resize(declarations);
    for (SAnimVertexDeclaration& declaration : buffer.declarations) {
        if (!reader.U32(declaration.byteOffset, "an element offset") || !reader.U8(declaration.type, "an element type") ||
            !reader.U16(declaration.usage, "an element usage")) {
            return false;
        }
        // The size doubles as the test for a known type, 0 meaning unknown. Without the refusal
        // such an element would count as zero bytes in the bounds check below.
        const uint32_t bytes = GetAnimVertexTypeSize(declaration.type);
        if (bytes == 0) {
            return reader.Fail("vertex element type " + std::to_string(declaration.type) + " unknown");
        }
        // The sum is made in 64 bits: in 32 bits an offset of 0xFFFFFFFF plus 4 would wrap to 3
        // and pass. In a vertex of 32 bytes, a 12-byte element at byte 20 ends at 32 and fits; at
        // byte 24 it would end at 36 and is refused.
        if (uint64_t(declaration.byteOffset) + bytes > buffer.stride) {
            return reader.Fail("vertex element at byte " + std::to_string(declaration.byteOffset) +
                               " past the vertex size " + std::to_string(buffer.stride));
        }
        // Not stored per element in the file: the elements are interleaved, so the step from one
        // vertex to the next is the whole vertex size for each of them.
        declaration.byteStride = buffer.stride;
    }
    // 2^27 vertices of 32 bytes are 2^32 bytes, which a 32-bit product would turn into 0. Once the
    // product is known to fit in the bytes left, the cast to size_t below loses nothing.
    const uint64_t dataBytes = uint64_t(buffer.numVerts) * buffer.stride;
    if (dataBytes > reader.GetRemaining()) {
        return reader.Fail(std::to_string(buffer.numVerts) + " vertices exceed the " +
                           std::to_string(reader.GetRemaining()) + " bytes left");
    }
    if (!reader.Bytes(buffer.data, size_t(dataBytes), "vertex data")) {
        return false;
    }
    // buffer stays valid after this, because the section now holds the reference. The index checks
    // below rely on that.
    section.vertexBuffer = vertices.Release();
    uint32_t indexBuffers = 0;
    if (!reader.Count(indexBuffers, 9, HKB_MAX_INDEX_BUFFERS, "index buffers")) {
        return false;
    }
    for (uint32_t b = 0; b < indexBuffers; ++b) {
        SAnimHolder<CAnimIndexBuffer> indices;
        uint8_t width = 0;
        uint32_t count = 0;
        if (!reader.U8(width, "an index width")) {
            return false;
        }
        // Has to come before the count, where width / 8 is the element size: 2 or 4 for the
        // accepted widths, but 0 for a width below 8.
        if (width != 16 && width != 32) {
            return reader.Fail("index width " + std::to_string(width) + " is neither 16 nor 32");
        }
        if (!reader.Count(count, width / 8, HKB_MAX_ITEMS, "indices")) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t index = 0;
            // Indices go into the array that matches their width and the other array stays empty.
            // index gets the value either way, so one range check serves both.
            if (width == 16) {
                uint16_t small = 0;
                if (!reader.U16(small, "an index")) {
                    return false;
                }
                index = small;
                indices.object->indices16.push_back(small);
            } else {
                if (!reader.U32(index, "an index")) {
                    return false;
                }
                indices.object->indices32.push_back(index);
            }
            // With 0 vertices no index passes, so the list has to be empty. The value is already
            // in the array at this point; that does not matter, since a refusal drops the whole
            // buffer.
            if (index >= buffer.numVerts) {
                return reader.Fail("index " + std::to_string(index) + " past the " + std::to_string(buffer.numVerts) +
                                   " vertices");
            }
        }
        if (!reader.U32(indices.object->length, "an index buffer length")) {
            return false;
        }
        // length may be below the number of stored indices but not above it, so reading length
        // indices stays inside the array.
        if (indices.object->length > count) {
            return reader.Fail("index buffer length " + std::to_string(indices.object->length) + " above its " +
                               std::to_string(count) + " indices");
        }
        section.indexBuffers.push_back(indices.Release());
    }
    int32_t material = -1;
    if (!ReadIndex(reader, material, scene.materials.size(), true, "section material")) {
        return false;
    }
    // A section may go without a material, so users of the section have to expect null here.
    section.material = material >= 0 ? AddAnimReference(scene.materials[size_t(material)]) : nullptr;
    return true;
}

// Reads depth first: the node's own fields, then each child with its whole subtree, from the same
// reader. The scene's meshes and skin bindings must be in place by then. The node has to keep its
// address, because its children point back to it.
bool CHkbParser::ParseNode(CHkbByteReader& reader, CAnimScene& scene, CAnimNode& node, uint32_t depth)
{
    // The root has depth 0, so a chain of 64 nodes passes and the 65th is refused.
    if (depth >= HKB_MAX_NODE_DEPTH) {
        return reader.Fail("nodes nested deeper than " + std::to_string(HKB_MAX_NODE_DEPTH));
    }
    int32_t object = -1;
    uint32_t keys = 0;
    uint32_t children = 0;
    if (!reader.String(node.name, "a node name") || !reader.U8(node.objectKind, "a node object kind")) {
        return false;
    }
    switch (node.objectKind) {
    case ANIM_NODE_OBJECT_NONE:
        // The object number is present for this kind too and has to be -1. If the read itself
        // fails, Fail keeps the reader's earlier message and the text built here is not used.
        if (!reader.I32(object, "a node object") || object != -1) {
            return reader.Fail("node '" + node.name + "' without an object names object " + std::to_string(object));
        }
        break;
    case ANIM_NODE_OBJECT_MESH:
        if (!ReadIndex(reader, object, scene.meshes.size(), false, "node mesh")) {
            return false;
        }
        // The same field holds a mesh here and a skin binding below. objectKind is what tells them
        // apart, so the two have to agree.
        node.object = AddAnimReference(scene.meshes[size_t(object)]);
        break;
    case ANIM_NODE_OBJECT_SKIN_BINDING:
        if (!ReadIndex(reader, object, scene.skinBindings.size(), false, "node skin binding")) {
            return false;
        }
        node.object = AddAnimReference(scene.skinBindings[size_t(object)]);
        break;
    default:
        return reader.Fail("node object kind " + std::to_string(node.objectKind) + " unknown");
    }
    if (!reader.Count(keys, 64, HKB_MAX_ITEMS, "node key frames")) {
        return false;
    }
    node.keyFrames.resize(keys);
    for (SAnimMatrix& key : node.keyFrames) {
        if (!ReadMatrix(reader, key, "a node key frame")) {
            return false;
        }
    }
    // 17 bytes is a node with an empty name and no keys or children: 4 for the name, 1 for the
    // kind, and 4 each for the object, the key count and the child count.
    if (!reader.Count(children, 17, HKB_MAX_ITEMS, "node children")) {
        return false;
    }
    for (uint32_t i = 0; i < children; ++i) {
        SAnimHolder<CAnimNode> child;
        if (!ParseNode(reader, scene, *child.object, depth + 1)) {
            return false;
        }
        // A plain back pointer without a reference. If it were counted, parent and child would
        // hold each other and neither would be freed.
        child.object->parent = &node;
        node.children.push_back(child.Release());
    }
    return true;
}

// Fills the container as it goes, because the later parts look up earlier ones in it. Bindings
// need the animations for their track counts and the skeletons by name; skins need the skeletons
// by number; attachments need them by name. An absent chunk leaves its array empty.
bool CHkbParser::ParseAnimationContainer(CHkbByteReader& reader, const CAnimScene* scene,
                                         CAnimationContainer& container)
{
    std::map<uint32_t, CHkbByteReader> chunks;
    if (!SplitChunks(reader, chunks, "the animation container")) {
        return false;
    }
    uint32_t count = 0;
    // Skeletons and animations first: bindings, skins and attachments refer to them.
    if (auto found = chunks.find(HKB_TAG_SKELETONS); found != chunks.end()) {
        if (!found->second.Count(count, 20, HKB_MAX_ITEMS, "skeletons")) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            SAnimHolder<CAnimSkeleton> skeleton;
            if (!ParseSkeleton(found->second, *skeleton.object)) {
                return false;
            }
            container.skeletons.push_back(skeleton.Release());
        }
    }
    if (auto found = chunks.find(HKB_TAG_ANIMATIONS); found != chunks.end()) {
        // 30 bytes is an animation without tracks: 1 for the storage type, 16 for the duration and
        // three counts, 12 for the three list lengths and 1 for the motion flag.
        if (!found->second.Count(count, 30, HKB_MAX_ITEMS, "animations")) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            SAnimHolder<CAnimAnimation> animation;
            if (!ParseAnimation(found->second, *animation.object)) {
                return false;
            }
            container.animations.push_back(animation.Release());
        }
    }
    if (auto found = chunks.find(HKB_TAG_BINDINGS); found != chunks.end()) {
        // 17 bytes is a binding with an empty name and empty maps: 4 for the name, 4 for the
        // animation index, 4 for each map's length and 1 for the blend hint.
        if (!found->second.Count(count, 17, HKB_MAX_ITEMS, "bindings")) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            SAnimHolder<CAnimBinding> binding;
            if (!ParseBinding(found->second, container, *binding.object)) {
                return false;
            }
            container.bindings.push_back(binding.Release());
        }
    }
    if (auto found = chunks.find(HKB_TAG_SKINS); found != chunks.end()) {
        if (!found->second.Count(count, 20, HKB_MAX_ITEMS, "skins")) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            SAnimHolder<CAnimMeshBinding> skin;
            if (!ParseSkin(found->second, scene, container, *skin.object)) {
                return false;
            }
            container.skins.push_back(skin.Release());
        }
    }
    if (auto found = chunks.find(HKB_TAG_ATTACHMENTS); found != chunks.end()) {
        if (!found->second.Count(count, 81, HKB_MAX_ITEMS, "attachments")) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            SAnimHolder<CAnimBoneAttachment> attachment;
            if (!ParseAttachment(found->second, scene, container, *attachment.object)) {
                return false;
            }
            container.attachments.push_back(attachment.Release());
        }
    }
    return !reader.Failed();
}

// parentIndices and referencePose run parallel to bones, and referenceFloats to floatSlots. A
// differing count is refused, so one bone or slot number indexes them all. The local frames come
// last, since their entries are checked against the bone count.
bool CHkbParser::ParseSkeleton(CHkbByteReader& reader, CAnimSkeleton& skeleton)
{
    uint32_t bones = 0;
    uint32_t count = 0;
    if (!reader.String(skeleton.name, "a skeleton name") || !reader.Count(bones, 5, HKB_MAX_BONES, "bones")) {
        return false;
    }
    skeleton.bones.resize(bones);
    for (SAnimBone& bone : skeleton.bones) {
        uint8_t locked = 0;
        if (!reader.String(bone.name, "a bone name") || !reader.U8(locked, "a bone lock")) {
            return false;
        }
        bone.lockTranslation = locked != 0;
    }
    if (!reader.Count(count, 2, HKB_MAX_BONES, "parent indices")) {
        return false;
    }
    if (count != bones) {
        return reader.Fail("skeleton '" + skeleton.name + "' has " + std::to_string(count) + " parent indices for " +
                           std::to_string(bones) + " bones");
    }
    skeleton.parentIndices.resize(count);
    // The allowed range grows with the bone: bone 0 must have -1, and bone 3 may have -1 to 2.
    // More than one bone may have -1, so a skeleton can have several roots.
    for (uint32_t bone = 0; bone < count; ++bone) {
        int16_t& parent = skeleton.parentIndices[bone];
        if (!reader.I16(parent, "a parent index")) {
            return false;
        }
        // Parents before children: no cycle, and one pass computes a pose.
        if (parent < -1 || parent >= int32_t(bone)) {
            return reader.Fail("bone " + std::to_string(bone) + " of skeleton '" + skeleton.name +
                               "' has parent " + std::to_string(parent));
        }
    }
    if (!reader.Count(count, 48, HKB_MAX_BONES, "reference pose")) {
        return false;
    }
    if (count != bones) {
        return reader.Fail("skeleton '" + skeleton.name + "' has a reference pose of " + std::to_string(count) +
                           " for " + std::to_string(bones) + " bones");
    }
    skeleton.referencePose.resize(count);
    for (SQsTransform& transform : skeleton.referencePose) {
        if (!ReadTransform(reader, transform, "a reference pose")) {
            return false;
        }
    }
    if (!reader.Count(count, 4, HKB_MAX_BONES, "float slots")) {
        return false;
    }
    skeleton.floatSlots.resize(count);
    for (std::string& slot : skeleton.floatSlots) {
        if (!reader.String(slot, "a float slot name")) {
            return false;
        }
    }
    if (!reader.Count(count, 4, HKB_MAX_BONES, "reference floats")) {
        return false;
    }
    if (count != skeleton.floatSlots.size()) {
        return reader.Fail("skeleton '" + skeleton.name + "' has " + std::to_string(count) + " reference floats for " +
                           std::to_string(skeleton.floatSlots.size()) + " float slots");
    }
    skeleton.referenceFloats.resize(count);
    if (!reader.Floats(skeleton.referenceFloats.data(), count, "a reference float")) {
        return false;
    }
    uint32_t frames = 0;
    if (!reader.Count(frames, 40, HKB_MAX_ITEMS, "local frames")) {
        return false;
    }
    std::vector<CAnimLocalFrame*> made;   // borrowed: each held by its parent or by roots
    std::vector<uint32_t> depths;         // per frame made: 0 for a root
    std::vector<CAnimLocalFrame*> roots;  // one reference each until the on-bone entries take theirs
    // The frames have no holder, so a plain return from the loops below would leak them. Errors
    // clear ok instead, and control runs on to the loop that drops the roots.
    bool ok = true;
    for (uint32_t i = 0; i < frames && ok; ++i) {
        // Starts with one reference, which passes to the parent's children or to roots. Until then
        // this loop has to drop it itself.
        auto* frame = new CAnimLocalFrame;
        int32_t parent = -1;
        float values[8] = {};
        ok = reader.String(frame->name, "a local frame name") && reader.I32(parent, "a local frame parent") &&
             reader.Floats(values, 8, "a local frame transform");
        // A parent has to be an earlier frame, so made and depths already have its entry and no
        // cycle can arise.
        if (ok && (parent < -1 || parent >= int32_t(i))) {
            ok = reader.Fail("local frame " + std::to_string(i) + " has parent " + std::to_string(parent));
        }
        // One more than the parent's depth, so no walk up the tree is needed. ok is tested first,
        // because after a refused parent the number may lie outside depths.
        const uint32_t depth = ok && parent >= 0 ? depths[size_t(parent)] + 1 : 0;
        if (ok && depth >= HKB_MAX_LOCAL_FRAME_DEPTH) {
            ok = reader.Fail("local frames nested deeper than " + std::to_string(HKB_MAX_LOCAL_FRAME_DEPTH));
        }
        // The frame is in no list yet, so the cleanup at the end would not reach it.
        if (!ok) {
            frame->RemoveReference();
            break;
        }
        // The file stores four floats for the translation; the fourth is read to keep the position
        // right, and w is set to 0 instead.
        frame->transform.translation = SAnimVector4{values[0], values[1], values[2], 0.0f};
        frame->transform.rotation = NormalizeRotation(SAnimQuaternion{values[4], values[5], values[6], values[7]});
        if (parent >= 0) {
            frame->parent = made[size_t(parent)];
            // The parent's list takes over the frame's first reference, while frame->parent is a
            // plain pointer.
            frame->parent->children.push_back(frame);
        } else {
            roots.push_back(frame);
        }
        made.push_back(frame);
        depths.push_back(depth);
    }
    uint32_t onBones = 0;
    // 8 bytes per entry: a frame number and a bone number. After a failure above, the count is not
    // read and onBones stays 0, which skips the loop.
    ok = ok && reader.Count(onBones, 8, HKB_MAX_ITEMS, "local frames on bones");
    for (uint32_t i = 0; i < onBones && ok; ++i) {
        int32_t frame = -1;
        int32_t bone = -1;
        ok = ReadIndex(reader, frame, made.size(), false, "local frame") &&
             ReadIndex(reader, bone, bones, false, "local frame bone");
        if (ok) {
            // The entry takes its own reference, which keeps the named frame alive when the roots
            // are dropped below. Several entries may name the same frame.
            skeleton.localFrames.push_back(SAnimLocalFrameOnBone{AddAnimReference(made[size_t(frame)]), bone});
        }
    }
    // The skeleton holds the frames it names; frame trees no entry names go.
    for (CAnimLocalFrame* root : roots) {
        // Runs after success and failure alike. Dropping a root also lets go of the frames below
        // it, except where an entry holds one.
        root->RemoveReference();
    }
    return ok;
}

// The frame and track counts come first, and the list lengths must follow from them: 3 frames of 2
// transform tracks and 1 float track need 6 transforms and 3 floats. The file states these lengths
// as well, so a disagreement is caught before the lists are read.
bool CHkbParser::ParseAnimation(CHkbByteReader& reader, CAnimAnimation& animation)
{
    uint32_t count = 0;
    if (!reader.U8(animation.storageType, "a storage type")) {
        return false;
    }
    if (animation.storageType != ANIM_STORAGE_INTERLEAVED) {
        return reader.Fail("animation storage type " + std::to_string(animation.storageType) + " unknown");
    }
    if (!reader.F32(animation.duration, "a duration") || !reader.U32(animation.numFrames, "a frame count") ||
        !reader.U32(animation.numTransformTracks, "a transform track count") ||
        !reader.U32(animation.numFloatTracks, "a float track count")) {
        return false;
    }
    // F32 has already refused NaN, which would slip through this comparison. Zero is accepted.
    if (animation.duration < 0.0f) {
        return reader.Fail("negative animation duration");
    }
    // Multiplied in 64 bits: 65536 frames of 65536 tracks would give 0 in 32 bits and match an
    // empty list. With no frames or no tracks the product really is 0, and the list has to be
    // empty.
    const uint64_t transforms = uint64_t(animation.numFrames) * animation.numTransformTracks;
    const uint64_t floats = uint64_t(animation.numFrames) * animation.numFloatTracks;
    if (!reader.Count(count, 48, HKB_MAX_ITEMS, "track transforms")) {
        return false;
    }
    if (count != transforms) {
        return reader.Fail(std::to_string(count) + " track transforms for " + std::to_string(animation.numFrames) +
                           " frames of " + std::to_string(animation.numTransformTracks) + " tracks");
    }
    animation.transforms.resize(count);
    for (SQsTransform& transform : animation.transforms) {
        if (!ReadTransform(reader, transform, "a track transform")) {
            return false;
        }
    }
    if (!reader.Count(count, 4, HKB_MAX_ITEMS, "track floats")) {
        return false;
    }
    if (count != floats) {
        return reader.Fail(std::to_string(count) + " track floats for " + std::to_string(animation.numFrames) +
                           " frames of " + std::to_string(animation.numFloatTracks) + " float tracks");
    }
    animation.floats.resize(count);
    if (!reader.Floats(animation.floats.data(), count, "a track float")) {
        return false;
    }
    if (!reader.Count(count, 8, HKB_MAX_ITEMS, "annotation tracks")) {
        return false;
    }
    // Either no annotation tracks at all or one for each transform track, so a list that is
    // present can be indexed by track number.
    if (count != 0 && count != animation.numTransformTracks) {
        return reader.Fail(std::to_string(count) + " annotation tracks for " +
                           std::to_string(animation.numTransformTracks) + " transform tracks");
    }
    animation.annotationTracks.resize(count);
    for (SAnimAnnotationTrack& track : animation.annotationTracks) {
        uint32_t annotations = 0;
        if (!reader.String(track.trackName, "a track name") ||
            !reader.Count(annotations, 8, HKB_MAX_ITEMS, "annotations")) {
            return false;
        }
        track.annotations.resize(annotations);
        for (SAnimAnnotation& annotation : track.annotations) {
            if (!reader.F32(annotation.time, "an annotation time") ||
                !reader.String(annotation.text, "an annotation text")) {
                return false;
            }
        }
    }
    uint8_t hasMotion = 0;
    if (!reader.U8(hasMotion, "an extracted motion flag")) {
        return false;
    }
    // Extracted motion is optional. It has a duration and a sample count of its own, and the count
    // is not tied to numFrames.
    if (hasMotion != 0) {
        SAnimHolder<CAnimExtractedMotion> motion;
        if (!reader.F32(motion.object->duration, "a motion duration") ||
            !reader.Count(count, 48, HKB_MAX_ITEMS, "motion samples")) {
            return false;
        }
        motion.object->samples.resize(count);
        for (SQsTransform& sample : motion.object->samples) {
            if (!ReadTransform(reader, sample, "a motion sample")) {
                return false;
            }
        }
        animation.extractedMotion = motion.Release();
    }
    return true;
}

// The animation is resolved first, because its track counts fix the exact length of both maps.
// container must already hold the file's animations and skeletons.
bool CHkbParser::ParseBinding(CHkbByteReader& reader, CAnimationContainer& container, CAnimBinding& binding)
{
    int32_t animation = -1;
    uint8_t hint = 0;
    if (!reader.String(binding.originalSkeletonName, "a binding skeleton name") ||
        !ReadIndex(reader, animation, container.animations.size(), false, "binding animation")) {
        return false;
    }
    binding.animation = AddAnimReference(container.animations[size_t(animation)]);
    // The skeleton is checked when the file holds it; a file of animations
    // alone is checked against its skeleton when the two are put together.
    const CAnimSkeleton* skeleton = container.FindSkeleton(binding.originalSkeletonName);
    // With a skeleton of 40 bones the highest entry is 39. Without the skeleton the limit is
    // HKB_MAX_BONES, so entries up to 32766 pass.
    const uint32_t bones = skeleton != nullptr ? uint32_t(skeleton->bones.size()) : HKB_MAX_BONES;
    const uint32_t slots = skeleton != nullptr ? uint32_t(skeleton->floatSlots.size()) : HKB_MAX_BONES;
    if (!ReadIndexList(reader, binding.transformTrackToBoneIndices, binding.animation->numTransformTracks, bones,
                       "track-to-bone map") ||
        !ReadIndexList(reader, binding.floatTrackToFloatSlotIndices, binding.animation->numFloatTracks, slots,
                       "float-track-to-slot map") ||
        !reader.U8(hint, "a blend hint")) {
        return false;
    }
    // Held in a local until it is checked, so an unknown hint does not reach the binding.
    if (hint != ANIM_BLEND_NORMAL && hint != ANIM_BLEND_ADDITIVE) {
        return reader.Fail("blend hint " + std::to_string(hint) + " unknown");
    }
    binding.blendHint = hint;
    return true;
}

// Mesh and skeleton are both optional. The skeleton is found by its number in this file, while
// originalSkeletonName is stored without being compared to it.
bool CHkbParser::ParseSkin(CHkbByteReader& reader, const CAnimScene* scene, CAnimationContainer& container,
                           CAnimMeshBinding& skin)
{
    int32_t mesh = -1;
    int32_t skeleton = -1;
    uint32_t count = 0;
    // Without a scene the size is 0, so -1 is the one value that passes and scene is not
    // dereferenced below.
    if (!ReadIndex(reader, mesh, scene != nullptr ? scene->meshes.size() : 0, true, "skin mesh") ||
        !ReadIndex(reader, skeleton, container.skeletons.size(), true, "skin skeleton") ||
        !reader.String(skin.originalSkeletonName, "a skin skeleton name")) {
        return false;
    }
    skin.mesh = mesh >= 0 ? AddAnimReference(scene->meshes[size_t(mesh)]) : nullptr;
    skin.skeleton = skeleton >= 0 ? AddAnimReference(container.skeletons[size_t(skeleton)]) : nullptr;
    const uint32_t bones = skin.skeleton != nullptr ? uint32_t(skin.skeleton->bones.size()) : HKB_MAX_BONES;
    if (!reader.Count(count, 4, HKB_MAX_ITEMS, "skin mappings")) {
        return false;
    }
    skin.mappings.resize(count);
    for (std::vector<int16_t>& mapping : skin.mappings) {
        uint32_t entries = 0;
        if (!reader.Count(entries, 2, HKB_MAX_BONES, "skin mapping entries")) {
            return false;
        }
        mapping.resize(entries);
        for (int16_t& bone : mapping) {
            if (!reader.I16(bone, "a skin mapping bone")) {
                return false;
            }
            // Unlike the track maps, a mapping may not hold -1: each entry has to name a bone.
            if (bone < 0 || uint32_t(bone) >= bones) {
                return reader.Fail("skin mapping bone " + std::to_string(bone) + " out of range (" +
                                   std::to_string(bones) + ")");
            }
        }
    }
    if (!reader.Count(count, 48, HKB_MAX_BONES, "bone-from-skin-mesh transforms")) {
        return false;
    }
    // With the skeleton at hand there has to be one transform for each bone. Without it, the bytes
    // left and HKB_MAX_BONES are the limits.
    if (skin.skeleton != nullptr && count != bones) {
        return reader.Fail(std::to_string(count) + " bone-from-skin-mesh transforms for " + std::to_string(bones) +
                           " bones");
    }
    skin.boneFromSkinMeshTransforms.resize(count);
    for (SQsTransform& transform : skin.boneFromSkinMeshTransforms) {
        if (!ReadTransform(reader, transform, "a bone-from-skin-mesh transform")) {
            return false;
        }
    }
    return true;
}

// The skeleton is looked up by name, as for bindings, and the bone range is the wide one when this
// file does not hold it. The object number is read last, because the kind decides what it may be.
bool CHkbParser::ParseAttachment(CHkbByteReader& reader, const CAnimScene* scene, CAnimationContainer& container,
                                 CAnimBoneAttachment& attachment)
{
    int32_t object = -1;
    if (!reader.String(attachment.originalSkeletonName, "an attachment skeleton name") ||
        !ReadMatrix(reader, attachment.boneFromAttachment, "an attachment transform") ||
        !reader.String(attachment.name, "an attachment name") || !reader.I16(attachment.boneIndex, "an attachment bone") ||
        !reader.U8(attachment.attachmentKind, "an attachment kind")) {
        return false;
    }
    const CAnimSkeleton* skeleton = container.FindSkeleton(attachment.originalSkeletonName);
    const int32_t bones = skeleton != nullptr ? int32_t(skeleton->bones.size()) : int32_t(HKB_MAX_BONES);
    // -1 is accepted beside the bone numbers. bones is signed for this reason: compared as
    // unsigned, -1 would be out of range.
    if (attachment.boneIndex < -1 || attachment.boneIndex >= bones) {
        return reader.Fail("attachment '" + attachment.name + "' on bone " + std::to_string(attachment.boneIndex) +
                           " out of range (" + std::to_string(bones) + ")");
    }
    // The object number is in the file for this kind too and has to be -1; it must be read so that
    // the next attachment starts in the right place.
    if (attachment.attachmentKind == ANIM_ATTACHMENT_NONE) {
        if (!reader.I32(object, "an attachment object") || object != -1) {
            return reader.Fail("attachment '" + attachment.name + "' without an object names object " +
                               std::to_string(object));
        }
        return true;
    }
    if (attachment.attachmentKind != ANIM_ATTACHMENT_MESH) {
        return reader.Fail("attachment kind " + std::to_string(attachment.attachmentKind) + " unknown");
    }
    // -1 is not allowed here and the size is 0 without a scene, so each number is refused in that
    // case. Past this check scene is not null.
    if (!ReadIndex(reader, object, scene != nullptr ? scene->meshes.size() : 0, false, "attachment mesh")) {
        return false;
    }
    attachment.attachment = AddAnimReference(scene->meshes[size_t(object)]);
    return true;
}
} // namespace

// Drops the old contents before parsing, so a refused file does not leave the earlier one in its
// place. The parser writes to locals, which reach the members on success.
bool CHkbPackfile::LoadFromBytes(const uint8_t* bytes, size_t size)
{
    RemoveAnimReference(m_Root);
    m_Version.clear();
    // Must happen before the parse: the readers report into this string, and a message left from
    // an earlier load would make their reads fail.
    m_Error.clear();
    std::string version;
    CAnimRootContainer* root = nullptr;
    CHkbParser parser(m_Error);
    // A result of true is not enough, as a recorded error refuses the file too. root may then
    // already be set, which is why it is released here.
    if (!parser.ParseFile(bytes, size, version, root) || !m_Error.empty()) {
        RemoveAnimReference(root);
        // Keeps the rule that false comes with a message.
        if (m_Error.empty()) {
            m_Error = "unreadable animation file";
        }
        return false;
    }
    m_Version = version;
    // The reference that root carries moves to m_Root, so none is added.
    m_Root = root;
    return true;
}

bool CHkbPackfile::Load(const std::string& path)
{
    // Binary mode matters on Windows, where text mode would translate line ends and change the
    // byte count the header is checked against.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        RemoveAnimReference(m_Root);
        m_Error = "cannot open " + path;
        return false;
    }
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        RemoveAnimReference(m_Root);
        m_Error = "cannot read " + path;
        return false;
    }
    // An empty file arrives here with size 0 and is refused at the file mark.
    return LoadFromBytes(bytes.data(), bytes.size());
}

bool CHkbPackfile::IsCurrentVersion() const
{
    return EqualsNoCase(m_Version, HKB_CURRENT_VERSION);
}

// Changes the stamp and nothing else, which is enough because the listed versions already have
// today's layout. A version whose data differs would need a conversion here as well as an entry in
// the list. The result is also true when the contents are current already.
bool CHkbPackfile::UpdateToCurrentVersion()
{
    for (const char* known : HKB_UPDATABLE_VERSIONS) {
        if (EqualsNoCase(m_Version, known)) {
            m_Version = HKB_CURRENT_VERSION;
            return true;
        }
    }
    return IsCurrentVersion();
}

CHkbPackfile::~CHkbPackfile()
{
    RemoveAnimReference(m_Root);
}
} // namespace platform::anim
