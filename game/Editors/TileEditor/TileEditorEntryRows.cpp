// What the tile editor's list and grid rows share: the row layout's loading
// and the picture's showing.

#include "game/Editors/TileEditor/TileEditorEntryRows.h"

#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Defs/Terrain/PropModelType.h"

bool LoadTileEditorRowLayout(CCustomListBoxEntry& row, const char* layoutName, uint32_t backControl,
                             bool backTakesClicks)
{
    if (FAILED(row.LoadRowLayout(layoutName))) {
        return false;
    }
    row.ClearFlags(MWin::FLAG_SELF_CHANGING);
    if (MWin* back = row.GetControl(backControl)) {
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
        if (backTakesClicks) {
            back->SetMouseTransparent(false);
        }
    }
    if (backTakesClicks) {
        row.SetMouseTransparent(false);
        row.UpdateSubtreeMouseTransparency();
    }
    row.Initialize();
    return true;
}

void ShowTileEditorRowImage(classEditFieldWin& row, uint32_t pictureControl, const char* image)
{
    if (row.GetControl(pictureControl) == nullptr) {
        return;
    }
    if (image == nullptr || image[0] == '\0') {
        row.SetPictureFrameTexture(pictureControl, nullptr, true);
    } else {
        row.SetPictureFrame(pictureControl, image, false);
    }
}

const char* GetTileEditorRowThumb(const CDataDefObject* definition)
{
    const auto* type = dynamic_cast<const CPropModelType*>(definition);
    return type != nullptr ? type->GetThumb().c_str() : "";
}
