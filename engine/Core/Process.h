#pragma once

#include <cstdint>
#include <string>

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

// A piece of work that runs a little on every frame (a camera shake, an
// animation step, a delayed tooltip, a wait) inside a CProcessManager.
// Processes chain: when one dies, its follow-up takes its place in the
// manager. They are made with new, held through SmartPtr<CProcess>, and
// deleted when the last holder lets go; the count lives in the process, so
// any number of holders may wrap the same raw pointer.
//
// Threads: main thread only.
class CProcess : public CCoreRefCount
{
public:
    // Derived classes choose their own type ids (1 for CWaitProcess).
    explicit CProcess(uint32_t type);
    ~CProcess() override;

    virtual bool IsDead() const { return m_Dead; }
    // The manager removes a dead process on its next Update and starts its follow-up.
    virtual void Kill() { m_Dead = true; }
    virtual uint32_t GetType() const { return m_Type; }
    virtual void SetType(uint32_t type) { m_Type = type; }
    // An inactive process is not updated but stays in its manager.
    virtual bool IsActive() const { return m_Active; }
    virtual void SetActive(bool active) { m_Active = active; }
    // Set while the process sits in a manager's list or another's chain.
    virtual bool IsAttached() const { return (m_Flags & FLAG_ATTACHED) != 0; }
    virtual void SetAttached(bool attached);
    virtual bool IsPaused() const { return m_Paused; }
    // Returns the new paused state.
    virtual bool TogglePause();
    // Replaces the follow-up; a non-empty one is marked attached.
    virtual void SetNextProcess(SmartPtr<CProcess> next);
    // Puts next at the end of this process's chain.
    virtual void AppendProcess(SmartPtr<CProcess> next);
    // In the base: runs OnInitialize before the first update. Derived classes
    // call it first, do their work, and Kill themselves when done.
    virtual void OnUpdate(uint32_t elapsedMs);
    virtual void OnInitialize() {}

    SmartPtr<CProcess> GetNextProcess() const { return m_Next; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetName() const { return m_Name; }

private:
    static constexpr uint32_t FLAG_ATTACHED = 1;

    // True when target is first or one of its follow-ups.
    static bool ChainContains(const CProcess* first, const CProcess* target);

    uint32_t m_Type;
    bool m_Dead = false;
    bool m_Active = true;
    bool m_Paused = false;
    bool m_InitializePending = true;
    SmartPtr<CProcess> m_Next;   // the follow-up, empty when none
    uint32_t m_Flags = 0;
    std::string m_Name;
};
