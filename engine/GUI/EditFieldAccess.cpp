// The members of classEditFieldWin that reach a control by its index.
#include "engine/GUI/EditFieldWin.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MultiLayerPictureFrame.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StaticText.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
void WarnNoControlOfClass(const char* operation)
{
    EchoDebugMessage("WARNING: %s FAILED because mwin with given ID not found - check the tag for this control in "
                     "Panelwright",
                     operation);
}

// The control at the index as the class asked for, or null with the
// operation's warning.
template <class T>
T* FindControlOfClass(const classEditFieldWin& window, uint32_t index, const char* operation)
{
    // A dynamic_cast of null gives null, so an index without a control and a control of another
    // class end the same way, with the same warning.
    T* control = dynamic_cast<T*>(window.GetControl(index));
    // A null operation keeps the lookup quiet; GetStaticText uses that to probe an index without
    // filling the log.
    if (control == nullptr && operation != nullptr) {
        WarnNoControlOfClass(operation);
    }
    return control;
}

// A dot in the last part of the path, with something after it.
bool NameHasExtension(const char* file)
{
    // The string is built straight from the pointer, so callers must rule out null first, as both
    // picture setters do.
    const std::string path = file;
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    // "ui/icon.tga" has its dot at 7 and its slash at 2, so it counts. "v1.2/icon" has the dot at
    // 2 before the slash at 4, so the dot belongs to a folder. "icon." fails because nothing
    // follows the dot.
    return dot != std::string::npos && dot + 1 < path.size() && (slash == std::string::npos || slash < dot);
}

// A texture of the resource cache by name, with a reference for the caller.
CTextureWrapper* LoadNamedTexture(const char* name)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    // Null and empty names never reach the cache. The null answer makes SetPictureFrame clear its
    // picture, while SetMultilayerPictureFrame falls back to loading by file.
    if (resources == nullptr || name == nullptr || *name == '\0') {
        return nullptr;
    }
    return resources->GetTexture(name, true, true);
}

// 0..1 to a colour byte, rounded; beyond the range clamped.
uint32_t ColourByte(float value)
{
    if (value >= 1.0f) {
        return 255;
    }
    if (value <= 0.0f) {
        return 0;
    }
    // Adding a half before the cast cuts off the fraction rounds to nearest: 0.5 gives 127.5 + 0.5
    // = 128, not 127.
    return uint32_t(value * 255.0f + 0.5f);
}

// Only the type number is tested here. Callers still cast to Slider and skip the control when the
// object is not one.
bool IsSliderLikeControl(uint32_t type)
{
    return type == LAYOUT_TYPE_SLIDER || type == LAYOUT_TYPE_ANIMATED_SLIDER || type == LAYOUT_TYPE_STATUS_BAR;
}
} // namespace

void classEditFieldWin::SetButtonText(uint32_t index, const char* text)
{
    if (PushButton* button = FindControlOfClass<PushButton>(*this, index, "SetButtonText")) {
        button->SetText(text);
    }
}

void classEditFieldWin::SetStaticText(uint32_t index, const char* text)
{
    if (StaticText* label = FindControlOfClass<StaticText>(*this, index, "SetStaticText")) {
        label->SetText(text);
    }
}

const char* classEditFieldWin::GetStaticText(uint32_t index) const
{
    // No warning here: null simply tells the caller that the index holds no static text.
    const StaticText* label = FindControlOfClass<StaticText>(*this, index, nullptr);
    return label != nullptr ? label->GetText() : nullptr;
}

// Answers 1 when the label got its text and 0 when the index holds no static text.
int classEditFieldWin::SetStaticTextNumber(uint32_t index, int64_t value, bool isSigned, const char* suffix)
{
    StaticText* label = FindControlOfClass<StaticText>(*this, index, "SetStaticTextNumber");
    if (label == nullptr) {
        return 0;
    }
    // Widened to 64 bits for the format on every platform. An unsigned
    // negative value reads as its 32-bit two's complement, as counters of
    // 32 bits stored in a signed word mean it.
    char number[32];
    if (isSigned) {
        // The longest 64-bit number, signed or unsigned, takes 20 characters, so 32 bytes hold it
        // with its terminator.
        std::snprintf(number, sizeof(number), "%" PRId64, value);
    } else {
        // With isSigned off, -1 becomes 4294967295, while 5000000000 is not negative and keeps all
        // its 64 bits.
        const uint64_t unsignedValue = value < 0 ? uint64_t(uint32_t(value)) : uint64_t(value);
        std::snprintf(number, sizeof(number), "%" PRIu64, unsignedValue);
    }
    std::string text = number;
    // The number and the suffix are joined by one space: 12 with "gold" gives "12 gold". A null
    // suffix leaves the number alone, but an empty one still adds the space.
    if (suffix != nullptr) {
        // The suffix is text, never a format.
        text += ' ';
        text += suffix;
    }
    label->SetText(text.c_str());
    return 1;
}

void classEditFieldWin::SetEntryField(uint32_t index, const char* text, int32_t maxLength)
{
    EntryField* field = FindControlOfClass<EntryField>(*this, index, "SetEntryField");
    if (field == nullptr) {
        return;
    }
    // The limit goes in before the text, so the new text is set under the new limit and not the
    // old one. A maxLength of 0 keeps the present limit, and a field that is not of fixed length
    // ignores the argument altogether.
    if (field->IsFixedLength() && maxLength != 0) {
        field->SetMaxLength(maxLength);
    }
    field->SetText(text);
    field->SetNodeDirty();
}

void classEditFieldWin::SetEntryField(uint32_t index, const std::string& text, int32_t maxLength)
{
    // Passed on as a C string, so the text ends at the first null character inside it.
    SetEntryField(index, text.c_str(), maxLength);
}

void classEditFieldWin::SetEntryFieldReadOnly(uint32_t index, bool on)
{
    if (EntryField* field = FindControlOfClass<EntryField>(*this, index, "SetEntryFieldReadOnly")) {
        field->SetReadOnly(on);
    }
}

void classEditFieldWin::SetEntryFieldPrivate(uint32_t index, bool on)
{
    if (EntryField* field = FindControlOfClass<EntryField>(*this, index, "SetEntryFieldPrivate")) {
        field->SetPrivate(on);
    }
}

const char* classEditFieldWin::GetEntryFieldText(uint32_t index) const
{
    // Unlike GetStaticText, this lookup warns when the field is missing; the answer is null in
    // both.
    const EntryField* field = FindControlOfClass<EntryField>(*this, index, "GetEntryFieldText");
    return field != nullptr ? field->GetBuffer() : nullptr;
}

void classEditFieldWin::SetFormattedText(uint32_t index, const char* text)
{
    if (FormattedTextWin* formatted = FindControlOfClass<FormattedTextWin>(*this, index, "SetFormattedText")) {
        formatted->SetText(text);
    }
}

void classEditFieldWin::SetFormattedTextSizetoFit(uint32_t index, bool fit, int32_t maxHeight)
{
    FormattedTextWin* formatted = FindControlOfClass<FormattedTextWin>(*this, index, "SetFormattedTextSizetoFit");
    if (formatted == nullptr) {
        return;
    }
    // The limit depends on fit. Without it, the control's present height is passed. With it, a
    // maxHeight of at least 1 is used as given, and anything lower means the height of this
    // window, not of the control: in a window 400 high, a maxHeight of 0 gives 400.
    int32_t limit = formatted->GetHeight();
    if (fit) {
        limit = maxHeight >= 1 ? maxHeight : int32_t(GetHeight());
    }
    formatted->SetAutoSize(fit, limit);
}

void classEditFieldWin::SetPictureFrameTexture(uint32_t index, CTextureWrapper* texture, bool clearName)
{
    // The warning says SetPictureFrame, the same name the setter by file uses, so one log line can
    // come from either of them.
    if (classEFFrame* frame = FindControlOfClass<classEFFrame>(*this, index, "SetPictureFrame")) {
        frame->SetPictureTexture(texture, clearName);
    }
}

void classEditFieldWin::SetPictureFrame(uint32_t index, const char* file, bool clearName)
{
    classEFFrame* frame = FindControlOfClass<classEFFrame>(*this, index, "SetPictureFrame");
    if (frame == nullptr) {
        return;
    }
    // An extension decides how the name is read: with one it is a file for the painter to load,
    // without one it names a texture in the resource cache. clearName has no effect on the file
    // route.
    if (file != nullptr && NameHasExtension(file)) {
        const char* path = FindResourceFilePath(file);
        // When the search finds no path, the name goes to the frame as it was given.
        frame->SetPictureFile(path != nullptr ? path : file);
        return;
    }
    CTextureWrapper* texture = LoadNamedTexture(file);
    // A null texture is passed on as well: the frame then clears its picture. So a null or empty
    // file, or a name the cache has no texture for, leaves the frame blank.
    frame->SetPictureTexture(texture, clearName);
    if (texture != nullptr) {
        // Gives back the reference from LoadNamedTexture. This must come after SetPictureTexture,
        // which still uses the texture.
        texture->Release();
    }
}

void classEditFieldWin::SetMultilayerPictureFrameNumLayers(uint32_t index, uint32_t count)
{
    if (CMultiLayerPictureFrame* frame =
            FindControlOfClass<CMultiLayerPictureFrame>(*this, index, "SetMultilayerPictureFrameNumLayers")) {
        frame->SetNumLayers(count);
    }
}

void classEditFieldWin::ClearMultilayerPictureFrameLayers(uint32_t index)
{
    if (CMultiLayerPictureFrame* frame =
            FindControlOfClass<CMultiLayerPictureFrame>(*this, index, "ClearMultilayerPictureFrameLayers")) {
        frame->ClearLayers();
    }
}

void classEditFieldWin::SetMultilayerPictureFrame(uint32_t index, uint32_t layer, const char* file, float r, float g,
                                                  float b, float a, const platform::RECT* crop)
{
    CMultiLayerPictureFrame* frame =
        FindControlOfClass<CMultiLayerPictureFrame>(*this, index, "SetMultilayerPictureFrame");
    if (frame == nullptr) {
        return;
    }
    // Packed as alpha, red, green, blue from the top byte down: r 1, g 0.5, b 0, a 1 gives
    // 0xFFFF8000.
    const uint32_t colour = (ColourByte(a) << 24) | (ColourByte(r) << 16) | (ColourByte(g) << 8) | ColourByte(b);
    // A null file or a layer at or above the layer count leaves both the texture and the tint as
    // they were.
    if (file != nullptr && layer < frame->GetNumLayers()) {
        // A name with an extension skips the cache. A plain name the cache cannot supply takes the
        // same route through SetLayerTextureFile below.
        CTextureWrapper* texture = NameHasExtension(file) ? nullptr : LoadNamedTexture(file);
        if (texture != nullptr) {
            frame->SetTexture(layer, texture);
            texture->Release();
        } else {
            frame->SetLayerTextureFile(layer, file);
        }
        frame->SetTintColor(layer, colour);
    }
    // Outside the test on the file, so a call with a null file can change the crop of a layer
    // without touching its picture or tint.
    frame->SetCropRect(layer, crop);
}

void classEditFieldWin::SetSpinnerValue(uint32_t index, int32_t value)
{
    if (CSpinner* spinner = FindControlOfClass<CSpinner>(*this, index, "SetSpinnerValue")) {
        spinner->SetValue(value);
    }
}

void classEditFieldWin::SetSpinnerRange(uint32_t index, int32_t minimum, int32_t maximum, int32_t step,
                                        bool isSigned)
{
    if (CSpinner* spinner = FindControlOfClass<CSpinner>(*this, index, "SetSpinnerRange")) {
        spinner->SetNumericRange(minimum, maximum, step, isSigned);
    }
}

int32_t classEditFieldWin::GetSpinnerValue(uint32_t index) const
{
    CSpinner* spinner = FindControlOfClass<CSpinner>(*this, index, "GetSpinnerValue");
    // 0 is also a value a spinner can hold, so only the logged warning tells a missing spinner
    // from one set to 0.
    return spinner != nullptr ? spinner->GetValue() : 0;
}

void classEditFieldWin::SetControlMouseTransparent(uint32_t index, bool on, bool recompute)
{
    // The setters that work on the plain MWin ignore an index without a control and log nothing,
    // unlike those that ask for a certain class.
    if (MWin* control = GetControl(index)) {
        control->SetMouseTransparent(on);
        // The update runs from this window, not from the one control. A caller changing several
        // controls can pass false for all but the last and have it done once.
        if (recompute) {
            UpdateSubtreeMouseTransparency();
        }
    }
}

void classEditFieldWin::SetControlPixelHitTest(uint32_t index, bool on)
{
    if (MWin* control = GetControl(index)) {
        control->SetPixelHitTest(on);
    }
}

void classEditFieldWin::SetControlTintColor(uint32_t index, uint32_t argb, bool rgbOnly)
{
    if (MWin* control = GetControl(index)) {
        control->SetTintColor(argb, rgbOnly);
    }
}

void classEditFieldWin::SetControlTintColorRGB(uint32_t index, int32_t r, int32_t g, int32_t b)
{
    if (MWin* control = GetControl(index)) {
        // The call is virtual: a classEFFrame also hands the colour on to its children.
        control->SetTintColorRGB(r, g, b);
    }
}

void classEditFieldWin::SetControlTextColor(uint32_t index, uint32_t argb)
{
    if (MWin* control = GetControl(index)) {
        control->SetTextColor(argb);
    }
}

void classEditFieldWin::SetControlTextColorRGB(uint32_t index, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    if (MWin* control = GetControl(index)) {
        // Each component keeps its low 8 bits, so none can spill into its neighbour. Values wrap
        // and are not clamped: 256 becomes 0, where ColourByte would stop at 255.
        control->SetTextColor(((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu));
    }
}

void classEditFieldWin::SetControlItalic(uint32_t index, bool italic)
{
    MWin* control = GetControl(index);
    // A control already in the wanted style returns here, which spares a needless AddFont.
    if (control == nullptr || control->IsFontItalic() == italic) {
        return;
    }
    // Edited as a copy, so the face, height and weight carry over and only the slant changes.
    SMWinFontRecord font = control->GetFontRecord();
    font.italic = italic ? 1 : 0;
    control->SetFontRecord(font, control->HasDynamicFont());
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    if (fonts == nullptr) {
        return;
    }
    std::string key;
    // AddFont fills in the key under which the control then finds the font. If it fails, the
    // control keeps the font name it had.
    if (SUCCEEDED(fonts->AddFont(key, font.face.c_str(), font.height, font.bold != 0, italic, font.antialiased != 0,
                                 true, false))) {
        control->SetFontName(key.c_str());
    }
}

void classEditFieldWin::SetControlDisabled(uint32_t index, bool disabled, bool grey)
{
    if (MWin* control = GetControl(index)) {
        control->SetDisabled(disabled, grey);
    }
}

bool classEditFieldWin::IsControlDisabled(uint32_t index) const
{
    const MWin* control = GetControl(index);
    // A missing control answers false, the same as an enabled one.
    return control != nullptr && control->IsDisabled();
}

void classEditFieldWin::HideControl(uint32_t index, bool hide, bool parentToo)
{
    MWin* control = GetControl(index);
    if (control == nullptr) {
        return;
    }
    // Only one window is switched. With parentToo it is the parent, and the control's own hidden
    // state is not touched, so hiding and showing should pass the same flag. A control without a
    // parent is switched itself.
    MWin* target = parentToo && control->GetParent() != nullptr ? control->GetParent() : control;
    if (hide) {
        target->Hide(true);
    } else {
        target->Show();
    }
}

bool classEditFieldWin::IsControlHidden(uint32_t index) const
{
    return MWin::IsHidden(GetControl(index), true);
}

void classEditFieldWin::SetControlSelected(uint32_t index, bool selected)
{
    if (PushButton* button = dynamic_cast<PushButton*>(GetControl(index))) {
        // A selected button shows no hover image. Deselecting always enables it again, even if
        // SetControlHoverImage had turned it off before, so a caller who wants it off must repeat
        // that call afterwards.
        button->EnableHoverImage(!selected);
        button->SetChecked(selected);
        button->SetHighlighted(selected);
    }
}

void classEditFieldWin::SetControlHoverImage(uint32_t index, bool on)
{
    if (PushButton* button = dynamic_cast<PushButton*>(GetControl(index))) {
        button->EnableHoverImage(on);
    }
}

bool classEditFieldWin::IsControlPressed(uint32_t index) const
{
    const PushButton* button = dynamic_cast<const PushButton*>(GetControl(index));
    return button != nullptr && button->IsPressedOrChecked();
}

bool classEditFieldWin::IsControlChecked(uint32_t index) const
{
    const PushButton* button = dynamic_cast<const PushButton*>(GetControl(index));
    return button != nullptr && button->IsCheckedOrHighlighted();
}

void classEditFieldWin::SetControlValue(uint32_t index, int32_t value)
{
    MWin* control = GetControl(index);
    if (control == nullptr) {
        return;
    }
    // The type number picks the branch and the cast then confirms the class. Other types are left
    // alone without a warning.
    if (IsSliderLikeControl(control->GetControlType())) {
        if (Slider* slider = dynamic_cast<Slider*>(control)) {
            slider->SetValue(value);
        }
    } else if (control->GetControlType() == LAYOUT_TYPE_SCROLL_BAR) {
        if (ScrollBar* bar = dynamic_cast<ScrollBar*>(control)) {
            bar->SetScrollBarValue(value);
        }
    }
}

void classEditFieldWin::SetControlRange(uint32_t index, int32_t maximum, int32_t step)
{
    MWin* control = GetControl(index);
    if (control == nullptr) {
        return;
    }
    // The choice of types must match the one in SetControlValue, or SetControlValueAndRange would
    // set only half of its pair on some controls.
    if (IsSliderLikeControl(control->GetControlType())) {
        if (Slider* slider = dynamic_cast<Slider*>(control)) {
            slider->SetRange(maximum, step);
        }
    } else if (control->GetControlType() == LAYOUT_TYPE_SCROLL_BAR) {
        if (ScrollBar* bar = dynamic_cast<ScrollBar*>(control)) {
            bar->SetRange(maximum, step);
        }
    }
}

void classEditFieldWin::SetControlValueAndRange(uint32_t index, int32_t value, int32_t maximum, int32_t step)
{
    // The value wins over the range: a value of 120 with a maximum of 100 raises the maximum to
    // 120.
    if (maximum < value) {
        maximum = value;
    }
    // The range goes first, so the value meets the new maximum. Moving from a maximum of 100 to
    // 200 with a value of 150, the other order would offer 150 to a control still limited to 100.
    SetControlRange(index, maximum, step);
    SetControlValue(index, value);
}
