/*
 * Describes a staged scene of objects, cameras and lights, and builds runtime cut scenes from it.
 * While a definition is read from text, CreateChild makes an object or camera, AddChild stores it,
 * and SetField fills the scene's own texts and lights; Load does the same from an archive.
 * CreateCutScene then copies the lights and asks each child for its runtime counterpart. Children
 * are counted by reference, one held per list entry, and released on clearing, reloading and
 * destruction. Lookups by name go through the shared list of cut-scene definitions.
 */
#include "game/Defs/CutScene/CutSceneData.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CutSceneCamera.h"
#include "engine/CutSceneObject.h"
#include "game/Defs/CutScene/CutSceneCameraData.h"
#include "game/Defs/CutScene/CutSceneDataPack.h"
#include "game/Defs/CutScene/CutSceneDefLists.h"
#include "game/Defs/CutScene/CutSceneObjectData.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "platform/os/AsciiText.h"

#include <cstring>
#include <new>

namespace
{
// Copies the components unscaled, unlike ParseCutSceneColor, which divides by 255.
SCutSceneColor ToCutSceneColor(const SDefColor& color)
{
    return SCutSceneColor{color.r, color.g, color.b, color.a};
}

SVector3 ToCutSceneVector(const SDefVector3& vector)
{
    return SVector3{vector.x, vector.y, vector.z};
}

// "r, g, b" in 0..255; alpha is always 1.
SCutSceneColor ParseCutSceneColor(const char* text)
{
    // The zeros stand for any component the parser leaves unwritten. For example, "255, 128, 0"
    // becomes 1.0, about 0.502 and 0.0. Nothing is clamped, so 510 would give 2.0.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    ParseVector3(text, r, g, b);
    return SCutSceneColor{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// The vector is kept as written; a direction is not brought to unit length here.
SVector3 ParseCutSceneVector(const char* text)
{
    SVector3 vector;
    ParseVector3(text, vector.x, vector.y, vector.z);
    return vector;
}

// Red, green, blue, alpha is the stream order and must stay equal to that of WriteCutSceneColor.
// Errors are not tested here; Load checks the archive after all the lights.
void ReadCutSceneColor(CSaveArchive* archive, SCutSceneColor& color)
{
    color.r = archive->ReadFloat();
    color.g = archive->ReadFloat();
    color.b = archive->ReadFloat();
    color.a = archive->ReadFloat();
}

void WriteCutSceneColor(CSaveArchive* archive, const SCutSceneColor& color)
{
    archive->WriteFloat(color.r);
    archive->WriteFloat(color.g);
    archive->WriteFloat(color.b);
    archive->WriteFloat(color.a);
}

void ReadCutSceneVector(CSaveArchive* archive, SVector3& vector)
{
    vector.x = archive->ReadFloat();
    vector.y = archive->ReadFloat();
    vector.z = archive->ReadFloat();
}

void WriteCutSceneVector(CSaveArchive* archive, const SVector3& vector)
{
    archive->WriteFloat(vector.x);
    archive->WriteFloat(vector.y);
    archive->WriteFloat(vector.z);
}
} // namespace

CCutSceneData::CCutSceneData()
{
    // The defaults are copied at construction, so a light tag missing from the text keeps the
    // value the global record had at that moment. Later changes to that record do not reach this
    // definition.
    SetDefaultLights();
}

CCutSceneData::~CCutSceneData()
{
    ReleaseCutSceneChildren(m_Objects);
    ReleaseCutSceneChildren(m_Cameras);
}

int CCutSceneData::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Description);
    archive->ReadString(m_ActiveCamera);
    ReadCutSceneColor(archive, m_Ambient);
    ReadCutSceneColor(archive, m_Diffuse);
    ReadCutSceneColor(archive, m_RimColor0);
    ReadCutSceneColor(archive, m_RimColor1);
    ReadCutSceneVector(archive, m_LightDirection);
    ReadCutSceneVector(archive, m_RimDirection0);
    ReadCutSceneVector(archive, m_RimDirection1);
    // The old children go before the new lists are read, so loading into a filled definition
    // replaces them instead of mixing both. This happens even if the stream has already failed.
    ReleaseCutSceneChildren(m_Objects);
    ReleaseCutSceneChildren(m_Cameras);
    // The tests run left to right and stop at the first failure: a stream error skips both lists,
    // and a failed object list skips the cameras.
    if (archive->HasError() || ReadCutSceneChildren(archive, m_Objects, "CCutSceneData::Load") == 0 ||
        ReadCutSceneChildren(archive, m_Cameras, "CCutSceneData::Load") == 0) {
        // The objects may have been read completely before the cameras failed, so they are dropped
        // here to avoid leaving half a scene.
        ReleaseCutSceneChildren(m_Objects);
        return 0;
    }
    return 1;
}

int CCutSceneData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Description);
    archive->WriteString(m_ActiveCamera);
    WriteCutSceneColor(archive, m_Ambient);
    WriteCutSceneColor(archive, m_Diffuse);
    WriteCutSceneColor(archive, m_RimColor0);
    WriteCutSceneColor(archive, m_RimColor1);
    WriteCutSceneVector(archive, m_LightDirection);
    WriteCutSceneVector(archive, m_RimDirection0);
    WriteCutSceneVector(archive, m_RimDirection1);
    // Objects come before cameras because Load reads the two lists by position.
    WriteCutSceneChildren(archive, m_Objects);
    WriteCutSceneChildren(archive, m_Cameras);
    return 1;
}

CDataDefObject* CCutSceneData::FindChild(const char*, const char*)
{
    return nullptr;
}

// A null child fails both casts and falls through to 0. The list takes its own reference, so the
// caller still has to release the one it got from CreateChild: the count goes from 1 to 2 and back
// to 1.
int CCutSceneData::AddChild(CDataDefObject* child)
{
    if (auto* object = dynamic_cast<CCutSceneObjectData*>(child)) {
        object->AddRef();
        m_Objects.push_back(object);
        return 1;
    }
    if (auto* camera = dynamic_cast<CCutSceneCameraData*>(child)) {
        camera->AddRef();
        m_Cameras.push_back(camera);
        return 1;
    }
    return 0;
}

CDataDefObject* CCutSceneData::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    const char* childName = name != nullptr ? name : "";
    CDataDefObject* child = nullptr;
    // This comparison is case-sensitive, unlike the tags in SetField, so "cutsceneobject" creates
    // nothing.
    if (std::strcmp(tag, CCutSceneObjectData::TAG) == 0) {
        child = new (std::nothrow) CCutSceneObjectData();
        if (child == nullptr) {
            EchoDebugMessage("(ERROR) Failed to allocate memory for cut scene object %s", childName);
        }
    } else if (std::strcmp(tag, CCutSceneCameraData::TAG) == 0) {
        child = new (std::nothrow) CCutSceneCameraData();
        if (child == nullptr) {
            EchoDebugMessage("(ERROR) Failed to allocate memory for cut scene camera %s", childName);
        }
    }
    // Covers both an unknown tag, which is silent, and a failed allocation, which has been logged
    // above.
    if (child == nullptr) {
        return nullptr;
    }
    // Keep-alive is switched off so that the child's life depends on its references alone. The
    // child is not yet in any list; that takes a call to AddChild.
    child->SetKeepAlive(0);
    child->SetInternalName(name, 0);
    child->AddRef();
    return child;
}

int CCutSceneData::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    // A null value counts as empty text, because assigning a null pointer to a std::string is
    // undefined.
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(text, 0);
    } else if (platform::EqualsNoCase(name, "Description")) {
        m_Description = text;
    } else if (platform::EqualsNoCase(name, "ActiveCamera")) {
        m_ActiveCamera = text;
    } else if (platform::EqualsNoCase(name, "DefaultLightAmbient")) {
        m_Ambient = ParseCutSceneColor(text);
    } else if (platform::EqualsNoCase(name, "DefaultLightDiffuse")) {
        m_Diffuse = ParseCutSceneColor(text);
    } else if (platform::EqualsNoCase(name, "DefaultRimLightColor0")) {
        m_RimColor0 = ParseCutSceneColor(text);
    } else if (platform::EqualsNoCase(name, "DefaultRimLightColor1")) {
        m_RimColor1 = ParseCutSceneColor(text);
    } else if (platform::EqualsNoCase(name, "DefaultLightDirection")) {
        m_LightDirection = ParseCutSceneVector(text);
    } else if (platform::EqualsNoCase(name, "DefaultRimLightDirection0")) {
        m_RimDirection0 = ParseCutSceneVector(text);
    } else if (platform::EqualsNoCase(name, "DefaultRimLightDirection1")) {
        m_RimDirection1 = ParseCutSceneVector(text);
    }
    return 1;
}

int CCutSceneData::OnEndLoadData()
{
    return 1;
}

HRESULT CCutSceneData::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CCutSceneData::ClearData()
{
    m_Description.clear();
    m_ActiveCamera.clear();
    // The destructor releases the same lists again later, so this relies on the helper leaving
    // them empty.
    ReleaseCutSceneChildren(m_Objects);
    ReleaseCutSceneChildren(m_Cameras);
    SetDefaultLights();
}

CCutScene* CCutSceneData::CreateCutScene() const
{
    auto* cutScene = new (std::nothrow) CCutScene();
    if (cutScene == nullptr) {
        return nullptr;
    }
    cutScene->AddRef();
    cutScene->SetAmbientLight(m_Ambient);
    cutScene->SetDiffuseLight(m_Diffuse);
    cutScene->SetRimLightColor0(m_RimColor0);
    cutScene->SetRimLightColor1(m_RimColor1);
    cutScene->SetLightDirection(m_LightDirection);
    cutScene->SetRimLightDirection0(m_RimDirection0);
    cutScene->SetRimLightDirection1(m_RimDirection1);
    for (const CCutSceneObjectData* objectData : m_Objects) {
        SmartPtr<CCutSceneObject> object;
        // Attach takes over the reference from CreateObject and gives it up at the end of each
        // pass, so the cut scene must hold its own to keep the object.
        object.Attach(objectData->CreateObject());
        cutScene->AddObject(object.Get());
    }
    // The active camera is matched by name while the list is being built. If the first of two
    // cameras cannot be made, the second gets index 0 although it is entry 1 here. SetActiveCamera
    // comes after AddCamera so that the index already exists, and a later match replaces an
    // earlier one.
    for (size_t i = 0; i < m_Cameras.size(); ++i) {
        SmartPtr<CCutSceneCamera> camera;
        camera.Attach(m_Cameras[i]->CreateCamera());
        if (!camera) {
            continue;
        }
        // The camera's place in the cut scene's list, which skips a camera
        // that could not be made.
        const int32_t index = int32_t(cutScene->GetCameras().size());
        cutScene->AddCamera(camera.Get());
        if (platform::EqualsNoCase(camera->GetName(), m_ActiveCamera)) {
            cutScene->SetActiveCamera(index);
        }
    }
    return cutScene;
}

void CCutSceneData::SetDefaultLights()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    // Stands in when there is no global record yet. The reference below binds to either source
    // without copying it, so this local has to live until the last light is copied.
    const SOrvanePresentationValues builtIn;
    const SOrvanePresentationValues& values = defs != nullptr ? *defs : builtIn;
    m_Ambient = ToCutSceneColor(values.DefaultWorldLightAmbient);
    m_Diffuse = ToCutSceneColor(values.DefaultWorldLightDiffuse);
    m_RimColor0 = ToCutSceneColor(values.DefaultWorldRimLightColor0);
    m_RimColor1 = ToCutSceneColor(values.DefaultWorldRimLightColor1);
    m_LightDirection = ToCutSceneVector(values.DefaultWorldLightDir);
    m_RimDirection0 = ToCutSceneVector(values.DefaultWorldRimLightDirection0);
    m_RimDirection1 = ToCutSceneVector(values.DefaultWorldRimLightDirection1);
}

// Returns the new definition without adding a reference or switching off keep-alive, unlike
// CreateChild. Null means the allocation failed.
CDataDefObject* CreateCutSceneData()
{
    return new (std::nothrow) CCutSceneData();
}

CCutSceneData* FindCutSceneDataByName(const char* name)
{
    return FindListedCutSceneDef<CCutSceneData>(CCutSceneData::TAG, name);
}

CCutScene* CreateCutSceneByName(const char* name)
{
    SmartPtr<CCutSceneData> data;
    // Holds the definition while the scene is built and releases it on return, which works because
    // the scene has its own copies. A null result without the warning means the cut scene itself
    // could not be allocated.
    data.Attach(FindCutSceneDataByName(name));
    if (!data) {
        EchoDebugMessage("WARNING: CreateCutSceneByName: no cut scene named %s", name != nullptr ? name : "(null)");
        return nullptr;
    }
    return data->CreateCutScene();
}

// Objects and cameras are not registered here, since CreateChild makes them within their cut
// scene.
void RegisterCutSceneDefClasses()
{
    RegisterDataDefClass(CCutSceneData::TAG, &CreateCutSceneData);
    RegisterDataDefClass(CCutSceneDataPack::TAG, &CreateCutSceneDataPack);
}
