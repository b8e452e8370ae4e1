// The sector mapper's selection of objects.
#include "engine/SectorMapper.h"

#include "engine/BasicGameObject.h"

#include <algorithm>

bool CSectorMapper::AddToSelection(CBasicGameObject* object, bool reselect, bool evenIfHidden)
{
    if (object == nullptr || (object->IsSelected() && !reselect)) {
        return false;
    }
    if ((!evenIfHidden && object->IsHiddenFromLocalPlayer()) || !object->IsSelectable()) {
        return false;
    }
    object->SetSelectedLook(true);
    // The object has the last word: if it isn't selected after the call above, it stays out of the
    // list and no reference is taken.
    if (!object->IsSelected()) {
        return false;
    }
    // The list owns one reference per entry, given back by RemoveFromSelection or DeselectAll.
    object->AddRef();
    m_Selection.push_back(object);
    return true;
}

// Without takeOut only the look changes: the entry and its reference stay in m_Selection.
bool CSectorMapper::RemoveFromSelection(CBasicGameObject* object, bool takeOut)
{
    if (object == nullptr || !object->IsSelected()) {
        return false;
    }
    object->SetSelectedLook(false);
    if (takeOut) {
        const auto entry = std::find(m_Selection.begin(), m_Selection.end(), object);
        if (entry != m_Selection.end()) {
            m_Selection.erase(entry);
            object->Release();
        }
    }
    return true;
}

// Kind 0 clears the whole selection. Null entries are dropped along the way and don't count
// towards the result, which is true if at least one object left.
bool CSectorMapper::DeselectAll(int32_t kind)
{
    std::vector<CBasicGameObject*> kept;
    std::vector<CBasicGameObject*> leaving;
    for (CBasicGameObject* object : m_Selection) {
        if (object == nullptr) {
            continue;
        }
        if (kind == 0 || object->GetKind() == kind) {
            leaving.push_back(object);
        } else {
            kept.push_back(object);
        }
    }
    // The selection is settled before any look changes, so an object that
    // reacts by asking the selection sees the new one.
    m_Selection.swap(kept);
    for (CBasicGameObject* object : leaving) {
        if (object->IsSelected()) {
            object->SetSelectedLook(false);
        }
        // Comes last, since this may be the reference that keeps the object alive.
        object->Release();
    }
    return !leaving.empty();
}

// Kind 0 or -1 returns the front entry whatever its owner or state; other kinds are searched for,
// with owner -1 matching any owner. The caller releases the result.
CBasicGameObject* CSectorMapper::GetSelectedObjectOfKind(int32_t owner, int32_t kind)
{
    if (m_Selection.empty()) {
        return nullptr;
    }
    CBasicGameObject* found = nullptr;
    if (kind == 0 || kind == -1) {
        found = m_Selection.front();
    } else {
        for (CBasicGameObject* object : m_Selection) {
            if (object != nullptr && object->IsRegistered() && !object->IsDestroyed() && object->GetKind() == kind &&
                (owner == -1 || object->GetOwner() == owner)) {
                found = object;
                break;
            }
        }
    }
    if (found != nullptr) {
        found->AddRef();
    }
    return found;
}
