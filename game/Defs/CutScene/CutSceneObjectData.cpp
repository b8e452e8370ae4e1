#include "game/Defs/CutScene/CutSceneObjectData.h"

#include "engine/Core/SaveArchive.h"
#include "engine/CutScene.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

namespace
{
struct SCutSceneObjectTypeWord
{
    const char* word;
    int32_t type;
};

const SCutSceneObjectTypeWord CUTSCENE_OBJECT_TYPE_WORDS[] = {
    {"Background", CUTSCENE_OBJECT_BACKGROUND}, {"StaticModel", CUTSCENE_OBJECT_STATIC_MODEL},
    {"Character", CUTSCENE_OBJECT_CHARACTER},   {"Particles", CUTSCENE_OBJECT_PARTICLES},
    {"TileDesign", CUTSCENE_OBJECT_TILE_DESIGN}, {"Foreground", CUTSCENE_OBJECT_FOREGROUND},
};

SVector3 ReadCutSceneObjectVector(const CPropertyBucket& values, const char* name)
{
    SVector3 vector;
    ParseVector3(values.GetTextValue(name, ""), vector.x, vector.y, vector.z);
    return vector;
}
} // namespace

CCutSceneObjectData::CCutSceneObjectData() = default;

CCutSceneObjectData::~CCutSceneObjectData() = default;

int CCutSceneObjectData::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_Values.Clear();
    return m_Values.Load(archive);
}

int CCutSceneObjectData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    return m_Values.Save(archive);
}

CDataDefObject* CCutSceneObjectData::FindChild(const char*, const char*)
{
    return nullptr;
}

int CCutSceneObjectData::AddChild(CDataDefObject*)
{
    return 0;
}

int CCutSceneObjectData::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(text, 0);
        return 1;
    }
    if (platform::EqualsNoCase(name, "Type")) {
        for (const SCutSceneObjectTypeWord& entry : CUTSCENE_OBJECT_TYPE_WORDS) {
            if (platform::EqualsNoCase(text, entry.word)) {
                m_Values.RemoveValue("Type");
                m_Values.SetIntValue("Type", entry.type);
                break;
            }
        }
        return 1;
    }
    m_Values.SetTextValue(name, text);
    return 1;
}

int CCutSceneObjectData::OnEndLoadData()
{
    return 1;
}

HRESULT CCutSceneObjectData::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CCutSceneObjectData::ClearData()
{
    m_Values.Clear();
}

bool CCutSceneObjectData::CreateObject(SCutSceneObject& object) const
{
    SCutSceneObject made;
    made.type = GetObjectType();
    switch (made.type) {
    case CUTSCENE_OBJECT_BACKGROUND:
    case CUTSCENE_OBJECT_FOREGROUND:
        made.resource = m_Values.GetTextValue("Image", "");
        made.foreground = made.type == CUTSCENE_OBJECT_FOREGROUND ? 1 : 0;
        break;
    case CUTSCENE_OBJECT_STATIC_MODEL:
    case CUTSCENE_OBJECT_CHARACTER:
        made.resource = m_Values.GetTextValue("Model", "");
        made.effect = m_Values.GetTextValue("Effect", "");
        made.position = ReadCutSceneObjectVector(m_Values, "Position");
        made.rotation = ReadCutSceneObjectVector(m_Values, "Rotation");
        made.scale = ReadCutSceneObjectVector(m_Values, "Scale");
        break;
    case CUTSCENE_OBJECT_PARTICLES:
        made.resource = m_Values.GetTextValue("Effect", "");
        made.position = ReadCutSceneObjectVector(m_Values, "Position");
        // A particle effect without a scale keeps its natural size.
        if (m_Values.HasValue("Scale")) {
            made.particleScale = ParseDefFloat(m_Values.GetTextValue("Scale", ""));
        }
        break;
    case CUTSCENE_OBJECT_TILE_DESIGN:
        made.resource = m_Values.GetTextValue("TileDesignName", "");
        made.effect = m_Values.GetTextValue("TerrainTexture", "");
        made.position = ReadCutSceneObjectVector(m_Values, "Position");
        made.rotation = ReadCutSceneObjectVector(m_Values, "Rotation");
        made.scale = ReadCutSceneObjectVector(m_Values, "Scale");
        break;
    default:
        return false;
    }
    object = made;
    return true;
}
