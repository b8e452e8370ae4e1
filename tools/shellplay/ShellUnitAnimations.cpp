/*
 * Keeps a running text log of every entry given to any animation queue and prints from it what a
 * unit's members were told to play. The observer callbacks fill one log per queue and drop it when
 * that queue is cleared. Run walks from the unit to its graphic, its members and their animated
 * items, and looks each item's node up among the logged targets. An object of this class must
 * therefore exist before the animations of interest are queued; entries queued earlier are not in
 * the log.
 */
#include "ShellUnitAnimations.h"
#include "ShellBattles.h"

#include "engine/Animation/AnimationQueueEntry.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Objects/CharacterGfxData.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/UnitAnimationAccessors.h"
#include "game/SceneNodes/UnitAnimationDriver.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Two decimals keep transcripts comparable: 1.5 gives "1.50". An extremely large value is cut to
// the buffer's 31 characters instead of overrunning it.
std::string FormatAnimationNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", double(value));
    return text;
}

std::string DescribeQueueEntry(const CAnimationQueueEntry& entry)
{
    SAnimationQueueEntryInfo info;
    entry.Describe(info);
    std::string line = info.kind;
    if (info.type >= 0) {
        line += " " + GetAnimationTypeName(info.type);
        if (info.typeIndex >= 0) {
            line += "#" + std::to_string(info.typeIndex);
        }
    }
    if (!info.name.empty()) {
        line += " " + info.name;
    }
    line += " at " + FormatAnimationNumber(info.delay);
    if (info.kind == "stop") {
        return line + " blend " + FormatAnimationNumber(info.blendOut);
    }
    // Particle entries carry their scale in the speed field, and fade entries below carry their
    // time in blendOut.
    if (info.kind == "particle") {
        return line + " scale " + FormatAnimationNumber(info.speed);
    }
    if (info.kind == "fade") {
        return line + " time " + FormatAnimationNumber(info.blendOut);
    }
    line += " in " + FormatAnimationNumber(info.blendIn) + " out " + FormatAnimationNumber(info.blendOut) +
            " speed " + FormatAnimationNumber(info.speed);
    if (info.plays > 0) {
        line += " plays " + std::to_string(info.plays);
    }
    if (info.candidates > 0) {
        line += " of " + std::to_string(info.candidates);
    }
    return line;
}
} // namespace

bool CShellUnitAnimations::IsUnitAnimationCommand(const SScriptCommand& command)
{
    return command.name == "animations";
}

CShellUnitAnimations::CShellUnitAnimations()
{
    SetAnimationQueueObserver(this);
}

// Withdraws the observer, since queues may live on and would otherwise report to a destroyed
// object.
CShellUnitAnimations::~CShellUnitAnimations()
{
    SetAnimationQueueObserver(nullptr);
}

void CShellUnitAnimations::OnEntryQueued(const CAnimationQueue* queue, CAnimationQueueEntry* entry)
{
    // The first entry after a clear creates the log. Each target is listed once, however many
    // entries it gets.
    SQueueLog& log = m_Logs[queue];
    if (std::find(log.nodes.begin(), log.nodes.end(), entry->GetTarget()) == log.nodes.end()) {
        log.nodes.push_back(entry->GetTarget());
    }
    // The entry is turned into text at once, so the log never depends on how long the entry lives.
    log.entries.push_back(DescribeQueueEntry(*entry));
}

void CShellUnitAnimations::OnQueueCleared(const CAnimationQueue* queue)
{
    m_Logs.erase(queue);
}

// Compares node addresses only and never follows them. The result points into m_Logs and holds
// until that queue is cleared.
const CShellUnitAnimations::SQueueLog* CShellUnitAnimations::FindLog(const CSceneNode* node) const
{
    for (const auto& [queue, log] : m_Logs) {
        if (std::find(log.nodes.begin(), log.nodes.end(), node) != log.nodes.end()) {
            return &log;
        }
    }
    return nullptr;
}

bool CShellUnitAnimations::Run(const SScriptCommand& command, std::vector<std::string>& linesOut,
                               std::string& errorOut)
{
    // words[0] is read without a size check, so the command has to arrive with its unit word.
    SmartPtr<CUnit> unit = FindScriptUnit(command.words[0]);
    if (!unit) {
        errorOut = "animations: no unit " + command.words[0];
        return false;
    }
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(unit->GetGraphic());
    void* face = nullptr;
    if (graphic == nullptr || !graphic->QueryInterface(IID_MULTI_CHARACTER_GRAPHIC, &face)) {
        errorOut = "animations: unit " + std::to_string(unit->GetObjectID()) + " has no characters in the scene";
        return false;
    }
    SmartPtr<IMultiCharacterGraphic> characters;
    characters.Attach(static_cast<IMultiCharacterGraphic*>(face));
    const CharacterGfxDataList* records = GetUnitMemberDataList(unit.Get());
    const uint32_t count = characters->GetMemberCount();
    linesOut.push_back("animations " + std::to_string(unit->GetObjectID()) + " " + unit->GetName() + ": status " +
                       std::to_string(unit->GetAnimationStatus()) + ", " + std::to_string(count) + " members" +
                       (unit->GetLastSoundAsked().empty() ? std::string() : ", sound " + unit->GetLastSoundAsked()));
    // A world unit walks to its meeting line as a whole.
    float offset[3] = {0.0f, 0.0f, 0.0f};
    if (unit->GetBattleTargetOffset(offset) != 0) {
        linesOut.push_back("  battle offset " + FormatAnimationNumber(offset[0]) + "," +
                           FormatAnimationNumber(offset[1]));
    }
    for (uint32_t member = 0; member < count; ++member) {
        // The record list may be absent or shorter than the member count; such a member still gets
        // its animation lines, with no attached node assumed.
        const CharacterGfxData* record =
            records != nullptr && member < records->size() ? (*records)[member].get() : nullptr;
        SmartPtr<CSceneNode> character;
        character.Attach(characters->GetMember(member));
        std::vector<CSceneNode*> items;
        BuildAnimatedItemList(character.Get(), items,
                              record != nullptr ? record->hasAttachedNode : 0);
        for (size_t item = 0; item < items.size(); ++item) {
            const std::string prefix = "  member " + std::to_string(member) + "." + std::to_string(item) + " ";
            if (const SQueueLog* log = FindLog(items[item])) {
                for (const std::string& entry : log->entries) {
                    linesOut.push_back(prefix + entry);
                }
            } else {
                linesOut.push_back(prefix + "nothing queued");
            }
            // The list was filled with a reference per item, given back here once its lines are
            // made.
            items[item]->Release();
        }
        if (record == nullptr) {
            linesOut.push_back("  member " + std::to_string(member) + " has no record");
            continue;
        }
        std::string line = "  member " + std::to_string(member) + " target " + std::to_string(record->target) +
                           " walk " + FormatAnimationNumber(record->targetPosition[0]) + "," +
                           FormatAnimationNumber(record->targetPosition[1]);
        line += record->moving != 0 ? " moving" : "";
        line += record->dead != 0 ? " dead" : "";
        line += record->prone != 0 ? " prone" : "";
        linesOut.push_back(line);
    }
    return true;
}
