/*
 * One object placed in a tile design: a reference to a prop model together with its position,
 * rotation, scale and display settings. The fields arrive from the archive or as XML name and
 * value pairs, and the model is bound by name or through SetObjectDef, which owns one reference to
 * it. The world matrix is worked out from the fields on each call and not stored.
 * ReleaseReferences undoes the binding and the link to the design, and clearing and destruction
 * both go through it.
 */
#include "game/TileDesigns/TileDesignObject.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/Terrain/PropModelTypeList.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"
#include "platform/os/AsciiText.h"

CTileDesignObject::CTileDesignObject() = default;

CTileDesignObject::~CTileDesignObject()
{
    ReleaseReferences();
}

// Reads the fields in exactly the order Save writes them, after the base class's part. A field
// added to one must be added at the same place in the other, or everything behind it shifts.
int CTileDesignObject::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_ModelDisplayName);
    archive->ReadString(m_ObjectDefName);
    archive->ReadString(m_LastCacheKey);
    archive->ReadString(m_EditorName);
    m_ObjectType = archive->ReadInt32();
    m_LOD = archive->ReadInt32();
    m_Excluded = archive->ReadInt32();
    m_IgnoreTerrain = archive->ReadInt32();
    m_Scale = archive->ReadFloat();
    m_BaseScale = archive->ReadFloat();
    m_Reserved[0] = archive->ReadInt32();
    m_Reserved[1] = archive->ReadInt32();
    for (float* value : {&m_Position.x, &m_Position.y, &m_Position.z, &m_Rotation.x, &m_Rotation.y,
                         &m_Rotation.z, &m_RotationSpeed.x, &m_RotationSpeed.y, &m_RotationSpeed.z}) {
        *value = archive->ReadFloat();
    }
    // One check after all the reads. On an error the fields may be partly overwritten, but the
    // model bound before is still in place.
    if (archive->HasError()) {
        return 0;
    }
    // Bound by name whatever the stored type: the image keeps the name only.
    if (m_ObjectDef != nullptr) {
        m_ObjectDef->Release();
        m_ObjectDef = nullptr;
    }
    // The look-up's reference becomes this object's own and is given back by ReleaseReferences.
    // When no model has that name the pointer stays null and the name is kept.
    m_ObjectDef = FindPropModelType(m_ObjectDefName.c_str());
    return 1;
}

int CTileDesignObject::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_ModelDisplayName);
    // The model is stored by name alone; the pointer is found again on loading.
    archive->WriteString(m_ObjectDefName);
    archive->WriteString(m_LastCacheKey);
    archive->WriteString(m_EditorName);
    archive->WriteInt32(m_ObjectType);
    archive->WriteInt32(m_LOD);
    archive->WriteInt32(m_Excluded);
    archive->WriteInt32(m_IgnoreTerrain);
    archive->WriteFloat(m_Scale);
    archive->WriteFloat(m_BaseScale);
    archive->WriteInt32(m_Reserved[0]);
    archive->WriteInt32(m_Reserved[1]);
    for (float value : {m_Position.x, m_Position.y, m_Position.z, m_Rotation.x, m_Rotation.y, m_Rotation.z,
                        m_RotationSpeed.x, m_RotationSpeed.y, m_RotationSpeed.z}) {
        archive->WriteFloat(value);
    }
    return 1;
}

// Names match in any letter case. 1 means that the field was known, 0 that it was not or that an
// argument was null.
int CTileDesignObject::SetField(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr) {
        return 0;
    }
    using platform::EqualsNoCase;
    if (EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (EqualsNoCase(name, "ObjectType")) {
        m_ObjectType = GetDataDefTypeIDByTag(value);
    } else if (EqualsNoCase(name, "IgnoreTerrain")) {
        m_IgnoreTerrain = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "ObjectDefName")) {
        // Only notes the name; the model itself is bound later, by SetObjectDef or Load.
        m_ObjectDefName = value;
    } else if (EqualsNoCase(name, "ObjectLOD")) {
        // "3.9" is band 3: the number is read whole and truncated.
        const double lod = ParseDataDouble(value);
        // Converting a double outside the int32 range is undefined in C++, so such values become
        // 0: "3000000000" gives 0. NaN fails both comparisons and gives 0 as well.
        m_LOD = lod > -2147483648.0 && lod < 2147483648.0 ? int32_t(lod) : 0;
    } else if (EqualsNoCase(name, "Position")) {
        ParseCommaVector3(value, MAX_VECTOR_TEXT, m_Position.x, m_Position.y, m_Position.z);
    } else if (EqualsNoCase(name, "PositionOff")) {
        // Added to the position so far, so the order of the elements matters: Position "1,2,3" and
        // then PositionOff "0.5,0,0" gives 1.5, 2, 3, while a Position that comes afterwards
        // replaces the sum.
        SVector3 offset;
        ParseCommaVector3(value, MAX_VECTOR_TEXT, offset.x, offset.y, offset.z);
        m_Position.x += offset.x;
        m_Position.y += offset.y;
        m_Position.z += offset.z;
    } else if (EqualsNoCase(name, "Rotation")) {
        ParseCommaVector3(value, MAX_VECTOR_TEXT, m_Rotation.x, m_Rotation.y, m_Rotation.z);
    } else if (EqualsNoCase(name, "RotationSpeed")) {
        ParseCommaVector3(value, MAX_VECTOR_TEXT, m_RotationSpeed.x, m_RotationSpeed.y, m_RotationSpeed.z);
    } else if (EqualsNoCase(name, "Scale")) {
        m_Scale = float(ParseDataDouble(value));
    } else if (EqualsNoCase(name, "BaseScale")) {
        m_BaseScale = float(ParseDataDouble(value));
    } else {
        return 0;
    }
    return 1;
}

void CTileDesignObject::ClearData()
{
    // Must come first: it sets the scale to 0, and the defaults below put it back to 1. It also
    // resets the type, position and rotation, which is why they are missing from the list here.
    ReleaseReferences();
    m_ModelDisplayName.clear();
    m_ObjectDefName.clear();
    m_LOD = 1;
    m_Scale = 1.0f;
    m_BaseScale = 1.0f;
    m_RotationSpeed = SVector3();
    m_Excluded = 0;
    m_EditorName.clear();
    m_IgnoreTerrain = 0;
    m_Reserved[0] = 0;
    m_Reserved[1] = 0;
    m_LastCacheKey.clear();
}

// Uses the element names that SetField understands, so what is written can be read back. An offset
// from PositionOff is already part of Position and gets no element of its own.
void CTileDesignObject::WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node element) const
{
    // Type and name come from the bound model, not from the stored name, so an object without a
    // model writes neither.
    if (m_ObjectDef != nullptr) {
        writer.AddTextElement(element, "ObjectType", m_ObjectDef->GetTagName());
        writer.AddTextElement(element, "ObjectDefName", m_ObjectDef->GetInternalName());
    }
    writer.AddLongElement(element, "ObjectLOD", m_LOD);
    writer.AddLongElement(element, "IgnoreTerrain", m_IgnoreTerrain);
    writer.AddTextElement(element, "Position", FormatTileDesignVector(m_Position));
    writer.AddTextElement(element, "Rotation", FormatTileDesignVector(m_Rotation));
    writer.AddTextElement(element, "RotationSpeed", FormatTileDesignVector(m_RotationSpeed));
    writer.AddFloatElement(element, "Scale", m_Scale);
    writer.AddFloatElement(element, "BaseScale", m_BaseScale);
}

int CTileDesignObject::SetObjectDef(CDataDefObject* definition, int32_t objectType, int rename)
{
    // Null unbinds and counts as success; the stored name and type stay.
    if (definition == nullptr) {
        if (m_ObjectDef != nullptr) {
            m_ObjectDef->Release();
            m_ObjectDef = nullptr;
        }
        return 1;
    }
    // 0 keeps the present type. After ReleaseReferences that type is 0, so a caller binding a
    // model again has to pass the type.
    if (objectType != 0) {
        m_ObjectType = objectType;
    }
    const auto* model = dynamic_cast<const CPropModelType*>(definition);
    // Both the type number and the real class must say prop model; otherwise the binding stays as
    // it was.
    if (m_ObjectType != CPropModelType::TYPE_ID || model == nullptr) {
        return 0;
    }
    // Taken before the old reference is released: when the same model is bound again and this
    // object held the last reference, the other order would free it in between.
    definition->AddRef();
    if (m_ObjectDef != nullptr) {
        m_ObjectDef->Release();
    }
    m_ObjectDef = definition;
    m_ObjectDefName = definition->GetInternalName();
    // With rename the object also takes the model's internal and display names; without it only
    // the binding and the stored definition name change.
    if (rename != 0) {
        SetInternalName(definition->GetInternalName(), 0);
        m_ModelDisplayName = model->GetDisplayName();
    }
    return 1;
}

CDataDefObject* CTileDesignObject::GetObjectDef() const
{
    if (m_ObjectDef != nullptr) {
        // The caller gets a reference of its own and must release it; null is passed on as it is.
        m_ObjectDef->AddRef();
    }
    return m_ObjectDef;
}

const char* CTileDesignObject::GetThumbnail() const
{
    const auto* model = dynamic_cast<const CPropModelType*>(m_ObjectDef);
    if (m_ObjectType != CPropModelType::TYPE_ID || model == nullptr) {
        return nullptr;
    }
    // The text belongs to the model and comes without a reference, so the pointer must not be kept
    // beyond the time the model is bound here.
    return model->GetThumb().c_str();
}

int CTileDesignObject::AddCopyToParent(const SDefColor* colours, int32_t count,
                                       const CDataDefObject* keyDefinition, const STileDesignLighting* lighting)
{
    auto* design = dynamic_cast<CTileDesign*>(PeekDesignParent());
    // The parent is only borrowed, so nothing is released here. Without a parent, or with one that
    // is not a tile design, the answer is 0.
    return design != nullptr ? design->AddObjectCopy(this, colours, count, keyDefinition, lighting, nullptr) : 0;
}

// May run several times over, as it does when a design is emptied and the object is destroyed
// later: the pointer is set to null after its release, so the model is released once.
void CTileDesignObject::ReleaseReferences()
{
    ClearDesignParent();
    if (m_ObjectDef != nullptr) {
        m_ObjectDef->Release();
        m_ObjectDef = nullptr;
    }
    m_ObjectType = 0;
    ReleaseGraphics();
    m_Position = SVector3();
    m_Rotation = SVector3();
    // With scale 0 the matrix code below puts zeros on the diagonal of its scale step until a
    // scale is set again.
    m_Scale = 0.0f;
}

void CTileDesignObject::GetWorldMatrix(float* out) const
{
    GetWorldMatrixWithRotation(m_Rotation, out);
}

// Takes the rotation as an argument so that a caller can ask for another angle without changing
// the object. The factors are multiplied as Z, X, Y, scale, translation; matrix products do not
// commute, so another order gives another placement.
void CTileDesignObject::GetWorldMatrixWithRotation(const SVector3& rotation, float* out) const
{
    float step[16];
    SetRotationZMatrix(out, rotation.z);
    SetRotationXMatrix(step, rotation.x);
    // The result goes into the matrix that is also the left factor, here and in the steps below,
    // so MultiplyMatrices must keep working in place.
    MultiplyMatrices(out, out, step);
    SetRotationYMatrix(step, rotation.y);
    MultiplyMatrices(out, out, step);
    // The two scales multiply: a base scale of 2 and a scale of 1.5 put 3 into the three diagonal
    // cells, while cell 15 keeps the 1 of the identity.
    const float scale = m_BaseScale * m_Scale;
    SetIdentityMatrix(step);
    step[0] = scale;
    step[5] = scale;
    step[10] = scale;
    MultiplyMatrices(out, out, step);
    SetTranslationMatrix(step, m_Position.x, m_Position.y, m_Position.z);
    MultiplyMatrices(out, out, step);
}
