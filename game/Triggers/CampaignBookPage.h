#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>
#include <vector>

class CObjectiveDef;

// One page of a campaign book (element "StoryBookPage", type id 145):
// three headers, a body, a picture, a sound and the scenario's objectives,
// required and optional. The book holds its pages; a trigger never runs a
// page.
//
// Threads: filled while the trigger file or a saved game is read, then read
// only, on the game thread.
class COpenCampaignBookPage : public CGameTriggerResult
{
public:
    static constexpr const char* TAG = "StoryBookPage";
    static constexpr int32_t TYPE_ID = 145;
    // Saved pages carry "Sound" after this version.
    static constexpr int32_t LAST_VERSION_WITHOUT_SOUND = 146;

    COpenCampaignBookPage();
    ~COpenCampaignBookPage() override;

    // The six texts, then a count and each objective, then a count and each
    // optional objective. Load answers 0 for a stream cut short, a hostile
    // count or an objective it cannot read.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // An "Objective" child, one reference for the reader.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Keeps an objective (optional ones sort out at the end of loading); 0
    // for anything else.
    int AddChild(CDataDefObject* child) override;
    // "InternalName" and the six texts, letter case ignored.
    int SetField(const char* name, const char* value) override;
    // The objectives marked optional move, in order, to the end of the
    // optional list.
    int OnEndLoadData() override;
    // The page's own element: "InternalName", the texts, then each objective
    // (required first) as an "Objective" element.
    void WritePageXML(CXMLFileCreator& writer, pugi::xml_node parent) const;

    void SetMediumHeaderText(const std::string& text) { m_MediumHeaderText = text; }
    void SetSmallHeaderText(const std::string& text) { m_SmallHeaderText = text; }
    void SetBodyText(const std::string& text) { m_BodyText = text; }
    void SetImagePath(const std::string& text) { m_ImagePath = text; }
    const std::string& GetLargeHeaderText() const { return m_LargeHeaderText; }
    const std::string& GetMediumHeaderText() const { return m_MediumHeaderText; }
    const std::string& GetSmallHeaderText() const { return m_SmallHeaderText; }
    const std::string& GetBodyText() const { return m_BodyText; }
    const std::string& GetImagePath() const { return m_ImagePath; }
    const std::string& GetSound() const { return m_Sound; }
    // Append the objectives to the list, a reference each.
    void GetObjectives(std::vector<CObjectiveDef*>& out) const;
    void GetOptionalObjectives(std::vector<CObjectiveDef*>& out) const;

private:
    std::string* FindText(const char* name);

    std::string m_LargeHeaderText;
    std::string m_MediumHeaderText;
    std::string m_SmallHeaderText;
    std::string m_BodyText;
    std::string m_ImagePath;
    std::string m_Sound;
    std::vector<CObjectiveDef*> m_Objectives;            // one reference each
    std::vector<CObjectiveDef*> m_OptionalObjectives;    // one reference each
};
