#include "engine/GUI/ControlFactory.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/Dial.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/Graph.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/ListBox.h"
#include "engine/GUI/MaskedPictureFrame.h"
#include "engine/GUI/ModelViewWindow.h"
#include "engine/GUI/PictoGraph.h"
#include "engine/GUI/PieBar.h"
#include "engine/GUI/PieGraph.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ScaledImageWin.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/SimpleComboBox.h"
#include "engine/GUI/SlideShowFrame.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StaticText.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/ResourceManager.h"

#include <algorithm>
#include <new>
#include <strings.h>

namespace
{
constexpr uint32_t FLAG_CONTENT_CHANGES = 0x80;
constexpr uint32_t ALPHA_OPAQUE = 255;

// Types 0, 1, 9 to 11 and above 45 are the game's user types.
bool IsLibraryType(int32_t type)
{
    return (type >= LAYOUT_TYPE_LONG && type <= LAYOUT_TYPE_FLOAT) ||
           (type >= LAYOUT_TYPE_STRING && type <= LAYOUT_TYPE_EMBOSSED_BUTTON);
}

uint8_t FrameAlpha(const SLayoutRecord& record, bool opaqueWhenZero)
{
    const uint32_t alpha = record.GetStateAlpha(LAYOUT_STATE_NORMAL);
    if (alpha == 0 && opaqueWhenZero) {
        return uint8_t(ALPHA_OPAQUE);
    }
    return uint8_t(std::min<uint32_t>(alpha, ALPHA_OPAQUE));
}

uint32_t ApplyVerticalRule(uint32_t format, int32_t offsetY)
{
    return offsetY != 0 ? (format & ~0x4u) : (format | 0x4u);
}

// The text format a font record gives its owner, by the owner's type.
uint32_t FontRecordFormat(uint32_t ownerType, uint32_t flags, const SLayoutRecord& record)
{
    switch (ownerType) {
    case LAYOUT_TYPE_BUTTON:
    case LAYOUT_TYPE_EMBOSSED_BUTTON: {
        uint32_t format = flags | 0x110u;
        format = record.left != 0 ? (format & ~0x1u) : (format | 0x111u);
        return ApplyVerticalRule(format, record.top);
    }
    case LAYOUT_TYPE_STRING:
    case LAYOUT_TYPE_STATIC_TEXT:
    case LAYOUT_TYPE_EMBOSSED_STATIC_TEXT:
        return ApplyVerticalRule(flags | 0x110u, record.top);
    case LAYOUT_TYPE_LIST_BOX:
        return (flags & ~0x110u) | 0x20u;
    case LAYOUT_TYPE_FORMATTED_TEXT:
        return ApplyVerticalRule((flags & ~0x20u) | 0x110u, record.top);
    case LAYOUT_TYPE_FORMATTED_LIST_BOX:
        return (flags & ~0x20u) | 0x110u;
    default:
        return flags | 0x114u;
    }
}

// The record's alignment as DrawText bits: 0 left, 1 centre, 2 right.
uint32_t AlignmentFlags(const SLayoutRecord& record)
{
    return record.alignment == 1 ? 0x1u : (record.alignment == 2 ? 0x2u : 0x0u);
}

// A font key of the font manager; the loader's key, or none, when no font
// manager runs (the face and sizes still describe the font).
std::string FontKey(const char* face, int32_t height, bool bold, bool italic, bool antialiased,
                    const std::string& loaderKey)
{
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    if (fonts == nullptr || face == nullptr || *face == '\0') {
        return loaderKey;
    }
    std::string key;
    if (FAILED(fonts->AddFont(key, face, height, bold, italic, antialiased, true, false))) {
        return loaderKey;
    }
    return key;
}

void ConfigureFont(MWin* owner, const SLayoutRecord& record)
{
    const uint32_t format = FontRecordFormat(owner->GetControlType(), AlignmentFlags(record), record);
    owner->SetTextFormatFlags(int32_t(format));
    owner->SetHighlightColor(record.hoverTextColor);
    owner->SetTextColor(record.textColor);
    if (record.textBorder != 0) {
        owner->SetTextShadow(true);
        owner->SetTextShadowOffset(1);
        owner->SetTextShadowColor(record.textBorderColor);
    }
    SMWinFontRecord font;
    font.face = record.fontFace;
    font.height = record.fontHeight;
    font.bold = int32_t(record.bold);
    font.italic = int32_t(record.italic);
    font.antialiased = int32_t(record.antiAliased);
    // The two underline settings, of the primary and of the secondary font.
    font.extra[0] = int32_t(record.underline);
    font.extra[1] = int32_t(record.underline);
    owner->SetFontRecord(font, record.controlType == LAYOUT_TYPE_DYNAMIC_FONT);
    owner->SetFontName(FontKey(record.fontFace.c_str(), record.fontHeight, record.bold != 0, record.italic != 0,
                               record.antiAliased != 0, record.fontKey)
                           .c_str());
    owner->SetSecondaryFontName(FontKey(record.hoverFontFace.c_str(), record.hoverFontHeight,
                                        record.hoverBold != 0, record.hoverItalic != 0, record.antiAliased != 0,
                                        record.hoverFontKey)
                                    .c_str());
    owner->SetTextOffset(int16_t(record.left), int16_t(record.top));
    // An entry field with a length limit measures its text again here.
    if (EntryField* field = dynamic_cast<EntryField*>(owner); field != nullptr && field->IsFixedLength()) {
        field->FitMaxLengthToWidth();
    }
}

constexpr int32_t LIST_BOX_LINE_HEIGHT = 14;

MWin* MakeListBox(MWin* owner, MemManager* pool, const SLayoutRecord& record)
{
    ListBox* list = new ListBox(owner, pool, NextControlId());
    list->SetLineHeight(LIST_BOX_LINE_HEIGHT);
    if (record.controlType == LAYOUT_TYPE_FORMATTED_LIST_BOX) {
        list->SetUniformLines(false);
        list->SetTextOffset(0, 0);
    }
    list->RemoveAllItems();
    list->SetColumnCount(1);
    list->SetFlags(ListBox::FLAG_CLICK_SELECTS | ListBox::FLAG_KEEP_SELECTION | ListBox::FLAG_HOVER_SETS_CURRENT);
    // Under a combo box the list becomes its drop-down list.
    CSimpleComboBox::AdoptPart(owner, list);
    return list;
}

// The highlight painter of a text list box: the list's own pack and image
// source, the list's place, the entry record's state images.
void MakeListBoxEntryPainter(ListBox* list, const SLayoutRecord& record)
{
    SmartPtr<CTexturePainter> painter(new (std::nothrow) CTexturePainter());
    if (!painter) {
        DebugMessage("EditFields - CreateListBoxEntry: Entry Texture Painter is NULL. Could not create texture "
                     "tiles.");
        return;
    }
    painter->SetName(record.name.c_str());
    if (const CTexturePainter* own = list->GetPainter()) {
        painter->SetImageFile(own->GetImageFile().c_str());
        painter->SetSourceName(own->GetSourceName().c_str());
    }
    const platform::RECT& rect = list->GetLayoutRect();
    painter->SetRect(GFXRect{rect.left, rect.top, rect.right, rect.bottom});
    uint32_t states = 0;
    painter->SetFromLayoutRecord(record, states);
    list->SetEntryPainter(painter.Get());
    if (record.hueShift != 0) {
        list->EnableTint(true);
    }
}

// A list entry record gives its owner list the size of its lines or rows.
void ConfigureListEntry(MWin* owner, const SLayoutRecord& record)
{
    const uint32_t type = owner->GetControlType();
    if (type == LAYOUT_TYPE_LIST_BOX || type == LAYOUT_TYPE_FORMATTED_LIST_BOX) {
        if (ListBox* list = dynamic_cast<ListBox*>(owner)) {
            list->SetLineHeight(record.height);
            MakeListBoxEntryPainter(list, record);
        }
        return;
    }
    if (CCustomListBox* list = dynamic_cast<CCustomListBox*>(owner)) {
        list->SetRowSize(record.width, record.height);
        list->SetStartOffset(record.left, record.top);
    }
}

// The record's position in the owner's coordinates (see CreateControlFromLayout).
void RecordPositionInOwner(const MWin* owner, const SLayoutRecord& record, int nested, int32_t& x, int32_t& y)
{
    x = record.left;
    y = record.top;
    if (nested != 0 && record.child == 0) {
        owner->ScreenToLocal(x, y);
    }
}

// The pack and atlas of the nearest window at or above start whose painter
// names them: the images of a part the factory paints itself come from the
// same pack as its owner's.
void FindImageSource(const MWin* start, std::string& atlasName, std::string& sourceName)
{
    for (const MWin* window = start; window != nullptr; window = window->GetParent()) {
        const CTexturePainter* painter = window->GetPainter();
        if (painter != nullptr && (!painter->GetImageFile().empty() || !painter->GetSourceName().empty())) {
            atlasName = painter->GetImageFile();
            sourceName = painter->GetSourceName();
            return;
        }
    }
    atlasName.clear();
    sourceName.clear();
}

// A painter with the record's state images over rect, from the pack of
// the window it paints for; null (logged with failureText) when it cannot
// be made. One reference for the caller.
CTexturePainter* MakePartPainter(const MWin* window, const SLayoutRecord& record, const GFXRect& rect,
                                 const char* failureText, uint32_t& states)
{
    CTexturePainter* painter = new (std::nothrow) CTexturePainter();
    if (painter == nullptr) {
        DebugMessage("%s", failureText);
        return nullptr;
    }
    painter->AddRef();
    std::string atlasName;
    std::string sourceName;
    FindImageSource(window, atlasName, sourceName);
    painter->SetName(record.name.c_str());
    painter->SetImageFile(atlasName.c_str());
    painter->SetSourceName(sourceName.c_str());
    painter->SetRect(rect);
    states = 0;
    painter->SetFromLayoutRecord(record, states);
    return painter;
}

// A button under a scroll bar names one of the bar's arrows (the first
// half of the bar the first, else the second), gives it the record's
// images and sets the arrows' length; the bar is laid out again so the
// length holds at once.
void ConfigureScrollBarArrow(ScrollBar* bar, const SLayoutRecord& record, int nested)
{
    int32_t x = 0;
    int32_t y = 0;
    RecordPositionInOwner(bar, record, nested, x, y);
    const bool horizontal = bar->IsHorizontal();
    const bool first = horizontal ? x < bar->GetWidth() / 2 : y < bar->GetHeight() / 2;
    PushButton* arrow = first ? bar->GetFirstArrow() : bar->GetSecondArrow();
    arrow->SetName(record.name.c_str());
    const int32_t length = horizontal ? record.width : record.height;
    if (length > 0) {
        bar->SetArrowSize(uint16_t(std::min(length, 32767)));
        bar->SetSize(uint16_t(bar->GetWidth()), uint16_t(bar->GetHeight()));
    }
    if ((record.flags & LAYOUT_FLAG_TEXTURE_PAINTER) == 0) {
        return;
    }
    const platform::RECT& placed = arrow->GetLayoutRect();
    uint32_t states = 0;
    CTexturePainter* painter =
        MakePartPainter(bar, record, GFXRect{placed.left, placed.top, placed.right, placed.bottom},
                        "EditFields:CreatePW: Failed to create texture painter for new window", states);
    if (painter != nullptr) {
        arrow->SetPainter(painter);
        arrow->SetImageStates(states);
        painter->Release();
    }
}

// A "Tab" record gives a slider, or a scroll bar's slider, its thumb; any
// other owner has no thumb and the record is ignored.
void ConfigureSliderThumb(MWin* owner, const SLayoutRecord& record, int nested)
{
    Slider* target = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    RecordPositionInOwner(owner, record, nested, x, y);
    if (ScrollBar* bar = dynamic_cast<ScrollBar*>(owner)) {
        target = bar->GetSlider();
        // From the bar's coordinates into its slider's.
        x -= target->GetX();
        y -= target->GetY();
    } else if (Slider* slider = dynamic_cast<Slider*>(owner)) {
        target = slider;
        target->ShowThumb(true);
    } else {
        return;
    }
    const int32_t width = std::max(record.width, 0);
    const int32_t height = std::max(record.height, 0);
    const int32_t size = target->GetWidth() > target->GetHeight() ? width : height;
    target->SetThumbSize(size, size);
    target->SetThumbOffset(x, y);
    target->SetThumbRect(platform::RECT{0, 0, width, height});
    const platform::RECT& layout = target->GetLayoutRect();
    uint32_t states = 0;
    CTexturePainter* painter =
        MakePartPainter(target, record, GFXRect{layout.left, layout.top, layout.left + width, layout.top + height},
                        "EditFields:CreatePW: Tab Texture Painter is NULL. Could not create texture tiles.", states);
    if (painter != nullptr) {
        target->SetThumbPainter(painter);
        painter->Release();
    }
    target->EnableTint(record.hueShift != 0);
    if (MWin* parent = target->GetParent()) {
        parent->ExpandRectToChildren();
    } else {
        DebugMessage("EditFields:CreatePW: Slider Parent is NULL");
    }
}

// Records that configure a scroll bar's parts or a slider's thumb instead
// of making a window: true when the record was one of them.
bool ConfigureSliderPart(MWin* owner, const SLayoutRecord& record, int nested)
{
    if (record.controlType == LAYOUT_TYPE_TAB) {
        ConfigureSliderThumb(owner, record, nested);
        return true;
    }
    const bool button = record.controlType == LAYOUT_TYPE_BUTTON || record.controlType == LAYOUT_TYPE_EMBOSSED_BUTTON;
    if (button) {
        if (ScrollBar* bar = dynamic_cast<ScrollBar*>(owner)) {
            ConfigureScrollBarArrow(bar, record, nested);
            return true;
        }
    }
    return false;
}

// Under a scroll bar the record is the bar's own slider, which takes the
// record's name and a new id.
MWin* MakeSlider(MWin* owner, const SLayoutRecord& record)
{
    ScrollBar* bar = dynamic_cast<ScrollBar*>(owner);
    Slider* slider = nullptr;
    if (bar != nullptr) {
        slider = bar->GetSlider();
        slider->SetId(NextControlId());
    } else if (record.controlType == LAYOUT_TYPE_ANIMATED_SLIDER) {
        // Not animated until a screen switches it on: a slider until then,
        // and of the class its type number promises.
        slider = new CAnimatedSlider(owner, NextControlId(), false);
    } else {
        slider = new Slider(owner, NextControlId());
    }
    slider->SetName(record.name.c_str());
    slider->SetFlags(Slider::FLAG_SELF_APPLYING);
    slider->SetRange(record.maximum, 0);
    slider->SetValue(0);
    slider->SetThumbSize(0, 0);
    slider->SetFlags(record.width > record.height ? Slider::FLAG_HORIZONTAL : Slider::FLAG_VERTICAL);
    if (bar == nullptr) {
        slider->ShowThumb(false);
    }
    return slider;
}

MWin* MakeScrollBar(MWin* owner, const SLayoutRecord& record)
{
    ScrollBar* bar = new ScrollBar(owner, NextControlId());
    bar->SetFlags(ScrollBar::FLAG_ARROWS_STEP);
    bar->GetSlider()->SetFlags(Slider::FLAG_SELF_APPLYING);
    bar->SetRange(record.maximum, 0);
    bar->SetScrollBarValue(0);
    // The bar attaches itself to the list or text it scrolls.
    switch (owner->GetControlType()) {
    case LAYOUT_TYPE_LIST_BOX:
    case LAYOUT_TYPE_FORMATTED_LIST_BOX:
        bar->SetLinkedWindow(owner);
        if (ListBox* list = dynamic_cast<ListBox*>(owner)) {
            list->SetScrollBar(bar);
        }
        break;
    case LAYOUT_TYPE_FORMATTED_TEXT:
        bar->SetLinkedWindow(owner);
        // The bar reports its moves to the text, its owner.
        if (auto* text = dynamic_cast<FormattedTextWin*>(owner)) {
            text->SetScrollBar(bar);
        }
        break;
    case LAYOUT_TYPE_CUSTOM_LIST_BOX:
    case LAYOUT_TYPE_LIST_GRID:
        bar->SetLinkedWindow(owner);
        if (CCustomListBox* list = dynamic_cast<CCustomListBox*>(owner)) {
            list->SetScrollBar(bar);
        }
        break;
    default:
        break;
    }
    return bar;
}

MWin* MakePushButton(MWin* owner, const SLayoutRecord& record, int nested)
{
    PushButton* button = new PushButton(owner, NextControlId());
    button->SetName(record.name.c_str());
    button->SetEmbossed(record.controlType == LAYOUT_TYPE_EMBOSSED_BUTTON);
    button->EnableHoverImage(strcasecmp(record.tag.c_str(), "Checkbox") != 0);
    // Under a combo box or a spinner the button becomes its drop or step button.
    CSimpleComboBox::AdoptPart(owner, button);
    if (CSpinner* spinner = dynamic_cast<CSpinner*>(owner)) {
        // The half is judged where the button will stand in the spinner.
        int32_t x = 0;
        int32_t y = 0;
        RecordPositionInOwner(spinner, record, nested, x, y);
        spinner->AttachButton(button, x, y);
    }
    return button;
}

MWin* MakeControl(MWin* owner, MemManager* pool, const SLayoutRecord& record, int nested)
{
    switch (record.controlType) {
    case LAYOUT_TYPE_LONG:
    case LAYOUT_TYPE_ULONG:
    case LAYOUT_TYPE_SHORT:
    case LAYOUT_TYPE_USHORT:
    case LAYOUT_TYPE_CHAR:
    case LAYOUT_TYPE_BYTE:
    case LAYOUT_TYPE_FLOAT:
    case LAYOUT_TYPE_STRING: {
        EntryField* field = new EntryField(owner, pool, NextControlId());
        field->SetTextOffset(2, 2);
        field->SetFixedLength(true);
        field->SetMaxLength(record.maximum);
        // A float field takes a decimal point; the other number types digits only.
        field->SetIntegerOnly(record.controlType != LAYOUT_TYPE_STRING && record.controlType != LAYOUT_TYPE_FLOAT);
        field->SetDecimalOnly(record.controlType == LAYOUT_TYPE_FLOAT);
        return field;
    }
    case LAYOUT_TYPE_STATIC_TEXT:
    case LAYOUT_TYPE_EMBOSSED_STATIC_TEXT: {
        StaticText* text = new StaticText(owner, pool, NextControlId(), 0);
        text->SetTextOffset(0, 0);
        text->SetMouseTransparent(true);
        text->SetEmbossed(record.controlType == LAYOUT_TYPE_EMBOSSED_STATIC_TEXT);
        // Under a combo box or a spinner the text becomes its text window.
        CSimpleComboBox::AdoptPart(owner, text);
        if (CSpinner* spinner = dynamic_cast<CSpinner*>(owner)) {
            spinner->SetDisplay(text);
        }
        return text;
    }
    case LAYOUT_TYPE_BUTTON:
    case LAYOUT_TYPE_EMBOSSED_BUTTON:
        return MakePushButton(owner, record, nested);
    case LAYOUT_TYPE_LIST_BOX:
    case LAYOUT_TYPE_FORMATTED_LIST_BOX:
        return MakeListBox(owner, pool, record);
    case LAYOUT_TYPE_LIST_BOX_ENTRY:
        ConfigureListEntry(owner, record);
        return nullptr;
    case LAYOUT_TYPE_FRAME:
    case LAYOUT_TYPE_PICTURE_BOX:
    case LAYOUT_TYPE_PICTURE_FRAME: {
        classEFFrame* frame = new classEFFrame(owner);
        frame->SetId(NextControlId());
        if (record.controlType == LAYOUT_TYPE_FRAME) {
            frame->SetMouseTransparent(true);
        }
        frame->SetAlpha(FrameAlpha(record, record.controlType == LAYOUT_TYPE_PICTURE_FRAME));
        return frame;
    }
    case LAYOUT_TYPE_SLIDER:
    case LAYOUT_TYPE_ANIMATED_SLIDER:
        return MakeSlider(owner, record);
    case LAYOUT_TYPE_SCROLL_BAR:
        return MakeScrollBar(owner, record);
    case LAYOUT_TYPE_TAB:
        // Configures the owner slider's thumb (ConfigureSliderPart).
        return nullptr;
    case LAYOUT_TYPE_FORMATTED_TEXT:
        return new FormattedTextWin(owner, NextControlId());
    case LAYOUT_TYPE_CUSTOM_LIST_BOX:
        return new CCustomListBox(owner, NextControlId());
    case LAYOUT_TYPE_LIST_GRID:
        return new CCustomListGrid(owner, NextControlId());
    case LAYOUT_TYPE_STATUS_BAR: {
        CAnimatedSlider* bar = new CAnimatedSlider(owner, NextControlId(), false);
        bar->SetFlags(Slider::FLAG_MOUSE_INERT | Slider::FLAG_SELF_APPLYING);
        bar->ShowThumb(false);
        bar->SetRange(record.maximum, 0);
        bar->SetValue(0);
        bar->SetThumbSize(0, 0);
        return bar;
    }
    case LAYOUT_TYPE_COMBO_BOX:
        return new CSimpleComboBox(owner, NextControlId());
    case LAYOUT_TYPE_FONT:
    case LAYOUT_TYPE_DYNAMIC_FONT:
        ConfigureFont(owner, record);
        return nullptr;
    case LAYOUT_TYPE_SLIDE_SHOW: {
        CSlideShowFrame* show = new CSlideShowFrame(owner);
        show->SetId(NextControlId());
        return show;
    }
    case LAYOUT_TYPE_SPINNER:
        return new CSpinner(owner);
    case LAYOUT_TYPE_SCALED_IMAGE:
        return new CScaledImageWin(owner, NextControlId());
    case LAYOUT_TYPE_PICTOGRAPH:
        return new CPictoGraph(owner, NextControlId());
    case LAYOUT_TYPE_PIE_BAR: {
        CPieBar* bar = new CPieBar(owner);
        bar->SetId(NextControlId());
        bar->SetAlpha(record.GetStateAlpha(LAYOUT_STATE_NORMAL));
        return bar;
    }
    case LAYOUT_TYPE_PIE_GRAPH: {
        CPieGraph* pie = new CPieGraph(owner);
        pie->SetId(NextControlId());
        pie->SetAlpha(FrameAlpha(record, false));
        return pie;
    }
    case LAYOUT_TYPE_DIAL: {
        CDial* dial = new CDial(owner);
        dial->SetId(NextControlId());
        return dial;
    }
    case LAYOUT_TYPE_MODEL_VIEW_WINDOW: {
        CModelViewWindow* view = new CModelViewWindow(owner);
        view->SetId(NextControlId());
        // An edit-field window is born hidden; a view in a layout shows with
        // its screen like every other control (a hidden record hides it).
        view->Show();
        return view;
    }
    case LAYOUT_TYPE_SCENE_VIEW_WINDOW: {
        CSceneViewWindow* view = new CSceneViewWindow(owner);
        view->SetId(NextControlId());
        view->Show();
        return view;
    }
    case LAYOUT_TYPE_MULTI_LAYER_PICTURE_FRAME: {
        CMultiLayerPictureFrame* frame = new CMultiLayerPictureFrame(owner);
        frame->SetId(NextControlId());
        frame->SetLayoutAlpha(FrameAlpha(record, true));
        return frame;
    }
    case LAYOUT_TYPE_GRAPH_WND: {
        CGraph* graph = new CGraph(owner);
        graph->SetId(NextControlId());
        return graph;
    }
    case LAYOUT_TYPE_MASKED_PICTURE_FRAME: {
        CMaskedPictureFrame* frame = new CMaskedPictureFrame(owner);
        frame->SetId(NextControlId());
        frame->SetLayoutAlpha(FrameAlpha(record, true));
        std::string mask;
        frame->SetMaskImage(record.GetStateImage(LAYOUT_STATE_NORMAL, mask).c_str());
        return frame;
    }
    default: {
        // Every library type has its case above: what is left is the game's.
        const EFUserType* userType = FindEFUserType(record.tag.c_str());
        if (userType == nullptr) {
            DebugMessage("Unknown edit field %s type: %s", record.name.c_str(), record.tag.c_str());
            return new CGenericEditFieldWin(owner);
        }
        MWin* control = userType->Create(owner, pool, NextControlId());
        if (control != nullptr) {
            control->SetName(record.name.c_str());
        }
        return control;
    }
    }
}

// The type a made control keeps: a status bar reads as an animated slider,
// a user type as its registered number.
uint32_t ControlTypeOf(const SLayoutRecord& record)
{
    if (record.controlType == LAYOUT_TYPE_STATUS_BAR) {
        return LAYOUT_TYPE_ANIMATED_SLIDER;
    }
    if (!IsLibraryType(record.controlType)) {
        if (const EFUserType* userType = FindEFUserType(record.tag.c_str())) {
            return uint32_t(userType->typeId);
        }
    }
    return uint32_t(record.controlType);
}
} // namespace

MWin* CreateControlFromLayout(MWin* owner, MemManager* pool, const SLayoutRecord& record, int nested)
{
    if (owner == nullptr) {
        DebugMessage("ERROR: EditFields: control '%s' has no owner window", record.name.c_str());
        return nullptr;
    }
    if (ConfigureSliderPart(owner, record, nested)) {
        return nullptr;
    }
    MWin* control = MakeControl(owner, pool, record, nested);
    if (control == nullptr) {
        return nullptr;
    }
    int32_t x = record.left;
    int32_t y = record.top;
    if (nested != 0 && record.child == 0) {
        control->ScreenToLocal(x, y);
    }
    control->SetName(record.name.c_str());
    control->SetControlType(ControlTypeOf(record));
    control->SetPosition(x, y);
    control->SetSize(uint16_t(std::clamp(record.width, 0, 32767)), uint16_t(std::clamp(record.height, 0, 32767)));
    control->EnableTint(record.hueShift != 0);
    if ((owner->GetFlags() & FLAG_CONTENT_CHANGES) == 0) {
        control->ClearFlags(FLAG_CONTENT_CHANGES);
    }
    return control;
}

bool IsTextureResourceLoaded(const char* name)
{
    std::string path;
    ResolveFilePath(path, name);
    const CResourceManager* resources = CResourceManager::GetGlobal();
    return resources != nullptr && !path.empty() && resources->IsTexturePackLoaded(path.c_str()) != 0;
}
