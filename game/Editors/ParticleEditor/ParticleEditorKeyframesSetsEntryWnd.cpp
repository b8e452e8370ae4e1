// A labelled, numbered row of a list of keyframe sets.

#include "game/Editors/ParticleEditor/ParticleEditorKeyframesSetsEntryWnd.h"

CParticleEditorKeyframesSetsEntryWnd::CParticleEditorKeyframesSetsEntryWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("ParticalEditorKeyframesSetsEntryWnd");
    SetLayoutFile("screens/ParticalEditorKeyframesSetsEntryWnd.zudedo");
}

CParticleEditorKeyframesSetsEntryWnd::~CParticleEditorKeyframesSetsEntryWnd() = default;

void CParticleEditorKeyframesSetsEntryWnd::Initialize()
{
}

void CParticleEditorKeyframesSetsEntryWnd::SetLabel(const char* label)
{
    m_Label = label != nullptr ? label : "";
}

void CParticleEditorKeyframesSetsEntryWnd::SetupControls()
{
}
