/*
 * Builds one row of the lore book's index and lists and fills it for a chapter or for a subject.
 * The constructor binds the layout's controls and takes the row's size from the back control,
 * which the list paging relies on to work out how many rows fit. Most setters pass their texts
 * through SetTexts, while the monster one writes its controls itself. A chapter row leaves the
 * subject unset, and a subject row leaves the chapter at its default of 0.
 */
#include "game/Screens/LoreBook/LoreBookIndexEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechData.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"

#include <string>

namespace
{
// The order is the control numbering: the position of each name must equal its CONTROL_ constant,
// so the title at position 1 matches CONTROL_TITLE.
constexpr const char* LORE_BOOK_INDEX_ROW_NAMES[] = {"LoreBook_Index_Entry_Back", "LoreBook_Index_Entry_Title",
                                                     "LoreBook_Index_Entry_Value", "LoreBook_Index_Entry_Image"};
} // namespace

CLoreBookIndexEntryWnd::CLoreBookIndexEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("LoreBookIndexEntryWnd");
    for (uint32_t index = 0; index < 4; ++index) {
        SetControlName(LORE_BOOK_INDEX_ROW_NAMES[index], index);
    }
    // After a failed load the setters can still be called, since they check each control before
    // writing to it.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CLoreBookIndexEntryWnd", LORE_BOOK_INDEX_ROW_NAMES, 4);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (MWin* picture = GetControl(CONTROL_IMAGE)) {
        picture->Initialize();
        // The setters draw the subject's picture on layer 1 and leave layer 0 alone.
        SetMultilayerPictureFrameNumLayers(CONTROL_IMAGE, 2);
    }
}

CLoreBookIndexEntryWnd::~CLoreBookIndexEntryWnd() = default;

void CLoreBookIndexEntryWnd::SetEntry(const char* title, const char* value, const char* image, int32_t chapter)
{
    SetTexts(title, value, image);
    m_Chapter = chapter;
}

void CLoreBookIndexEntryWnd::SetTech(CTechData* tech)
{
    if (tech == nullptr) {
        return;
    }
    SetTexts(tech->GetDisplayName().c_str(), tech->GetDescription().c_str(), tech->GetImage().c_str());
    m_Subject.Reset(tech);
}

void CLoreBookIndexEntryWnd::SetResourceType(CResourceType* resource)
{
    if (resource == nullptr) {
        return;
    }
    SetTexts(resource->GetDisplayName().c_str(), resource->GetDescription().c_str(), resource->GetMedallionImage(-1));
    m_Subject.Reset(resource);
}

void CLoreBookIndexEntryWnd::SetSpell(CSpellDef* spell)
{
    if (spell == nullptr) {
        return;
    }
    SetTexts(spell->GetDisplayName().c_str(), spell->GetDescription().c_str(), spell->GetIconFG().c_str());
    m_Subject.Reset(spell);
}

void CLoreBookIndexEntryWnd::SetImprovementType(CImprovementType* type, const char* artName)
{
    if (type == nullptr) {
        return;
    }
    // Held in a local so that the pointer passed to SetTexts stays valid during the call.
    const std::string icon = type->GetDrawnIcon(artName != nullptr ? artName : "");
    SetTexts(type->GetDisplayName().c_str(), type->GetDescription().c_str(), icon.c_str());
    m_Subject.Reset(type);
}

void CLoreBookIndexEntryWnd::SetMonster(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    std::string portrait;
    unit->GetPortraitImage(portrait);
    // No value text is written for a monster, so that control keeps what it had.
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, unit->GetName().c_str());
    }
    if (GetControl(CONTROL_IMAGE) != nullptr && !portrait.empty()) {
        SetMultilayerPictureFrame(CONTROL_IMAGE, 1, portrait.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    m_Subject.Reset(unit);
}

void CLoreBookIndexEntryWnd::SetTexts(const char* title, const char* value, const char* image)
{
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, title != nullptr ? title : "");
    }
    if (GetControl(CONTROL_VALUE) != nullptr) {
        SetStaticText(CONTROL_VALUE, value != nullptr ? value : "");
    }
    // A null or empty image name leaves the current picture in place, whereas a null title or
    // value clears its text.
    if (GetControl(CONTROL_IMAGE) != nullptr && image != nullptr && image[0] != '\0') {
        SetMultilayerPictureFrame(CONTROL_IMAGE, 1, image, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
}
