#pragma once

class CAIUnitBehavior;
class CDataDefObject;

// The AI unit behaviour a spawn or override result holds (one reference),
// read from the result's child element; the last one read wins.
class CTriggerResultBehaviorSlot
{
public:
    CTriggerResultBehaviorSlot() = default;
    ~CTriggerResultBehaviorSlot();
    CTriggerResultBehaviorSlot(const CTriggerResultBehaviorSlot&) = delete;
    CTriggerResultBehaviorSlot& operator=(const CTriggerResultBehaviorSlot&) = delete;

    // A behaviour for a behaviour tag (one reference for the reader), else
    // null.
    static CDataDefObject* CreateChild(const char* tag, const char* name);
    // Holds a behaviour child in place of the one held; other children are
    // passed over (1), null gives 0.
    int AddChild(CDataDefObject* child);
    // Holds the behaviour (its own reference; null clears).
    void Set(CAIUnitBehavior* behavior);
    CAIUnitBehavior* Get() const { return m_Behavior; }

private:
    CAIUnitBehavior* m_Behavior = nullptr;
};
