/*
 * Answers sampling, motion, annotation and duration queries by forwarding them to one
 * reference-counted kit animation, with fallbacks when there is none. The constructor takes the
 * kit reference and the destructor gives it back; the pointer does not change in between, so a
 * query needs only a null check. Without a kit animation, value getters return zero or false,
 * while the sampling and motion calls leave the caller's output as it was. Annotations live in the
 * kit animation itself, so one added here is found by later searches through any holder of that
 * animation.
 */
#include "engine/Animation/HavokSkeletalAnimation.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/AnimationMotionData.h"
#include "engine/Animation/IAnimationBinding.h"
#include "engine/Animation/IAnimationHKBFileReader.h"
#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/os/AsciiText.h"

namespace
{
// Annotations at the very start are refused: the first step of a new
// animation could not tell them from the end of the loop before.
constexpr float MIN_ADDED_ANNOTATION_TIME = 0.0001f;

// The kit binding of a binding interface, with a kit reference; or null.
platform::anim::CAnimBinding* GetKitBinding(IAnimationBinding* binding)
{
    void* kit = nullptr;
    if (binding == nullptr || !binding->QueryInterface(ANIMIID_HAVOK_ANIMATION_BINDING, &kit)) {
        return nullptr;
    }
    auto* havok = static_cast<IHavokAnimationBinding*>(kit);
    // The kit reference has to be taken before the interface is released, since that release may
    // be the last one on the wrapper. The reference then passes to the caller, who removes it.
    platform::anim::CAnimBinding* result = havok->GetHavokObject();
    havok->Release();
    return result;
}
} // namespace

CHavokSkeletalAnimation::CHavokSkeletalAnimation(platform::anim::CAnimAnimation* animation, int32_t type,
                                                 int32_t typeIndex)
    : m_Animation(platform::anim::AddAnimReference(animation)), m_Type(type), m_TypeIndex(typeIndex)
{
}

CHavokSkeletalAnimation::~CHavokSkeletalAnimation()
{
    // Balances the reference taken in the constructor. The pointer may be null here, because the
    // constructor accepts null.
    platform::anim::RemoveAnimReference(m_Animation);
}

bool CHavokSkeletalAnimation::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // On success the pointer stored in out is an IHavokSkeletalAnimation, so a caller must cast
    // the void pointer back to exactly that type. It carries a new reference that the caller
    // releases. Any other id nulls out and adds no reference.
    if (interfaceId != ANIMIID_HAVOK_SKELETAL_ANIMATION) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IHavokSkeletalAnimation*>(this);
    AddRef();
    return true;
}

int32_t CHavokSkeletalAnimation::GetStorageType() const
{
    if (m_Animation == nullptr) {
        return 0;
    }
    // A result of 0 covers both the other storage types and a missing kit animation, so it does
    // not prove that there is data to sample.
    return m_Animation->storageType == platform::anim::ANIM_STORAGE_INTERLEAVED ? 1 : 0;
}

void CHavokSkeletalAnimation::SampleTransformTrack(float time, uint16_t track, SBoneTransform& out) const
{
    // Without a kit animation, out keeps its old value, so the caller should set a default first.
    if (m_Animation != nullptr) {
        out = m_Animation->SampleTransformTrack(time, track);
    }
}

void CHavokSkeletalAnimation::SampleFloatTrack(float time, uint16_t track, float& out) const
{
    if (m_Animation != nullptr) {
        out = m_Animation->SampleFloatTrack(time, track);
    }
}

void CHavokSkeletalAnimation::SampleTransformTracks(float time, const int16_t* tracks, uint32_t count,
                                                    SBoneTransform* out) const
{
    // Nothing is written to out on this path, not even identities; otherwise out must have room
    // for count entries.
    if (m_Animation == nullptr || tracks == nullptr || out == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // A negative entry addresses no track: the identity.
        out[i] = m_Animation->SampleTransformTrack(time, tracks[i] >= 0 ? uint32_t(tracks[i]) : UINT32_MAX);
    }
}

void CHavokSkeletalAnimation::SampleFloatTracks(float time, const int16_t* tracks, uint32_t count, float* out) const
{
    if (m_Animation == nullptr || tracks == nullptr || out == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // The sign test comes before the widening: an entry of 3 samples track 3, while -1 is
        // passed as UINT32_MAX, an index meant to match no track. Results keep the order of the
        // input list, one for each entry.
        out[i] = m_Animation->SampleFloatTrack(time, tracks[i] >= 0 ? uint32_t(tracks[i]) : UINT32_MAX);
    }
}

uint32_t CHavokSkeletalAnimation::GetNumOriginalFrames() const
{
    return m_Animation != nullptr ? m_Animation->numFrames : 0;
}

void CHavokSkeletalAnimation::GetExtractedMotion(float time, SBoneTransform& inOut) const
{
    if (m_Animation != nullptr) {
        inOut = m_Animation->GetExtractedMotion(time);
    }
}

void CHavokSkeletalAnimation::GetExtractedMotionDelta(float time, float nextTime, int32_t loops,
                                                      SBoneTransform& inOut) const
{
    if (m_Animation != nullptr) {
        inOut = m_Animation->GetExtractedMotionDelta(time, nextTime, loops);
    }
}

bool CHavokSkeletalAnimation::HasExtractedMotion() const
{
    return m_Animation != nullptr && m_Animation->extractedMotion != nullptr;
}

void CHavokSkeletalAnimation::GetFrameAndDelta(float time, uint32_t& frame, float& delta) const
{
    if (m_Animation != nullptr) {
        m_Animation->GetFrameAndDelta(time, frame, delta);
    }
}

void CHavokSkeletalAnimation::SetMotionData(CAnimationMotionData* motion)
{
    m_MotionData = motion;
}

CAnimationMotionData* CHavokSkeletalAnimation::GetMotionData()
{
    // The returned pointer carries a reference of its own, which the caller must release. With no
    // motion data set, the result is null and no count changes.
    if (m_MotionData.Get() != nullptr) {
        m_MotionData->AddRef();
    }
    return m_MotionData.Get();
}

float CHavokSkeletalAnimation::GetDuration() const
{
    return m_Animation != nullptr ? m_Animation->duration : 0.0f;
}

float CHavokSkeletalAnimation::GetPlayableDuration() const
{
    const uint32_t frames = GetNumOriginalFrames();
    // Without frames there is nothing to crop, and nothing to play.
    if (frames == 0) {
        return 0.0f;
    }
    // Scales the full duration by the share of frames left after cropping. With a duration of 2.0,
    // 40 frames and 10 cropped, the result is 2.0 * (1 - 10 / 40) = 1.5. The float casts matter:
    // integer division would turn 10 / 40 into 0.
    return GetDuration() * (1.0f - float(m_CropFrames) / float(frames));
}

void CHavokSkeletalAnimation::GetAnnotations(float start, float delta, std::vector<SAnimationAnnotation>& out,
                                             bool clear, IAnimationBinding* binding) const
{
    if (m_Animation == nullptr) {
        return;
    }
    // With clear false the hits are appended, so one list can gather the annotations of several
    // animations.
    if (clear) {
        out.clear();
    }
    std::vector<platform::anim::SAnimAnnotationHit> hits;
    m_Animation->GetAnnotations(start, delta, hits);
    platform::anim::CAnimBinding* kitBinding = GetKitBinding(binding);
    for (const platform::anim::SAnimAnnotationHit& hit : hits) {
        SAnimationAnnotation annotation;
        annotation.time = hit.time;
        annotation.text = hit.text;
        // Maps the hit's transform track to a bone through the binding. Without a binding, or with
        // a track past the end of its table, the annotation is still reported and boneIndex keeps
        // its default.
        if (kitBinding != nullptr && hit.track < kitBinding->transformTrackToBoneIndices.size()) {
            annotation.boneIndex = kitBinding->transformTrackToBoneIndices[hit.track];
        }
        out.push_back(std::move(annotation));
    }
    // Gives back the reference that GetKitBinding obtained; null arrives here when no kit binding
    // was found.
    platform::anim::RemoveAnimReference(kitBinding);
}

uint32_t CHavokSkeletalAnimation::FindAnnotation(const char* text, float& time) const
{
    // The time tells a miss from a hit: both a miss and a match on track 0 return 0, but a miss
    // leaves time at -1. Tracks are searched in order and the first match wins, ignoring case.
    time = -1.0f;
    if (m_Animation == nullptr || text == nullptr) {
        return 0;
    }
    for (uint32_t track = 0; track < m_Animation->annotationTracks.size(); ++track) {
        for (const platform::anim::SAnimAnnotation& annotation : m_Animation->annotationTracks[track].annotations) {
            if (platform::EqualsNoCase(annotation.text, text)) {
                time = annotation.time;
                return track;
            }
        }
    }
    return 0;
}

void CHavokSkeletalAnimation::AddAnnotation(uint32_t track, const char* text, float time)
{
    // Written as a negated comparison so that a NaN time is refused too. With a duration of 2.0,
    // times 0 and 0.0001 are refused, while 2.0 itself is accepted.
    if (m_Animation == nullptr || track >= m_Animation->annotationTracks.size() || text == nullptr ||
        text[0] == '\0' || !(time > MIN_ADDED_ANNOTATION_TIME) || time > m_Animation->duration) {
        return;
    }
    m_Animation->annotationTracks[track].annotations.push_back(platform::anim::SAnimAnnotation{time, text});
}

bool CHavokSkeletalAnimation::HasAnnotation(const char* text) const
{
    if (m_Animation == nullptr || text == nullptr || text[0] == '\0') {
        return false;
    }
    for (const platform::anim::SAnimAnnotationTrack& track : m_Animation->annotationTracks) {
        for (const platform::anim::SAnimAnnotation& annotation : track.annotations) {
            // Unlike FindAnnotation, this counts only annotations timed within the animation, both
            // ends included, so a text can be found there and still be reported absent here.
            if (annotation.time >= 0.0f && annotation.time <= m_Animation->duration &&
                platform::EqualsNoCase(annotation.text, text)) {
                return true;
            }
        }
    }
    return false;
}

void CHavokSkeletalAnimation::SetFileReader(IAnimationHKBFileReader* reader)
{
    m_FileReader = reader;
}

platform::anim::CAnimAnimation* CHavokSkeletalAnimation::GetHavokObject()
{
    // Adds a kit reference for the caller, who must remove it; the wrapper keeps its own.
    return platform::anim::AddAnimReference(m_Animation);
}
