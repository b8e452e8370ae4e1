/*
 * Fills a detail row from the layout and control names its subclass answers with, and keeps track
 * of what the row links to. Setup does the building and needs those virtual getters, so a subclass
 * calls it from its own constructor. Afterwards the setters change the texts, the tooltips, the
 * data object, the tooltip object, the linked city and the kind. The setters that change a link or
 * the enabled state end in UpdateSelectable, which keeps the list's view of the row in step with
 * them.
 */
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

namespace
{
// Lets callers pass null texts straight through to the controls as empty ones.
const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}
} // namespace

CSpellBookEffectEntryTemplate::CSpellBookEffectEntryTemplate(CCustomListBox* list) : CCustomListBoxEntry(list)
{
}

CSpellBookEffectEntryTemplate::~CSpellBookEffectEntryTemplate() = default;

void CSpellBookEffectEntryTemplate::Setup(CCustomListBox* list, const char* imageFile, const char* title,
                                          const char* valueText, const char* toolTipText, uint32_t userValue)
{
    SetName(WINDOW_NAME);
    if (list != nullptr && list != GetOwnerList()) {
        SetOwnerList(list);
    }
    // The order here must match CONTROL_BACK to CONTROL_VALUE, since the loop uses the array index
    // as the control id.
    const char* names[] = {GetBackControlName(), GetImageControlName(), GetTitleControlName(),
                           GetValueControlName()};
    for (uint32_t index = 0; index < 4; ++index) {
        SetControlName(names[index], index);
    }
    const char* layout = GetLayoutFile();
    // An empty layout name, the answer of the base class, skips all control work without a
    // warning. The user value, the kind and the selectable state are still set below.
    if (layout[0] != '\0') {
        if (SUCCEEDED(LoadRowLayout(layout))) {
            WarnMissingControls(WINDOW_NAME, names, 4);
            if (const MWin* back = FindDescendantByName(GetBackControlName())) {
                SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
            }
            SetPicture(imageFile);
            SetTitle(title);
            SetValueText(valueText);
            if (toolTipText != nullptr && toolTipText[0] != '\0') {
                // The image lies over the background: transparent, the
                // background's tooltip shows over it as well.
                SetControlMouseTransparent(CONTROL_IMAGE, true, false);
                if (GetControl(CONTROL_BACK) != nullptr) {
                    SetControlToolTipText(CONTROL_BACK, toolTipText, TOOLTIP_WINDOW_BASIC);
                }
            }
        } else {
            EchoDebugMessage("WARNING: %s: layout '%s' did not load, the row stays empty", WINDOW_NAME,
                             layout);
        }
    }
    m_UserValue = userValue;
    // Kind 0 is none of the link kinds, so IsLinkEnabled answers false until a link is set.
    m_DataKind = 0;
    UpdateSelectable();
}

void CSpellBookEffectEntryTemplate::SetTitle(const char* text)
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, OrEmpty(text));
    }
}

void CSpellBookEffectEntryTemplate::SetPicture(const char* imageFile)
{
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_IMAGE, OrEmpty(imageFile), false);
    }
}

void CSpellBookEffectEntryTemplate::SetValueText(const char* text)
{
    // Looked up before either branch, so a row whose layout failed or lacks this control ignores
    // the text.
    MWin* value = GetControl(CONTROL_VALUE);
    if (value == nullptr) {
        return;
    }
    if (m_FormattedValue == 0) {
        SetStaticText(CONTROL_VALUE, OrEmpty(text));
        return;
    }
    // The list's height stands for the first size it was given: a value
    // never grows its row past one page.
    if (CCustomListBox* list = GetOwnerList()) {
        SetFormattedTextSizetoFit(CONTROL_VALUE, true, list->GetHeight());
    }
    SetFormattedText(CONTROL_VALUE, OrEmpty(text));
    // Read after the text is set, so that it reflects the new content. With the value at y 20 and
    // 50 high, bottom is 70: a row 40 high grows to 70, while one 80 high stays as it is. The row
    // is never shrunk here, even when a shorter text follows a longer one.
    const int32_t bottom = value->GetY() + value->GetHeight();
    if (bottom > GetHeight()) {
        SetRectAndRelayout(GetWidth(), bottom, GetX(), GetY());
    }
}

void CSpellBookEffectEntryTemplate::SetTextToolTip(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    for (uint32_t index : {CONTROL_TITLE, CONTROL_IMAGE}) {
        if (GetControl(index) != nullptr) {
            SetControlToolTipText(index, text, TOOLTIP_WINDOW_BASIC);
        }
    }
}

void CSpellBookEffectEntryTemplate::SetValueToolTipData(CToolTipData* record)
{
    if (record != nullptr && GetControl(CONTROL_VALUE) != nullptr) {
        SetControlToolTip(CONTROL_VALUE, record);
    }
}

void CSpellBookEffectEntryTemplate::SetEnabled(bool enabled)
{
    m_Disabled = enabled ? 0 : 1;
    UpdateSelectable();
}

void CSpellBookEffectEntryTemplate::SetDataObject(CCoreRefCount* object, int32_t kind)
{
    // The linked city is left alone. A city-resource link needs both the city and the object, and
    // they can be set in either order as long as SetLinkCity is called with cityLink false.
    m_ToolTipObject.Reset();
    m_DataObject.Reset(object);
    m_DataKind = kind;
    UpdateSelectable();
}

void CSpellBookEffectEntryTemplate::SetToolTipDataObject(CCoreRefCount* object, bool dropData)
{
    // Without dropData the data object and its kind stay, and the row holds both objects at once.
    if (dropData) {
        m_DataObject.Reset();
        m_DataKind = DATA_KIND_TOOLTIP;
    }
    m_ToolTipObject.Reset(object);
    UpdateSelectable();
}

CCoreRefCount* CSpellBookEffectEntryTemplate::GetDataObject() const
{
    CCoreRefCount* object = m_DataObject.Get();
    if (object != nullptr) {
        // The extra reference belongs to the caller. The row keeps its own, so the object outlives
        // a later SetDataObject for as long as the caller holds it.
        object->AddRef();
    }
    return object;
}

CCoreRefCount* CSpellBookEffectEntryTemplate::GetToolTipDataObject() const
{
    CCoreRefCount* object = m_ToolTipObject.Get();
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

void CSpellBookEffectEntryTemplate::SetLinkCity(CCity* city, bool cityLink)
{
    m_LinkCity.Reset(city);
    // With cityLink false only the city changes, which keeps the object and kind of a
    // city-resource link.
    if (cityLink) {
        m_DataObject.Reset();
        m_DataKind = LINK_KIND_CITY;
    }
    UpdateSelectable();
}

CCity* CSpellBookEffectEntryTemplate::GetLinkCity() const
{
    // The cast down is valid because SetLinkCity is the one place that fills this pointer, and it
    // takes a CCity.
    auto* city = static_cast<CCity*>(m_LinkCity.Get());
    if (city != nullptr) {
        city->AddRef();
    }
    return city;
}

bool CSpellBookEffectEntryTemplate::IsLinkEnabled() const
{
    if (m_Disabled != 0) {
        return false;
    }
    // Each kind is checked against what it needs: a city link the city, a resource link the city
    // and the object, an object link the object. A row holding only a tooltip object can thus be
    // selectable and still not be an enabled link.
    switch (m_DataKind) {
    case LINK_KIND_CITY:
        return bool(m_LinkCity);
    case LINK_KIND_CITY_RESOURCE:
        return m_LinkCity && m_DataObject;
    case LINK_KIND_OBJECT:
        return bool(m_DataObject);
    default:
        return false;
    }
}

void CSpellBookEffectEntryTemplate::UpdateSelectable()
{
    // The linked city counts too, so a pure city link stays selectable although SetLinkCity has
    // emptied its data object.
    SetSelectable(m_Disabled == 0 && (m_DataObject || m_ToolTipObject || m_LinkCity));
}
