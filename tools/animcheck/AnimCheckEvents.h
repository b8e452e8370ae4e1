#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAnimationNode;
class IAnimationNode;
struct SAnimationAnnotation;

// One annotation a character crossed: the frame whose update crossed it
// (and that frame's time, frame / 30 s), the animation it belongs to by
// type and type index (-1, -1 when no playing animation holds it), its text
// and time in the animation, and the bone its track drives.
struct SAnimCheckEvent
{
    uint32_t frame = 0;
    float seconds = 0.0f;
    int32_t type = -1;
    int32_t typeIndex = -1;
    float animationTime = 0.0f;
    std::string text;
    int32_t bone = -1;
    std::string boneName;   // empty without a bone
};

// "event 110 (3.667 s): type 2 index 0 "Hit" at 0.700 s, bone 10 Hand_R"
std::string FormatAnimCheckEvent(const SAnimCheckEvent& event);

// The events of a run, frame by frame. The animation of an annotation is
// found among the node's playing animations (the first that holds an
// annotation of that text at that time), its bone's name in the node's
// first skeleton.
//
// Threads: the thread that updates the nodes (the annotations arrive during
// their update).
class CAnimCheckEvents
{
public:
    // The frame the coming update belongs to.
    void SetFrame(uint32_t frame, float seconds);
    void Record(IAnimationNode& node, const SAnimationAnnotation& annotation);
    // Prints every event recorded since the last call, a line each.
    void PrintNew();
    const std::vector<SAnimCheckEvent>& GetEvents() const { return m_Events; }

private:
    std::vector<SAnimCheckEvent> m_Events;
    size_t m_Printed = 0;
    uint32_t m_Frame = 0;
    float m_Seconds = 0.0f;
};

// From now on every annotation the node's update crosses is recorded in
// events (borrowed: it outlives the node's updates).
void WatchAnimCheckAnnotations(CAnimationNode& node, CAnimCheckEvents& events);
