/*
 * Keeps the one list of animation definitions, fills a definition from key text or an archive
 * record, and takes the list down again. The framework reaches the list through an adapter whose
 * Obtain goes to NewAnimation; SetField then fills the new definition key by key, while Load and
 * Save carry the same fields in a fixed binary order. FindAnimation later looks definitions up by
 * name. The unload function here also empties the pack and sub pack lists, so the three lists go
 * down together, animations last.
 */
#include "game/Defs/OrvaneAnimation.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <new>

namespace
{
// Built on the first call, so it does not depend on the order in which static objects of different
// source files are initialized.
CNamedDefList<COrvaneAnimation>& GetAnimationList()
{
    static CNamedDefList<COrvaneAnimation> list("Animation", NAMED_DEF_ALWAYS_NEW);
    return list;
}

class CAnimationDefList : public CForwardingDefTypeList
{
public:
    CAnimationDefList() : CForwardingDefTypeList(&GetAnimationList()) {}

    // Goes through NewAnimation instead of the list itself so that a failed allocation is logged
    // here too.
    CDataDefObject* Obtain(const char* name) override { return NewAnimation(name); }
    // Empties all three lists, not just this one; the passes of the other two adapters call the
    // same function.
    void DestroyPass() override { UnloadAnimationDefs(); }
};

// The degrees of "PreferredCameraFieldOfViewDeg" to the radians kept.
constexpr float ANIMATION_DEGREES_TO_RADIANS = 3.1415927f / 180.0f;

// Three separate statements fix the order x, y, z; as arguments of one call the reads could run in
// any order and mix up the coordinates.
SDefVector3 ReadAnimationVector(CSaveArchive& archive)
{
    SDefVector3 vector;
    vector.x = archive.ReadFloat();
    vector.y = archive.ReadFloat();
    vector.z = archive.ReadFloat();
    return vector;
}

void WriteAnimationVector(CSaveArchive& archive, const SDefVector3& vector)
{
    archive.WriteFloat(vector.x);
    archive.WriteFloat(vector.y);
    archive.WriteFloat(vector.z);
}
} // namespace

COrvaneAnimation::COrvaneAnimation() = default;

COrvaneAnimation::~COrvaneAnimation() = default;

int COrvaneAnimation::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Everything is read into locals first, so a record cut short returns 0 with the fields below
    // still as they were.
    std::string fileName;
    std::string thumbnail;
    archive->ReadString(fileName);
    archive->ReadString(thumbnail);
    const float fieldOfView = archive->ReadFloat();
    const SDefVector3 position = ReadAnimationVector(*archive);
    const SDefVector3 lookAt = ReadAnimationVector(*archive);
    const int32_t cropFrames = archive->ReadInt32();
    const int32_t hasMotion = archive->ReadInt32();
    SmartPtr<COrvaneAnimationMotionData> motion;
    // After a failed read the flag means nothing, so the error state is tested before a motion
    // object is made. Any flag but 0 counts as motion.
    if (hasMotion != 0 && !archive->HasError()) {
        motion = SmartPtr<COrvaneAnimationMotionData>(new COrvaneAnimationMotionData());
        motion->Load(archive);
    }
    if (archive->HasError()) {
        return 0;
    }
    m_FileName = std::move(fileName);
    m_ThumbnailImage = std::move(thumbnail);
    m_FieldOfView = fieldOfView;
    m_CameraPosition = position;
    m_CameraLookAt = lookAt;
    m_CropFrames = cropFrames;
    // Null when the flag was 0, so loading over an animation that had motion data drops it.
    m_MotionData = motion;
    return 1;
}

// Must write in the order Load reads: the record has no field names, and a swapped or added field
// would shift all that follows.
int COrvaneAnimation::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_FileName);
    archive->WriteString(m_ThumbnailImage);
    archive->WriteFloat(m_FieldOfView);
    WriteAnimationVector(*archive, m_CameraPosition);
    WriteAnimationVector(*archive, m_CameraLookAt);
    archive->WriteInt32(m_CropFrames);
    archive->WriteInt32(m_MotionData ? 1 : 0);
    if (m_MotionData) {
        m_MotionData->Save(archive);
    }
    return archive->HasError() ? 0 : 1;
}

int COrvaneAnimation::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 1;
    }
    if (platform::EqualsNoCase(name, "FileName")) {
        m_FileName = DefText(value);
    } else if (platform::EqualsNoCase(name, "ThumbnailImage")) {
        m_ThumbnailImage = DefText(value);
    } else if (platform::EqualsNoCase(name, "CropFrames")) {
        m_CropFrames = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "PreferredCameraPosition")) {
        m_CameraPosition = ParseDefVector3(value);
    } else if (platform::EqualsNoCase(name, "PreferredCameraLookAt")) {
        m_CameraLookAt = ParseDefVector3(value);
    } else if (platform::EqualsNoCase(name, "PreferredCameraFieldOfViewDeg")) {
        // Both field-of-view keys write the same field in radians, so the later one in the data
        // wins. Example: 72 degrees * 0.0174533 gives about 1.25664, the default.
        m_FieldOfView = ParseDefFloat(value) * ANIMATION_DEGREES_TO_RADIANS;
    } else if (platform::EqualsNoCase(name, "PreferredCameraFieldOfViewRad")) {
        m_FieldOfView = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(name, "DeltaX")) {
        FindOrCreateMotionData().m_Totals[0] = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(name, "DeltaY")) {
        FindOrCreateMotionData().m_Totals[1] = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(name, "DeltaZ")) {
        FindOrCreateMotionData().m_Totals[2] = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(name, "PlaybackSpeedModifier")) {
        FindOrCreateMotionData().m_Factor = ParseDefFloat(value);
    }
    return 1;
}

COrvaneAnimationMotionData* COrvaneAnimation::GetMotionData() const
{
    COrvaneAnimationMotionData* motion = m_MotionData.Get();
    if (motion != nullptr) {
        // The reference is added before the raw pointer leaves, so the motion data outlives a
        // later replacement in this animation; the caller has to release it.
        motion->AddRef();
    }
    return motion;
}

// Motion data that exists already, from an earlier key or from Load, is changed in place, so the
// four motion keys can come in any order without resetting one another.
COrvaneAnimationMotionData& COrvaneAnimation::FindOrCreateMotionData()
{
    if (!m_MotionData) {
        m_MotionData = SmartPtr<COrvaneAnimationMotionData>(new COrvaneAnimationMotionData());
    }
    return *m_MotionData;
}

COrvaneAnimation* FindAnimation(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    CountNameHashLookup();
    // Hashed once, outside the walk. The match in any letter case relies on HashDefName giving
    // "Walk" and "walk" one hash, as the hash is compared before the text.
    const int32_t hash = HashDefName(name);
    // The hash only narrows the walk: names of one hash are told apart.
    return GetAnimationList().FindIf([hash, name](const COrvaneAnimation* animation) {
        return animation->GetNameHash() == hash && platform::EqualsNoCase(animation->GetInternalName(), name);
    });
}

COrvaneAnimation* NewAnimation(const char* name)
{
    COrvaneAnimation* animation = GetAnimationList().CreateNew(name);
    if (animation == nullptr) {
        EchoDebugMessage("WARNING: NewAnimation failed to allocate memory - out of memory");
    }
    return animation;
}

void UnloadAnimationDefs()
{
    DestroyAllAnimationPacks();
    DestroyAllAnimationSubPacks();
    CNamedDefList<COrvaneAnimation>& animations = GetAnimationList();
    // Runs before ReleasePass, while the list's own reference still keeps each animation alive and
    // is part of the count: 1 means nobody else holds it, 3 means two other holders.
    animations.ForEach([](const COrvaneAnimation* animation) {
        const int32_t refs = animation->GetRefCount();
        if (refs > 1) {
            EchoDebugMessage("WARNING: COrvaneAnimation %s leaked - refs: %ld", animation->GetInternalName(),
                             long(refs));
        }
    });
    // Gives up the list's references rather than deleting, unlike the two calls above, so an
    // animation held elsewhere stays valid for its holder.
    animations.ReleasePass();
}

std::unique_ptr<IDataDefTypeList> CreateAnimationDefList()
{
    return std::make_unique<CAnimationDefList>();
}
