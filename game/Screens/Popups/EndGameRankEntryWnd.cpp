/*
 * Builds a ranking row entirely in its constructor, in a known or an unknown form. The figure is
 * not stored, so afterwards the row remembers just m_Known.
 */
#include "game/Screens/Popups/EndGameRankEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Defs/HistoricalFigureDef.h"
#include "game/Screens/ScreenPictures.h"

#include <string>

namespace
{
// Listed in EControl order, because the loop below uses the position as the control id.
constexpr const char* END_GAME_RANK_ROW_NAMES[CEndGameRankEntryWnd::CONTROL_COUNT] = {
    "Endgame_Hero_Entry_Image", "Endgame_Hero_Entry_Back_Title", "Endgame_Hero_Entry_Score_Title"};
} // namespace

CEndGameRankEntryWnd::CEndGameRankEntryWnd(CCustomListBox* list, const CHistoricalFigureDef* figure, bool known,
                                           const char* unknownText)
    : CCustomListBoxEntry(list), m_Known(known && figure != nullptr)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(END_GAME_RANK_ROW_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls(WINDOW_NAME, END_GAME_RANK_ROW_NAMES, CONTROL_COUNT);
    if (MWin* back = FindDescendantByName(SIZE_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // A null figure has m_Known false, so this return also keeps the code below from dereferencing
    // it. A null text is shown as an empty one.
    if (!m_Known) {
        const char* text = unknownText != nullptr ? unknownText : "";
        SetStaticText(CONTROL_NAME, text);
        SetStaticText(CONTROL_SCORE, text);
        SetDisabled(true, true);
        return;
    }
    const std::string portrait = ResolveScreenPicture(WINDOW_NAME, figure->GetPortrait());
    // Without a resolved picture the frame is left as the layout made it; name and score are still
    // filled in.
    if (!portrait.empty()) {
        SetPictureFrame(CONTROL_IMAGE, portrait.c_str(), true);
    }
    SetStaticText(CONTROL_NAME, figure->GetDisplayName().c_str());
    SetStaticText(CONTROL_SCORE, std::to_string(figure->GetRankScore()).c_str());
}

CEndGameRankEntryWnd::~CEndGameRankEntryWnd() = default;
