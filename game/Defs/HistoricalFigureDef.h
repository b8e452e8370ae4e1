#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

// A famous person of the world's past ("HistoricalFigure", type id 178):
// the end-of-game rank window lists them and sets the player's score
// against their RankScore.
//
// Threads: filled by one loading thread, read-only afterwards.
class CHistoricalFigureDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "HistoricalFigure";
    static constexpr int32_t TYPE_ID = 178;

    CHistoricalFigureDef();

    // After the base: DisplayName, Portrait, Backstory, int32 RankScore.
    // Load replaces the fields only when the whole record was read.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "DisplayName", "Portrait", "Backstory", "RankScore" (exact letter
    // case). 0 for a null or empty tag or text, or another tag: an empty
    // text keeps the field as it was.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    // Empty texts and RankScore 0; the figure stays listed.
    void ClearData() override;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetPortrait() const { return m_Portrait; }
    const std::string& GetBackstory() const { return m_Backstory; }
    int32_t GetRankScore() const { return m_RankScore; }

private:
    std::string m_DisplayName;
    std::string m_Portrait;
    std::string m_Backstory;
    int32_t m_RankScore = 0;
};

// The registry's creator: a new figure without a reference.
CDataDefObject* CreateHistoricalFigureDef();
// Exact, case-sensitive compare of the internal name; a reference added,
// or null.
CHistoricalFigureDef* FindHistoricalFigureDef(const char* name);
// Appends every listed figure, each with a reference.
void GetAllHistoricalFigureDefs(std::vector<CHistoricalFigureDef*>& out);
