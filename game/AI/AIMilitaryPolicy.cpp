/*
 * Builds a policy from child definitions and streams it to and from an archive. AddChild only
 * queues a child in one of two keyed lists; OnEndLoadData files the queue under the text each
 * child holds by then. Load and Save skip that queue and stream the lists directly, in the same
 * order, which both must keep.
 */
#include "game/AI/AIMilitaryPolicy.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/OwnedDefChild.h"
#include "platform/os/AsciiText.h"

int CAIMilitaryPolicy::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Clearing precedes the base load, so even a load that fails has already dropped the earlier
    // entries.
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The first failure stops the chain: orders of battle are not read once the conditions have
    // failed.
    if (!m_Conditions.Load(archive) || !m_OrdersOfBattle.Load(archive)) {
        return 0;
    }
    return 1;
}

int CAIMilitaryPolicy::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    if (m_Conditions.Save(archive) == 0) {
        return 0;
    }
    return m_OrdersOfBattle.Save(archive);
}

int CAIMilitaryPolicy::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    switch (child->GetTypeID()) {
    case CAICondition::TYPE_ID:
        // The type id picks the case and the cast confirms the class; a mismatch queues nothing
        // and returns 0.
        if (auto* condition = dynamic_cast<CAICondition*>(child)) {
            m_Conditions.AddPending(condition);
            return 1;
        }
        return 0;
    case CAIOrderOfBattle::TYPE_ID:
        if (auto* order = dynamic_cast<CAIOrderOfBattle*>(child)) {
            m_OrdersOfBattle.AddPending(order);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

CDataDefObject* CAIMilitaryPolicy::CreateChild(const char* tag, const char*)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CAICondition::TAG)) {
        return NewOwnedDefChild<CAICondition>();
    }
    if (platform::EqualsNoCase(tag, CAIOrderOfBattle::TAG)) {
        return NewOwnedDefChild<CAIOrderOfBattle>();
    }
    return nullptr;
}

int CAIMilitaryPolicy::SetField(const char* name, const char* value)
{
    if (name == nullptr || !platform::EqualsNoCase(name, "InternalName")) {
        return 0;
    }
    SetInternalName(value, 1);
    return 1;
}

int CAIMilitaryPolicy::OnEndLoadData()
{
    m_Conditions.FilePending([](const CAICondition& condition) { return condition.GetMilitaryStrength(); });
    m_OrdersOfBattle.FilePending([](const CAIOrderOfBattle& order) { return order.GetMilitaryCondition(); });
    return 1;
}

void CAIMilitaryPolicy::Clear()
{
    m_Conditions.Clear();
    m_OrdersOfBattle.Clear();
}
