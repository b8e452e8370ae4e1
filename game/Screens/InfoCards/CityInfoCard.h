#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>

class CCity;

// The short card of a city (kind 2): its name and its owner's crest on the
// first line, over a tint of the owner's colour, then the six key values
// (gold, prestige, research, production, population, unrest) as icon cells.
// Keyed by the city's name. Made by the empire tree's city rows and the
// trophy rows.
//
// The city is kept by id and looked up each time it is needed: a card
// outlives the world it was made in (a row's tooltip, the card window's
// held card at shutdown), and a city released after the definitions were
// unloaded would read freed data. A card for a city gone writes nothing.
//
// Threads: main thread.
class CCityInfoCard : public CInfoCardToolTipBase
{
public:
    // The least width of the card's rows (pixels).
    static constexpr int16_t MIN_WIDTH = 250;

    // city may be null (an empty card).
    explicit CCityInfoCard(const CCity* city);
    CCityInfoCard(const CCityInfoCard& other) = default;
    ~CCityInfoCard() override;

    // True for a card made without a city.
    bool IsEmpty() const override;
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return true; }
    // The owner's display colour (relation colours asked for); white
    // without a world, a city or an owner.
    void GetTitleTintColor(float colour[4]) const override;
    bool FitWidthToRows() const override { return true; }

    int32_t GetCityId() const { return m_CityId; }

private:
    // The world's city of the id, with a reference for the caller; null
    // when it is gone or there is no world.
    CCity* FindCity() const;

    int32_t m_CityId = -1;
};
