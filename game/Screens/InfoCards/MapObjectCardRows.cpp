#include "game/Screens/InfoCards/MapObjectCardRows.h"

#include "engine/BasicGameObject.h"
#include "engine/GUI/CustomListGrid.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardSpacerEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"
#include "game/Screens/InfoCards/InfoCardThreatLevelEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"

namespace
{
// The spacer's width before it stretches, in pixels.
constexpr uint16_t MAP_OBJECT_HEADER_SPACER_WIDTH = 15;

template <class TRow>
TRow* AcquireMapObjectRow(CInfoCardWnd& window, int32_t lineType)
{
    return dynamic_cast<TRow*>(window.AcquireEntryWnd(lineType));
}
} // namespace

void AppendMapObjectHeader(CInfoCardWnd& window, CCustomListGrid& grid, const std::string& title,
                           const SMapObjectThreat* threat)
{
    auto* line = AcquireMapObjectRow<CInfoCardListGridEntryWnd>(window, ListGrid);
    if (line == nullptr) {
        return;
    }
    if (auto* cell = AcquireMapObjectRow<CInfoCardTitleEntryWnd>(window, Title)) {
        cell->SetFittedText(title.c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
        cell->FitWidthToContent();
        line->AddCell(cell, 0, false, false);
    }
    if (auto* spacer = AcquireMapObjectRow<CInfoCardSpacerEntryWnd>(window, Spacer)) {
        spacer->SetSize(MAP_OBJECT_HEADER_SPACER_WIDTH, spacer->GetHeight());
        line->AddCell(spacer, 0, false, true);
    }
    if (threat != nullptr) {
        if (auto* name = AcquireMapObjectRow<CInfoCardSingleLineEntryWnd>(window, SingleLine)) {
            name->SetText(threat->name.c_str());
            name->FitWidthToContent();
            line->AddCell(name, 0, false, false);
        }
        if (auto* shield = AcquireMapObjectRow<CInfoCardThreatLevelEntryWnd>(window, ThreatLevel)) {
            shield->SetShieldColor(threat->colour.r, threat->colour.g, threat->colour.b, threat->colour.a);
            line->AddCell(shield, 0, false, false);
        }
    }
    // The card gives the line its width afterwards; the stretching spacer
    // then pushes the threat to the right edge.
    grid.AddEntry(line, 0, false);
}

void AppendMapObjectText(CInfoCardWnd& window, CCustomListGrid& grid, const std::string& text)
{
    if (text.empty()) {
        return;
    }
    if (auto* row = AcquireMapObjectRow<CInfoCardTextEntryWnd>(window, Text)) {
        row->SetText(text.c_str());
        grid.AddEntry(row, 0, false);
    }
}

void AppendMapObjectLabel(CInfoCardWnd& window, CCustomListGrid& grid, const std::string& text, int32_t maxWidth,
                          int64_t colour)
{
    if (auto* row = AcquireMapObjectRow<CInfoCardLabelEntryWnd>(window, Label)) {
        row->SetLabelText(text.c_str(), maxWidth, colour);
        grid.AddEntry(row, 0, false);
    }
}

bool GetWorldObjectAnchorTile(const CBasicGameObject* object, int32_t& tileX, int32_t& tileY, int32_t& isTactical)
{
    if (object == nullptr || GetWorldSectorMapper() == nullptr) {
        return false;
    }
    tileX = object->GetTileX();
    tileY = object->GetTileY();
    isTactical = 0;
    return true;
}
