/*
 * Writes and reads a motion record as plain floats in one fixed order, which Save and Load must
 * both keep, since no mark between the fields is written.
 */
#include "engine/Animation/AnimationMotionData.h"

#include "engine/Core/SaveArchive.h"

namespace
{
// Archives before this version had no factor.
constexpr int32_t MOTION_FACTOR_VERSION = 2;
} // namespace

void CAnimationMotionData::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    for (float total : m_Totals) {
        archive->WriteFloat(total);
    }
    for (float rate : m_Rates) {
        archive->WriteFloat(rate);
    }
    archive->WriteFloat(m_Factor);
}

void CAnimationMotionData::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return;
    }
    for (float& total : m_Totals) {
        total = archive->ReadFloat();
    }
    for (float& rate : m_Rates) {
        rate = archive->ReadFloat();
    }
    // Without this test an older archive would give whatever follows the rates as the factor.
    if (archive->GetVersion() >= MOTION_FACTOR_VERSION) {
        m_Factor = archive->ReadFloat();
    }
}
