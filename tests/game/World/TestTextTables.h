#pragma once

#include "engine/GUI/StringTableManager.h"

#include <initializer_list>
#include <string>

// A test's string-table entries, read into the program's tables for the
// holder's lifetime. The tables start empty and are emptied again at the end,
// so that no entry reaches the next test (a sharded run keeps one process for
// many tests).
class CTestTextTables
{
public:
    CTestTextTables() { GetStringTableManager().Clear(); }
    // Lines as a ".str" file holds them: "[TABLEALIAS General]\n[Turn] Turn\n".
    explicit CTestTextTables(const std::string& text) : CTestTextTables() { Read(text); }
    ~CTestTextTables() { GetStringTableManager().Clear(); }
    CTestTextTables(const CTestTextTables&) = delete;
    CTestTextTables& operator=(const CTestTextTables&) = delete;

    void Read(const std::string& text) { GetStringTableManager().ReadText(text, "test string table"); }

    // The text is read as a ".str" entry is: blanks at its ends dropped,
    // "\n" a line break.
    void Set(const std::string& table, const std::string& key, const std::string& text)
    {
        Read("[TABLEALIAS " + table + "]\n[" + key + "] " + text + "\n");
    }

    // Each entry answers with its own key, so that a test sees which entry
    // the code chose.
    void SetKeysAsTexts(const std::string& table, std::initializer_list<const char*> keys)
    {
        std::string text = "[TABLEALIAS " + table + "]\n";
        for (const char* key : keys) {
            text += std::string("[") + key + "] " + key + "\n";
        }
        Read(text);
    }

    // Every entry gone, as before the tables are loaded.
    void Clear() { GetStringTableManager().Clear(); }
};
