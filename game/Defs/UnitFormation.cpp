/*
 * Holds the standing places of a unit's troops, filled either from an archive record or from XML
 * through CreateChild, AddChild and SetField. Both ways make positions with NewFormationPosition,
 * and the formation keeps one reference on each until Reset or the destructor lets it go.
 * OnEndLoadData must run after the last position is added, because readers by index rely on its
 * order.
 */
#include "game/Defs/UnitFormation.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/UnitFormationPosition.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
// A position made through the registry, one reference for the caller; null
// when the tag's class is not a position.
CUnitFormationPosition* NewFormationPosition(const char* name)
{
    // The registry returns the base class. If the cast fails, the reference that came with the
    // object is given back here, as the caller sees only null.
    CDataDefObject* child = CreateUnlistedDataDef(CUnitFormationPosition::TAG, name);
    auto* position = dynamic_cast<CUnitFormationPosition*>(child);
    if (position == nullptr && child != nullptr) {
        child->Release();
    }
    return position;
}
} // namespace

CUnitFormation::~CUnitFormation()
{
    ReleaseDefChildren(m_Positions);
}

int CUnitFormation::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_TroopCount = archive->ReadInt32();
    int32_t count = 0;
    // Peek leaves the count in the stream for AppendDefChildren, which reads it again. A count of
    // 1024 passes and 1025 is refused before any position is made. The test for a positive count
    // comes first because a negative one would turn huge in the unsigned compare.
    if (archive->Peek(&count, sizeof(count)) != 0 && count > 0 && uint32_t(count) > MAX_STORED_POSITIONS) {
        archive->SetError("UnitFormation: more positions than a formation can hold");
        return 0;
    }
    if (archive->HasError() || !AppendDefChildren(archive, CUnitFormationPosition::TYPE_ID, m_Positions,
                                                  [] { return NewFormationPosition(nullptr); })) {
        return 0;
    }
    return 1;
}

int CUnitFormation::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_TroopCount);
    if (WriteDefChildren(archive, m_Positions) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CUnitFormation::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CUnitFormationPosition::TYPE_ID) {
        return 0;
    }
    // The type id alone does not prove the class, so the cast is checked as well before the
    // pointer is stored.
    auto* position = dynamic_cast<CUnitFormationPosition*>(child);
    if (position == nullptr) {
        return 0;
    }
    // The formation's own reference. The caller's stays with the caller, so a position from
    // CreateChild still has to be released after it is added.
    position->AddRef();
    m_Positions.push_back(position);
    return 1;
}

CDataDefObject* CUnitFormation::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CUnitFormationPosition::TAG)) {
        return nullptr;
    }
    CUnitFormationPosition* position = NewFormationPosition(name);
    if (position == nullptr) {
        EchoDebugMessage("(ERROR) Failed to allocate memory for unit formation position %s",
                         name != nullptr ? name : "");
    }
    return position;
}

int CUnitFormation::SetField(const char* name, const char* value)
{
    if (name == nullptr || !platform::EqualsNoCase(name, "TroopCount")) {
        return 0;
    }
    m_TroopCount = ParseDefInt(value);
    return 1;
}

int CUnitFormation::OnEndLoadData()
{
    // Stable at every size: the positions of one level are placed in the
    // order the data gives them, on every machine.
    std::stable_sort(m_Positions.begin(), m_Positions.end(),
                     [](const CUnitFormationPosition* a, const CUnitFormationPosition* b) {
                         // Levels 2, 0, 2, 1 become 0, 1, 2, 2, with the two positions of level 2
                         // still in their loaded order.
                         return a->GetLODLevel() < b->GetLODLevel();
                     });
    return 1;
}

void CUnitFormation::Reset()
{
    ReleaseDefChildren(m_Positions);
}

CUnitFormationPosition* CUnitFormation::GetPosition(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Positions.size()) {
        return nullptr;
    }
    // The caller must release this reference. GetPositions, by contrast, adds none.
    m_Positions[size_t(index)]->AddRef();
    return m_Positions[size_t(index)];
}
