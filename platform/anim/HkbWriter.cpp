/*
 * Serialises an animation root container into a tagged, chunked byte stream and can save that
 * stream to disk. EncodeHkb opens the outer chunks and hands the scene and the animation container
 * to their own writers, which all append to one CHkbByteWriter. Fields inside a chunk carry no
 * labels, so the order of the calls is the format itself. Links between objects are stored as
 * positions in the owning list, which ties each index to the order in which that list is written.
 * Variable-length lists are preceded by their element count.
 */
#include "platform/anim/HkbFile.h"

#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/HkbFormat.h"

#include <algorithm>
#include <fstream>

namespace platform::anim
{
namespace
{
// Turns a pointer into its position in the list by comparing addresses: for a list of A, B and C,
// looking up B gives 1. Null and an object that is absent from the list both give -1, so a link
// survives only if its target is in the list passed here. The search is linear.
template <class T>
int32_t IndexOf(const std::vector<T*>& list, const void* object)
{
    if (object == nullptr) {
        return -1;
    }
    auto found = std::find(list.begin(), list.end(), object);
    return found != list.end() ? int32_t(found - list.begin()) : -1;
}

void WriteVector(CHkbByteWriter& out, const SAnimVector4& v)
{
    const float values[4] = {v.x, v.y, v.z, v.w};
    out.Floats(values, 4);
}

// A full transform is 12 floats: four each for translation, rotation and scale.
void WriteTransform(CHkbByteWriter& out, const SQsTransform& t)
{
    WriteVector(out, t.translation);
    const float rotation[4] = {t.rotation.x, t.rotation.y, t.rotation.z, t.rotation.w};
    out.Floats(rotation, 4);
    WriteVector(out, t.scale);
}

// Sub-materials are written inline by recursion, not as indices, so a child that also stands in
// scene.materials is written in full in both places. The child links must form no cycle, or the
// recursion would not end.
void WriteMaterial(CHkbByteWriter& out, const CAnimScene& scene, const CAnimMaterial& material)
{
    out.String(material.name);
    WriteVector(out, material.ambientColor);
    WriteVector(out, material.diffuseColor);
    WriteVector(out, material.emissiveColor);
    WriteVector(out, material.specularColor);
    out.U32(uint32_t(material.stages.size()));
    for (const SAnimTextureStage& stage : material.stages) {
        out.I32(IndexOf(scene.textures, stage.texture));
        out.I32(stage.usageHint);
        out.I32(stage.channel);
    }
    out.U32(uint32_t(material.attributeGroups.size()));
    for (const SAnimAttributeGroup& group : material.attributeGroups) {
        out.String(group.name);
        out.U32(uint32_t(group.attributes.size()));
        for (const SAnimAttribute& attribute : group.attributes) {
            out.String(attribute.name);
            out.U8(attribute.kind);
            out.U32(uint32_t(attribute.values.size()));
            for (int32_t value : attribute.values) {
                out.I32(value);
            }
            // The flag byte separates a missing table from an empty one: an empty table writes 1
            // and then a count of 0, a missing table writes 0 and no count.
            out.U8(attribute.hasEnumTable ? 1 : 0);
            if (attribute.hasEnumTable) {
                out.U32(uint32_t(attribute.enumItems.size()));
                for (const SAnimEnumItem& item : attribute.enumItems) {
                    out.I32(item.value);
                    out.String(item.name);
                }
            }
        }
    }
    out.U32(uint32_t(material.subMaterials.size()));
    for (const CAnimMaterial* child : material.subMaterials) {
        WriteMaterial(out, scene, *child);
    }
}

void WriteSection(CHkbByteWriter& out, const CAnimScene& scene, const CAnimMeshSection& section)
{
    // A section without a vertex buffer writes the fields of a default-constructed one, so the
    // layout stays the same and no presence flag is needed.
    static const CAnimVertexBuffer EMPTY_BUFFER_SHAPE{};
    const CAnimVertexBuffer& buffer = section.vertexBuffer != nullptr ? *section.vertexBuffer : EMPTY_BUFFER_SHAPE;
    out.U32(buffer.numVerts);
    out.U32(buffer.stride);
    out.U32(uint32_t(buffer.declarations.size()));
    for (const SAnimVertexDeclaration& declaration : buffer.declarations) {
        out.U32(declaration.byteOffset);
        out.U8(declaration.type);
        out.U16(declaration.usage);
    }
    out.Bytes(buffer.data);
    out.U32(uint32_t(section.indexBuffers.size()));
    for (const CAnimIndexBuffer* indices : section.indexBuffers) {
        // 32-bit indices are used only when the 16-bit list is empty and the 32-bit list is not.
        // If both are filled the 16-bit list wins, and if both are empty the buffer is written as
        // 16-bit with a count of 0.
        const bool wide = indices->indices16.empty() && !indices->indices32.empty();
        out.U8(wide ? 32 : 16);
        if (wide) {
            out.U32(uint32_t(indices->indices32.size()));
            for (uint32_t index : indices->indices32) {
                out.U32(index);
            }
        } else {
            out.U32(uint32_t(indices->indices16.size()));
            for (uint16_t index : indices->indices16) {
                out.U16(index);
            }
        }
        // The stored length is written as it stands, separately from the element count above.
        out.U32(indices->length);
    }
    out.I32(IndexOf(scene.materials, section.material));
}

// Writes the tree depth first, with each node's child count just before its children. A root with
// children A and B, where A has a child C, comes out as root, A, C, B. Nesting follows from the
// counts, so no parent index is stored.
void WriteNode(CHkbByteWriter& out, const CAnimScene& scene, const CAnimNode& node)
{
    out.String(node.name);
    out.U8(node.objectKind);
    // The object kind decides which list the index refers to. Every other kind writes -1, even if
    // the node has an object, so the field is always present.
    if (node.objectKind == ANIM_NODE_OBJECT_MESH) {
        out.I32(IndexOf(scene.meshes, node.object));
    } else if (node.objectKind == ANIM_NODE_OBJECT_SKIN_BINDING) {
        out.I32(IndexOf(scene.skinBindings, node.object));
    } else {
        out.I32(-1);
    }
    out.U32(uint32_t(node.keyFrames.size()));
    for (const SAnimMatrix& key : node.keyFrames) {
        out.Floats(key.data(), 16);
    }
    out.U32(uint32_t(node.children.size()));
    for (const CAnimNode* child : node.children) {
        WriteNode(out, scene, *child);
    }
}

// The chunk order follows the links: materials refer to textures, mesh sections to materials, skin
// bindings to meshes, and nodes to meshes or skin bindings. Each index therefore points into a
// list that an earlier chunk has already written.
void WriteScene(CHkbByteWriter& out, const CAnimScene& scene)
{
    size_t mark = out.BeginChunk(HKB_TAG_TEXTURES);
    out.U32(uint32_t(scene.textures.size()));
    for (const CAnimTextureFile* texture : scene.textures) {
        out.String(texture->filename);
    }
    out.EndChunk(mark);
    // The same variable can be reused because these chunks are siblings: each one is closed before
    // the next is opened.
    mark = out.BeginChunk(HKB_TAG_MATERIALS);
    out.U32(uint32_t(scene.materials.size()));
    for (const CAnimMaterial* material : scene.materials) {
        WriteMaterial(out, scene, *material);
    }
    out.EndChunk(mark);
    mark = out.BeginChunk(HKB_TAG_MESHES);
    out.U32(uint32_t(scene.meshes.size()));
    for (const CAnimMesh* mesh : scene.meshes) {
        out.U32(uint32_t(mesh->sections.size()));
        for (const CAnimMeshSection* section : mesh->sections) {
            WriteSection(out, scene, *section);
        }
    }
    out.EndChunk(mark);
    mark = out.BeginChunk(HKB_TAG_SKIN_BINDINGS);
    out.U32(uint32_t(scene.skinBindings.size()));
    for (const CAnimSkinBinding* skin : scene.skinBindings) {
        out.I32(IndexOf(scene.meshes, skin->mesh));
        out.U32(uint32_t(skin->nodeNames.size()));
        for (const std::string& name : skin->nodeNames) {
            out.String(name);
        }
        out.Floats(skin->initSkinTransform.data(), 16);
    }
    out.EndChunk(mark);
    // A scene without a root node gets no node chunk at all, whereas the four chunks above are
    // written even when their lists are empty.
    if (scene.rootNode != nullptr) {
        mark = out.BeginChunk(HKB_TAG_NODES);
        WriteNode(out, scene, *scene.rootNode);
        out.EndChunk(mark);
    }
}

// Appends a frame and then its subtree. A frame already in the list ends the descent, so a tree
// reached from several bones is stored once and keeps its first positions.
void CollectFrames(CAnimLocalFrame* frame, std::vector<CAnimLocalFrame*>& frames)
{
    if (std::find(frames.begin(), frames.end(), frame) != frames.end()) {
        return;
    }
    frames.push_back(frame);
    for (CAnimLocalFrame* child : frame->children) {
        CollectFrames(child, frames);
    }
}

void WriteSkeleton(CHkbByteWriter& out, const CAnimSkeleton& skeleton)
{
    out.String(skeleton.name);
    out.U32(uint32_t(skeleton.bones.size()));
    for (const SAnimBone& bone : skeleton.bones) {
        out.String(bone.name);
        out.U8(bone.lockTranslation ? 1 : 0);
    }
    // Parents, poses, float slots and reference floats each carry their own count, so none of
    // these lists has to match the number of bones.
    out.U32(uint32_t(skeleton.parentIndices.size()));
    for (int16_t parent : skeleton.parentIndices) {
        out.I16(parent);
    }
    out.U32(uint32_t(skeleton.referencePose.size()));
    for (const SQsTransform& transform : skeleton.referencePose) {
        WriteTransform(out, transform);
    }
    out.U32(uint32_t(skeleton.floatSlots.size()));
    for (const std::string& slot : skeleton.floatSlots) {
        out.String(slot);
    }
    out.U32(uint32_t(skeleton.referenceFloats.size()));
    out.Floats(skeleton.referenceFloats.data(), skeleton.referenceFloats.size());
    // Whole frame trees, each parent before its children.
    std::vector<CAnimLocalFrame*> frames;
    for (const SAnimLocalFrameOnBone& entry : skeleton.localFrames) {
        CAnimLocalFrame* root = entry.localFrame;
        // Climbing to the root brings in ancestors that no bone refers to. If only Q is attached
        // and its parent is P, the list becomes P, Q: P writes parent -1, Q writes parent 0, and
        // the bone entry refers to index 1. Starting at Q would leave P out and turn Q's parent
        // into -1. Each entry needs a non-null frame.
        while (root->parent != nullptr) {
            root = root->parent;
        }
        CollectFrames(root, frames);
    }
    out.U32(uint32_t(frames.size()));
    for (const CAnimLocalFrame* frame : frames) {
        out.String(frame->name);
        out.I32(IndexOf(frames, frame->parent));
        const SQsTransform& t = frame->transform;
        // Frames use 8 floats rather than the 12 of WriteTransform: scale is left out and the
        // fourth translation value is written as zero whatever the frame holds.
        const float values[8] = {t.translation.x, t.translation.y, t.translation.z, 0.0f,
                                 t.rotation.x,    t.rotation.y,    t.rotation.z,    t.rotation.w};
        out.Floats(values, 8);
    }
    out.U32(uint32_t(skeleton.localFrames.size()));
    for (const SAnimLocalFrameOnBone& entry : skeleton.localFrames) {
        out.I32(IndexOf(frames, entry.localFrame));
        out.I32(entry.boneIndex);
    }
}

void WriteAnimation(CHkbByteWriter& out, const CAnimAnimation& animation)
{
    out.U8(animation.storageType);
    out.F32(animation.duration);
    out.U32(animation.numFrames);
    out.U32(animation.numTransformTracks);
    out.U32(animation.numFloatTracks);
    // The sample counts come from the vectors themselves and are not checked against the frame and
    // track numbers written above.
    out.U32(uint32_t(animation.transforms.size()));
    for (const SQsTransform& transform : animation.transforms) {
        WriteTransform(out, transform);
    }
    out.U32(uint32_t(animation.floats.size()));
    out.Floats(animation.floats.data(), animation.floats.size());
    out.U32(uint32_t(animation.annotationTracks.size()));
    for (const SAnimAnnotationTrack& track : animation.annotationTracks) {
        out.String(track.trackName);
        out.U32(uint32_t(track.annotations.size()));
        for (const SAnimAnnotation& annotation : track.annotations) {
            out.F32(annotation.time);
            out.String(annotation.text);
        }
    }
    // The presence byte tells whether the motion fields follow; without motion the animation ends
    // here.
    out.U8(animation.extractedMotion != nullptr ? 1 : 0);
    if (animation.extractedMotion != nullptr) {
        out.F32(animation.extractedMotion->duration);
        out.U32(uint32_t(animation.extractedMotion->samples.size()));
        for (const SQsTransform& sample : animation.extractedMotion->samples) {
            WriteTransform(out, sample);
        }
    }
}

void WriteIndexList(CHkbByteWriter& out, const std::vector<int16_t>& list)
{
    out.U32(uint32_t(list.size()));
    for (int16_t value : list) {
        out.I16(value);
    }
}

// The scene is used only to look up meshes and may be null, in which case the mesh indices of
// skins and attachments become -1. Skeletons and animations are written before the bindings and
// skins that index them.
void WriteAnimationContainer(CHkbByteWriter& out, const CAnimScene* scene, const CAnimationContainer& container)
{
    // Static storage gives the reference below an empty list to bind to, so neither branch copies
    // a vector.
    static const std::vector<CAnimMesh*> NO_MESHES;
    const std::vector<CAnimMesh*>& meshes = scene != nullptr ? scene->meshes : NO_MESHES;
    size_t mark = out.BeginChunk(HKB_TAG_SKELETONS);
    out.U32(uint32_t(container.skeletons.size()));
    for (const CAnimSkeleton* skeleton : container.skeletons) {
        WriteSkeleton(out, *skeleton);
    }
    out.EndChunk(mark);
    mark = out.BeginChunk(HKB_TAG_ANIMATIONS);
    out.U32(uint32_t(container.animations.size()));
    for (const CAnimAnimation* animation : container.animations) {
        WriteAnimation(out, *animation);
    }
    out.EndChunk(mark);
    mark = out.BeginChunk(HKB_TAG_BINDINGS);
    out.U32(uint32_t(container.bindings.size()));
    for (const CAnimBinding* binding : container.bindings) {
        out.String(binding->originalSkeletonName);
        out.I32(IndexOf(container.animations, binding->animation));
        WriteIndexList(out, binding->transformTrackToBoneIndices);
        WriteIndexList(out, binding->floatTrackToFloatSlotIndices);
        out.U8(binding->blendHint);
    }
    out.EndChunk(mark);
    mark = out.BeginChunk(HKB_TAG_SKINS);
    out.U32(uint32_t(container.skins.size()));
    for (const CAnimMeshBinding* skin : container.skins) {
        out.I32(IndexOf(meshes, skin->mesh));
        out.I32(IndexOf(container.skeletons, skin->skeleton));
        out.String(skin->originalSkeletonName);
        out.U32(uint32_t(skin->mappings.size()));
        for (const std::vector<int16_t>& mapping : skin->mappings) {
            WriteIndexList(out, mapping);
        }
        out.U32(uint32_t(skin->boneFromSkinMeshTransforms.size()));
        for (const SQsTransform& transform : skin->boneFromSkinMeshTransforms) {
            WriteTransform(out, transform);
        }
    }
    out.EndChunk(mark);
    mark = out.BeginChunk(HKB_TAG_ATTACHMENTS);
    out.U32(uint32_t(container.attachments.size()));
    for (const CAnimBoneAttachment* attachment : container.attachments) {
        out.String(attachment->originalSkeletonName);
        out.Floats(attachment->boneFromAttachment.data(), 16);
        out.String(attachment->name);
        out.I16(attachment->boneIndex);
        out.U8(attachment->attachmentKind);
        // Only mesh attachments have a list to index. Other kinds keep their name, bone and kind
        // but write -1 here.
        out.I32(attachment->attachmentKind == ANIM_ATTACHMENT_MESH ? IndexOf(meshes, attachment->attachment) : -1);
    }
    out.EndChunk(mark);
}
} // namespace

// A null root still gives a valid prefix of magic, length and version chunk. A root with neither
// scene nor animation container gives an empty root chunk.
std::vector<uint8_t> EncodeHkb(const std::string& version, const CAnimRootContainer* root)
{
    CHkbByteWriter out;
    out.U32(HKB_MAGIC);
    // This mark is opened without a tag and closed last, so it encloses all the chunks.
    const size_t fileMark = out.BeginLength();
    size_t mark = out.BeginChunk(HKB_TAG_VERSION);
    out.String(version);
    out.EndChunk(mark);
    if (root != nullptr) {
        // The root needs a mark of its own, because it stays open while the shared variable is
        // overwritten by the chunks inside it.
        const size_t rootMark = out.BeginChunk(HKB_TAG_ROOT);
        if (root->scene != nullptr) {
            mark = out.BeginChunk(HKB_TAG_SCENE);
            WriteScene(out, *root->scene);
            out.EndChunk(mark);
        }
        if (root->animationContainer != nullptr) {
            mark = out.BeginChunk(HKB_TAG_ANIMATION_CONTAINER);
            WriteAnimationContainer(out, root->scene, *root->animationContainer);
            out.EndChunk(mark);
        }
        out.EndChunk(rootMark);
    }
    out.EndChunk(fileMark);
    return out.GetBytes();
}

// The whole stream is built in memory before the file is opened, and opening it discards any
// earlier content. The error text is set only when the result is false.
bool WriteHkbFile(const std::string& path, const std::string& version, const CAnimRootContainer* root,
                  std::string& error)
{
    const std::vector<uint8_t> bytes = EncodeHkb(version, root);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the stream's buffer, so a failure such as a full disk may show only now. The
    // state is therefore tested after the close, not after the write.
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
} // namespace platform::anim
