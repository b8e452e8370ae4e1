/*
 * Numbers modifiers from one shared atomic counter and carries the number through an archive,
 * where a load replaces the one given at construction.
 */
#include "engine/Data/GameModifier.h"

#include "engine/Core/SaveArchive.h"

#include <atomic>

namespace
{
std::atomic<int32_t> g_NextModifierID{0};
} // namespace

CGameModifier::CGameModifier() : m_ModifierID(g_NextModifierID.fetch_add(1))
{
}

// A copy draws a fresh id: copying the first modifier, id 0, gives 1 if nothing else was made
// between.
CGameModifier::CGameModifier(const CGameModifier& other)
    : CCoreRefCount(other), m_ModifierID(g_NextModifierID.fetch_add(1))
{
}

CGameModifier& CGameModifier::operator=(const CGameModifier& other)
{
    // Each modifier keeps the id it was made with.
    CCoreRefCount::operator=(other);
    return *this;
}

CGameModifier::~CGameModifier() = default;

int CGameModifier::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Held apart until the error check, so a failed read leaves the id unchanged.
    const int32_t id = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    m_ModifierID = id;
    return 1;
}

int CGameModifier::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_ModifierID);
    return 1;
}
