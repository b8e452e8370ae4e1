// A row of a list of keyframe sets: its text and the index of its set.

#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSetsEntryWnd.h"

#include <string>

CParticleEditorKeyframesSetsEntryWnd::CParticleEditorKeyframesSetsEntryWnd(CCustomListBox* list)
    : CCustomListBoxEntry(list)
{
    SetName("ParticleEditorKeyframesSetsEntryWnd");
    SetControlName("Partical_Keyframe_Set_Entry", CONTROL_BACK);
    SetControlName("Partical_Keyframe_Set_Title", CONTROL_TEXT);
    if (FAILED(LoadRowLayout(GetLayoutName()))) {
        return;
    }
    // The row is as large as its back: the list stacks rows by their size.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    Initialize();
}

CParticleEditorKeyframesSetsEntryWnd::~CParticleEditorKeyframesSetsEntryWnd() = default;

const char* CParticleEditorKeyframesSetsEntryWnd::GetLayoutName()
{
    static const std::string name = "screens\\ParticalEditorKeyframesSetsEntryWnd.zudedo";
    return name.c_str();
}

void CParticleEditorKeyframesSetsEntryWnd::SetText(const char* text)
{
    m_Text = text != nullptr ? text : "";
    if (GetControl(CONTROL_TEXT) != nullptr) {
        SetStaticText(CONTROL_TEXT, m_Text.c_str());
    }
}

void CParticleEditorKeyframesSetsEntryWnd::SetRowText(const char* text)
{
    SetText(text);
}
