/*
 * Samples evenly spaced animation data at any time and works out how far the root moves between
 * two times. One helper turns a time into a sample index and a fraction, and the transform tracks,
 * float tracks and extracted motion all blend two neighbouring samples from it. Root motion over
 * whole cycles is built from a difference of two reference frames, chained with the motion of a
 * full cycle. Annotations are searched by time directly, without frames.
 */
#include "platform/anim/AnimAnimation.h"

#include <cmath>
#include <cstdlib>

namespace platform::anim
{
namespace
{
// The position between samples for a track of count evenly spaced samples.
void SplitPosition(float time, float duration, uint32_t count, uint32_t& index, float& fraction)
{
    index = 0;
    fraction = 0.0f;
    // Keeps count - 2 below from wrapping around in unsigned arithmetic and the division from
    // meeting a zero duration. Written as a negation, the test also catches a NaN duration.
    if (count < 2 || !(duration > 0.0f)) {
        return;
    }
    // Five samples over 2 seconds at time 0.75 give 4 × 0.75 / 2 = 1.5: index 1, fraction 0.5.
    float position = float(count - 1) * time / duration;
    // A time before the start, or NaN, stays at the first sample; a negative value must not reach
    // the unsigned conversion below.
    if (!(position > 0.0f)) {
        return;
    }
    const float whole = std::floor(position);
    // With five samples, the time at the end gives 4, which is above 3: index 3 with fraction 1
    // lands on the last sample while index + 1 still exists.
    if (whole > float(count - 2)) {
        index = count - 2;
        fraction = 1.0f;
        return;
    }
    index = uint32_t(whole);
    fraction = position - whole;
}

// The rotation is to times the inverse of from, so Chain(from, difference) leads back to to.
// Translations are subtracted as they are, not turned into from's frame.
SQsTransform DifferenceOf(const SQsTransform& from, const SQsTransform& to)
{
    SQsTransform result;
    result.translation = SAnimVector4{to.translation.x - from.translation.x, to.translation.y - from.translation.y,
                                      to.translation.z - from.translation.z, 0.0f};
    result.rotation = NormalizeRotation(MultiplyRotations(to.rotation, ConjugateRotation(from.rotation)));
    return result;
}

// The second rotation is multiplied on the left, matching DifferenceOf; swapping the factors would
// break the round trip. Normalizing stops rounding errors from growing over repeated chaining.
SQsTransform Chain(const SQsTransform& first, const SQsTransform& second)
{
    SQsTransform result;
    result.translation = SAnimVector4{first.translation.x + second.translation.x,
                                      first.translation.y + second.translation.y,
                                      first.translation.z + second.translation.z, 0.0f};
    result.rotation = NormalizeRotation(MultiplyRotations(second.rotation, first.rotation));
    return result;
}
} // namespace

SQsTransform CAnimExtractedMotion::GetReferenceFrame(float time) const
{
    if (samples.empty()) {
        return IdentityTransform();
    }
    uint32_t index = 0;
    float fraction = 0.0f;
    SplitPosition(time, duration, uint32_t(samples.size()), index, fraction);
    // Reached with a single sample, which then holds for any time; with two or more, the index
    // stays at least one below the last.
    if (index + 1 >= samples.size()) {
        return samples[index];
    }
    return InterpolateTransforms(samples[index], samples[index + 1], fraction);
}

void CAnimAnimation::GetFrameAndDelta(float time, uint32_t& frame, float& delta) const
{
    SplitPosition(time, duration, numFrames, frame, delta);
}

SQsTransform CAnimAnimation::SampleTransformTrack(float time, uint32_t track) const
{
    if (track >= numTransformTracks || numFrames == 0) {
        return IdentityTransform();
    }
    uint32_t frame = 0;
    float delta = 0.0f;
    GetFrameAndDelta(time, frame, delta);
    // Frames lie one after another: with 3 tracks, frame 2 and track 1 give element 7. The cast
    // comes first so that the product is not formed in 32 bits.
    const SQsTransform& a = transforms[size_t(frame) * numTransformTracks + track];
    if (frame + 1 >= numFrames) {
        return a;
    }
    const SQsTransform& b = transforms[size_t(frame + 1) * numTransformTracks + track];
    return InterpolateTransforms(a, b, delta);
}

float CAnimAnimation::SampleFloatTrack(float time, uint32_t track) const
{
    if (track >= numFloatTracks || numFrames == 0) {
        return 0.0f;
    }
    uint32_t frame = 0;
    float delta = 0.0f;
    GetFrameAndDelta(time, frame, delta);
    const float a = floats[size_t(frame) * numFloatTracks + track];
    if (frame + 1 >= numFrames) {
        return a;
    }
    const float b = floats[size_t(frame + 1) * numFloatTracks + track];
    return a + (b - a) * delta;
}

void CAnimAnimation::GetAnnotations(float start, float delta, std::vector<SAnimAnnotationHit>& hits) const
{
    // With a duration of 2, a start of 1.75 and a delta of -1.5, the end is 0.25: times from 1.75
    // to 2 and from 0 up to 0.25 are hits. The open end leaves an annotation exactly there to the
    // next span, so it is not reported twice. A delta of zero finds nothing.
    const bool wrapped = delta < 0.0f;
    const float end = start + delta;
    for (uint32_t track = 0; track < annotationTracks.size(); ++track) {
        for (const SAnimAnnotation& annotation : annotationTracks[track].annotations) {
            const float t = annotation.time;
            const bool inside = wrapped ? (t >= start && t <= duration) || (t >= 0.0f && t < end)
                                        : t >= start && t < end;
            if (inside) {
                hits.push_back(SAnimAnnotationHit{track, t, annotation.text});
            }
        }
    }
}

SQsTransform CAnimAnimation::GetExtractedMotion(float time) const
{
    return extractedMotion != nullptr ? extractedMotion->GetReferenceFrame(time) : IdentityTransform();
}

SQsTransform CAnimAnimation::GetExtractedMotionDelta(float time, float nextTime, int32_t loops) const
{
    if (extractedMotion == nullptr) {
        return IdentityTransform();
    }
    // Ignores loops at first and may point backwards. If a cycle moves the root by 10, going from
    // 8 to 2 across one loop gives -6, and the whole cycle added below makes it 4.
    SQsTransform result = DifferenceOf(GetExtractedMotion(time), GetExtractedMotion(nextTime));
    const SQsTransform whole = DifferenceOf(GetExtractedMotion(0.0f), GetExtractedMotion(duration));
    SQsTransform wholeBack;
    wholeBack.translation = SAnimVector4{-whole.translation.x, -whole.translation.y, -whole.translation.z, 0.0f};
    // The conjugate undoes the rotation because DifferenceOf has normalized it.
    wholeBack.rotation = ConjugateRotation(whole.rotation);
    // Loops are few per step; each adds (or takes back) one whole cycle.
    for (int32_t loop = 0; loop < std::abs(loops); ++loop) {
        result = Chain(result, loops > 0 ? whole : wholeBack);
    }
    return result;
}

CAnimAnimation::~CAnimAnimation()
{
    // The animation holds a reference on its extracted motion and gives it up here, so whoever
    // sets the pointer must leave it one.
    RemoveAnimReference(extractedMotion);
}
} // namespace platform::anim
