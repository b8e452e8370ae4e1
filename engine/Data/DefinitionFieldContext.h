#pragma once

#include <string>

// The field the definition reader is handing to a definition now: its file
// and tag, so that the number readers can say which value they could not take.
// A scope sets it for one SetField call; scopes nest (the previous field comes
// back when one ends).
//
// Threads: each thread has its own (the loading threads read files apart).
class CDefinitionFieldScope
{
public:
    // file is the pooled source path; tag must outlive the scope.
    CDefinitionFieldScope(const std::string& file, const char* tag);
    ~CDefinitionFieldScope();

    CDefinitionFieldScope(const CDefinitionFieldScope&) = delete;
    CDefinitionFieldScope& operator=(const CDefinitionFieldScope&) = delete;

private:
    const std::string* m_PreviousFile;
    const char* m_PreviousTag;
};

// While a field is being read: logs "WARNING: <file>: <tag> '<value>' <problem>;
// the field keeps its default". Outside a field (a number read from anything
// but a definition file) nothing is logged.
void ReportBadDefinitionValue(const char* value, const char* problem);
