#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

class CObjectiveDef;

// The request of the campaign objectives popup (popup kind 80): the
// quest's name and picture, the objective shown (may be null) and two
// tiles, the objective's own (centred when the popup opens) and the quest
// location's (centred on Done); -1 is no tile.
//
// Ownership: reference-counted as every message record; one reference on
// the objective, so a definition made for the request lives as long as it.
// Threads: main thread.
class CQuestConditionMessageData : public CMessageData
{
public:
    // Null texts are empty; all four tile values start at -1.
    CQuestConditionMessageData(const char* title, CObjectiveDef* objective, const char* image);
    ~CQuestConditionMessageData() override;

    void SetTiles(int32_t firstX, int32_t firstY, int32_t secondX, int32_t secondY);

    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetImage() const { return m_Image; }
    // Borrowed: the record keeps it alive while it lives.
    CObjectiveDef* GetObjective() const { return m_Objective; }
    void GetFirstTile(int32_t& x, int32_t& y) const;
    void GetSecondTile(int32_t& x, int32_t& y) const;
    bool HasFirstTile() const { return m_FirstX != -1 && m_FirstY != -1; }

private:
    std::string m_Title;
    std::string m_Image;
    CObjectiveDef* m_Objective = nullptr;   // one reference
    int32_t m_FirstX = -1;
    int32_t m_FirstY = -1;
    int32_t m_SecondX = -1;
    int32_t m_SecondY = -1;
};
