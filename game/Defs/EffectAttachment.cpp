/*
 * Stores where and how a particle effect sits on a model, and builds the scene node for it. Load
 * or SetField fills the values, Save writes them back, and CreateEffectNode turns them into a node
 * request and a placement matrix. Angles are kept in radians whichever tag supplied them. The
 * matrix helpers use row-major 4x4 arrays and row vectors, so the left factor of a product acts
 * first and the offset sits in the last row.
 */
#include "game/Defs/EffectAttachment.h"

#include "engine/Core/SaveArchive.h"
#include "engine/ISceneSink.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <cmath>

namespace
{
SDefVector3 ReadEffectAttachmentVector(CSaveArchive& archive)
{
    SDefVector3 vector;
    // Separate statements fix the order x, y, z; as arguments of one call the reads could run in
    // any order.
    vector.x = archive.ReadFloat();
    vector.y = archive.ReadFloat();
    vector.z = archive.ReadFloat();
    return vector;
}

void WriteEffectAttachmentVector(CSaveArchive& archive, const SDefVector3& vector)
{
    archive.WriteFloat(vector.x);
    archive.WriteFloat(vector.y);
    archive.WriteFloat(vector.z);
}
// result = a * b, 4x4 row-major.
void MultiplyEffectAttachmentMatrices(float* result, const float* a, const float* b)
{
    // The result must not be the same array as a or b, since its elements are written while both
    // are still being read.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[row * 4 + k] * b[k * 4 + column];
            }
            result[row * 4 + column] = sum;
        }
    }
}

// The rotation about one axis (0 x, 1 y, 2 z), for row vectors.
void SetEffectAttachmentRotation(float* matrix, int axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal, so this starts from the identity matrix.
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    // Picks the two axes that turn: y and z for axis 0, x and z for axis 1, x and y for axis 2.
    const int first = axis == 0 ? 1 : 0;
    const int second = axis == 2 ? 1 : 2;
    // For axis 1 the pair is taken as x, z instead of the cyclic z, x, so the sign flips to keep
    // the same turning sense. A quarter turn about z takes x to y, and one about y takes z to x.
    const float sign = axis == 1 ? -1.0f : 1.0f;
    matrix[first * 4 + first] = c;
    matrix[first * 4 + second] = sign * s;
    matrix[second * 4 + first] = -sign * s;
    matrix[second * 4 + second] = c;
}

// Rotation about x, then y, then z, then the offset.
void BuildEffectAttachmentMatrix(const SDefVector3& rotation, const SDefVector3& position, float* matrix)
{
    float x[16];
    float y[16];
    float z[16];
    float xy[16];
    SetEffectAttachmentRotation(x, 0, rotation.x);
    SetEffectAttachmentRotation(y, 1, rotation.y);
    SetEffectAttachmentRotation(z, 2, rotation.z);
    MultiplyEffectAttachmentMatrices(xy, x, y);
    MultiplyEffectAttachmentMatrices(matrix, xy, z);
    // Set after the rotations are multiplied, so the offset itself is not rotated. Element 15 is
    // still 1 from the identity matrices.
    matrix[12] = position.x;
    matrix[13] = position.y;
    matrix[14] = position.z;
}
} // namespace

CEffectAttachment::~CEffectAttachment() = default;

int CEffectAttachment::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Values go into locals first, so a record cut short leaves this class's own fields as they
    // were. The base part has already been read by then.
    std::string attachmentPoint;
    std::string effectName;
    archive->ReadString(attachmentPoint);
    archive->ReadString(effectName);
    const SDefVector3 position = ReadEffectAttachmentVector(*archive);
    const float scale = archive->ReadFloat();
    const SDefVector3 rotation = ReadEffectAttachmentVector(*archive);
    const int32_t lodLevel = archive->ReadInt32();
    // A version 77 image has no such word, so nothing is read and 1 is used, the same as the
    // field's default; reading anyway would eat into the next record.
    const int32_t detailedViewOnly =
        archive->GetVersion() >= VERSION_DETAILED_VIEW_ONLY ? archive->ReadInt32() : 1;
    if (archive->HasError()) {
        return 0;
    }
    m_AttachmentPoint = attachmentPoint;
    m_EffectName = effectName;
    m_EffectPosition = position;
    m_EffectScale = scale;
    m_EffectRotation = rotation;
    m_EffectLODLevel = lodLevel;
    m_DetailedViewOnly = detailedViewOnly;
    return 1;
}

int CEffectAttachment::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_AttachmentPoint);
    archive->WriteString(m_EffectName);
    WriteEffectAttachmentVector(*archive, m_EffectPosition);
    archive->WriteFloat(m_EffectScale);
    WriteEffectAttachmentVector(*archive, m_EffectRotation);
    archive->WriteInt32(m_EffectLODLevel);
    // Written without a version test, giving the layout that Load expects from version 78 on.
    archive->WriteInt32(m_DetailedViewOnly);
    return archive->HasError() ? 0 : 1;
}

int CEffectAttachment::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 1;
    }
    // A std::string must not be assigned from a null pointer, so a missing value becomes empty
    // text.
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "Attachment")) {
        m_AttachmentPoint = text;
    } else if (platform::EqualsNoCase(name, "EffectName")) {
        m_EffectName = text;
    } else if (platform::EqualsNoCase(name, "EffectPosition")) {
        m_EffectPosition = ParseDefVector3(text);
    } else if (platform::EqualsNoCase(name, "EffectScale")) {
        m_EffectScale = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "EffectRotation")) {
        m_EffectRotation = ParseDefVector3(text);
    } else if (platform::EqualsNoCase(name, "EffectRotationDeg")) {
        // Shares its field with "EffectRotation", so whichever tag comes last wins. A value of 90
        // is stored as about 1.5708.
        const SDefVector3 degrees = ParseDefVector3(text);
        m_EffectRotation = SDefVector3{degrees.x * DEGREES_TO_RADIANS, degrees.y * DEGREES_TO_RADIANS,
                                       degrees.z * DEGREES_TO_RADIANS};
    } else if (platform::EqualsNoCase(name, "EffectLODLevel")) {
        m_EffectLODLevel = ParseDefInt(text);
    } else if (platform::EqualsNoCase(name, "DetailedViewOnly")) {
        m_DetailedViewOnly = ParseDefInt(text);
    }
    return 1;
}

CSceneNode* CEffectAttachment::CreateEffectNode(CSceneNode* model) const
{
    if (m_EffectName.empty()) {
        return nullptr;
    }
    ISceneSink& sink = GetSceneSink();
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_PARTICLES;
    // The request only points at this object's strings, which outlive the CreateNode call.
    request.name = m_AttachmentPoint.c_str();
    request.resource = m_EffectName.c_str();
    // The scale travels in the request; the matrix below carries rotation and offset only.
    request.scale = m_EffectScale;
    CSceneNode* node = sink.CreateNode(request);
    if (node == nullptr) {
        return nullptr;
    }
    float matrix[16];
    BuildEffectAttachmentMatrix(m_EffectRotation, m_EffectPosition, matrix);
    sink.PlaceNode(node, matrix);
    sink.AttachNode(model, node);
    return node;
}
