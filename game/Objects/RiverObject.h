#pragma once

#include "game/Objects/SelectableObject.h"

#include <cstdint>
#include <string>

class CRiverData;

// The piece of river on one river tile (kind 16): a straight piece, a bend,
// a source pond or a cliff waterfall, chosen from the river codes of the
// tile's four sides, turned to match, drawn as a tile design of the river
// set "DefaultRiverSet" and shown on the cloth map as the matching icon.
//
// No saved record of its own: the world saves its name, tile and river
// value and makes it again.
//
// Threads: the game thread; the graphic operations warn on another thread.
class CRiverObject : public CSelectableObject
{
public:
    // The river set every river piece is drawn from.
    static constexpr const char* RIVER_SET_NAME = "DefaultRiverSet";
    // Sides of a tile as the map data numbers them; the names are the
    // pieces' own (a "south" side is side 0).
    static constexpr int32_t SIDE_SOUTH = 0;
    static constexpr int32_t SIDE_WEST = 1;
    static constexpr int32_t SIDE_NORTH = 2;
    static constexpr int32_t SIDE_EAST = 3;
    // Side codes: the river flows in (1) or out (2) through the side.
    static constexpr int32_t SIDE_IN = 1;
    static constexpr int32_t SIDE_OUT = 2;
    // Where the cloth-map icons lie, and their size in map units.
    static constexpr const char* ICON_FOLDER = "gfx/TacticalIcons/Rivers/";
    static constexpr float CLOTH_ICON_SIZE = 100.0f;

    // The list of the river set a piece is taken from.
    enum ERiverPieceList : int32_t
    {
        PIECE_NONE = -1,
        PIECE_STRAIGHT,
        PIECE_LEFT_TURN,
        PIECE_RIGHT_TURN,
        PIECE_SOURCE,
        PIECE_CLIFF_END,
    };

    // What the side codes of a tile make of it.
    struct SRiverPiece
    {
        ERiverPieceList list = PIECE_NONE;
        std::string icon;     // below ICON_FOLDER; empty without a piece
        int32_t facing = 0;
    };

    // Draws its piece variant (0..9999).
    CRiverObject();
    ~CRiverObject() override;

    // Shown once the local player has explored the tile (the argument is
    // ignored), hidden otherwise.
    void SetHidden(bool hidden) override;
    // Hidden while the tile is unexplored: an explored river out of sight
    // stays shown.
    bool UpdateHidden() override;

    void UpdateGraphicLook() override;
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    void RemoveGraphic() override;
    void HideGraphic() override;
    void ShowGraphic() override;
    void ShowSelectionLook() override;
    // The piece's tile design and the cloth-map icon, then the base's build.
    void BuildGraphic(CDrawContext* drawContext) override;

    // The piece for four side codes (indexed by side); the icon's number
    // (1..4) and the list entry follow the variant. PIECE_NONE for any
    // combination that makes no piece.
    static SRiverPiece ClassifyRiverSides(const int32_t sides[4], uint32_t variant);
    // The design of that piece in the river set: entry variant modulo the
    // list's size; empty for a null set, no piece or an empty list.
    static std::string GetPieceDesign(const CRiverData* riverSet, ERiverPieceList list, uint32_t variant);

    // Chooses the piece of the object's tile from the world's map data:
    // sets the icon name and the facing and returns the tile design, or an
    // empty text (and an empty icon name) when the tile has no river, there
    // is no "DefaultRiverSet" or no piece fits.
    std::string ChooseRiverPiece();

    void SetRiverValue(int32_t value) { m_RiverValue = value; }
    int32_t GetRiverValue() const { return m_RiverValue; }
    const std::string& GetIconName() const { return m_IconName; }
    void SetPieceVariant(int32_t variant) { m_PieceVariant = variant; }
    int32_t GetPieceVariant() const { return m_PieceVariant; }

private:
    std::string GetIconPath() const;
    void SetClothMapIcon();

    int32_t m_RiverValue = -1;
    std::string m_IconName;
    int32_t m_PieceVariant = 0;
};

// Installs the river constructor in the game object factories.
void RegisterRiverObjectFactory();
