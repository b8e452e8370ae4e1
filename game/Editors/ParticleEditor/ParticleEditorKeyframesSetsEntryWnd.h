#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;

// One row of a list of keyframe sets ("ParticleEditorKeyframesSetsEntryWnd",
// layout ParticalEditorKeyframesSetsEntryWnd): a back and a text, standing
// for the set of its index (the particle editor's keyframes tab lists an
// emitter's or beam's sets with it). The trigger details list a trigger's
// results with the same row, numbered in list order.
//
// Ownership: the list that shows it (which owns its rows) deletes it.
//
// Threads: main thread.
class CParticleEditorKeyframesSetsEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TEXT = 1;

    // The row's layout is loaded at once (a failure is logged; the row then
    // keeps its text without showing it).
    explicit CParticleEditorKeyframesSetsEntryWnd(CCustomListBox* list);
    ~CParticleEditorKeyframesSetsEntryWnd() override;

    // "screens\\ParticalEditorKeyframesSetsEntryWnd.zudedo".
    static const char* GetLayoutName();

    // The text shown in the row (null stores ""), kept by the row; the
    // window's own text stays empty, so that nothing draws it twice.
    void SetText(const char* text) override;
    // The same as SetText.
    void SetRowText(const char* text);
    const std::string& GetRowText() const { return m_Text; }
    void SetSetIndex(int32_t index) { m_SetIndex = index; }
    int32_t GetSetIndex() const { return m_SetIndex; }

private:
    std::string m_Text;
    int32_t m_SetIndex = -1;
};
