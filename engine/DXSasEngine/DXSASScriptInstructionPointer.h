#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CDXSASScript;
class CDXSASScriptCommand;

// One level of the script interpreter's call stack: the script it walks,
// the effect of the chain the script belongs to (its position in the
// interpreter's effect stack), the next command, the loop that runs in this
// level and the pass number "Draw" begins. Made by
// CreateDXSASScriptInstructionPointer; graphics thread only.
class CDXSASScriptInstructionPointer : public CCoreRefCount
{
public:
    static constexpr int32_t NO_LOOP = -1;

    CDXSASScriptInstructionPointer() = default;
    ~CDXSASScriptInstructionPointer() override;
    CDXSASScriptInstructionPointer(const CDXSASScriptInstructionPointer&) = delete;
    CDXSASScriptInstructionPointer& operator=(const CDXSASScriptInstructionPointer&) = delete;

    // Keeps the script with a reference, releasing the one held before.
    void SetScript(CDXSASScript* script);
    // With a reference for the caller; null without one.
    CDXSASScript* GetScript() const;
    // Borrowed: the pointer keeps it alive.
    CDXSASScript* PeekScript() const { return m_Script.Get(); }
    // 0 without a script.
    int32_t GetCommandCount() const;
    // Borrowed; null without a script or out of bounds.
    CDXSASScriptCommand* PeekCommand(int32_t index) const;

    int32_t m_EffectPosition = 0;   // index into the interpreter's effect stack
    int32_t m_Instruction = 0;      // the next command to run
    int32_t m_LoopRemaining = 0;
    int32_t m_LoopCount = 0;
    int32_t m_LoopStart = NO_LOOP;  // the first command of the loop body
    int32_t m_PassNumber = 0;

private:
    SmartPtr<CDXSASScript> m_Script;
};
