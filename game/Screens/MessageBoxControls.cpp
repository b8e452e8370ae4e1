/*
 * Fills the parts that message box windows have in common: sound cue, checkbox, picture or
 * medallion, and the map position. The functions keep no state; the caller passes its window and
 * an SMessageBoxControls with its own control numbers, so windows numbered differently can use the
 * same code. The picture is chosen in a fixed order: unit, then item, then the record's picture
 * file.
 */
#include "game/Screens/MessageBoxControls.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MessageData.h"
#include "game/Defs/GameItemType.h"
#include "game/Objects/GameItem.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/MessageBoxData.h"
#include "game/platform/SoundSystem.h"

namespace
{
constexpr const char* MESSAGE_BOX_ITEM_ICON_FOLDER = "gfx/items/";

// Empties the medallion before hiding it, so the last unit's textures are released and not held by
// a hidden control. A control of another type is just hidden.
void ClearMessageBoxMedallion(classEditFieldWin& window, uint32_t index)
{
    if (auto* medallion = dynamic_cast<CMedallionBox*>(window.GetControl(index))) {
        medallion->ClearImage();
    }
    window.HideControl(index, true, false);
}
} // namespace

void PlayMessageBoxSoundCue(const CMessageBoxData* box)
{
    if (box == nullptr || box->GetSound().empty()) {
        return;
    }
    if (CSoundSystem* sound = GetSoundSystem()) {
        sound->Play(box->GetSound().c_str(), 1, 0);
    }
}

void SetMessageBoxCheckboxLook(classEditFieldWin& window, const SMessageBoxControls& controls, int32_t state)
{
    window.SetControlSelected(controls.checkbox, state != 0);
    window.SetControlHoverImage(controls.checkbox, false);
}

int32_t ShowMessageBoxCheckbox(classEditFieldWin& window, const SMessageBoxControls& controls,
                               const CMessageBoxData* box)
{
    const int32_t state = box != nullptr ? box->GetCheckboxState() : 0;
    SetMessageBoxCheckboxLook(window, controls, state);
    // Only the title decides whether the checkbox shows. A record with state 1 and no title hides
    // it, yet 1 is still returned and goes out with the answer.
    const bool hasCheckbox = box != nullptr && !box->GetCheckboxTitle().empty();
    if (hasCheckbox) {
        window.SetStaticText(controls.checkboxTitle, box->GetCheckboxTitle().c_str());
    }
    window.HideControl(controls.checkbox, !hasCheckbox, false);
    window.HideControl(controls.checkboxTitle, !hasCheckbox, false);
    return state;
}

void ShowMessageBoxPicture(classEditFieldWin& window, const SMessageBoxControls& controls, const CMessageData* data,
                           const CMessageBoxData* box)
{
    window.HideControl(controls.help, true, false);
    // The window is reused, so tooltips of the previous record are taken off first; only the item
    // branch sets new ones.
    for (uint32_t index : {controls.picture, controls.help}) {
        if (MWin* control = window.GetControl(index)) {
            control->SetToolTipData(nullptr);
        }
    }
    window.ClearMultilayerPictureFrameLayers(controls.picture);
    // A unit wins over an item or picture in the same record, and the early return leaves the
    // picture frame hidden.
    if (box != nullptr && box->GetUnit() != nullptr) {
        window.HideControl(controls.picture, true, false);
        window.HideControl(controls.medallion, false, false);
        if (auto* medallion = dynamic_cast<CMedallionBox*>(window.GetControl(controls.medallion))) {
            medallion->Initialize();
            // The unit's portrait (or the improvement's picture) under its frame.
            medallion->SetUnit(dynamic_cast<CBasicGameObject*>(box->GetUnit()));
        }
        return;
    }
    // No unit from here on, so a medallion left by an earlier record has to go.
    ClearMessageBoxMedallion(window, controls.medallion);
    const CGameItemType* type = nullptr;
    if (box != nullptr) {
        // An actual item supplies its own type; the record's bare type counts only without one.
        type = box->GetItem() != nullptr ? box->GetItem()->PeekItemType() : box->GetItemType();
    }
    if (type != nullptr) {
        window.HideControl(controls.picture, false, false);
        // The item's card on the picture and on the help button shown with
        // it; the controls hold it.
        SmartPtr<CItemTypeInfoCard> card(new CItemTypeInfoCard(type, box->GetItem()));
        window.SetControlToolTip(controls.picture, card.Get());
        window.SetControlToolTip(controls.help, card.Get());
        window.HideControl(controls.help, false, false);
        // Scales channels from 0..255 to the 0..1 the frame takes, so 128 becomes about 0.5. The
        // tint applies to the background in layer 0; the icon in layer 1 stays untinted.
        const float red = float(type->GetTintR(nullptr)) / 255.0f;
        const float green = float(type->GetTintG(nullptr)) / 255.0f;
        const float blue = float(type->GetTintB(nullptr)) / 255.0f;
        const char* icon = type->GetIconFile(nullptr);
        window.SetMultilayerPictureFrame(controls.picture, 0,
                                         GetMessageBoxItemIconPath(type->GetIconBackgroundFile(nullptr)).c_str(), red,
                                         green, blue, 1.0f, nullptr);
        // A null icon is replaced before the call, because a std::string must not be built from a
        // null pointer.
        window.SetMultilayerPictureFrame(controls.picture, 1,
                                         GetMessageBoxItemIconPath(icon != nullptr ? icon : "").c_str(), 1.0f, 1.0f,
                                         1.0f, 1.0f, nullptr);
        return;
    }
    if (data == nullptr || data->GetPicture().empty()) {
        window.HideControl(controls.picture, true, false);
        return;
    }
    window.HideControl(controls.picture, false, false);
    window.SetMultilayerPictureFrame(controls.picture, 0, "", 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    // The record's path is used as it stands, without the item folder, and goes in the layer that
    // holds the icon for items.
    window.SetMultilayerPictureFrame(controls.picture, 1, data->GetPicture().c_str(), 1.0f, 1.0f, 1.0f, 1.0f,
                                     nullptr);
}

std::string GetMessageBoxItemIconPath(const std::string& file)
{
    return MESSAGE_BOX_ITEM_ICON_FOLDER + file;
}

void CentreMapOnMessageBoxTile(const CMessageData* data)
{
    const auto* box = dynamic_cast<const CMessageBoxData*>(data);
    CMainMapViewWindow* view = CurrentMainMapView;
    // A negative column or row means no tile, so (-1, 5) leaves the map where it is while (0, 0)
    // is centred. The cast also gives null for null data, which ends here too.
    if (box == nullptr || view == nullptr || box->GetTileColumn() < 0 || box->GetTileRow() < 0) {
        return;
    }
    view->CenterOnTile(box->GetTileColumn(), box->GetTileRow(), 0, 1);
}
