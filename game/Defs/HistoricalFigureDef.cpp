/*
 * Stores the historical figures' texts and rank score, reads and writes them as archive records or
 * named text fields, and looks figures up through the registry. The figures have no list of their
 * own here: GetAllHistoricalFigureDefs asks the registry for the list under TAG, and
 * FindHistoricalFigureDef searches what that returns.
 */
#include "game/Defs/HistoricalFigureDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/IDataDefTypeList.h"

#include <cstring>
#include <new>

CHistoricalFigureDef::CHistoricalFigureDef()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

int CHistoricalFigureDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Read into locals and swapped in after a single error check, so a record cut short leaves
    // these four fields as they were. The reads must keep the order in which Save writes.
    std::string displayName;
    std::string portrait;
    std::string backstory;
    archive->ReadString(displayName);
    archive->ReadString(portrait);
    archive->ReadString(backstory);
    const int32_t rankScore = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    m_DisplayName.swap(displayName);
    m_Portrait.swap(portrait);
    m_Backstory.swap(backstory);
    m_RankScore = rankScore;
    return 1;
}

int CHistoricalFigureDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CDataDefObject::Save(archive);
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Portrait);
    archive->WriteString(m_Backstory);
    archive->WriteInt32(m_RankScore);
    // A failed write anywhere in the record shows up here, in the archive's error state.
    return archive->HasError() ? 0 : 1;
}

int CHistoricalFigureDef::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    if (std::strcmp(name, "DisplayName") == 0) {
        m_DisplayName = value;
    } else if (std::strcmp(name, "Portrait") == 0) {
        m_Portrait = value;
    } else if (std::strcmp(name, "Backstory") == 0) {
        m_Backstory = value;
    } else if (std::strcmp(name, "RankScore") == 0) {
        m_RankScore = ParseDefInt(value);
    } else {
        return 0;
    }
    return 1;
}

// Leaves the internal name alone, so the figure can still be found by it.
void CHistoricalFigureDef::ClearData()
{
    m_DisplayName.clear();
    m_Portrait.clear();
    m_Backstory.clear();
    m_RankScore = 0;
}

CDataDefObject* CreateHistoricalFigureDef()
{
    return new (std::nothrow) CHistoricalFigureDef();
}

CHistoricalFigureDef* FindHistoricalFigureDef(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    std::vector<CHistoricalFigureDef*> figures;
    GetAllHistoricalFigureDefs(figures);
    CHistoricalFigureDef* found = nullptr;
    for (CHistoricalFigureDef* figure : figures) {
        // Every figure arrives with a reference. The first match keeps its own for the caller and
        // all others are released, including a later figure of the same name.
        if (found == nullptr && std::strcmp(figure->GetInternalName(), name) == 0) {
            found = figure;
        } else {
            figure->Release();
        }
    }
    return found;
}

void GetAllHistoricalFigureDefs(std::vector<CHistoricalFigureDef*>& out)
{
    IDataDefTypeList* list = GetDataDefTypeListByTag(CHistoricalFigureDef::TAG);
    // Without a registered list, out stays as it was and a search by name finds nothing.
    if (list == nullptr) {
        return;
    }
    std::vector<CDataDefObject*> definitions;
    list->CollectDefinitions(definitions);
    for (CDataDefObject* definition : definitions) {
        if (CHistoricalFigureDef* figure = dynamic_cast<CHistoricalFigureDef*>(definition)) {
            // The collected pointers are only borrowed, so each figure handed on needs a reference
            // of its own.
            figure->AddRef();
            out.push_back(figure);
        }
    }
}
