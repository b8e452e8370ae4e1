#pragma once

#include "engine/Core/Vector3.h"
#include "engine/CutScene.h"
#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CCutSceneCameraData;
class CCutSceneObjectData;
class CSaveArchive;

// A cut-scene definition (XML element "CutScene", type id 98): a small
// staged 3D set of objects, fixed cameras and lights that windows showing a
// unit, a family-tree member or a research topic build their scene from.
// The lights start as the game's default world light (the global record's,
// or its built-in values before the record is loaded).
//
// Threads: filled by one loading thread, then read only.
class CCutSceneData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "CutScene";
    static constexpr int32_t TYPE_ID = 98;

    CCutSceneData();
    // Releases the objects and cameras.
    ~CCutSceneData() override;
    // The children are held by reference: a copy would release them twice.
    CCutSceneData(const CCutSceneData&) = delete;
    CCutSceneData& operator=(const CCutSceneData&) = delete;

    // After the base: description, active camera, the 25 light floats
    // (ambient, diffuse, rim colour 0 and 1 as RGBA; light direction and
    // rim directions 0 and 1 as xyz), the objects and the cameras (each a
    // count and the records). 1 when read whole; 0 for a null archive, a
    // short stream or a hostile count, and then no child of the record is
    // kept.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Keeps a "CutSceneObject" or "CutSceneCamera" (its own reference); 0
    // for a null child or anything else.
    int AddChild(CDataDefObject* child) override;
    // A new object or camera for those tags, with one reference for the
    // caller; null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Tags without regard to case; the colours are "r, g, b" in 0..255, the
    // directions "x, y, z". Unknown tags are ignored (1).
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Texts emptied, children released, lights back to the defaults.
    void ClearData() override;

    // The runtime cut scene with one reference for the caller, not yet
    // attached to a window (CCutScene::SetSceneViewWindow). Objects of a
    // type that makes none are left out; the camera named by "ActiveCamera"
    // (without regard to case; the last match) starts active, else camera
    // 0. It keeps no pointer to this definition. Null only when the cut
    // scene cannot be allocated.
    CCutScene* CreateCutScene() const;

    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetActiveCamera() const { return m_ActiveCamera; }
    const std::vector<CCutSceneObjectData*>& GetObjects() const { return m_Objects; }
    const std::vector<CCutSceneCameraData*>& GetCameras() const { return m_Cameras; }
    const SCutSceneColor& GetAmbientLight() const { return m_Ambient; }
    const SCutSceneColor& GetDiffuseLight() const { return m_Diffuse; }
    const SCutSceneColor& GetRimLightColor0() const { return m_RimColor0; }
    const SCutSceneColor& GetRimLightColor1() const { return m_RimColor1; }
    const SVector3& GetLightDirection() const { return m_LightDirection; }
    const SVector3& GetRimLightDirection0() const { return m_RimDirection0; }
    const SVector3& GetRimLightDirection1() const { return m_RimDirection1; }

private:
    void SetDefaultLights();

    std::string m_Description;
    std::string m_ActiveCamera;
    std::vector<CCutSceneObjectData*> m_Objects;   // one reference each, file order
    std::vector<CCutSceneCameraData*> m_Cameras;   // one reference each, file order
    SCutSceneColor m_Ambient;
    SCutSceneColor m_Diffuse;
    SCutSceneColor m_RimColor0;
    SCutSceneColor m_RimColor1;
    SVector3 m_LightDirection;
    SVector3 m_RimDirection0;
    SVector3 m_RimDirection1;
};

// The registry's creator for "CutScene" (a new definition, kept alive).
CDataDefObject* CreateCutSceneData();
// The first listed cut scene of that internal name (name hash), with a
// reference for the caller; null when none.
CCutSceneData* FindCutSceneDataByName(const char* name);
// The runtime cut scene of the listed definition of that name, with one
// reference for the caller; null (a "WARNING: " line) when no cut scene of
// the name is listed.
CCutScene* CreateCutSceneByName(const char* name);

// Makes "CutScene" and "CutSceneDataPack" definitions of their own classes.
void RegisterCutSceneDefClasses();
