// A row of the keyframe list: the keyframe's number.

#include "game/Editors/ParticleEditor/ParticleEditorKeyframesEntryWnd.h"

#include <cstdio>
#include <string>

CParticleEditorKeyframesEntryWnd::CParticleEditorKeyframesEntryWnd(CCustomListBox* list)
    : CCustomListBoxEntry(list)
{
    SetName("ParticleEditorKeyframesEntryWnd");
    SetControlName("Partical_Keyframe_Frame_Entry", CONTROL_BACK);
    SetControlName("Partical_Keyframe_Frame_Title", CONTROL_TITLE);
    if (FAILED(LoadRowLayout(GetLayoutName()))) {
        return;
    }
    // The row is as large as its back: the list stacks rows by their size.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    Initialize();
}

CParticleEditorKeyframesEntryWnd::~CParticleEditorKeyframesEntryWnd() = default;

const char* CParticleEditorKeyframesEntryWnd::GetLayoutName()
{
    static const std::string name = "screens\\ParticalEditorKeyframesEntryWnd.zudedo";
    return name.c_str();
}

void CParticleEditorKeyframesEntryWnd::SetNumber(int32_t number)
{
    m_Number = number;
    if (GetControl(CONTROL_TITLE) != nullptr) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", int(number));
        SetStaticText(CONTROL_TITLE, text);
    }
}
