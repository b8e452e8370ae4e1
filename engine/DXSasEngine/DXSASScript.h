#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <vector>

class CDXSASScriptCommand;

// One parsed effect script: the global script of an effect, or the script
// of one of its techniques or passes, as its list of commands in script
// order, with the settings its annotations give (class, order, output, the
// begin flags "Draw" hands to the technique). Made by CreateDXSASScript and
// filled by the script parser and the effect's loading; graphics thread
// only.
class CDXSASScript : public CCoreRefCount
{
public:
    // Script classes, orders and outputs as the annotations name them.
    static constexpr int32_t CLASS_OBJECT = 1;
    static constexpr int32_t CLASS_SCENE = 2;
    static constexpr int32_t CLASS_SCENEOROBJECT = 3;
    static constexpr int32_t ORDER_PREPROCESS = 1;
    static constexpr int32_t ORDER_STANDARD = 2;
    static constexpr int32_t ORDER_POSTPROCESS = 3;
    static constexpr int32_t OUTPUT_COLOR = 1;

    CDXSASScript() = default;
    // Releases every command.
    ~CDXSASScript() override;
    CDXSASScript(const CDXSASScript&) = delete;
    CDXSASScript& operator=(const CDXSASScript&) = delete;

    // With a reference for the caller; null (logged) out of bounds.
    CDXSASScriptCommand* GetCommand(int32_t index) const;
    // Borrowed, for the interpreter's walk; null out of bounds, unlogged.
    CDXSASScriptCommand* PeekCommand(int32_t index) const;
    int32_t GetCommandCount() const { return int32_t(m_Commands.size()); }
    bool IsEmpty() const { return m_Commands.empty(); }
    // Takes a reference to each; the commands held before are released.
    void SetCommands(const std::vector<SmartPtr<CDXSASScriptCommand>>& commands);
    // Every command resolves its arguments again when it next runs.
    void MarkCommandsForUpdate();

    void SetScriptClass(int32_t scriptClass) { m_ScriptClass = scriptClass; }
    int32_t GetScriptClass() const { return m_ScriptClass; }
    void SetScriptOrder(int32_t order) { m_ScriptOrder = order; }
    int32_t GetScriptOrder() const { return m_ScriptOrder; }
    void SetScriptOutput(int32_t output) { m_ScriptOutput = output; }
    int32_t GetScriptOutput() const { return m_ScriptOutput; }
    // GFXFX state-saving bits.
    void SetBeginFlags(uint32_t flags) { m_BeginFlags = flags; }
    uint32_t GetBeginFlags() const { return m_BeginFlags; }

private:
    std::vector<SmartPtr<CDXSASScriptCommand>> m_Commands;
    int32_t m_ScriptClass = 0;
    int32_t m_ScriptOrder = 0;
    int32_t m_ScriptOutput = 0;
    uint32_t m_BeginFlags = 0;
};
