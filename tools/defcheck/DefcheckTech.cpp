// defcheck tech [TREE] [--pacing 0|1|2] [--researched N] [--campaign PCT]
//
// Prints the research tree (the default tree without TREE) after the link
// step: the tree, then each of its categories with the tree's technologies
// of that category in tree order (those of no listed category last, under
// "category -"), each technology with its research cost for the pacing,
// the researched count and, with --campaign, the campaign's research-cost
// percentage, its prerequisites and its bonus list.

#include "Defcheck.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechBonus.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "game/World/IGameContext.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct STechCheckOptions
{
    // Empty selects the default tree.
    std::string tree;
    int32_t pacing = IGameContext::TECH_PACING_NORMAL;
    uint32_t researched = 0;
    int32_t campaignPercent = -1;   // -1: not a campaign game
};

// The set-up the costs are asked for.
class CTechCheckContext : public IGameContext
{
public:
    // Keeps a reference, not a copy, so the options must outlive the context.
    explicit CTechCheckContext(const STechCheckOptions& options) : m_Options(options) {}
    // A campaign percentage of 0 still counts as a campaign game; only the default of -1 makes it
    // a standard one.
    int32_t GetGameType() const override { return m_Options.campaignPercent >= 0 ? GAME_CAMPAIGN : GAME_STANDARD; }
    int32_t GetTechPacing() const override { return m_Options.pacing; }
    int32_t GetCampaignResearchCostMod() const override
    {
        // Outside a campaign the answer is 100, not the -1 that marks the option as absent.
        return m_Options.campaignPercent >= 0 ? m_Options.campaignPercent : 100;
    }

private:
    const STechCheckOptions& m_Options;
};

bool ParseTechCheckOptions(const std::vector<std::string>& arguments, STechCheckOptions& options)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        long long value = 0;
        if (word == "--pacing" || word == "--researched" || word == "--campaign") {
            // The test for a following word must come before the read of arguments[i + 1]. The
            // upper limit also keeps the casts below within 32 bits.
            if (i + 1 >= arguments.size() || !ParseDefcheckNumber(arguments[i + 1], value) || value < 0 ||
                value > 1000000) {
                ReportDefcheckError("tech: " + word + " needs a number from 0 to 1000000");
                return false;
            }
            ++i;
            if (word == "--pacing") {
                options.pacing = int32_t(value);
            } else if (word == "--researched") {
                options.researched = uint32_t(value);
            } else {
                options.campaignPercent = int32_t(value);
            }
        } else if (options.tree.empty() && word.rfind("--", 0) != 0) {
            options.tree = word;
        } else {
            ReportDefcheckError("tech: unexpected word '" + word + "'");
            return false;
        }
    }
    return true;
}

std::string DescribeTechPrereqs(const CTechData& tech)
{
    std::string text;
    for (int32_t i = 0; i < tech.GetPrereqCount(); ++i) {
        const CPrereqType* prereq = tech.GetPrereq(i);
        // Empty entries are skipped, so fewer prerequisites may be listed than the count says.
        // With none left the text is "-".
        if (prereq == nullptr) {
            continue;
        }
        text += (text.empty() ? "" : ", ") + prereq->GetType() + " " + prereq->GetAttribute();
    }
    return text.empty() ? "-" : text;
}

void PrintTechLines(CTechData& tech, uint32_t researched)
{
    std::printf("  tech %s \"%s\": cost %u, prereqs %s, %d modifiers%s\n", tech.GetInternalName(),
                tech.GetDisplayName().c_str(), tech.GetResearchCost(researched), DescribeTechPrereqs(tech).c_str(),
                tech.GetModifierCount(), tech.GetInfinite() != 0 ? ", infinite" : "");
    for (int32_t i = 0; i < tech.GetTechBonusCount(); ++i) {
        // The bonus is borrowed from the technology and not released here, unlike the trees,
        // categories and technologies that are attached to a SmartPtr.
        CTechBonus* bonus = tech.PeekTechBonus(i);
        // A bonus that unlocks a technology is shown by that technology's name, other bonuses by
        // their display name.
        const auto* unlock = dynamic_cast<const CTechPrereqTechBonus*>(bonus);
        std::printf("    bonus %s %s at level %g\n", bonus->GetTypeName(),
                    unlock != nullptr ? unlock->GetUnlockedTech() : bonus->GetDisplayName(),
                    double(bonus->GetTechLevel()));
    }
}
} // namespace

int RunDefcheckTech(const std::vector<std::string>& arguments)
{
    STechCheckOptions options;
    // The parser has already reported the exact word at fault, so no usage text is printed here.
    if (!ParseTechCheckOptions(arguments, options)) {
        return 1;
    }
    CTechCheckContext context(options);
    // The context has to be in place before costs are asked for. It is a local object behind a
    // global pointer, so each return from here on must clear the pointer first, or it would be
    // left pointing at a destroyed object.
    SetGameContext(&context);
    SmartPtr<CTechTree> tree;
    tree.Attach(options.tree.empty() ? FindTechTreeOrDefault(nullptr) : FindTechTree(options.tree.c_str()));
    if (!tree) {
        SetGameContext(nullptr);
        return ReportDefcheckError("tech: no research tree '" +
                                   (options.tree.empty() ? std::string(CTechTree::DEFAULT_TREE) : options.tree) +
                                   "'");
    }
    // The campaign text is a temporary string that lives until the end of this statement; keeping
    // its c_str() in a variable for later use would leave a dangling pointer.
    std::printf("tree %s \"%s\": %d categories, %d technologies; pacing %d, researched %u, campaign %s\n",
                tree->GetInternalName(), tree->GetDisplayName().c_str(), tree->GetCategoryCount(),
                tree->GetTechCount(), options.pacing, options.researched,
                options.campaignPercent >= 0 ? (std::to_string(options.campaignPercent) + " %").c_str() : "-");
    // One mark per position in the tree, so a technology is printed once and the last turn can
    // tell which are left over.
    std::vector<bool> printed(size_t(tree->GetTechCount()), false);
    // Runs one turn past the last category: with 3 categories, the turn for c = 3 has no category
    // and collects the technologies not yet printed.
    for (int32_t c = 0; c <= tree->GetCategoryCount(); ++c) {
        SmartPtr<CTechCategory> category;
        category.Attach(tree->GetCategory(c));
        if (category) {
            std::printf("category %s \"%s\": %zu research levels\n", category->GetInternalName(),
                        category->GetDisplayName().c_str(), category->GetResearchLevelImages().size());
        }
        // A real category has its heading already. Without one, "category -" waits for the first
        // leftover technology, so a tree without leftovers does not show it.
        bool headed = category.Get() != nullptr;
        for (int32_t t = 0; t < tree->GetTechCount(); ++t) {
            SmartPtr<CTechData> tech;
            tech.Attach(tree->GetTech(t));
            // Without a category the name comparison is skipped, and whatever is still unprinted
            // qualifies.
            if (printed[size_t(t)] || (category && tech->GetCategory() != category->GetInternalName())) {
                continue;
            }
            if (!headed) {
                std::printf("category -\n");
                headed = true;
            }
            printed[size_t(t)] = true;
            PrintTechLines(*tech, options.researched);
        }
    }
    SetGameContext(nullptr);
    return 0;
}
