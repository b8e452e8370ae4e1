// A row of the particle editor's emitter list: the pictures of one emitter
// or beam and its name, trigger time and duration edited in place.

#include "game/Editors/ParticleEditor/ParticleEditorEmitterEntryWnd.h"

#include "engine/GUI/EntryField.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void RestartEditorPreview()
{
    if (g_pParticleEditorWnd != nullptr) {
        g_pParticleEditorWnd->RestartPreview();
    }
}
} // namespace

CParticleEditorEmitterEntryWnd::CParticleEditorEmitterEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("ParticleEditorEmitterEntryWnd");
    SetControlName("Partical_Emitter_Entry_Back", CONTROL_BACK);
    SetControlName("Partical_Emitter_Picture", CONTROL_SHAPE_PICTURE);
    SetControlName("Partical_Emitter_Swatch_Picture", CONTROL_COLOR_PICTURE);
    SetControlName("Partical_Emitter_Title", CONTROL_NAME);
    SetControlName("Partical_Emitter_Count_Title", CONTROL_TIME_TITLE);
    SetControlName("Partical_Trigger_Time_Entry", CONTROL_TRIGGER_TIME);
    SetControlName("Partical_Emitter_Timeline_Title", CONTROL_DURATION_TITLE);
    SetControlName("Partical_Duration_Entry", CONTROL_DURATION);
    if (FAILED(LoadRowLayout(GetLayoutName()))) {
        return;
    }
    for (uint32_t entry : {CONTROL_TRIGGER_TIME, CONTROL_DURATION}) {
        if (MWin* field = GetControl(entry)) {
            field->SetFlags(EntryField::FLAG_DECIMAL_ONLY);
        }
        ShowTime(entry, 0.0f);
    }
    if (GetControl(CONTROL_TIME_TITLE) != nullptr) {
        SetStaticText(CONTROL_TIME_TITLE,
                      GetTableString(STRING_TABLE, "ParticleEditor_EmitterEntry_Time", 0, 0));
    }
    if (GetControl(CONTROL_DURATION_TITLE) != nullptr) {
        SetStaticText(CONTROL_DURATION_TITLE,
                      GetTableString(STRING_TABLE, "ParticleEditor_EmitterEntry_Duration", 0, 0));
    }
    PollResources();
    // The row is as large as its back: the list stacks rows by their size.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    Initialize();
}

CParticleEditorEmitterEntryWnd::~CParticleEditorEmitterEntryWnd() = default;

const char* CParticleEditorEmitterEntryWnd::GetLayoutName()
{
    static const std::string name = "screens\\ParticalEditorEmitterEntryWnd.zudedo";
    return name.c_str();
}

intptr_t CParticleEditorEmitterEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                       uintptr_t data)
{
    if (GetMWinCode(message) == EntryField::MSG_ENTER) {
        switch (message & 0xFFFFu) {
        case CONTROL_NAME:
            OnNameEntered();
            return 1;
        case CONTROL_TRIGGER_TIME:
            OnTimeEntered(CONTROL_TRIGGER_TIME, m_TriggerTime);
            return 1;
        case CONTROL_DURATION:
            OnTimeEntered(CONTROL_DURATION, m_Duration);
            return 1;
        default:
            break;
        }
    }
    // The row's own handling: its clicks go to the list, typed keys to the
    // entry that has the focus.
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

void CParticleEditorEmitterEntryWnd::SetEmitterName(const char* name)
{
    m_Name = name != nullptr ? name : "";
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetEntryField(CONTROL_NAME, m_Name, 0);
    }
}

void CParticleEditorEmitterEntryWnd::SetTriggerTime(float seconds)
{
    m_TriggerTime = seconds > 0.0f ? seconds : 0.0f;
    ShowTime(CONTROL_TRIGGER_TIME, m_TriggerTime);
}

void CParticleEditorEmitterEntryWnd::SetDuration(float seconds)
{
    m_Duration = seconds > 0.0f ? seconds : 0.0f;
    ShowTime(CONTROL_DURATION, m_Duration);
}

void CParticleEditorEmitterEntryWnd::SetShapePicture(const char* file)
{
    // A blueprint without a texture keeps the picture the row had.
    if (file == nullptr || file[0] == '\0') {
        return;
    }
    m_ShapePicture = file;
    if (GetControl(CONTROL_SHAPE_PICTURE) != nullptr) {
        SetPictureFrame(CONTROL_SHAPE_PICTURE, m_ShapePicture.c_str(), false);
    }
}

void CParticleEditorEmitterEntryWnd::SetColorPicture(const char* file)
{
    if (file == nullptr || file[0] == '\0') {
        return;
    }
    m_ColorPicture = file;
    if (GetControl(CONTROL_COLOR_PICTURE) != nullptr) {
        SetPictureFrame(CONTROL_COLOR_PICTURE, m_ColorPicture.c_str(), false);
    }
}

void CParticleEditorEmitterEntryWnd::OnNameEntered()
{
    const char* text = GetEntryFieldText(CONTROL_NAME);
    if (text == nullptr || m_Name == text) {
        return;
    }
    m_Name = text;
    RestartEditorPreview();
}

void CParticleEditorEmitterEntryWnd::OnTimeEntered(uint32_t control, float& value)
{
    const char* text = GetEntryFieldText(control);
    // Text without a number reads as 0, as an emptied field means.
    const float typed = text != nullptr ? float(std::strtod(text, nullptr)) : 0.0f;
    // Compared once made a time: a negative number typed over 0 changes
    // nothing. NaN is no time: "nan" typed keeps the stored one.
    const float seconds = typed > 0.0f ? typed : 0.0f;
    const bool changed = typed == typed && seconds != value;
    if (changed) {
        value = seconds;
    }
    // A refused or negative number is overwritten at once.
    ShowTime(control, value);
    if (changed) {
        RestartEditorPreview();
    }
}

void CParticleEditorEmitterEntryWnd::ShowTime(uint32_t control, float value)
{
    if (GetControl(control) == nullptr) {
        return;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%4.2f", double(value));
    SetEntryField(control, text, 0);
}
