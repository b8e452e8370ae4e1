// The notices a unit puts on its owner's turn report.
#include "game/Objects/Unit.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Game/ReportItem.h"
#include "game/Objects/Improvement.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"

#include <new>
#include <string>

namespace
{
// Categories and kind of the turn report's lists.
constexpr int32_t REPORT_CATEGORY_TRAINING = 3;
constexpr int32_t REPORT_CATEGORY_HEALTH = 4;
constexpr int32_t REPORT_KIND_UNIT = 3;

// Fills in the unit's name first and the city's second, so a table entry and its fallback must
// both take two texts in that order.
std::string FormatUnitCityText(const char* what, const char* key, const char* fallback, const CUnit& unit,
                               const CCity& city)
{
    const char* unitName = unit.GetDisplayName();
    // The name the player sees is the hub's.
    const char* cityName = city.GetName();
    // Without the tables' entry the notice reads our own words, not a
    // missing-string marker.
    const char* text = FindGameText("ReportItem", key);
    return FormatCheckedText(what, text != nullptr ? text : fallback, fallback,
                             {SFormatArg::Text(unitName != nullptr ? unitName : ""),
                              SFormatArg::Text(cityName != nullptr ? cityName : city.GetCityName().c_str())});
}

// Builds one report item focused on the unit and shows it. A null city leaves the second object
// unset. If the item cannot be allocated the notice is dropped without a word, as a missing report
// must not stop the turn.
void ShowUnitReport(const std::string& text, const char* medallion, int32_t category, CUnit* unit, CCity* city)
{
    auto* item = new (std::nothrow) CReportItem();
    if (item == nullptr) {
        return;
    }
    // Our own reference holds the item through the setters and the show call; the Release at the
    // end gives it back.
    item->AddRef();
    item->SetText(text);
    item->SetMedallionImage(medallion);
    item->SetCategory(category);
    item->SetKind(REPORT_KIND_UNIT);
    item->SetFocusObject(unit);
    if (city != nullptr) {
        // Holds the hub's game object until the item has been given it. A city without a hub
        // passes null as the second object.
        SmartPtr<CBasicGameObject> hub;
        if (CImprovement* improvement = city->GetCityHub()) {
            hub.Attach(improvement->GetGameObject());
        }
        item->SetSecondObject(hub.Get());
    }
    GetGamePresentation().ShowReportItem(item, 0);
    item->Release();
}
} // namespace

// Does not ask who owns the unit, unlike ReportImmobilizationExpired, so the caller must choose
// whom to notify. The sound plays even when no item could be made.
void CUnit::ReportTraining(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    const std::string text =
        FormatUnitCityText("unit training report", "UnitTrainingMsg", "%s has been trained in %s", *this, *city);
    ShowUnitReport(text, "Event_UnitLevel.png", REPORT_CATEGORY_TRAINING, this, city);
    GetGamePresentation().PlaySound("Click_Button1_3", 1, 1);
}

void CUnit::ReportImmobilizationExpired()
{
    SmartPtr<CCity> city(GetCity());
    if (!city || !IsOwnedByLocalPlayer()) {
        return;
    }
    const std::string text = FormatUnitCityText("immobilization report", "UnitImmobilizationExpired",
                                                "%s may leave %s again", *this, *city);
    // The city is named in the text only: null is passed, so the item gets no second object.
    ShowUnitReport(text, "Event_UnitHealth.png", REPORT_CATEGORY_HEALTH, this, nullptr);
}
