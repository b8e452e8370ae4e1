/*
 * Holds the settings of one cut-scene camera and turns them into a runtime camera on request. The
 * values start from defaults and are then overwritten by SetField from text or by Load from an
 * archive; CreateCamera copies them out and changes nothing here. The definition has no children,
 * so the child methods simply refuse.
 */
#include "game/Defs/CutScene/CutSceneCameraData.h"

#include "engine/Core/SaveArchive.h"
#include "engine/CutSceneCamera.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <new>

CCutSceneCameraData::CCutSceneCameraData() = default;

CCutSceneCameraData::~CCutSceneCameraData() = default;

int CCutSceneCameraData::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Values go straight into the members and the error flag is tested once at the end, so after a
    // 0 some fields may already be overwritten. The order must match Save, as the stream carries
    // no field names.
    m_NearPlane = archive->ReadFloat();
    m_FarPlane = archive->ReadFloat();
    m_FieldOfView = archive->ReadFloat();
    m_Position.x = archive->ReadFloat();
    m_Position.y = archive->ReadFloat();
    m_Position.z = archive->ReadFloat();
    m_LookAt.x = archive->ReadFloat();
    m_LookAt.y = archive->ReadFloat();
    m_LookAt.z = archive->ReadFloat();
    return archive->HasError() ? 0 : 1;
}

int CCutSceneCameraData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteFloat(m_NearPlane);
    archive->WriteFloat(m_FarPlane);
    archive->WriteFloat(m_FieldOfView);
    archive->WriteFloat(m_Position.x);
    archive->WriteFloat(m_Position.y);
    archive->WriteFloat(m_Position.z);
    archive->WriteFloat(m_LookAt.x);
    archive->WriteFloat(m_LookAt.y);
    archive->WriteFloat(m_LookAt.z);
    return 1;
}

CDataDefObject* CCutSceneCameraData::FindChild(const char*, const char*)
{
    return nullptr;
}

int CCutSceneCameraData::AddChild(CDataDefObject*)
{
    return 0;
}

int CCutSceneCameraData::SetField(const char* name, const char* value)
{
    // Only a missing or empty tag gives 0. An unknown tag passes through the chain without effect
    // and still gives 1.
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "Position")) {
        ParseVector3(value, m_Position.x, m_Position.y, m_Position.z);
    } else if (platform::EqualsNoCase(name, "LookAt")) {
        ParseVector3(value, m_LookAt.x, m_LookAt.y, m_LookAt.z);
    } else if (platform::EqualsNoCase(name, "NearPlane")) {
        m_NearPlane = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(name, "FarPlane")) {
        m_FarPlane = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(name, "FOV")) {
        // The number is stored without conversion, so the text has to be in radians like the
        // default: 0.7854 for 45 degrees.
        m_FieldOfView = ParseDefFloat(value);
    }
    return 1;
}

int CCutSceneCameraData::OnEndLoadData()
{
    return 1;
}

HRESULT CCutSceneCameraData::WriteXML(const char*, int)
{
    return E_FAIL;
}

// The three numbers repeat the member initialisers in the header; change both together, or a
// cleared definition will differ from a new one. The internal name is not touched.
void CCutSceneCameraData::ClearData()
{
    m_Position = SVector3();
    m_LookAt = SVector3();
    m_NearPlane = 10.0f;
    m_FarPlane = 2000.0f;
    m_FieldOfView = 0.78539819f;
}

CCutSceneCamera* CCutSceneCameraData::CreateCamera() const
{
    auto* camera = new (std::nothrow) CCutSceneCamera();
    if (camera == nullptr) {
        return nullptr;
    }
    camera->AddRef();
    // The name matters beyond display: the cut-scene definition compares it with its active camera
    // text to choose the starting camera.
    camera->SetName(GetInternalName());
    camera->SetPosition(m_Position);
    camera->SetLookAt(m_LookAt);
    camera->SetNearPlane(m_NearPlane);
    camera->SetFarPlane(m_FarPlane);
    camera->SetFieldOfView(m_FieldOfView);
    return camera;
}
