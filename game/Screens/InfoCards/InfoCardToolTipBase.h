#pragma once

#include "engine/GUI/ToolTipData.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

#include <cstdint>

class CInfoCardWnd;


// Card kinds: the number each card class gives the base.
enum EInfoCardKind : int32_t
{
    INFO_CARD_GENERIC = 0,
    INFO_CARD_UNIT = 1,
    INFO_CARD_CITY = 2,
    INFO_CARD_QUEST_LOCATION = 3,
    INFO_CARD_GOODIE_HUT = 4,
    INFO_CARD_RESOURCE_HOARD = 5,
    INFO_CARD_ITEM_TYPE = 6,
    INFO_CARD_UNIT_TYPE = 7,
    INFO_CARD_IMPROVEMENT_TYPE = 8,
    INFO_CARD_UNIT_STAT_BREAKDOWN = 9,
    INFO_CARD_CITY_RESOURCE_BREAKDOWN = 10,
    INFO_CARD_UNIT_ENCUMBRANCE = 11,
    INFO_CARD_TECH = 12,
    INFO_CARD_ARMY_STAT_BREAKDOWN = 13,
    INFO_CARD_PLAYER_ABILITY_BREAKDOWN = 14,
    INFO_CARD_SPELL_DEF = 15,
    INFO_CARD_TAX_RATE = 16,
    INFO_CARD_ABILITY_BONUS_OPTION = 17,
};

// How the card window places a card beside what it describes.
enum EInfoCardPlacement : int32_t
{
    INFO_CARD_ABOVE = 0,          // above the control, from its right edge
    INFO_CARD_BELOW_LEFT = 1,     // below the control, ending at its right edge
    INFO_CARD_BELOW_RIGHT = 2,    // below the control, from its right edge
    INFO_CARD_RIGHT = 3,          // right of the control, 8 pixels clear, tops level
    INFO_CARD_AT_MOUSE = 4,       // 25 pixels right and down of the mouse, following it
    INFO_CARD_AT_CONTROL = 5,     // exactly at the control's corner, with the fixed size
};

// The base of every info card: a tooltip record of window kind 3 that
// refers to a game object or definition and, when it is to be shown, writes
// typed rows into the info-card window (SetupInfoCard). Its text holds the
// key naming its subject: two cards with equal keys count as the same
// tooltip (IsSameToolTip), and the shown rows stay.
//
// Cards are made with new (count 0); the screen takes a reference, sets the
// placement fields, attaches the card to a control or hands it to the
// tooltip manager, and releases its reference. A card holds only
// references to what it describes, never its rows (the window owns them).
// Copies are made only of unheld cards; a copy starts unheld.
//
// Threads: main thread.
class CInfoCardToolTipBase : public CToolTipData
{
public:
    // Window kind 3, self-placing (exact placement), placement 4, no
    // explicit position, no fixed size, not anchored to a tile.
    explicit CInfoCardToolTipBase(int32_t cardKind);
    CInfoCardToolTipBase(const CInfoCardToolTipBase& other);
    ~CInfoCardToolTipBase() override;

    // Lets go of the game objects and definitions the card holds: the world
    // that holds them is clearing (a new game or a load), and an object
    // released after the clear, or a definition after the next game's
    // definitions replaced it, would reach what is gone. The card then
    // shows nothing. Nothing here.
    virtual void DropGameObjects() {}
    // The keys compared (case-blind), and false once for an other card
    // marked to refresh (SetRefreshOnce); the other's mark is spent
    // whenever the answer is false.
    bool IsSameToolTip(const CToolTipData* other) const override;

    // Writes the card's rows into the window's list grid (nothing when the
    // window or its grid is null).
    virtual void SetupInfoCard(CInfoCardWnd* window) = 0;
    // Whether the window puts a tinted band behind the first row.
    virtual bool HasTitleTint() const = 0;
    // Four floats 0..1, red, green, blue, alpha; opaque black here.
    virtual void GetTitleTintColor(float colour[4]) const;
    // A card of an object on a map gives its tile (isTactical 1 for the
    // battle map); the base leaves the outputs unchanged.
    virtual void GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const;
    virtual void SetAnchorToTile(bool anchored) { m_AnchoredToTile = anchored ? 1 : 0; }
    virtual bool IsAnchoredToTile() const { return m_AnchoredToTile != 0; }
    // True: the window takes the widest row as its list width.
    virtual bool FitWidthToRows() const { return false; }

    // For a card whose figures change while its key stays: the next
    // IsSameToolTip with this card as the other answers false once (the
    // shown rows are built anew), and the mark is spent.
    void SetRefreshOnce(bool on) { m_RefreshOnce = on ? 1 : 0; }
    bool GetRefreshOnce() const { return m_RefreshOnce != 0; }

    int32_t GetCardKind() const { return m_CardKind; }
    void SetExplicitPosition(int16_t x, int16_t y)
    {
        m_ExplicitX = x;
        m_ExplicitY = y;
    }
    int16_t GetExplicitX() const { return m_ExplicitX; }
    int16_t GetExplicitY() const { return m_ExplicitY; }
    bool HasExplicitPosition() const { return m_ExplicitX != -1 && m_ExplicitY != -1; }
    void SetPlacement(int32_t placement) { m_Placement = placement; }
    int32_t GetPlacement() const { return m_Placement; }
    // Used with placement 5; a fixed width of -1 gives the grid's base width.
    void SetFixedSize(int16_t width, int16_t height)
    {
        m_FixedWidth = width;
        m_FixedHeight = height;
    }
    int16_t GetFixedWidth() const { return m_FixedWidth; }
    int16_t GetFixedHeight() const { return m_FixedHeight; }

private:
    int32_t m_CardKind;
    int32_t m_AnchoredToTile = 0;
    int16_t m_ExplicitX = -1;
    int16_t m_ExplicitY = -1;
    int32_t m_Placement = INFO_CARD_AT_MOUSE;
    int16_t m_FixedWidth = -1;
    int16_t m_FixedHeight = -1;
    mutable int32_t m_RefreshOnce = 0;   // spent by a comparison
};

// Every live card lets go of what it holds (DropGameObjects). The world's
// clear calls it through the listener below, first of its steps.
void DropInfoCardGameObjects();
// Registers the world-clear listener that drops the cards' objects (once;
// the shell calls it when it loads its tips).
void InstallInfoCardWorldClearListener();

// A number standing for an object in a card's key, the same for the same
// address for the whole run: keys never print addresses, which a 32-bit
// conversion would cut on 64 bits. 0 for null.
uint32_t GetInfoCardObjectSerial(const void* object);

// A colour of four floats 0..1 as ARGB: each component 255 at 1 or more, 0
// at 0 or less, else component x 255 + 0.5, truncated.
uint32_t InfoCardColourToARGB(float red, float green, float blue, float alpha);
