#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CAnimationMotionData;
class IDataDefTypeList;

// One animation a unit model can play ("Animation", type id 62): the file
// it is loaded from, the frames cropped from its start when it is loaded,
// and its root motion (the displacement over one play along x, y and z and
// a playback-speed factor), made by the first of those four keys and none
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

    COrvaneAnimation();
    ~COrvaneAnimation() override;

    // After the base: FileName, CropFrames (int32), an int32 flag (1 when
    // there is motion data) and, with the flag, the motion data's record.
    // 1 when read whole; 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "FileName", "CropFrames", "DeltaX", "DeltaY", "DeltaZ" and
    // "PlaybackSpeedModifier" in any letter case; other keys are ignored.
    // Always 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // Never written back as XML: E_FAIL.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }

    const std::string& GetFileName() const { return m_FileName; }
    int32_t GetCropFrames() const { return m_CropFrames; }
    // With a reference for the caller; null when the animation names no
    // motion.
    CAnimationMotionData* GetMotionData() const;

private:
    CAnimationMotionData& FindOrCreateMotionData();

    std::string m_FileName;
    int32_t m_CropFrames = 0;
    SmartPtr<CAnimationMotionData> m_MotionData;
};

// The animations in the order they were made or read; one reference held on
// each. Null for a null name or when none matches.

// The first animation whose name matches in any letter case, with a
// reference for the caller.
COrvaneAnimation* FindAnimation(const char* name);
// A new animation of that name appended, with a reference for the caller;
// null (logged) when memory runs out.
COrvaneAnimation* NewAnimation(const char* name);

// The list for the definition registry (tag "Animation").
std::unique_ptr<IDataDefTypeList> CreateAnimationDefList();
