#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;

// One row of the keyframes tab's keyframe list
// ("ParticleEditorKeyframesEntryWnd", layout ParticalEditorKeyframesEntryWnd):
// a back and the keyframe's number within its set, counted from 0.
//
// Ownership: the list that shows it (which owns its rows) deletes it.
//
// Threads: main thread.
class CParticleEditorKeyframesEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;

    // The row's layout is loaded at once (a failure is logged; the row then
    // keeps its number without showing it).
    explicit CParticleEditorKeyframesEntryWnd(CCustomListBox* list);
    ~CParticleEditorKeyframesEntryWnd() override;

    // "screens\\ParticalEditorKeyframesEntryWnd.zudedo".
    static const char* GetLayoutName();

    // Stored and shown as "%d".
    void SetNumber(int32_t number);
    int32_t GetNumber() const { return m_Number; }

private:
    int32_t m_Number = 0;
};
