#pragma once

#include "engine/Core/Vector3.h"
#include "engine/Data/DataDefObject.h"

#include <cstdint>

class CSaveArchive;
class CCutSceneCamera;

// One fixed camera of a cut-scene definition (XML element "CutSceneCamera",
// type id 100, a child of "CutScene"): where it stands, what it looks at,
// its near and far planes and its field of view in radians.
//
// Threads: filled by one loading thread, then read only.
class CCutSceneCameraData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "CutSceneCamera";
    static constexpr int32_t TYPE_ID = 100;

    CCutSceneCameraData();
    ~CCutSceneCameraData() override;

    // After the base: near plane, far plane, field of view, then position
    // x, y, z and look-at x, y, z (float32). 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Tags compared without letter case; an unknown tag is ignored and the
    // call still succeeds.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    // The runtime camera, named after this definition, with one reference
    // for the caller; null when it cannot be allocated.
    CCutSceneCamera* CreateCamera() const;

    const SVector3& GetPosition() const { return m_Position; }
    const SVector3& GetLookAt() const { return m_LookAt; }
    float GetNearPlane() const { return m_NearPlane; }
    float GetFarPlane() const { return m_FarPlane; }
    float GetFieldOfView() const { return m_FieldOfView; }

private:
    SVector3 m_Position;
    SVector3 m_LookAt;
    float m_NearPlane = 10.0f;
    float m_FarPlane = 2000.0f;
    float m_FieldOfView = 0.78539819f;   // a quarter of pi
};
