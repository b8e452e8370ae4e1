/*
 * Samples animated properties as straight lines between keyframes and moves them to and from
 * streams and XML. AddKeyframe, GetValue and GetHalfRandomRange all rely on FindFirstAfter to
 * place a time among the keyframes; before the first and after the last one the nearest keyframe
 * holds. The cached bounds are worked out by RecalculateBounds alone, while Copy and Load take
 * over finished ones, so whoever edits keyframes in place has to call it afterwards.
 */
#include "engine/EffectKeyframeSet.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace
{
// Time, value and range: the bytes one keyframe takes in a stream.
constexpr size_t KEYFRAME_STREAM_BYTES = 12;
} // namespace

// The order of the three reads has to match the writes in Save.
int SEffectKeyframe::Load(CSaveArchive* archive)
{
    time = archive->ReadFloat();
    value = archive->ReadFloat();
    randomRange = archive->ReadFloat();
    return archive->HasError() ? 0 : 1;
}

void SEffectKeyframe::Save(CSaveArchive* archive) const
{
    archive->WriteFloat(time);
    archive->WriteFloat(value);
    archive->WriteFloat(randomRange);
}

void CEffectKeyframeSet::AddKeyframe(const SEffectKeyframe& keyframe)
{
    // The index is that of the first strictly later keyframe: adding a second keyframe at 1 to
    // times 0, 1 and 2 gives index 2, behind the one already there.
    m_Keyframes.insert(m_Keyframes.begin() + std::ptrdiff_t(FindFirstAfter(keyframe.time)), keyframe);
    RecalculateBounds();
}

void CEffectKeyframeSet::RecalculateBounds()
{
    if (m_Keyframes.empty()) {
        m_Minimum = SEffectKeyframe();
        m_Maximum = SEffectKeyframe();
        return;
    }
    const SEffectKeyframe& first = m_Keyframes.front();
    // Value and range are searched separately, so a bound can join the value of one keyframe with
    // the range of another. The times are simply those of the first and last keyframes, which are
    // the extremes only in a sorted list.
    m_Minimum = first;
    m_Maximum = first;
    m_Maximum.time = m_Keyframes.back().time;
    for (size_t i = 1; i < m_Keyframes.size(); ++i) {
        const SEffectKeyframe& keyframe = m_Keyframes[i];
        m_Minimum.value = std::min(m_Minimum.value, keyframe.value);
        m_Minimum.randomRange = std::min(m_Minimum.randomRange, keyframe.randomRange);
        m_Maximum.value = std::max(m_Maximum.value, keyframe.value);
        m_Maximum.randomRange = std::max(m_Maximum.randomRange, keyframe.randomRange);
    }
}

bool CEffectKeyframeSet::IsConstant() const
{
    return m_Keyframes.size() == 1 && m_Keyframes.front().randomRange == 0.0f;
}

float CEffectKeyframeSet::GetValue(float t, bool applyRandom, bool useMaximum) const
{
    if (m_Keyframes.empty()) {
        return 0.0f;
    }
    // Leaves before the draw below, so a constant set takes no number from the generator.
    if (IsConstant()) {
        return m_Keyframes.front().value;
    }
    // Drawn even without applyRandom: the stream of numbers the effects see
    // must not depend on which properties carry a spread.
    const float factor =
        useMaximum ? 1.0f : float(platform::CrtRand()) / float(platform::CRT_RAND_MAX) - 0.5f;
    const size_t after = FindFirstAfter(t);
    // No keyframe on one side of t means no interpolation: the first or last keyframe's value and
    // range apply unchanged.
    if (after == m_Keyframes.size() || after == 0) {
        const SEffectKeyframe& edge = after == 0 ? m_Keyframes.front() : m_Keyframes.back();
        return applyRandom ? edge.value + factor * edge.randomRange : edge.value;
    }
    const SEffectKeyframe& a = m_Keyframes[after - 1];
    const SEffectKeyframe& b = m_Keyframes[after];
    // b.time > t >= a.time, so the span is never 0.
    const float f = (t - a.time) / (b.time - a.time);
    // With 10 at 0 s and 20 at 2 s, t = 0.5 gives f = 0.25 and a value of 12.5. Ranges of 4 and 8
    // give 5 there, so the spread adds -2.5 to 2.5, or the whole 5 with useMaximum.
    float value = a.value + (b.value - a.value) * f;
    if (applyRandom) {
        value += factor * (a.randomRange + f * (b.randomRange - a.randomRange));
    }
    return value;
}

float CEffectKeyframeSet::GetHalfRandomRange(float t) const
{
    if (m_Keyframes.empty() || IsConstant()) {
        return 0.0f;
    }
    const size_t after = FindFirstAfter(t);
    if (after == m_Keyframes.size()) {
        return m_Keyframes.back().randomRange * 0.5f;
    }
    if (after == 0) {
        return m_Keyframes.front().randomRange * 0.5f;
    }
    const SEffectKeyframe& a = m_Keyframes[after - 1];
    const SEffectKeyframe& b = m_Keyframes[after];
    const float f = (t - a.time) / (b.time - a.time);
    return (a.randomRange + f * (b.randomRange - a.randomRange)) * 0.5f;
}

void CEffectKeyframeSet::SortByTime()
{
    // A stable order: keyframes of one time keep their places, as AddKeyframe
    // would have put them.
    std::stable_sort(m_Keyframes.begin(), m_Keyframes.end(),
                     [](const SEffectKeyframe& a, const SEffectKeyframe& b) { return a.time < b.time; });
}

void CEffectKeyframeSet::SwapKeyframes(size_t a, size_t b)
{
    if (a < m_Keyframes.size() && b < m_Keyframes.size()) {
        std::swap(m_Keyframes[a], m_Keyframes[b]);
    }
}

std::string CEffectKeyframeSet::FormatKeyframe(const SEffectKeyframe& keyframe)
{
    char text[192];
    // Three floats of the largest size take 47 characters each, 143 with the commas, so the text
    // fits. Six decimals are kept, and smaller fractions are lost.
    std::snprintf(text, sizeof(text), "%f,%f,%f", double(keyframe.time), double(keyframe.value),
                  double(keyframe.randomRange));
    return text;
}

void CEffectKeyframeSet::WriteXML(CXMLFileCreator* writer, pugi::xml_node parent, const char* elementName) const
{
    if (writer == nullptr || !parent) {
        return;
    }
    for (const SEffectKeyframe& keyframe : m_Keyframes) {
        writer->AddTextElement(parent, elementName, FormatKeyframe(keyframe));
    }
}

void CEffectKeyframeSet::Copy(const CEffectKeyframeSet& other)
{
    m_Word = other.m_Word;
    m_Minimum = other.m_Minimum;
    m_Maximum = other.m_Maximum;
    m_Keyframes = other.m_Keyframes;
}

int CEffectKeyframeSet::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t word = archive->ReadInt32();
    // Read into locals first, so that a stream that breaks off leaves the word and bounds of the
    // set alone.
    SEffectKeyframe minimum;
    SEffectKeyframe maximum;
    minimum.Load(archive);
    maximum.Load(archive);
    const uint32_t count = archive->ReadCount(KEYFRAME_STREAM_BYTES);
    // Tested before the resize, so a count that was refused does not size the list.
    if (archive->HasError()) {
        return 0;
    }
    const size_t oldSize = m_Keyframes.size();
    m_Keyframes.resize(oldSize + count);
    for (uint32_t i = 0; i < count; ++i) {
        m_Keyframes[oldSize + i].Load(archive);
    }
    if (archive->HasError()) {
        // Takes off the partly read tail and leaves the keyframes that were there before.
        m_Keyframes.resize(oldSize);
        return 0;
    }
    m_Word = word;
    m_Minimum = minimum;
    m_Maximum = maximum;
    return 1;
}

int CEffectKeyframeSet::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    // The order Load reads in: 4 bytes, two bounds of 12, a count of 4, then 12 a keyframe, so 56
    // bytes for a set of two.
    archive->WriteInt32(m_Word);
    m_Minimum.Save(archive);
    m_Maximum.Save(archive);
    archive->WriteUInt32(uint32_t(m_Keyframes.size()));
    for (const SEffectKeyframe& keyframe : m_Keyframes) {
        keyframe.Save(archive);
    }
    return 1;
}

// A time at or past the last keyframe gives the size, which callers must test before indexing; so
// does a NaN time, since no comparison with it holds.
size_t CEffectKeyframeSet::FindFirstAfter(float t) const
{
    // A linear walk, not a binary search: a set read from a stream keeps the
    // stored order, sorted or not, and sets hold a few keyframes.
    const auto after = std::find_if(m_Keyframes.begin(), m_Keyframes.end(),
                                    [t](const SEffectKeyframe& k) { return k.time > t; });
    return size_t(after - m_Keyframes.begin());
}
