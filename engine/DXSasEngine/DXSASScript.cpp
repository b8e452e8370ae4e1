/*
 * Keeps a script's commands as counted pointers and hands them out by index, with GetCommand
 * adding the log line and the caller's reference to PeekCommand's bounds check.
 * MarkCommandsForUpdate only sets marks; the lookups wait for each command's own Update.
 */
#include "engine/DXSasEngine/DXSASScript.h"

#include "engine/DXSasEngine/DXSASScriptCommand.h"
#include "engine/DXSasEngine/DXSASUtility.h"

CDXSASScript::~CDXSASScript() = default;

CDXSASScriptCommand* CDXSASScript::GetCommand(int32_t index) const
{
    CDXSASScriptCommand* command = PeekCommand(index);
    if (command == nullptr) {
        DXSASLogMessage("CDXSASScript ERROR: GetCommand failed because index %d is out of bounds.", index);
        return nullptr;
    }
    command->AddRef();
    return command;
}

CDXSASScriptCommand* CDXSASScript::PeekCommand(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Commands.size()) {
        return nullptr;
    }
    return m_Commands[size_t(index)].Get();
}

void CDXSASScript::SetCommands(const std::vector<SmartPtr<CDXSASScriptCommand>>& commands)
{
    m_Commands = commands;
}

void CDXSASScript::MarkCommandsForUpdate()
{
    for (const SmartPtr<CDXSASScriptCommand>& command : m_Commands) {
        command->SetNeedsUpdate(1);
    }
}
