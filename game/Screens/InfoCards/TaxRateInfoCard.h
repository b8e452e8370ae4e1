#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

class CTaxRateDef;

// What a tax rate means for the local player (kind 16, placed below its
// control, ending at its right edge): the rate, the unrest it causes and
// the gold income, research and production per turn. With a rate to
// preview, that rate's figures are shown against those of the rate in
// force, each coloured green when it gets better and red when worse.
// Keyed "%s_%s" (the caller's prefix, the previewed rate's name). Texts
// from table "TaxRateInfoCard".
//
// The tax dock and the kingdom ledger make three cards each (the rate in
// force, the next lower and the next higher) and set the refresh-once flag
// whenever their figures may have moved: the next IsSameToolTip with this
// card as the other answers false once.
//
// Threads: main thread.
class CTaxRateInfoCard : public CInfoCardToolTipBase
{
public:
    static constexpr int16_t MIN_WIDTH = 150;

    // keyPrefix: callers pass the rate in force; rateName: the rate to
    // preview, null or "" for none. Either null counts as "".
    CTaxRateInfoCard(const char* keyPrefix, const char* rateName);
    CTaxRateInfoCard(const CTaxRateInfoCard& other) = default;
    ~CTaxRateInfoCard() override;

    // The rate name emptied.
    void Clear() override;
    // Nothing without a window, a world, a grid, a local player or its rate.
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return false; }
    bool FitWidthToRows() const override { return true; }

    const std::string& GetRateName() const { return m_RateName; }

    // A previewed value's colour (ARGB): higher is better unless
    // lowerIsBetter; 0 when equal (the row keeps its own colour).
    static uint32_t PreviewColour(float preview, float current, bool lowerIsBetter);

private:
    std::string m_RateName;
};
