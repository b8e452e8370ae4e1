#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/OrvaneAnimationMotionData.h"

#include <cstdint>
#include <memory>
#include <string>

class IDataDefTypeList;

// One animation a unit model can play ("Animation", type id 62): the file
// it is loaded from, the frames cropped from its start when it is loaded,
// the picture that stands for it in lists of poses, the camera that frames
// a model in it (position, look-at point, field of view), and its root
// motion (the displacement over one play along x, y and z and a
// playback-speed factor), made by the first of those four keys and none
// before. Keyed by its internal name; every element makes a new definition,
// so of two of one name the first is found.
//
// Threads: filled by one loading thread, then read only; the list's lock
// guards the list.
class COrvaneAnimation : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Animation";
    static constexpr int32_t TYPE_ID = 62;
    // 72 degrees, in radians: the field of view of an animation that names none.
    static constexpr float DEFAULT_FIELD_OF_VIEW = 1.2566371f;

    COrvaneAnimation();
    ~COrvaneAnimation() override;

    // After the base: FileName, ThumbnailImage, the field of view (radians),
    // camera position x, y, z, look-at x, y, z, CropFrames (int32), an int32
    // flag (1 when there is motion data) and, with the flag, the motion
    // data's record. 1 when read whole; 0 for a null archive or a record cut
    // short, and then no field changes.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "FileName", "ThumbnailImage", "CropFrames", "PreferredCameraPosition",
    // "PreferredCameraLookAt" ("x, y, z"), "PreferredCameraFieldOfViewDeg",
    // "PreferredCameraFieldOfViewRad", "DeltaX", "DeltaY", "DeltaZ" and
    // "PlaybackSpeedModifier" in any letter case; other keys are ignored.
    // Always 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // Never written back as XML: E_FAIL.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    const std::string& GetFileName() const { return m_FileName; }
    int32_t GetCropFrames() const { return m_CropFrames; }
    const std::string& GetThumbnailImage() const { return m_ThumbnailImage; }
    void SetPreferredCameraPosition(float x, float y, float z) { m_CameraPosition = SDefVector3{x, y, z}; }
    const SDefVector3& GetPreferredCameraPosition() const { return m_CameraPosition; }
    const SDefVector3& GetPreferredCameraLookAt() const { return m_CameraLookAt; }
    // Radians.
    float GetFieldOfView() const { return m_FieldOfView; }
    // With a reference for the caller; null when the animation names no
    // motion.
    COrvaneAnimationMotionData* GetMotionData() const;

private:
    COrvaneAnimationMotionData& FindOrCreateMotionData();

    std::string m_FileName;
    std::string m_ThumbnailImage;
    SDefVector3 m_CameraPosition;
    SDefVector3 m_CameraLookAt;
    float m_FieldOfView = DEFAULT_FIELD_OF_VIEW;   // radians
    int32_t m_CropFrames = 0;
    SmartPtr<COrvaneAnimationMotionData> m_MotionData;
};

// The animations in the order they were made or read; one reference held on
// each. Null for a null name or when none matches.

// The first animation whose name matches in any letter case, with a
// reference for the caller. Two names of one hash are told apart.
COrvaneAnimation* FindAnimation(const char* name);
// A new animation of that name appended, with a reference for the caller;
// null (logged) when memory runs out.
COrvaneAnimation* NewAnimation(const char* name);

// Empties the three registries, packs, sub packs and animations, in that
// order: packs and sub packs are deleted whatever references remain (their
// users hold none past an unload); an animation still held elsewhere is
// reported ("WARNING: COrvaneAnimation %s leaked - refs: %ld") and left to
// its holders. The framework's destroy pass of any of the three runs it.
void UnloadAnimationDefs();

// The list for the definition registry (tag "Animation").
std::unique_ptr<IDataDefTypeList> CreateAnimationDefList();
