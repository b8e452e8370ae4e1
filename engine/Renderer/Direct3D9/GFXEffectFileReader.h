#pragma once

#include "engine/Renderer/Direct3D9/GFXEffectFileData.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <string>

class IGFXEffectInclude;

// Reads the effect file format (docs/effects.md): an XML document of
// parameters, GLSL shaders and techniques with passes, including further
// files through an include handler.
//
// Strict and bounded: a malformed document, a value that does not fit its
// parameter, an unknown type, state or shader name, a name that would leave
// the data folders or includes nested deeper than MAX_INCLUDE_DEPTH fail the
// read with one "ERROR: Effect file <file> line <n>: ..." line and no data
// (or, with SetLogErrors(false), only GetErrors' "<file>(<n>): ..." for a
// caller that reports it itself); unknown elements and attributes are
// skipped with a "WARNING: " line.
//
// Threads: one reader a thread.
class CGFXEffectFileReader
{
public:
    static constexpr uint32_t MAX_INCLUDE_DEPTH = 8;
    static constexpr uint32_t MAX_INCLUDES = 64;
    static constexpr size_t MAX_FILE_BYTES = 4u << 20;
    // Values left unset in the file are zeros the reader makes: bounded in
    // all, so a short file cannot ask for gigabytes.
    static constexpr size_t MAX_VALUE_WORDS = 4u << 20;

    // include may be null: included names are then read beside the including
    // file. The handler is borrowed for the read only.
    explicit CGFXEffectFileReader(IGFXEffectInclude* include) : m_Include(include) {}

    // S_OK and data filled, or E_FAIL (logged) with data empty.
    HRESULT ReadFile(const char* fileName, SGFXEffectFileData& data);
    // The same over text in memory; name is used for messages and as the
    // folder includes are read from without a handler.
    HRESULT ReadText(const char* text, size_t length, const char* name, SGFXEffectFileData& data);

    // A name an effect file may give: relative, without "..", a drive or a
    // root, so that joined to a data folder it stays inside.
    static bool IsIncludeNameAllowed(const std::string& name);

    void SetLogErrors(bool log) { m_LogErrors = log; }
    // The fault that failed the last read, as "<file>(<line>): <text>"; "" after a success.
    const std::string& GetErrors() const { return m_Errors; }
    // Counts words of values against MAX_VALUE_WORDS; false once beyond.
    bool ReserveValueWords(size_t count);
    // Records the first fault of a read (later ones follow from it).
    void ReportError(const std::string& fileName, uint32_t line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

private:
    struct SContext;

    HRESULT ReadDocument(const char* text, size_t length, const std::string& name, uint32_t depth,
                         SGFXEffectFileData& data, SContext& context);
    // The bytes of an included file, through the handler or beside parentName.
    HRESULT OpenInclude(const std::string& includeName, const std::string& parentName, const char* parentText,
                        std::string& contents);
    // Replaces each '#include "name"' line of a GLSL source by the named
    // file's text, recursively up to the depth bound.
    HRESULT ExpandSource(std::string& source, const std::string& fileName, uint32_t line, uint32_t depth);

    IGFXEffectInclude* m_Include = nullptr;
    uint32_t m_IncludeCount = 0;
    size_t m_ValueWords = 0;
    bool m_LogErrors = true;
    bool m_Failed = false;
    std::string m_Errors;
};
