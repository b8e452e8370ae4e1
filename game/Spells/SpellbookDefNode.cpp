/*
 * Fills a spell book node from an archive record or from name and value pairs, and writes it back
 * to an archive. Construction draws a number from one shared atomic counter; Load replaces it with
 * the stored number and then lifts the counter past that, so numbers drawn afterwards do not
 * repeat it. Load and Save handle the fields in the same order and have to be changed together.
 */
#include "game/Spells/SpellbookDefNode.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"

#include <strings.h>

#include <atomic>

namespace
{
// Node links travel in the record from this version on.
constexpr int32_t SPELLBOOK_NODE_LINKS_VERSION = 230;

std::atomic<uint32_t>& GetSpellbookNodeCounter()
{
    static std::atomic<uint32_t> counter{0};
    return counter;
}
} // namespace

// fetch_add returns the value before the increment, so the first node gets 0. A node that is then
// loaded gives up its drawn number, which leaves a gap.
CSpellbookDefNode::CSpellbookDefNode() : m_NodeNumber(int32_t(GetSpellbookNodeCounter().fetch_add(1))) {}

int CSpellbookDefNode::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_SpellDef);
    archive->ReadString(m_DisplayName);
    m_LearningCost = archive->ReadFloat();
    m_StartingResearch = archive->ReadInt32();
    m_StartingKnown = archive->ReadInt32();
    m_NodeNumber = archive->ReadInt32();
    m_NodeLinks.clear();
    if (archive->GetVersion() >= SPELLBOOK_NODE_LINKS_VERSION) {
        const uint32_t count = archive->ReadCount(sizeof(int32_t));
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            m_NodeLinks.push_back(archive->ReadInt32());
        }
    }
    if (archive->HasError()) {
        return 0;
    }
    // Nodes made later must not take a number read here (unsigned compare).
    std::atomic<uint32_t>& counter = GetSpellbookNodeCounter();
    // Reading number 41 makes next 42; a stored -1 wraps to 0 and leaves the counter alone.
    const uint32_t next = uint32_t(m_NodeNumber) + 1u;
    uint32_t current = counter.load();
    // A failed exchange reloads current, so the loop ends as soon as another thread has raised the
    // counter far enough.
    while (current < next && !counter.compare_exchange_weak(current, next)) {
    }
    return 1;
}

int CSpellbookDefNode::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_SpellDef);
    archive->WriteString(m_DisplayName);
    archive->WriteFloat(m_LearningCost);
    archive->WriteInt32(m_StartingResearch);
    archive->WriteInt32(m_StartingKnown);
    archive->WriteInt32(m_NodeNumber);
    archive->WriteInt32(int32_t(m_NodeLinks.size()));
    for (int32_t link : m_NodeLinks) {
        archive->WriteInt32(link);
    }
    return 1;
}

int CSpellbookDefNode::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (strcasecmp(name, "InternalName") == 0) {
        SetInternalName(text, 0);
    } else if (strcasecmp(name, "SpellDef") == 0) {
        m_SpellDef = text;
    } else if (strcasecmp(name, "DisplayName") == 0) {
        m_DisplayName = text;
    } else if (strcasecmp(name, "LearningCost") == 0) {
        m_LearningCost = ParseDefFloat(text);
    } else if (strcasecmp(name, "NodeLink") == 0) {
        // Each NodeLink adds to the list, while a repeated LearningCost, for example, replaces the
        // earlier value.
        m_NodeLinks.push_back(ParseDefInt(text));
    } else if (strcasecmp(name, "StartingResearch") == 0) {
        m_StartingResearch = ParseDefInt(text);
    } else if (strcasecmp(name, "StartingKnown") == 0) {
        m_StartingKnown = ParseDefInt(text);
    } else {
        return 0;
    }
    return 1;
}

uint32_t CSpellbookDefNode::GetNextNodeNumber()
{
    return GetSpellbookNodeCounter().load();
}
