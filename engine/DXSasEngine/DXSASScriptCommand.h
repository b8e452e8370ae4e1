#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class CEffectWrapper;
class IGFXEffect;

// The command types of the script language, in the order of its keywords;
// a keyword that matches none is DXSAS_COMMAND_UNKNOWN, one that matches a
// command the engine's user registered is DXSAS_COMMAND_USER_DEFINED.
enum EDXSASCommandType : int32_t
{
    DXSAS_COMMAND_LOOPBYTYPE = 0,
    DXSAS_COMMAND_LOOPBYCOUNT = 1,
    DXSAS_COMMAND_LOOPGETCOUNT = 2,
    DXSAS_COMMAND_LOOPGETINDEX = 3,
    DXSAS_COMMAND_LOOPUPDATE = 4,
    DXSAS_COMMAND_LOOPEND = 5,
    DXSAS_COMMAND_RENDERCOLORTARGET = 6,
    DXSAS_COMMAND_RENDERDEPTHSTENCILTARGET = 7,
    DXSAS_COMMAND_RENDERPORT = 8,
    DXSAS_COMMAND_TECHNIQUE = 9,
    DXSAS_COMMAND_PASS = 10,
    DXSAS_COMMAND_DRAW = 11,
    DXSAS_COMMAND_SCRIPTSIGNATURE = 12,
    DXSAS_COMMAND_SCRIPTEXTERNAL = 13,
    DXSAS_COMMAND_CLEAR = 14,
    DXSAS_COMMAND_CLEARSETCOLOR = 15,
    DXSAS_COMMAND_CLEARSETDEPTH = 16,
    DXSAS_COMMAND_CLEARSETSTENCIL = 17,
    DXSAS_COMMAND_GEOMETRYLIST = 18,
    DXSAS_COMMAND_HINT = 19,
    DXSAS_COMMAND_UNKNOWN = 20,
    DXSAS_COMMAND_USER_DEFINED = 21,
};

// The type of a keyword compared without regard to case;
// DXSAS_COMMAND_UNKNOWN for a null keyword or one not in the language.
int32_t GetDXSASCommandTypeFromString(const char* keyword);

// The number a word ends in ("RenderColorTarget1", "Color0"): when the word
// holds a decimal digit, index becomes the value written from the first
// digit on (a fraction dropped, clamped to 32 bits), the word is cut before
// that digit, and the result is true. A word without a digit is left as it
// is: false.
bool SplitDXSASIndexSuffix(std::string& word, int32_t& index);

// One statement of an effect script ("Pass=Wide?p1:p0"). Update resolves
// its arguments against the effect the script belongs to; the interpreter
// then carries it out by its type. The options are what follows "=", the
// selector the effect parameter named before "?" that picks one of them.
//
// Most Updates resolve only while the needs-update mark is set and clear it,
// so an argument is looked up once; the effect marks its scripts again
// after a loop command wrote a parameter, so selectors see the new value.
//
// Made by CreateDXSASScriptCommand; graphics thread only.
class CDXSASScriptCommand : public CCoreRefCount
{
public:
    // wrapper may be null (the command then resolves nothing); it is kept
    // with a reference.
    CDXSASScriptCommand(int32_t type, CEffectWrapper* wrapper);
    // Releases the wrapper and what a subclass holds.
    ~CDXSASScriptCommand() override;
    CDXSASScriptCommand(const CDXSASScriptCommand&) = delete;
    CDXSASScriptCommand& operator=(const CDXSASScriptCommand&) = delete;

    // 1 when the arguments are resolved, 0 (logged) when not: the running
    // script level then fails. The base resolves nothing.
    virtual int Update();

    // The option the command stands for, and its name hash: without a
    // selector the first; with one, by the selector parameter's value (a
    // bool true the first of exactly two, false the second; an int, or a
    // float without its fraction, the option of that number). A selector
    // that names no parameter picks the first option. 1, or 0 (logged) with
    // the text empty: no options or wrapper, a value out of range (negative
    // included), a bool with other than two options, another type.
    int EvaluateChoice(std::string& text, uint32_t& hash) const;
    // The same; then, unless index is -1, a digit in the text splits it:
    // "Color0" gives "Color" and index 0.
    int EvaluateChoice(int32_t& index, std::string& text, uint32_t& hash) const;

    int32_t GetType() const { return m_Type; }
    int32_t GetIndex() const { return m_Index; }
    void SetIndex(int32_t index) { m_Index = index; }
    // Each option's hash is taken with it.
    void SetOptions(const std::vector<std::string>& options);
    const std::vector<std::string>& GetOptions() const { return m_Options; }
    void SetSelector(const std::string& selector) { m_Selector = selector; }
    const std::string& GetSelector() const { return m_Selector; }
    void SetNeedsUpdate(int needsUpdate) { m_NeedsUpdate = needsUpdate; }
    int NeedsUpdate() const { return m_NeedsUpdate; }
    // Borrowed: the command keeps it alive.
    CEffectWrapper* PeekEffectWrapper() const { return m_EffectWrapper.Get(); }

protected:
    // The wrapper's effect object with a reference; null without one.
    SmartPtr<IGFXEffect> TakeEffect() const;

private:
    int32_t m_Index = 0;
    int32_t m_Type;
    std::vector<std::string> m_Options;
    std::vector<uint32_t> m_OptionHashes;   // HashName of each option
    std::string m_Selector;
    SmartPtr<CEffectWrapper> m_EffectWrapper;
    int m_NeedsUpdate = 1;
};
