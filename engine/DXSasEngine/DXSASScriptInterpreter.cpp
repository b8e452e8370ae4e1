/*
 * Parses script text into lists of commands and runs them as nested levels. ParseScript cuts the
 * text at semicolons, takes each statement apart and stores selector, options and index in a
 * command object, which resolves them later in its Update. RunScript rebuilds the effect stack and
 * starts the global script of its last effect; ExecuteScript then updates and executes the
 * commands of the front level one after the other. Nesting commands return here through
 * RunNestedLevel, which pushes a level and calls ExecuteScript again, so the C++ stack grows with
 * the call stack and the depth limit bounds both.
 */
#include "engine/DXSasEngine/DXSASScriptInterpreter.h"

#include "engine/Core/Hash.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASScriptCommands.h"
#include "engine/DXSasEngine/DXSASScriptInstructionPointer.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/IScene.h"
#include "engine/Renderer/Handles/EffectWrapper.h"

#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The non-empty runs of text between separators, as strtok gives them.
std::vector<std::string> SplitDXSASTokens(const std::string& text, char separator)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    // The step past the end stops the loop: for "a;b", of size 3, start goes 0, 2, 4. Two
    // separators in a row, or one at the end, give end equal to start and so no token.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            tokens.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return tokens;
}

// One statement taken apart: "RenderColorTarget1=Mode?a:b" gives the
// keyword "RenderColorTarget", index 1, selector "Mode", options a and b.
struct SDXSASStatement
{
    std::string keyword;
    int32_t index = 0;
    std::string selector;
    std::vector<std::string> options;
};

// 0 (logged) when a "?" is followed by no option.
int ParseDXSASStatement(const std::string& text, SDXSASStatement& statement)
{
    const std::vector<std::string> parts = SplitDXSASTokens(text, '=');
    std::string value;
    // Empty parts are dropped by the split, so "=p0" makes p0 the keyword with no value, and a
    // lone "=" leaves the keyword empty. Neither is refused here; the type lookup in ParseScript
    // decides.
    if (!parts.empty()) {
        statement.keyword = parts.front();
        // Of A=B=C the last part is the value.
        if (parts.size() > 1) {
            value = parts.back();
        }
    }
    // Takes the number off before ParseScript looks the keyword up, so "RenderColorTarget0" and
    // "RenderColorTarget1" are one command type with different indices.
    SplitDXSASIndexSuffix(statement.keyword, statement.index);

    const std::vector<std::string> choice = SplitDXSASTokens(value, '?');
    std::string selector = choice.empty() ? std::string() : choice.front();
    for (size_t i = 1; i < choice.size(); ++i) {
        // The loop keeps the temporary vector alive to its end, so its strings can be moved out. A
        // second "?" adds to the same list: "Mode?a?b" gives the options a and b, just as
        // "Mode?a:b" does.
        for (std::string& option : SplitDXSASTokens(choice[i], ':')) {
            statement.options.push_back(std::move(option));
        }
        // Reached by "Mode?:", where the part after the "?" holds only a separator.
        if (statement.options.empty()) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: No options specified in the following command: %s=%s",
                            statement.keyword.c_str(), value.c_str());
            return 0;
        }
    }
    if (statement.options.empty()) {
        // "Pass=p0": the one option, chosen by nothing. An empty value
        // ("RenderColorTarget0=;") is an empty option.
        statement.options.push_back(std::move(selector));
    } else {
        statement.selector = std::move(selector);
    }
    return 1;
}
} // namespace

CDXSASScriptInterpreter::~CDXSASScriptInterpreter()
{
    ClearEffectStack();
    m_CallStack.clear();
}

CDXSASScript* CDXSASScriptInterpreter::ParseScript(CDXSASEngine* engine, const char* text, CEffectWrapper* wrapper,
                                                   int32_t techniqueIndex)
{
    if (engine == nullptr) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Invalid engine passed to ParseScript");
        return nullptr;
    }
    if (text == nullptr || text[0] == '\0') {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: ParseScript received invalid parameters");
        return nullptr;
    }
    // The smart pointer owns the script until Detach at the end, so each early return below
    // releases the unfinished one.
    SmartPtr<CDXSASScript> script;
    script.Attach(CreateDXSASScript());
    if (!script) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: ParseScript failed to create script");
        return nullptr;
    }
    // Line breaks go without a trace; blanks stay part of the words, so
    // "Pass = p0" has the keyword "Pass " and does not parse.
    std::string source(text);
    source.erase(std::remove_if(source.begin(), source.end(), [](char c) { return c == '\r' || c == '\n'; }),
                 source.end());

    const uint32_t userCommandCount = engine->GetUserDefinedCommandCount();

    std::vector<SmartPtr<CDXSASScriptCommand>> commands;
    // Empty statements give no token, so "Pass=p0;;" holds one command. Text of nothing but
    // semicolons and line breaks gives a script without commands, which is no error.
    for (const std::string& statementText : SplitDXSASTokens(source, ';')) {
        SDXSASStatement statement;
        if (!ParseDXSASStatement(statementText, statement)) {
            return nullptr;
        }
        int32_t type = GetDXSASCommandTypeFromString(statement.keyword.c_str());
        // The first registered command of that name, in registration order.
        uint32_t userCommand = 0;
        // Built-in keywords come first: a registered command that shares a built-in's name is not
        // reached by this search. Upper and lower case count as equal in the comparison.
        if (type == DXSAS_COMMAND_UNKNOWN) {
            for (; userCommand < userCommandCount; ++userCommand) {
                const char* name = engine->GetUserDefinedCommandNameByIndex(userCommand);
                if (name != nullptr && strcasecmp(name, statement.keyword.c_str()) == 0) {
                    type = DXSAS_COMMAND_USER_DEFINED;
                    break;
                }
            }
        }
        // Only traced. Whether the statement voids the script depends on what
        // CreateDXSASScriptCommand returns for this type: null ends the parse below.
        if (type == DXSAS_COMMAND_UNKNOWN) {
            DXSASDebugTrace("CDXSASScriptInterpreter WARNING: Unknown command type: %s", statement.keyword.c_str());
        }
        SmartPtr<CDXSASScriptCommand> command;
        command.Attach(CreateDXSASScriptCommand(type, wrapper, statement.keyword.c_str(), techniqueIndex));
        if (!command) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to allocate new command handler: out of memory or "
                            "unrecognized command type");
            return nullptr;
        }
        command->SetSelector(statement.selector);
        command->SetOptions(statement.options);
        command->SetIndex(statement.index);
        // The cast relies on the factory making a CDXSASScriptUserDefined for this type.
        // userCommand still holds the index at which the search stopped, so both functions come
        // from the registration whose name matched.
        if (type == DXSAS_COMMAND_USER_DEFINED) {
            static_cast<CDXSASScriptUserDefined*>(command.Get())
                ->SetFunctions(engine->GetUserDefinedCommandUpdateFunctionByIndex(userCommand),
                               engine->GetUserDefinedCommandExecuteFunctionByIndex(userCommand));
        }
        command->SetNeedsUpdate(1);
        commands.push_back(command);
    }
    script->SetCommands(commands);
    return script.Detach();
}

void CDXSASScriptInterpreter::ClearEffectStack()
{
    m_EffectStack.clear();
}

CDXSASEffect* CDXSASScriptInterpreter::GetEffectAt(int32_t position) const
{
    if (position < 0 || size_t(position) >= m_EffectStack.size()) {
        return nullptr;
    }
    CDXSASEffect* effect = m_EffectStack[size_t(position)].Get();
    if (effect != nullptr) {
        effect->AddRef();
    }
    return effect;
}

void CDXSASScriptInterpreter::BuildEffectStack(CDXSASEngine* engine)
{
    // Comes before the engine test, so a call without an engine leaves an empty stack and not the
    // effects of the run before.
    ClearEffectStack();
    if (engine == nullptr) {
        return;
    }
    const uint32_t count = engine->GetEffectCount();
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(engine->GetEffectByIndex(i));
        if (!effect || !effect->IsEnabled()) {
            continue;
        }
        const int32_t scriptClass = effect->GetScriptClass();
        if (scriptClass == CDXSASScript::CLASS_SCENE || scriptClass == CDXSASScript::CLASS_SCENEOROBJECT) {
            // The entry holds a reference of its own, which keeps the effect alive until the stack
            // is next cleared.
            m_EffectStack.push_back(effect);
        }
    }
}

int CDXSASScriptInterpreter::RunScript(IScene* scene, CDXSASEngine* engine)
{
    if (scene == nullptr) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: scene was NULL in RunScript");
        return 0;
    }
    if (engine == nullptr) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: RunScript failed because DXSAS Engine was NULL");
        return 0;
    }
    BuildEffectStack(engine);
    if (m_EffectStack.empty()) {
        return 0;
    }
    // The last effect in the engine's order starts the run. With A, B and C on the stack, C starts
    // at position 2, and "ScriptExternal" leads on to B at 1 and A at 0.
    SmartPtr<CDXSASEffect> top = m_EffectStack.back();
    if (!top) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Top of effect stack was NULL");
        return 0;
    }
    engine->ResetTargets();
    engine->PreEffectRender(scene, top.Get());

    SmartPtr<CDXSASScriptInstructionPointer> pointer;
    pointer.Attach(CreateDXSASScriptInstructionPointer());
    if (!pointer) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to allocate new instruction pointer - Out of memory");
        return 0;
    }
    SmartPtr<CDXSASScript> script;
    script.Attach(top->GetGlobalScript());
    if (!script) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to get global script for first DXSAS effect in "
                        "RunScript");
        return 0;
    }
    pointer->m_EffectPosition = int32_t(m_EffectStack.size()) - 1;
    pointer->SetScript(script.Get());
    // A level left over from a run that was cut short must not run again.
    m_CallStack.clear();
    // The flag stays set after a run that hit the limit. Left standing, it would end this run
    // after the first command executed.
    m_DepthExceeded = false;
    m_CallStack.push_front(pointer);
    // The result is dropped on purpose of the flow below: a script that stops half way still needs
    // its targets reset and its run ended, and it counts as started.
    ExecuteScript(scene, engine);

    engine->ResetTargets();
    engine->EndRun();
    return 1;
}

int CDXSASScriptInterpreter::ExecuteScript(IScene* scene, CDXSASEngine* engine)
{
    if (scene == nullptr) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Scene was NULL in ExecuteScript");
        return 0;
    }
    if (engine == nullptr) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: DXSAS engine was NULL in ExecuteScript");
        return 0;
    }
    if (m_CallStack.empty() || !m_CallStack.front()) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to get valid instruction pointer from call stack in "
                        "ExecuteScript");
        return 0;
    }
    // Declared before the guard and so destroyed after it: the level is still alive when the guard
    // compares and pops it.
    const SmartPtr<CDXSASScriptInstructionPointer> pointer = m_CallStack.front();
    // The level leaves the stack however it ends, so a failure deep in the
    // chain never leaves levels behind for the next run.
    struct SPopLevel
    {
        std::deque<SmartPtr<CDXSASScriptInstructionPointer>>& stack;
        CDXSASScriptInstructionPointer* level;
        ~SPopLevel()
        {
            // Nested levels have popped themselves by now, so the front is normally this level;
            // the comparison keeps the guard from removing another one.
            if (!stack.empty() && stack.front().Get() == level) {
                stack.pop_front();
            }
        }
    } pop{m_CallStack, pointer.Get()};

    const int32_t position = pointer->m_EffectPosition;
    if (position < 0 || size_t(position) >= m_EffectStack.size()) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to get DXSAS effect at position %d - out of bounds",
                        position);
        return 0;
    }
    SmartPtr<CDXSASEffect> effect;
    effect.Attach(GetEffectAt(position));
    if (!effect) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to get valid DXSAS effect at position %d from effect "
                        "stack in ExecuteScript",
                        position);
        return 0;
    }
    SmartPtr<CEffectWrapper> wrapper;
    wrapper.Attach(effect->GetEffectWrapper());
    if (!wrapper) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to get effect from effect wrapper in ExecuteScript");
        return 0;
    }
    // The level holds plain references. The smart pointers above keep the three objects alive for
    // as long as the loop uses them.
    const SDXSASLevel level{*pointer, *effect, *wrapper};
    while (pointer->m_Instruction < pointer->GetCommandCount()) {
        const SmartPtr<CDXSASScriptCommand> command = pointer->PeekCommand(pointer->m_Instruction);
        if (!command) {
            DXSASLogMessage("DXSASScriptInterpreter ERROR: Failed to get current instruction %d from instruction "
                            "pointer in ExecuteScript",
                            pointer->m_Instruction);
            return 0;
        }
        // Advanced first: a loop's end sets the next command to run itself.
        ++pointer->m_Instruction;
        // Runs for the commands of a skipped loop body too, so one that cannot be resolved there
        // still stops the level.
        if (!command->Update()) {
            DXSASLogMessage("CDXSASScriptInterpreter ERROR: Failed to update command handler in ExecuteScript");
            return 0;
        }
        // A loop whose count ran out (or was 0) skips its body up to its end.
        if (pointer->m_LoopStart != CDXSASScriptInstructionPointer::NO_LOOP && pointer->m_LoopRemaining == 0 &&
            command->GetType() != DXSAS_COMMAND_LOOPEND) {
            continue;
        }
        // The flag is tested beside the result because the nesting commands answer 1 even when
        // their nested level failed. Only the flag carries a depth stop up through the levels.
        if (!ExecuteCommand(scene, engine, level, *command) || m_DepthExceeded) {
            return 0;
        }
    }
    return 1;
}

int CDXSASScriptInterpreter::RunNestedLevel(IScene* scene, CDXSASEngine* engine,
                                            CDXSASScriptInstructionPointer* pointer, const char* command)
{
    // Tested before the push, so at most 32 levels exist at once: the global script that starts
    // the run and 31 nested ones.
    if (m_CallStack.size() >= MAX_CALL_DEPTH) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Scripts nest deeper than %u levels at a %s command; the run "
                        "stops here",
                        unsigned(MAX_CALL_DEPTH), command);
        m_DepthExceeded = true;
        return 0;
    }
    // The stack takes its own reference beside the caller's. No pop is needed here: scene and
    // engine were tested by the ExecuteScript that led here, so the new call reaches its guard,
    // which removes the level.
    m_CallStack.push_front(SmartPtr<CDXSASScriptInstructionPointer>(pointer));
    return ExecuteScript(scene, engine);
}
