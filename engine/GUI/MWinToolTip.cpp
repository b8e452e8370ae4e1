/*
 * Keeps a window's tooltip in one counted data object, made at the first text or handed in by the
 * caller.
 */
#include "engine/GUI/MWin.h"

#include "engine/GUI/ToolTipData.h"

void MWin::SetToolTipText(const char* text, int32_t windowKind)
{
    if (m_ToolTip == nullptr) {
        m_ToolTip = new CToolTipData(0);
        m_ToolTip->AddRef();
    }
    // Changed in place: other holders of the same object see the new text too, and null or empty
    // text just leaves it cleared.
    m_ToolTip->Clear();
    if (text != nullptr && text[0] != '\0') {
        m_ToolTip->SetText(text);
        m_ToolTip->SetWindowKind(windowKind);
    }
}

void MWin::SetToolTipData(CToolTipData* toolTip)
{
    if (toolTip == m_ToolTip) {
        return;
    }
    // Referenced before the old one goes: the new one may hang on it.
    if (toolTip != nullptr) {
        toolTip->AddRef();
    }
    CToolTipData* old = m_ToolTip;
    m_ToolTip = toolTip;
    if (old != nullptr) {
        old->Release();
    }
}

CToolTipData* MWin::GetToolTipData() const
{
    // The caller gets a reference of its own to release.
    if (m_ToolTip != nullptr) {
        m_ToolTip->AddRef();
    }
    return m_ToolTip;
}

bool MWin::HasToolTip() const
{
    return m_ToolTip != nullptr && !m_ToolTip->IsEmpty();
}

const char* MWin::GetToolTipText() const
{
    return m_ToolTip != nullptr ? m_ToolTip->GetText().c_str() : nullptr;
}
