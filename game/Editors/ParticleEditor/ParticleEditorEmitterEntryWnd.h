#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;

// One row of the particle editor's emitter list
// ("ParticleEditorEmitterEntryWnd", layout ParticalEditorEmitterEntryWnd):
// one sequence frame of the edited effect and its emitter or beam, with its
// shape and colour pictures and three values edited in place: the name, the
// trigger time and the duration (seconds, never negative). The row keeps the
// values; the editor copies them into the effect before every preview
// restart. An accepted edit asks the editor to restart the preview.
//
// Ownership: the emitter list (which owns its rows) deletes it.
//
// Threads: main thread.
class CParticleEditorEmitterEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* STRING_TABLE = "ParticalEditorWnd";

    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_SHAPE_PICTURE = 1;
    static constexpr uint32_t CONTROL_COLOR_PICTURE = 2;
    static constexpr uint32_t CONTROL_NAME = 3;
    static constexpr uint32_t CONTROL_TIME_TITLE = 4;
    static constexpr uint32_t CONTROL_TRIGGER_TIME = 5;
    static constexpr uint32_t CONTROL_DURATION_TITLE = 6;
    static constexpr uint32_t CONTROL_DURATION = 7;
    static constexpr uint32_t CONTROL_COUNT = 8;

    // The row's layout is loaded at once (a failure is logged; the row then
    // keeps its values without showing them).
    explicit CParticleEditorEmitterEntryWnd(CCustomListBox* list);
    ~CParticleEditorEmitterEntryWnd() override;

    // "screens\\ParticalEditorEmitterEntryWnd.zudedo".
    static const char* GetLayoutName();

    // Only entry changes (0x802C) of the name, trigger time and duration.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    void SetIndex(int32_t index) { m_Index = index; }
    int32_t GetIndex() const { return m_Index; }
    // Stored (null as "") and shown in the name entry.
    void SetEmitterName(const char* name);
    const std::string& GetEmitterName() const { return m_Name; }
    // Stored, a negative value as 0, and shown as "%4.2f".
    void SetTriggerTime(float seconds);
    float GetTriggerTime() const { return m_TriggerTime; }
    void SetDuration(float seconds);
    float GetDuration() const { return m_Duration; }
    // A non-empty file is stored and shown; an empty or null one changes
    // nothing.
    void SetShapePicture(const char* file);
    const std::string& GetShapePicture() const { return m_ShapePicture; }
    void SetColorPicture(const char* file);
    const std::string& GetColorPicture() const { return m_ColorPicture; }

private:
    // The entry's text read as a number; stored (a negative value as 0) and
    // shown again; the preview restarted when it changed.
    void OnTimeEntered(uint32_t control, float& value);
    void ShowTime(uint32_t control, float value);
    void OnNameEntered();

    int32_t m_Index = 0;
    float m_TriggerTime = 0.0f;
    float m_Duration = 0.0f;
    std::string m_Name;
    std::string m_ShapePicture;
    std::string m_ColorPicture;
};
