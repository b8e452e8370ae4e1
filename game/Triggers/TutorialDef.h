#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// One tutorial lesson (XML element "Tutorial", type id 175): the lore-book
// page (title, text, movie, picture), the small popup (text, picture,
// priority, anchor and offsets), the trigger name that opens it and an
// optional line for the turn report. The tutorial list (TutorialDefList.h)
// holds every lesson; the lore book, its help index and the popup look them
// up there.
//
// Threads: filled by one loading thread, then read only.
class CTutorialDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Tutorial";
    static constexpr int32_t TYPE_ID = 175;

    // The image versions that added fields: streams at or below them end
    // before those fields, which keep their defaults.
    static constexpr int32_t POPUP_TEXTS_AFTER_VERSION = 38;
    static constexpr int32_t POPUP_PLACEMENT_FROM_VERSION = 76;
    static constexpr int32_t REPORT_TEXT_AFTER_VERSION = 81;

    CTutorialDef();
    ~CTutorialDef() override;

    // After the base: Title, TutorialText, Movie, Image, TutorialTrigger,
    // PopupText, PopupImage, ReportItemText, then PopupPriority (int32),
    // PopupPositionOrigin (text), PopupXOffset, PopupYOffset,
    // ShouldPopupSlideIn, PopupSlideXOffset, PopupSlideYOffset (int32).
    // Load reads the fields the stream's version holds (see the constants);
    // 1 when read whole, 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // The table's tags and "InternalName" in any letter case; 1 for those,
    // 0 for any other tag (or a null one).
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Not written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // ClearTexts: a reload fills the texts again, the numbers stay.
    void ClearData() override;

    // Empties the seven texts and the report item text; the priority, the
    // anchor and the offsets keep their values.
    void ClearTexts();

    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetTutorialText() const { return m_TutorialText; }
    const std::string& GetMovie() const { return m_Movie; }
    const std::string& GetImage() const { return m_Image; }
    const std::string& GetTutorialTrigger() const { return m_TutorialTrigger; }
    const std::string& GetPopupText() const { return m_PopupText; }
    const std::string& GetPopupImage() const { return m_PopupImage; }
    const std::string& GetReportItemText() const { return m_ReportItemText; }
    // 1 shows the popup at once, ahead of those waiting; any other value
    // waits its turn.
    int32_t GetPopupPriority() const { return m_PopupPriority; }
    // The screen position the popup offsets count from ("LOWER_RIGHT").
    const std::string& GetPopupPositionOrigin() const { return m_PopupPositionOrigin; }
    int32_t GetPopupXOffset() const { return m_PopupXOffset; }
    int32_t GetPopupYOffset() const { return m_PopupYOffset; }
    int32_t GetShouldPopupSlideIn() const { return m_ShouldPopupSlideIn; }
    int32_t GetPopupSlideXOffset() const { return m_PopupSlideXOffset; }
    int32_t GetPopupSlideYOffset() const { return m_PopupSlideYOffset; }

    // The position in the list when the def was created by name; -1 for one
    // read from the image.
    int32_t GetListIndex() const { return m_ListIndex; }
    void SetListIndex(int32_t index) { m_ListIndex = index; }

private:
    std::string m_Title;
    std::string m_TutorialText;
    std::string m_Movie;
    std::string m_Image;
    std::string m_TutorialTrigger;   // compared exactly (letter case counts)
    std::string m_PopupText;
    std::string m_PopupImage;
    std::string m_ReportItemText;
    int32_t m_PopupPriority = 5;
    std::string m_PopupPositionOrigin = "LOWER_RIGHT";
    int32_t m_PopupXOffset = -252;
    int32_t m_PopupYOffset = -336;
    int32_t m_ShouldPopupSlideIn = 0;
    int32_t m_PopupSlideXOffset = 0;
    int32_t m_PopupSlideYOffset = 0;
    int32_t m_ListIndex = -1;
};
