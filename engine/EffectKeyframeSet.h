#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSaveArchive;
class CXMLFileCreator;

// One keyframe of an animated effect property: at `time` seconds of the
// effect's age the property is `value`, spread over `randomRange` (the full
// width of the random spread around the value).
struct SEffectKeyframe
{
    // Time, value and range, 4 bytes each. Load answers 1 when all three
    // were there; a short stream leaves the archive's error set.
    int Load(CSaveArchive* archive);
    void Save(CSaveArchive* archive) const;

    float time = 0.0f;
    float value = 0.0f;
    float randomRange = 0.0f;
};

// An animated property of an effect blueprint (speed, spawn rate, scale,
// offsets): keyframes over the effect's age in seconds, kept in ascending
// time order by AddKeyframe, with the smallest and largest values and
// ranges cached in a minimum and a maximum keyframe. The live effects read a
// set once per new particle or bolt; the blueprint's bounding box reads its
// plain values and half ranges.
//
// Random spreads come from the project's 15-bit generator
// (platform/os/CrtRandom.h) on the calling thread.
//
// Threads: filled by one loading thread (or the editor), read-only on the
// game thread afterwards; no lock.
class CEffectKeyframeSet
{
public:
    // A keyframe text is cut to this many characters before it is split.
    static constexpr size_t MAX_KEYFRAME_TEXT = 49;

    // Inserts after every keyframe of the same or an earlier time, then
    // recomputes the bounds.
    void AddKeyframe(const SEffectKeyframe& keyframe);
    // All six bound fields 0 for an empty list.
    void RecalculateBounds();
    // Exactly one keyframe, with a range of 0.
    bool IsConstant() const;
    // The value at time t (seconds). With applyRandom a spread of
    // (rand/32767 - 0.5) x range is added; with useMaximum that factor is 1
    // (value + range, the upper bound the durations and boxes use). A number
    // is drawn on every call of a non-constant set unless useMaximum is set,
    // even without applyRandom. 0 for an empty set.
    float GetValue(float t, bool applyRandom, bool useMaximum) const;
    // Half the interpolated range at t; 0 for an empty or constant set.
    float GetHalfRandomRange(float t) const;
    // Orders the keyframes by time; the bounds are left as they were.
    void SortByTime();
    // Exchanges time, value and range; nothing for an index out of range.
    void SwapKeyframes(size_t a, size_t b);
    // Drops every keyframe; the cached bounds stay as they were.
    void ClearKeyframes() { m_Keyframes.clear(); }
    // "%f,%f,%f": time, value, range.
    static std::string FormatKeyframe(const SEffectKeyframe& keyframe);
    // One child element of that name per keyframe, in list order, holding its
    // text form; nothing for a null writer or parent.
    void WriteXML(CXMLFileCreator* writer, pugi::xml_node parent, const char* elementName) const;
    // Word, bounds and a copy of the list.
    void Copy(const CEffectKeyframeSet& other);

    // The word, the minimum and maximum keyframes, the count, then each
    // keyframe (4-byte values). Load appends what it reads, unsorted and
    // without recomputing the bounds; the count is checked against the bytes
    // left. 1 when read whole; 0 with the archive's error set, the set then
    // unchanged. Save: 1, or 0 for a null archive.
    int Load(CSaveArchive* archive);
    int Save(CSaveArchive* archive) const;

    size_t GetCount() const { return m_Keyframes.size(); }
    const std::vector<SEffectKeyframe>& GetKeyframes() const { return m_Keyframes; }
    const SEffectKeyframe& GetMinimum() const { return m_Minimum; }
    const SEffectKeyframe& GetMaximum() const { return m_Maximum; }

    // ---- editing in place (game/Editors/ParticleEditor/ParticleEditorKeyframesSubWnd.cpp) ----
    // The editor changes keyframes where they are and orders the set itself
    // (SortByTime); it recomputes the bounds after each change.
    // Null beyond the list.
    SEffectKeyframe* GetKeyframe(size_t index)
    {
        return index < m_Keyframes.size() ? &m_Keyframes[index] : nullptr;
    }
    // At the end, whatever its time.
    void AppendKeyframe(const SEffectKeyframe& keyframe) { m_Keyframes.push_back(keyframe); }
    // The others keep their order; false beyond the list.
    bool RemoveKeyframeAt(size_t index)
    {
        if (index >= m_Keyframes.size()) {
            return false;
        }
        m_Keyframes.erase(m_Keyframes.begin() + std::ptrdiff_t(index));
        return true;
    }

private:
    // The keyframe whose time is strictly after t, or the size when none is.
    size_t FindFirstAfter(float t) const;

    int32_t m_Word = 0;   // carried with the set; nothing reads its value
    SEffectKeyframe m_Minimum;
    SEffectKeyframe m_Maximum;
    std::vector<SEffectKeyframe> m_Keyframes;   // ascending time after AddKeyframe
};
