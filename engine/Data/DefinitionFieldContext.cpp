/*
 * A scope swaps its field into two thread-local pointers and puts the saved pair back when it
 * ends, so nested scopes must end innermost first.
 */
#include "engine/Data/DefinitionFieldContext.h"

#include "engine/Core/DebugLog.h"

namespace
{
thread_local const std::string* CurrentFile = nullptr;
thread_local const char* CurrentTag = nullptr;
} // namespace

CDefinitionFieldScope::CDefinitionFieldScope(const std::string& file, const char* tag)
    : m_PreviousFile(CurrentFile), m_PreviousTag(CurrentTag)
{
    CurrentFile = &file;
    CurrentTag = tag;
}

CDefinitionFieldScope::~CDefinitionFieldScope()
{
    CurrentFile = m_PreviousFile;
    CurrentTag = m_PreviousTag;
}

void ReportBadDefinitionValue(const char* value, const char* problem)
{
    // Outside any scope both pointers are null, so this test also guards the file dereference
    // below.
    if (CurrentTag == nullptr) {
        return;
    }
    DebugMessage("WARNING: %s: %s '%s' %s; the field keeps its default", CurrentFile->c_str(), CurrentTag,
                 value != nullptr ? value : "", problem);
}
