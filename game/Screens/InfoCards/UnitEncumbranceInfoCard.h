#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <string>

class CCustomListGrid;
class CEncumbranceEffectDef;
class CInfoCardWnd;

// The card of a unit's load (kind 11): what it carries against its
// capacity with the percentage, the encumbrance band that puts it in, and
// the table of every band with its range and stat effects (the global
// constants record's bands, in file order, an open top band as ">N%").
//
// The card holds only the two numbers; its key is "%g_%g" of them, so two
// cards of the same load and capacity are the same tooltip. Texts come from
// table "UnitEncumbranceInfoCard".
//
// Threads: main thread.
class CUnitEncumbranceInfoCard : public CInfoCardToolTipBase
{
public:
    static constexpr const char* TEXT_TABLE = "UnitEncumbranceInfoCard";
    static constexpr int16_t MIN_WIDTH = 150;

    CUnitEncumbranceInfoCard(float currentWeight, float capacity);
    ~CUnitEncumbranceInfoCard() override;

    // The card holds nothing to clear.
    void Clear() override {}
    // Nothing without a window, its grid or the global constants record.
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return false; }
    bool FitWidthToRows() const override { return true; }

    // The description, then one line per band: name in the band's colour,
    // range, effects.
    void AddEffectsTable(CCustomListGrid& listGrid, CInfoCardWnd& window);

    float GetCurrentWeight() const { return m_CurrentWeight; }
    float GetCapacity() const { return m_Capacity; }

    // current / capacity x 100 truncated; 0 for a capacity of 0 or below.
    static int32_t ComputeLoadPercent(float currentWeight, float capacity);
    // "45/60 (75%)": both numbers whole, taken up in magnitude.
    static std::string FormatLoadText(float currentWeight, float capacity);
    // "<50%", "50-100%", ">100%" (a maximum of 0 is an open top).
    static std::string FormatBandRange(const CEncumbranceEffectDef& band);
    // "-1 Speed, -25% Attack" over the effects whose stat type exists; the
    // "NoEffects" text for a band without effects.
    static std::string FormatBandEffects(const CEncumbranceEffectDef& band);

private:
    float m_CurrentWeight;
    float m_Capacity;
};
