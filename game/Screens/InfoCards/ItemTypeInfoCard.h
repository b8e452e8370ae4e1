#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

class CCoreRefCount;
class CGameItemType;

// The card of one item type (kind 6): its name and sale price over a band
// of its rarity's colour, the unit stats it grants summed per stat (attacks
// under their total, physical defences as their difference from pierce),
// its other effects as text, an optional note and its level requirement
// and weight. Keyed by the item type's internal name, so two cards of the
// same item count as the same tooltip.
//
// Made by every row or picture that shows an item: the vitals panel's
// image strip, the battle card's effect icons, the research level-up rows.
//
// Ownership: one reference on the item type for the card's life; copies
// take their own. The game object the card is shown for (a unit, or the
// city whose shop lists the item) changes no row and is not held: the card
// window keeps its last card past the end of a game, and a world object
// must not outlive its world.
//
// Threads: main thread.
class CItemTypeInfoCard : public CInfoCardToolTipBase
{
public:
    // The least width of the card's rows (pixels).
    static constexpr int16_t MIN_WIDTH = 75;
    // The stretching spacers' width (pixels).
    static constexpr uint16_t SPACER_WIDTH = 30;

    // itemType may be null (the card logs a warning and writes nothing) and
    // is only read; gameObject may be null and is not kept.
    explicit CItemTypeInfoCard(const CGameItemType* itemType, const CCoreRefCount* gameObject = nullptr);
    CItemTypeInfoCard(const CItemTypeInfoCard& other);
    ~CItemTypeInfoCard() override;
    // What the card holds goes (the world is clearing).
    void DropGameObjects() override;

    // The note under the effects (why the item cannot be chosen); null or
    // "" for none.
    void SetExtraText(const char* text);
    const std::string& GetExtraText() const { return m_ExtraText; }

    // Releases the item type.
    void Clear() override;
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return true; }
    // The colour of the item's "RarityDisplay" (the first rarity's when the
    // tag is unknown); opaque black without an item, without the constants
    // record, and for a rarity of plain white.
    void GetTitleTintColor(float colour[4]) const override;
    bool FitWidthToRows() const override { return true; }

    CGameItemType* GetItemType() const { return m_ItemType.Get(); }

private:
    SmartPtr<CGameItemType> m_ItemType;
    std::string m_ExtraText;
};
