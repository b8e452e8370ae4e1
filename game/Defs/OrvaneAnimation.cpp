#include "game/Defs/OrvaneAnimation.h"

#include "engine/Animation/AnimationMotionData.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <new>

namespace
{
CNamedDefList<COrvaneAnimation>& GetAnimationList()
{
    static CNamedDefList<COrvaneAnimation> list("Animation", NAMED_DEF_ALWAYS_NEW);
    return list;
}

class CAnimationDefList : public CForwardingDefTypeList
{
public:
    CAnimationDefList() : CForwardingDefTypeList(&GetAnimationList()) {}

    CDataDefObject* Obtain(const char* name) override { return NewAnimation(name); }
};
} // namespace

COrvaneAnimation::COrvaneAnimation() = default;

COrvaneAnimation::~COrvaneAnimation() = default;

int COrvaneAnimation::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    std::string fileName;
    archive->ReadString(fileName);
    const int32_t cropFrames = archive->ReadInt32();
    const int32_t hasMotion = archive->ReadInt32();
    SmartPtr<CAnimationMotionData> motion;
    if (hasMotion != 0 && !archive->HasError()) {
        motion = SmartPtr<CAnimationMotionData>(new CAnimationMotionData());
        motion->Load(archive);
    }
    if (archive->HasError()) {
        return 0;
    }
    m_FileName = std::move(fileName);
    m_CropFrames = cropFrames;
    m_MotionData = motion;
    return 1;
}

int COrvaneAnimation::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_FileName);
    archive->WriteInt32(m_CropFrames);
    archive->WriteInt32(m_MotionData ? 1 : 0);
    if (m_MotionData) {
        m_MotionData->Save(archive);
    }
    return 1;
}

int COrvaneAnimation::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 1;
    }
    if (platform::EqualsNoCase(name, "FileName")) {
        m_FileName = DefText(value);
    } else if (platform::EqualsNoCase(name, "CropFrames")) {
        m_CropFrames = ParseDefInt(value);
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

CAnimationMotionData* COrvaneAnimation::GetMotionData() const
{
    CAnimationMotionData* motion = m_MotionData.Get();
    if (motion != nullptr) {
        motion->AddRef();
    }
    return motion;
}

CAnimationMotionData& COrvaneAnimation::FindOrCreateMotionData()
{
    if (!m_MotionData) {
        m_MotionData = SmartPtr<CAnimationMotionData>(new CAnimationMotionData());
    }
    return *m_MotionData;
}

COrvaneAnimation* FindAnimation(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    const int32_t hash = HashDefName(name);
    return GetAnimationList().FindIf([hash](const COrvaneAnimation* animation) {
        return animation->GetNameHash() == hash;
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

std::unique_ptr<IDataDefTypeList> CreateAnimationDefList()
{
    return std::make_unique<CAnimationDefList>();
}
