/*
 * Builds one row of a picture strip: the constructor ties two named controls to the row's layout,
 * takes the row's size from the back and gives the picture its layers. The owner of the list then
 * fills the row through the setters. The camera values are just stored and handed back; nothing
 * here applies them.
 */
#include "game/Screens/UnitScreens/InfoCardSavePoseEntryWnd.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr const char* CARD_POSE_ENTRY_NAMES[CInfoCardSavePoseEntryWnd::CONTROL_COUNT] = {
    "Small_Scrolllist_Entry_Image", "Small_Scrolllist_Entry_Back"};
} // namespace

CInfoCardSavePoseEntryWnd::CInfoCardSavePoseEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CARD_POSE_ENTRY_NAMES[index], index);
    }
    // On failure the row keeps the size it had, but it still stores its pictures and camera.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CInfoCardSavePoseEntryWnd", CARD_POSE_ENTRY_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetMultilayerPictureFrameNumLayers(CONTROL_IMAGE, LAYER_COUNT);
        // The row's clicks are the list's: the picture lies over the back.
        SetControlMouseTransparent(CONTROL_IMAGE, true, false);
    }
}

void CInfoCardSavePoseEntryWnd::SetPicture(uint32_t layer, const char* file, const float colour[4])
{
    if (layer >= LAYER_COUNT) {
        return;
    }
    // Kept even when nothing can be drawn, so GetPicture tells what was asked for, not what shows.
    m_Pictures[layer] = file != nullptr ? file : "";
    if (GetControl(CONTROL_IMAGE) == nullptr || m_Pictures[layer].empty()) {
        return;
    }
    SetMultilayerPictureFrame(CONTROL_IMAGE, layer, m_Pictures[layer].c_str(), colour[0], colour[1], colour[2],
                              colour[3], nullptr);
}

const std::string& CInfoCardSavePoseEntryWnd::GetPicture(uint32_t layer) const
{
    // Static, so the reference returned for a layer of 2 or more stays valid.
    static const std::string none;
    return layer < LAYER_COUNT ? m_Pictures[layer] : none;
}

void CInfoCardSavePoseEntryWnd::SetCameraPosition(const float position[3])
{
    std::copy(position, position + 3, std::begin(m_CameraPosition));
}

void CInfoCardSavePoseEntryWnd::SetCameraTarget(const float target[3])
{
    std::copy(target, target + 3, std::begin(m_CameraTarget));
}
