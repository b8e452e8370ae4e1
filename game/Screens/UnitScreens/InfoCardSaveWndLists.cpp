// The card editor's pose and background strips and the card picture they
// change.
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/InfoCardSavePoseEntryWnd.h"
#include "game/Screens/UnitScreens/UnitSceneViewSettings.h"

#include <new>
#include <string>
#include <vector>

namespace
{
constexpr float CARD_ROW_WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// A row whose picture is the data's file, when the data may show it.
CInfoCardSavePoseEntryWnd* AddCardPictureRow(CCustomListBox& list, int32_t id, const std::string& file)
{
    // The list owns the row once AddEntry has taken it, so the pointer returned is only for
    // further setup by the caller. Null means the allocation failed, and the strip then simply
    // lacks that row.
    auto* row = new (std::nothrow) CInfoCardSavePoseEntryWnd(&list);
    if (row == nullptr) {
        return nullptr;
    }
    // The id is what a later selection reads back, so it must be the number the copy's setters and
    // lookups take: a pose's own index or a background's definition index, not the row's place in
    // the strip.
    row->SetEntryId(id);
    row->SetPicture(0, ResolveScreenPicture(CInfoCardSaveWnd::CLASS_NAME, file).c_str(), CARD_ROW_WHITE);
    row->SetPicture(1, nullptr, CARD_ROW_WHITE);
    list.AddEntry(row, 0, true);
    return row;
}

// The background's index among the definitions; -1 for none.
int32_t FindCardBackgroundIndex(const CInfoCardBackground* background)
{
    if (background == nullptr) {
        return -1;
    }
    const int32_t count = GetInfoCardBackgroundCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CInfoCardBackground> candidate;
        // The lookup hands over a reference; Attach takes it without adding another, and it is
        // released at the end of each pass. The match is by identity, so an equal but separate
        // background is not found.
        candidate.Attach(GetInfoCardBackgroundByIndex(index));
        if (candidate.Get() == background) {
            return index;
        }
    }
    return -1;
}

// The row of that id, else the first row; null for an empty list.
CCustomListBoxEntry* CardRowOrFirst(const CCustomListBox& list, int32_t id)
{
    // Background rows have ids from 0 up, so the -1 of FindCardBackgroundIndex matches none and
    // yields the first row.
    CCustomListBoxEntry* row = list.FindEntryById(id);
    return row != nullptr ? row : list.GetEntry(0);
}
} // namespace

void CInfoCardSaveWnd::FillPoseList()
{
    if (m_PoseList == nullptr) {
        return;
    }
    // Emptied before the card unit is checked, so that an editor opened without a card keeps no
    // rows of the previous one.
    m_PoseList->RemoveAllEntries();
    if (!m_CardUnit) {
        return;
    }
    for (const SClothPose& pose : CollectClothPoses(m_CardUnit->GetAnimationPackName().c_str())) {
        CInfoCardSavePoseEntryWnd* row = AddCardPictureRow(*m_PoseList, pose.index, pose.thumbnail);
        if (row != nullptr) {
            // The camera is kept on the row, so selecting the pose later needs no second search
            // through the animation pack.
            row->SetCameraPosition(pose.camera.position);
            row->SetCameraTarget(pose.camera.target);
            row->SetFieldOfView(pose.camera.fieldOfView);
        }
    }
}

void CInfoCardSaveWnd::FillBackgroundList()
{
    if (m_BackgroundList == nullptr) {
        return;
    }
    m_BackgroundList->RemoveAllEntries();
    const int32_t count = GetInfoCardBackgroundCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CInfoCardBackground> background;
        background.Attach(GetInfoCardBackgroundByIndex(index));
        // A gap in the definitions leaves no row but still uses up its index: with definitions 0
        // and 2 present and 1 missing, the two rows have ids 0 and 2.
        if (background) {
            AddCardPictureRow(*m_BackgroundList, index, background->GetImage());
        }
    }
}

// Sets the pose and the camera without redrawing. SelectStoredBackground ends with the rebuild and
// reads the pose index from the copy, so it has to run after this for the picture to show a
// replaced pose.
void CInfoCardSaveWnd::SelectStoredPose()
{
    if (m_PoseList == nullptr || !m_CardType) {
        return;
    }
    // A pose the list lacks (another pack, an animation gone) gives way to
    // the first: the card then shows and saves a pose that exists.
    auto* row = dynamic_cast<CInfoCardSavePoseEntryWnd*>(CardRowOrFirst(*m_PoseList, m_CardType->GetClothPoseIndex()));
    if (row == nullptr) {
        return;
    }
    m_PoseList->SetSelectedEntry(row, false, false);
    // Written back because the row may be the fallback: a stored pose 7 with rows 0 to 3 selects
    // row 0, and the copy then holds 0. With an empty strip the stored index stays.
    m_CardType->SetClothPoseIndex(row->GetEntryId());
    if (m_CardView != nullptr) {
        m_CardView->SetCamera(row->GetCameraTarget(), row->GetCameraPosition(), row->GetFieldOfView());
    }
}

void CInfoCardSaveWnd::SelectStoredBackground()
{
    if (!m_CardType) {
        return;
    }
    if (m_BackgroundList != nullptr) {
        const int32_t stored = FindCardBackgroundIndex(m_CardType->GetInfoCardBackground());
        if (CCustomListBoxEntry* row = CardRowOrFirst(*m_BackgroundList, stored)) {
            m_BackgroundList->SetSelectedEntry(row, false, false);
            SmartPtr<CInfoCardBackground> background;
            background.Attach(GetInfoCardBackgroundByIndex(row->GetEntryId()));
            // A copy without a background, or with one not among the definitions, takes the first
            // row's here, so the picture agrees with the selected row.
            m_CardType->ChooseInfoCardBackground(background.Get());
        }
    }
    // Outside the list check on purpose: the figure is drawn even when there is no background
    // strip or it is empty.
    RebuildCard(m_CardType->GetClothPoseIndex());
}

void CInfoCardSaveWnd::ApplySelection(CCustomListBox* list)
{
    if (list == nullptr || list->GetSelectedEntry() == nullptr || !m_CardType) {
        return;
    }
    const int32_t id = list->GetSelectedEntry()->GetEntryId();
    if (list == m_BackgroundList) {
        SmartPtr<CInfoCardBackground> background;
        background.Attach(GetInfoCardBackgroundByIndex(id));
        // Selecting the current background again costs no rebuild. Poses have no such check:
        // choosing the same one resets the camera and rebuilds.
        if (!background || background.Get() == m_CardType->GetInfoCardBackground()) {
            return;
        }
        m_CardType->ChooseInfoCardBackground(background.Get());
        RebuildCard(m_CardType->GetClothPoseIndex());
        return;
    }
    if (list != m_PoseList) {
        return;
    }
    m_CardType->SetClothPoseIndex(id);
    auto* pose = dynamic_cast<CInfoCardSavePoseEntryWnd*>(list->GetSelectedEntry());
    if (m_CardView != nullptr && pose != nullptr) {
        m_CardView->SetCamera(pose->GetCameraTarget(), pose->GetCameraPosition(), pose->GetFieldOfView());
    }
    RebuildCard(id);
}

void CInfoCardSaveWnd::RebuildCard(int32_t poseIndex)
{
    if (m_CardView == nullptr || !m_CardUnit) {
        return;
    }
    // A full rebuild: the stage takes the working copy's background and
    // flip only then.
    ShowCardPose(*m_CardView, m_CardUnit.Get(), poseIndex);
}

void CInfoCardSaveWnd::ClearStrips()
{
    for (CCustomListBox* list : {m_PoseList, m_BackgroundList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
}
