/*
 * Turns script keywords into command types and works out which of a command's options applies at
 * the moment. SetOptions stores the option texts beside their hashes; EvaluateChoice reads the
 * selector parameter from the effect, turns its value into an option number and returns that text
 * and hash, which a subclass's Update then looks up. EvaluateChoice pays no heed to the
 * needs-update mark and reads the parameter anew on each call, so how often a selector is followed
 * is up to the calling Update.
 */
#include "engine/DXSasEngine/DXSASScriptCommand.h"

#include "engine/Core/Hash.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// In type order: a keyword's place is its type.
const char* const DXSAS_COMMAND_KEYWORDS[] = {
    "LoopByType",    "LoopByCount",   "LoopGetCount",    "LoopGetIndex",    "LoopUpdate",
    "LoopEnd",       "RenderColorTarget", "RenderDepthStencilTarget", "RenderPort", "Technique",
    "Pass",          "Draw",          "ScriptSignature", "ScriptExternal",  "Clear",
    "ClearSetColor", "ClearSetDepth", "ClearSetStencil", "GeometryList",    "Hint",
};
// Stops the build when a keyword is added without its type or the other way round. It checks the
// count only, so the order still has to be kept by hand.
static_assert(sizeof(DXSAS_COMMAND_KEYWORDS) / sizeof(DXSAS_COMMAND_KEYWORDS[0]) == DXSAS_COMMAND_UNKNOWN);

// The option number a selector's value picks, or -1 (logged) when the value
// names no option: at or above the count, or below 0. A negative value
// would otherwise index before the options.
int32_t PickDXSASOption(double value, size_t optionCount, const char* parameterName)
{
    // NaN needs its own test: it compares false with everything, so it would pass both range
    // checks and reach the integer cast, which is undefined for it. A value of -0.5 is refused
    // here too, rather than cut to option 0.
    if (std::isnan(value) || value < 0.0) {
        DXSASLogMessage("CDXSASScriptCommand ERROR: Selector for parameter %s is negative. No option chosen.",
                        parameterName);
        return -1;
    }
    // Compared before the fraction is dropped: with 3 options, 2.9 passes and picks option 2,
    // while 3.0 is refused.
    if (value >= double(optionCount)) {
        DXSASLogMessage("CDXSASScriptCommand ERROR: Integer selector for parameter %s is too large. Not enough "
                        "arguments.",
                        parameterName);
        return -1;
    }
    return int32_t(value);
}
} // namespace

int32_t GetDXSASCommandTypeFromString(const char* keyword)
{
    if (keyword == nullptr) {
        return DXSAS_COMMAND_UNKNOWN;
    }
    // The place in the table is the result: "pass" matches the entry at place 10, which is
    // DXSAS_COMMAND_PASS.
    for (int32_t type = 0; type < DXSAS_COMMAND_UNKNOWN; ++type) {
        if (strcasecmp(keyword, DXSAS_COMMAND_KEYWORDS[type]) == 0) {
            return type;
        }
    }
    return DXSAS_COMMAND_UNKNOWN;
}

bool SplitDXSASIndexSuffix(std::string& word, int32_t& index)
{
    const size_t digit = word.find_first_of("0123456789");
    if (digit == std::string::npos) {
        return false;
    }
    // Decimal digits only: what follows them (a fraction, letters) is
    // dropped, and a run too long for 32 bits is held at the limit instead
    // of wrapping.
    int64_t value = 0;
    for (size_t i = digit; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        // Clamping at each digit keeps the next value * 10 + 9 near 2.1e10 at most, so 64 bits
        // suffice for a run of any length.
        value = std::min<int64_t>(value * 10 + (word[i] - '0'), INT32_MAX);
    }
    index = int32_t(value);
    // Everything from the first digit on goes, not just the digits: "Target12.5" leaves "Target"
    // with index 12.
    word.erase(digit);
    return true;
}

CDXSASScriptCommand::CDXSASScriptCommand(int32_t type, CEffectWrapper* wrapper) : m_Type(type), m_EffectWrapper(wrapper)
{
    if (wrapper == nullptr) {
        DXSASDebugTrace("CDXSASScriptCommand WARNING: NULL Effect Wrapper passed to constructor");
    }
}

CDXSASScriptCommand::~CDXSASScriptCommand() = default;

int CDXSASScriptCommand::Update()
{
    return 1;
}

int CDXSASScriptCommand::EvaluateChoice(std::string& text, uint32_t& hash) const
{
    // -1 asks the other overload not to split, so a name such as "p0" comes back whole.
    int32_t index = -1;
    return EvaluateChoice(index, text, hash);
}

int CDXSASScriptCommand::EvaluateChoice(int32_t& index, std::string& text, uint32_t& hash) const
{
    // Cleared before the first check, so every failure leaves the text empty; some Updates go by
    // that instead of the result. The hash is not written on failure.
    text.clear();
    if (m_Options.empty() || m_OptionHashes.empty() || !m_EffectWrapper) {
        return 0;
    }
    size_t chosen = 0;
    if (!m_Selector.empty()) {
        SmartPtr<IGFXEffect> effect = TakeEffect();
        if (!effect) {
            DXSASLogMessage("CDXSASScriptCommand ERROR: EvaluateChoice failed to get effect from effect wrapper");
            return 0;
        }
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameterByName(m_Selector.c_str()));
        if (parameter) {
            GFXParameterDesc description;
            if (FAILED(effect->GetParameterDesc(parameter.Get(), &description))) {
                DXSASLogMessage("CDXSASScriptCommand ERROR: Failed to get parameter description");
                return 0;
            }
            const char* name = description.name.c_str();
            int32_t picked = -1;
            switch (description.type) {
            case GFXPT_BOOL: {
                int32_t value = 0;
                if (FAILED(parameter->GetBool(&value))) {
                    DXSASLogMessage("CDXSASScriptCommand ERROR: EvaluateChoice failed to get bool value for "
                                    "parameter: %s",
                                    name);
                    return 0;
                }
                if (m_Options.size() != 2) {
                    DXSASLogMessage("CDXSASScriptCommand ERROR: Bool selector for parameter %s must have 2 arguments",
                                    name);
                    return 0;
                }
                // True takes the first option, as in "Wide?p1:p0", where true gives p1 and false
                // p0. An int selector runs the other way: 0 gives p1 and 1 gives p0.
                picked = value != 0 ? 0 : 1;
                break;
            }
            case GFXPT_INT: {
                int32_t value = 0;
                if (FAILED(parameter->GetInt(&value))) {
                    DXSASLogMessage("CDXSASScriptCommand ERROR: EvaluateChoice failed to get int value for "
                                    "parameter: %s",
                                    name);
                    return 0;
                }
                // A double holds every 32-bit integer exactly, so ints and floats can share one
                // range check.
                picked = PickDXSASOption(double(value), m_Options.size(), name);
                break;
            }
            case GFXPT_FLOAT: {
                float value = 0.0f;
                if (FAILED(parameter->GetFloat(&value))) {
                    DXSASLogMessage("CDXSASScriptCommand ERROR: EvaluateChoice failed to get float value for "
                                    "parameter %s",
                                    name);
                    return 0;
                }
                picked = PickDXSASOption(double(value), m_Options.size(), name);
                break;
            }
            default:
                DXSASLogMessage("CDXSASScriptCommand ERROR: Parameter %s has unknown type in EvaluateChoice", name);
                return 0;
            }
            // PickDXSASOption has already logged the reason.
            if (picked < 0) {
                return 0;
            }
            chosen = size_t(picked);
        } else {
            DXSASDebugTrace("CDXSASScriptCommand WARNING: EvaluateChoice could not find parameter %s. Using first "
                            "option %s",
                            m_Selector.c_str(), m_Options[0].c_str());
        }
    }
    if (chosen >= m_OptionHashes.size()) {
        return 0;
    }
    text = m_Options[chosen];
    hash = m_OptionHashes[chosen];
    // index is an input as well as a result: any value but -1 asks for the split. The hash stays
    // that of the whole option, "Color0" and not "Color".
    if (index != -1) {
        SplitDXSASIndexSuffix(text, index);
    }
    return 1;
}

void CDXSASScriptCommand::SetOptions(const std::vector<std::string>& options)
{
    m_Options = options;
    // Both lists are rebuilt together, so that one number picks a text and its own hash.
    m_OptionHashes.clear();
    m_OptionHashes.reserve(options.size());
    for (const std::string& option : options) {
        m_OptionHashes.push_back(HashName(option.c_str()));
    }
}

SmartPtr<IGFXEffect> CDXSASScriptCommand::TakeEffect() const
{
    SmartPtr<IGFXEffect> effect;
    if (m_EffectWrapper) {
        effect.Attach(m_EffectWrapper->GetEffectObject());
    }
    return effect;
}
