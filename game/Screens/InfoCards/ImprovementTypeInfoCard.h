#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

class CCity;
class CCustomListGrid;
class CImprovementType;

// The card of an improvement type (kind 8): its name and build time in the
// city it is shown for, what it requires (the improvements it needs and the
// one it upgrades from, or in required-technology mode the technology the
// local player lacks), what it costs to build and keep, what it yields and
// how often it may be built, an optional footer and its description. With
// a city, each yield that names an upgrade comparison shows the change from
// the improvement it upgrades, worked out in that city. Keyed by the type's
// internal name.
//
// Made by the build list (placement 3, required-technology mode) and its
// upgrade rows, the city details' improvement rows, the outpost upgrade
// rows, the construction rows and the research level-up rows.
//
// Ownership: one reference on the type for the card's life; copies take
// their own. The city is kept by id and looked up when the card is written:
// the card window keeps its last card past the end of a game, and a city
// must not outlive its world. A city gone by then is warned about and the
// card is written as for no city.
//
// Threads: main thread.
class CImprovementTypeInfoCard : public CInfoCardToolTipBase
{
public:
    // The least width of the card's rows (pixels).
    static constexpr int16_t MIN_WIDTH = 150;

    // type may be null (the card logs a warning and writes nothing); city
    // may be null (no turns in the title, no comparisons). Both are only
    // read.
    CImprovementTypeInfoCard(const CImprovementType* type, bool showCosts, bool showBenefits, const CCity* city);
    CImprovementTypeInfoCard(const CImprovementTypeInfoCard& other);
    ~CImprovementTypeInfoCard() override;
    // What the card holds goes (the world is clearing).
    void DropGameObjects() override;

    // A line above the description; colour an ARGB value or
    // INFO_CARD_DEFAULT_COLOUR (the row's own). Null or "" for none.
    void SetFooterText(const char* text, int64_t colour);
    const std::string& GetFooterText() const { return m_FooterText; }
    int64_t GetFooterColour() const { return m_FooterColour; }
    // On: the requirements name the technology the type needs (when the
    // local player does not know it) instead of the improvements it needs.
    void SetRequiredTechMode(bool on) { m_RequiredTechMode = on ? 1 : 0; }
    bool GetRequiredTechMode() const { return m_RequiredTechMode != 0; }

    // Releases the type and forgets the city.
    void Clear() override;
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return false; }
    bool FitWidthToRows() const override { return true; }

    CImprovementType* GetImprovementType() const { return m_Type.Get(); }
    // -1 for none.
    int32_t GetCityId() const { return m_CityId; }
    bool GetShowCosts() const { return m_ShowCosts != 0; }
    bool GetShowBenefits() const { return m_ShowBenefits != 0; }

private:
    // The card's blocks, each a run of rows appended to the grid.
    void AddRequirements(CInfoCardWnd* window, CCustomListGrid* grid) const;
    void AddCosts(CInfoCardWnd* window, CCustomListGrid* grid) const;
    void AddBenefits(CInfoCardWnd* window, CCustomListGrid* grid, CCity* city) const;
    void AddNotes(CInfoCardWnd* window, CCustomListGrid* grid) const;

    SmartPtr<CImprovementType> m_Type;
    int32_t m_CityId = -1;
    std::string m_FooterText;
    int64_t m_FooterColour = -1;
    int32_t m_ShowCosts = 1;
    int32_t m_ShowBenefits = 1;
    int32_t m_RequiredTechMode = 0;
};
