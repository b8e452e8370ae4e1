#include "game/Screens/InfoCards/GenericInfoCard.h"

SInfoCardLine* CInfoCardLines::Add(int32_t kind)
{
    m_Lines.emplace_back();
    m_Lines.back().kind = kind;
    return &m_Lines.back();
}

const SInfoCardLine* CInfoCardLines::GetLine(size_t index) const
{
    return index < m_Lines.size() ? &m_Lines[index] : nullptr;
}

std::string CInfoCardLines::ToText() const
{
    std::string text;
    for (size_t index = 0; index < m_Lines.size(); ++index) {
        const SInfoCardLine& line = m_Lines[index];
        if (index != 0) {
            text += '\n';
        }
        switch (line.kind) {
        case INFO_CARD_LINE_DIVIDER:
            break;
        case INFO_CARD_LINE_TEXT:
            text += line.label;
            break;
        default:
            text += line.label;
            if (!line.label.empty() && !line.value.empty()) {
                text += ' ';
            }
            text += line.value;
            break;
        }
    }
    return text;
}

void SetInfoCardRowTexts(SInfoCardLine* line, const char* icon, const char* label, const char* value)
{
    if (line == nullptr) {
        return;
    }
    line->icon = icon != nullptr ? icon : "";
    line->label = label != nullptr ? label : "";
    line->value = value != nullptr ? value : "";
}

void SetInfoCardStat(SInfoCardLine* line, const char* icon, const char* label, const char* value)
{
    SetInfoCardRowTexts(line, icon, label, value);
}

void SetInfoCardLineText(SInfoCardLine* line, const char* text)
{
    if (line != nullptr) {
        line->label = text != nullptr ? text : "";
    }
}

void SetInfoCardLineValueColor(SInfoCardLine* line, uint32_t argb)
{
    if (line != nullptr) {
        line->valueColour = argb;
        line->valueColoured = true;
    }
}

void SetInfoCardLineOverlay(SInfoCardLine* line, const char* picture)
{
    if (line != nullptr) {
        line->overlay = picture != nullptr ? picture : "";
    }
}

CGenericInfoCard::CGenericInfoCard(IGenericInfoCardSubject* subject, int32_t value, int32_t widenLines)
    : CToolTipData(0), m_Subject(subject), m_Value(value), m_WidenLines(widenLines)
{
}

void CGenericInfoCard::Rebuild()
{
    m_Lines.Clear();
    if (m_Subject != nullptr) {
        // Waits for: CInfoCardWnd (the card window the subject fills)
        m_Subject->FillInfoCard(nullptr, &m_Lines);
    }
    SetText(m_Lines.ToText().c_str());
    SetRefresh(1);
}
