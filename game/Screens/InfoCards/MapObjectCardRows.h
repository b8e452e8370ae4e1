#pragma once

#include "game/Defs/DefValueTypes.h"

#include <cstdint>
#include <string>

class CBasicGameObject;
class CCustomListGrid;
class CInfoCardWnd;

// The rows the cards of the world map's objects (goodie huts, quest
// locations, resource hoards) share, and where those cards anchor.
//
// Threads: main thread.

// A threat shown at the right edge of a card's header: the level's name
// and the shield's colour.
struct SMapObjectThreat
{
    std::string name;
    SDefColor colour;
};

// The header line: a ListGrid row holding the title (fitted to its text),
// a 15-pixel spacer that takes the width left over, and with a threat the
// level's name and its tinted shield, so that the shield sits at the right
// edge. Rows the window cannot make are left out.
void AppendMapObjectHeader(CInfoCardWnd& window, CCustomListGrid& grid, const std::string& title,
                           const SMapObjectThreat* threat);
// A Text row; nothing for an empty text.
void AppendMapObjectText(CInfoCardWnd& window, CCustomListGrid& grid, const std::string& text);
// A Label row limited to maxWidth (-1: no limit); colour ARGB, or
// INFO_CARD_DEFAULT_COLOUR for the row's own.
void AppendMapObjectLabel(CInfoCardWnd& window, CCustomListGrid& grid, const std::string& text, int32_t maxWidth,
                          int64_t colour);

// The colour of a card's warning (red).
constexpr int64_t MAP_OBJECT_WARNING_COLOUR = 0xFFFF0000;

// The object's tile on the world map, isTactical 0; false (the outputs
// unchanged) for a null object or without the world's sector mapper.
bool GetWorldObjectAnchorTile(const CBasicGameObject* object, int32_t& tileX, int32_t& tileY, int32_t& isTactical);
