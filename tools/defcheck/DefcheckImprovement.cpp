// defcheck improvement NAME --production P [--demolish PCT]: the cost and
// turns of an improvement type at a production per turn, its construction
// turn by turn, and the refunds of cancelling it unfinished and of razing
// it finished with PCT percent salvaged (0 by default). The cities do not
// compute their production yet, so the construction runs on its own, as in
// a city making P a turn.

#include "Defcheck.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Improvement.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// A construction that never ends stops being printed here.
constexpr int32_t DEFCHECK_MAX_TURNS = 1000;

struct SImprovementOptions
{
    std::string type;
    float production = -1.0f;
    float demolishPercent = 0.0f;
};

bool ParseImprovementReal(const std::string& text, float& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseImprovementOptions(const std::vector<std::string>& arguments, SImprovementOptions& options)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (word == "--production" && hasValue) {
            if (!ParseImprovementReal(arguments[++i], options.production) || options.production < 0.0f) {
                return false;
            }
        } else if (word == "--demolish" && hasValue) {
            if (!ParseImprovementReal(arguments[++i], options.demolishPercent)) {
                return false;
            }
        } else if (options.type.empty() && word.rfind("--", 0) != 0) {
            options.type = word;
        } else {
            return false;
        }
    }
    return !options.type.empty() && options.production >= 0.0f;
}

void PrintImprovementChanges(const char* label, const std::vector<CImprovement::SCostChange>& changes)
{
    if (changes.empty()) {
        std::printf("%s: none\n", label);
    }
    for (const CImprovement::SCostChange& change : changes) {
        // A per-turn cost is no payment: the city's and player's figures
        // per turn are recalculated instead.
        if (change.Stored) {
            std::printf("%s: %s %g %s\n", label, change.Resource.c_str(), double(change.Amount),
                        change.Global ? "treasury" : "city store");
        } else {
            std::printf("%s: %s recalculated per turn\n", label, change.Resource.c_str());
        }
    }
}
} // namespace

int RunDefcheckImprovement(const std::vector<std::string>& arguments)
{
    SImprovementOptions options;
    if (!ParseImprovementOptions(arguments, options)) {
        std::fprintf(stderr, "usage: defcheck improvement NAME --production P [--demolish PCT]\n");
        return 2;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(options.type.c_str()));
    if (!type) {
        return ReportDefcheckError("no improvement type '" + options.type + "'");
    }
    CImprovement* improvement = new CImprovement(type.Get());
    improvement->SetKeepAlive(0);
    SmartPtr<CImprovement> held(improvement);

    improvement->BeginConstruction();
    const float cost = improvement->GetConstructionCost();
    const int32_t turns = CImprovementType::GetTurnsToBuild(cost, options.production);
    std::printf("improvement %s \"%s\": cost %g, production %g, turns %d\n", type->GetInternalName(),
                type->GetDisplayName().c_str(), double(cost), double(options.production), turns);
    std::vector<CImprovement::SCostChange> changes;
    improvement->CollectConstructionCostChanges(0, 0.0f, changes);
    PrintImprovementChanges("pay", changes);
    if (turns < 0) {
        std::printf("never finishes\n");
        return 0;
    }
    for (int32_t turn = 1; turn <= DEFCHECK_MAX_TURNS && !improvement->IsReadyToComplete(); ++turn) {
        improvement->AddConstructionProgress(options.production, 0);
        std::printf("turn %d: progress %g of %g, turns left %d%s\n", turn,
                    double(improvement->GetConstructionProgress()), double(cost),
                    improvement->GetTurnsToCompleteAt(options.production),
                    improvement->IsReadyToComplete() ? ", ready" : "");
    }
    changes.clear();
    improvement->CollectConstructionCostChanges(1, options.demolishPercent, changes);
    PrintImprovementChanges("cancel", changes);
    // Without a world there is no owner to finish it for: only the mark is
    // set, which is all the refund asks.
    improvement->OnConstructionComplete(1, 1);
    std::printf("complete: %s\n", improvement->IsConstructionComplete() ? "yes" : "no");
    changes.clear();
    improvement->CollectConstructionCostChanges(1, options.demolishPercent, changes);
    PrintImprovementChanges("raze", changes);
    return 0;
}
