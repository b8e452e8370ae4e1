/*
 * Builds the text lines of the design report from the unit type registry and the local player's
 * list of hidden types. Each design becomes one line put together from its items, rules, perks,
 * look and file, with the unique suffix masked wherever the internal name shows. Lines are
 * gathered first and sorted afterwards, so that neither the registry's order nor the counters in
 * the names affect the output. Nothing is printed or changed here; the caller gets the lines.
 */
#include "ShellDesigns.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace
{
// The design page makes a saved design's internal name unique with "_",
// the performance counter, "-" and a running count: timings and a count of
// other windows' textures, shown as "_N-N" so that two runs print alike.
std::string MaskUniqueSuffix(const std::string& name)
{
    // Searches from the end, so only the last "_digits-digits" counts: "My_Scout_8123-4" becomes
    // "My_Scout_N-N". A name such as "Iron-Guard", or one with anything but digits on either side
    // of the hyphen, comes back unchanged.
    const size_t hyphen = name.rfind('-');
    const size_t underscore = hyphen == std::string::npos ? std::string::npos : name.rfind('_', hyphen);
    const auto digits = [&name](size_t from, size_t to) {
        // An empty range is refused, so "Scout_-4" is not taken for a suffix.
        return to > from && std::all_of(name.begin() + std::ptrdiff_t(from), name.begin() + std::ptrdiff_t(to),
                                        [](char c) { return c >= '0' && c <= '9'; });
    };
    if (underscore == std::string::npos || !digits(underscore + 1, hyphen) || !digits(hyphen + 1, name.size())) {
        return name;
    }
    return name.substr(0, underscore) + "_N-N";
}

std::string JoinNames(const std::vector<std::string>& names, const char* separator)
{
    std::string text;
    for (const std::string& name : names) {
        // The separator goes in only once there is text before it, so "A" and "B" give "A, B" and
        // an empty list gives an empty string.
        text += (text.empty() ? "" : separator) + name;
    }
    return text;
}

std::string DescribeRule(const CEquipmentUpgradeDef& rule)
{
    std::vector<std::string> slots;
    for (int32_t i = 0; i < rule.GetEquipmentSlotCount(); ++i) {
        const char* slot = GetItemSlotTypeName(rule.GetEquipmentSlot(i));
        // A slot without a name still shows as "?", so the number of slots in the line stays
        // right.
        slots.emplace_back(slot != nullptr ? slot : "?");
    }
    std::string text = slots.empty() ? std::string("no slots") : JoinNames(slots, "+");
    // A negative weapon type means the rule names no weapon kind, and the word is left out.
    if (rule.GetEquipmentWeaponType() >= 0) {
        text += std::string(" ") + GetWeaponTypeName(rule.GetEquipmentWeaponType());
    }
    text += rule.GetSelectionCriterion() == CEquipmentUpgradeDef::MAXIMIZE_BEST ? " MaximizeBest" : " MaximizeSum";
    // The list of attributes has no count; the first null ends it.
    for (int32_t i = 0; rule.GetComparisonAttribute(i) != nullptr; ++i) {
        text += std::string(" ") + rule.GetComparisonAttribute(i);
    }
    if (rule.IsForUpgradeActionOnly() != 0) {
        text += " upgrade-only";
    }
    return text;
}

// The design file as the design page writes it (named after the internal
// name), relative to the user folder.
std::string DescribeDesignFile(const CUnitType& type, const std::string& userFolder)
{
    const std::string path = CUnitType::MakeDesignFilePath(userFolder.c_str(), type.GetInternalName());
    std::error_code error;
    // With the error code passed in, a path that can't be examined counts as no file instead of
    // throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return "no file";
    }
    // Worked out from the text of the two paths alone, with forward slashes, so the place of the
    // user folder doesn't show in the transcript.
    std::string relative = std::filesystem::path(path).lexically_relative(userFolder).generic_string();
    // The file is named after the internal name: its suffix is masked alike.
    const std::string internalName = type.GetInternalName();
    const std::string masked = MaskUniqueSuffix(internalName);
    // The last match is the one in the file name, even if a folder above it contains the same
    // text: "Units/Scout_8123-4.xml" becomes "Units/Scout_N-N.xml".
    const size_t at = relative.rfind(internalName);
    if (masked != internalName && at != std::string::npos) {
        relative.replace(at, internalName.size(), masked);
    }
    return relative;
}

std::string DescribeDesign(const CUnitType& type, const CPlayer& player, const std::string& userFolder)
{
    std::vector<std::string> items;
    for (int32_t i = 0; i < type.GetEquipmentCount(); ++i) {
        SmartPtr<CGameItemType> item;
        // Attach takes over the reference the getter returns, so each item is released at the end
        // of its round. Empty entries are skipped.
        item.Attach(type.GetEquipmentByIndex(i));
        if (item) {
            items.emplace_back(item->GetInternalName());
        }
    }
    std::vector<std::string> rules;
    for (const CEquipmentUpgradeDef* rule : type.GetEquipmentUpgrades()) {
        rules.push_back(DescribeRule(*rule));
    }
    std::vector<std::string> perks;
    for (const CAbilityBonusOption* perk : type.PeekAbilityBonusOptions()) {
        perks.emplace_back(perk->GetInternalName());
    }
    const char* background = type.GetInfoCardBackgroundName();
    char look[160];
    std::snprintf(look, sizeof(look), "look scale %.2f card %s pose %d flip %d", double(type.GetModelScale()),
                  background != nullptr && background[0] != '\0' ? background : "none",
                  int(type.GetClothPoseIndex()), int(type.GetInfoCardBackgroundFlipped()));
    // Field order and punctuation are the report's format, which transcripts are compared by.
    // Empty lists still print their brackets.
    std::string line = "design " + std::to_string(player.GetPlayerIndex()) + ": " +
                       MaskUniqueSuffix(type.GetInternalName()) + " \"" +
                       type.GetDisplayName() + "\", items [" + JoinNames(items, ", ") + "], rules [" +
                       JoinNames(rules, "; ") + "], perks [" + JoinNames(perks, ", ") + "], " + look + ", file " +
                       DescribeDesignFile(type, userFolder);
    // The player's set of unit designs holds the types he keeps out of his list, so being in it
    // means hidden, not owned.
    if (player.HasUnitDesign(&type) != 0) {
        line += ", hidden";
    }
    if (type.GetPendingDeletion() != 0) {
        line += ", retired";
    }
    return line;
}

// A design of the player: made on the design page (or received) for his
// faction, or for none.
bool IsPlayersDesign(const CUnitType& type, const CPlayer& player)
{
    // Types that aren't user-designed stop here, so an empty creator faction below means a design
    // for no faction and not a stock type.
    if (type.IsUserDesigned() == 0) {
        return false;
    }
    const std::string& creator = type.GetCreatorFactionName();
    const char* faction = player.GetFactionInternalName();
    // The comparison ignores case. A player without a faction name matches only designs without a
    // creator faction.
    return creator.empty() || (faction != nullptr && platform::EqualsNoCase(creator.c_str(), faction));
}
} // namespace

std::vector<std::string> FormatDesignLines(const CWorld& world, const std::string& userFolder)
{
    const CPlayer* player = world.GetLocalPlayer();
    if (player == nullptr) {
        return {"designs: no local player"};
    }
    // By internal name, so that the registry's order (the files' order at
    // start, the designs' order of saving) does not show.
    std::vector<std::pair<std::string, std::string>> made;
    // Walks the whole registry, since the player himself lists only the types he hides.
    for (int32_t i = 0; i < GetUnitTypeCount(); ++i) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(i));
        if (type && IsPlayersDesign(*type, *player)) {
            // The masked name is the sort key, as the raw one would order designs by their
            // counters. Two designs that both read "Scout_N-N" are then ordered by their full
            // lines, because pairs compare the second part on a tie.
            made.emplace_back(MaskUniqueSuffix(type->GetInternalName()), DescribeDesign(*type, *player, userFolder));
        }
    }
    std::vector<std::string> hidden;
    for (const CDataDefObject* marked : player->GetUnitDesigns()) {
        const auto* type = dynamic_cast<const CUnitType*>(marked);
        // The player's own hidden designs are left out, as their lines above already carry the
        // hidden mark. What remains are types made by others and entries that aren't unit types.
        if (type == nullptr || !IsPlayersDesign(*type, *player)) {
            hidden.push_back("hidden " + std::to_string(player->GetPlayerIndex()) + ": " + marked->GetInternalName());
        }
    }
    std::sort(made.begin(), made.end());
    std::sort(hidden.begin(), hidden.end());
    std::vector<std::string> lines;
    // The second number counts only the separate hidden lines: three own designs, one of them
    // hidden, and two other hidden types read "3 made, 2 hidden".
    lines.push_back("designs " + std::to_string(player->GetPlayerIndex()) + ": " + std::to_string(made.size()) +
                    " made, " + std::to_string(hidden.size()) + " hidden");
    for (auto& entry : made) {
        lines.push_back(std::move(entry.second));
    }
    for (std::string& line : hidden) {
        lines.push_back(std::move(line));
    }
    return lines;
}
