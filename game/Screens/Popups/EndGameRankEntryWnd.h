#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CHistoricalFigureDef;

// A row of the end-game ranking: a historical figure's portrait, name and
// rank score, or, for a figure above the player's reach, the "unknown"
// text in both places and the row disabled.
//
// Layout "screens/EndGameRankEntryWnd.zudedo", loaded ahead by the ranks
// page; the row takes the size of its "Endgame_Hero_Entry_Back".
// Ownership: the list owns the row; the figure is only read while the row
// is made. Threads: main thread.
class CEndGameRankEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "EndGameRankEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/EndGameRankEntryWnd.zudedo";
    static constexpr const char* SIZE_CONTROL = "Endgame_Hero_Entry_Back";
    enum EControl : uint32_t
    {
        CONTROL_IMAGE = 0,   // "Endgame_Hero_Entry_Image"
        CONTROL_NAME = 1,    // "Endgame_Hero_Entry_Back_Title"
        CONTROL_SCORE = 2,   // "Endgame_Hero_Entry_Score_Title"
        CONTROL_COUNT = 3
    };

    // known: the figure's portrait, name and score; otherwise unknownText
    // twice and the row disabled. A null figure makes an unknown row.
    CEndGameRankEntryWnd(CCustomListBox* list, const CHistoricalFigureDef* figure, bool known,
                         const char* unknownText);
    ~CEndGameRankEntryWnd() override;

    bool IsKnown() const { return m_Known; }

private:
    bool m_Known = false;
};
