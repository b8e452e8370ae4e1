#include "engine/DXSasEngine/DXSASScriptInterpreter.h"

#include "engine/Core/Hash.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASScriptCommands.h"
#include "engine/DXSasEngine/DXSASScriptInstructionPointer.h"
#include "engine/DXSasEngine/DXSASUtility.h"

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
    if (!parts.empty()) {
        statement.keyword = parts.front();
        // Of A=B=C the last part is the value.
        if (parts.size() > 1) {
            value = parts.back();
        }
    }
    SplitDXSASIndexSuffix(statement.keyword, statement.index);

    const std::vector<std::string> choice = SplitDXSASTokens(value, '?');
    std::string selector = choice.empty() ? std::string() : choice.front();
    for (size_t i = 1; i < choice.size(); ++i) {
        for (std::string& option : SplitDXSASTokens(choice[i], ':')) {
            statement.options.push_back(std::move(option));
        }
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

    std::vector<SmartPtr<CDXSASScriptCommand>> commands;
    for (const std::string& statementText : SplitDXSASTokens(source, ';')) {
        SDXSASStatement statement;
        if (!ParseDXSASStatement(statementText, statement)) {
            return nullptr;
        }
        int32_t type = GetDXSASCommandTypeFromString(statement.keyword.c_str());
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
