/*
 * Shields the interpreter from a level that has no script: its command count is then 0, so a walk
 * over the commands ends at once, and a command lookup gives null.
 */
#include "engine/DXSasEngine/DXSASScriptInstructionPointer.h"

#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASScriptCommand.h"

CDXSASScriptInstructionPointer::~CDXSASScriptInstructionPointer() = default;

void CDXSASScriptInstructionPointer::SetScript(CDXSASScript* script)
{
    m_Script = script;
}

CDXSASScript* CDXSASScriptInstructionPointer::GetScript() const
{
    CDXSASScript* script = m_Script.Get();
    if (script != nullptr) {
        // This reference is the caller's to release; the member keeps its own.
        script->AddRef();
    }
    return script;
}

int32_t CDXSASScriptInstructionPointer::GetCommandCount() const
{
    return m_Script ? m_Script->GetCommandCount() : 0;
}

CDXSASScriptCommand* CDXSASScriptInstructionPointer::PeekCommand(int32_t index) const
{
    return m_Script ? m_Script->PeekCommand(index) : nullptr;
}
