#pragma once

#include "platform/anim/AnimReferenced.h"
#include "platform/anim/AnimTransform.h"

#include <cstdint>
#include <string>
#include <vector>

// A sampled animation as the kit holds it: for every frame one transform a
// transform track and one value a float track, sampled between frames
// linearly (translation, scale, floats) and by slerp (rotation); annotation
// tracks (named events at times, one track a transform track); and, when
// the animation moves its character, the extracted motion of its root.
namespace platform::anim
{
enum EAnimStorageType : uint8_t
{
    ANIM_STORAGE_INTERLEAVED = 1,
};

struct SAnimAnnotation
{
    float time = 0.0f;
    std::string text;
};

struct SAnimAnnotationTrack
{
    std::string trackName;
    std::vector<SAnimAnnotation> annotations;
};

// An annotation found in a span, with the transform track it belongs to.
struct SAnimAnnotationHit
{
    uint32_t track = 0;
    float time = 0.0f;
    std::string text;
};

// The root's motion taken out of the animation, sampled evenly over the
// duration (the first sample at 0, the last at the duration).
class CAnimExtractedMotion : public CAnimReferenced
{
public:
    // The identity without samples.
    SQsTransform GetReferenceFrame(float time) const;

    float duration = 0.0f;
    std::vector<SQsTransform> samples;
};

class CAnimAnimation : public CAnimReferenced
{
public:
    // position = (frames - 1) × time / duration, frame its whole part and
    // delta the rest; past frames - 2 the frame stays frames - 2 with delta
    // 1. An animation of fewer than two frames or no duration gives 0, 0.
    void GetFrameAndDelta(float time, uint32_t& frame, float& delta) const;

    // Tracks at or above the count give the identity and 0.
    SQsTransform SampleTransformTrack(float time, uint32_t track) const;
    float SampleFloatTrack(float time, uint32_t track) const;

    // Every annotation whose time lies in [start, start + delta). A negative
    // delta means the span wrapped past the end to the time start + delta of
    // the next cycle: [start, duration] and then [0, start + delta). Appends
    // in track order, then in each track's order.
    void GetAnnotations(float start, float delta, std::vector<SAnimAnnotationHit>& hits) const;

    // The identity without extracted motion.
    SQsTransform GetExtractedMotion(float time) const;
    // From time to nextTime across whole loops (negative: backwards).
    SQsTransform GetExtractedMotionDelta(float time, float nextTime, int32_t loops) const;

    uint8_t storageType = ANIM_STORAGE_INTERLEAVED;
    float duration = 0.0f;
    uint32_t numFrames = 0;
    uint32_t numTransformTracks = 0;
    uint32_t numFloatTracks = 0;
    std::vector<SQsTransform> transforms;   // frame by frame, numTransformTracks each
    std::vector<float> floats;              // frame by frame, numFloatTracks each
    std::vector<SAnimAnnotationTrack> annotationTracks;
    CAnimExtractedMotion* extractedMotion = nullptr;

protected:
    ~CAnimAnimation() override;
};
} // namespace platform::anim
