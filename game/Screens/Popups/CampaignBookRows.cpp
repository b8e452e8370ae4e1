/*
 * Builds the rows campaign book windows put in their lists and decides which rows a page gets. The
 * row constructors share one sequence: bind the control names, load the layout, take the back
 * object's size, set the text; a failed load ends it early and leaves the row unfilled. Body and
 * objective rows go through FitCampaignRowText, which grows the back and the row around the text.
 * AddCampaignNoteRows adds the headers before the body because the body's height limit can depend
 * on the room they take.
 */
#include "game/Screens/Popups/CampaignBookRows.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Triggers/CampaignBookPage.h"

#include <algorithm>

namespace
{
constexpr const char* CAMPAIGN_HEADER_TEXT_NAME = "Campaign_Note_Title_Text";
constexpr const char* CAMPAIGN_HEADER_BACK_NAME = "Campaign_Note_Title_Back";
constexpr const char* CAMPAIGN_BODY_TEXT_NAME = "Campaign_Note_Text";
constexpr const char* CAMPAIGN_BODY_BACK_NAME = "Campaign_Note_Text_Back";
constexpr const char* CAMPAIGN_OBJECTIVES_TITLE_NAME = "Campaign_Summary_Title";
constexpr const char* CAMPAIGN_OBJECTIVES_TITLE_BACK_NAME = "Campaign_Summary_Title_Back";
constexpr const char* CAMPAIGN_OBJECTIVE_ICON_NAME = "Campaign_Summary_Icon";
constexpr const char* CAMPAIGN_OBJECTIVE_TEXT_NAME = "Campaign_Summery_Text";
constexpr const char* CAMPAIGN_OBJECTIVE_BACK_NAME = "Campaign_Summary_Text_Back";

// Lets callers pass null on to code that needs a real string, such as the std::string built for
// m_Icon.
const char* CampaignRowText(const char* text)
{
    return text != nullptr ? text : "";
}

// The row takes its back's size; null without a back.
MWin* TakeCampaignRowBackSize(CCustomListBoxEntry& row, const char* backName)
{
    MWin* back = row.FindDescendantByName(backName);
    if (back != nullptr) {
        row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    return back;
}

// The formatted text fits what it holds (at most maxHeight, and at most
// maxRowHeight less the back's margin when that is above 0); the back grows
// by as much, never below its layout height, and the row with it.
void FitCampaignRowText(CCustomListBoxEntry& row, uint32_t control, const char* backName, int32_t maxHeight,
                        int32_t maxRowHeight, const char* text)
{
    // Sizing the row first gives it the layout's size even if the text control is missing and the
    // function returns early.
    MWin* back = TakeCampaignRowBackSize(row, backName);
    MWin* textControl = row.GetControl(control);
    if (textControl == nullptr) {
        return;
    }
    // Both heights are read before the text is set, while they are still the layout's. The margin
    // is the height of the back not taken by the text: a back of 60 around a text of 40 gives 20.
    const int32_t layoutHeight = back != nullptr ? back->GetHeight() : 0;
    const int32_t margin = back != nullptr ? layoutHeight - textControl->GetHeight() : 0;
    // With a margin of 20, a maxRowHeight of 300 holds the text to 280 instead of 1000. A
    // maxRowHeight of 30 would leave 10, which is raised to the layout's text height of 40.
    if (maxRowHeight > 0 && maxRowHeight - margin < maxHeight) {
        // At least one line's worth: the layout's own text height.
        maxHeight = std::max(maxRowHeight - margin, int32_t(textControl->GetHeight()));
    }
    // The fit mode and its limit are set before the text, and the control's height is read back
    // only after both.
    row.SetFormattedTextSizetoFit(control, true, maxHeight);
    row.SetFormattedText(control, CampaignRowText(text));
    if (back == nullptr) {
        return;
    }
    // With the margin of 20, a text fitted to 100 needs a back of 120; one fitted to 15 needs 35,
    // which is raised to the layout's 60.
    int32_t height = margin + textControl->GetHeight();
    if (height < layoutHeight) {
        height = layoutHeight;
    }
    // Only the height changes; width and position are passed back as they are. The row then copies
    // its size from the back, so the two agree.
    back->SetPositionAndSize(back->GetWidth(), height, back->GetX(), back->GetY(), true);
    row.SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
}
} // namespace

// The three header rows differ only in window name and layout file, so their layouts must all use
// the same text and back object names.
CCampaignScrollHeaderEntry::CCampaignScrollHeaderEntry(CCustomListBox* list, const char* windowName,
                                                       const char* layoutFile, const char* text)
    : CCustomListBoxEntry(list)
{
    SetName(windowName);
    SetControlName(CAMPAIGN_HEADER_TEXT_NAME, CONTROL_TEXT);
    if (FAILED(LoadRowLayout(layoutFile))) {
        return;
    }
    WarnMissingControls(windowName, &CAMPAIGN_HEADER_TEXT_NAME, 1);
    TakeCampaignRowBackSize(*this, CAMPAIGN_HEADER_BACK_NAME);
    if (GetControl(CONTROL_TEXT) != nullptr) {
        SetStaticText(CONTROL_TEXT, CampaignRowText(text));
    }
}

CCampaignScrollHeaderEntry::~CCampaignScrollHeaderEntry() = default;

CCampaignScrollLargeHeaderEntry::CCampaignScrollLargeHeaderEntry(CCustomListBox* list, const char* text)
    : CCampaignScrollHeaderEntry(list, "CampaignScrollLargeHeaderEntry", LAYOUT_FILE, text)
{
}

CCampaignScrollMediumHeaderEntry::CCampaignScrollMediumHeaderEntry(CCustomListBox* list, const char* text)
    : CCampaignScrollHeaderEntry(list, "CampaignScrollMediumHeaderEntry", LAYOUT_FILE, text)
{
}

CCampaignScrollSmallHeaderEntry::CCampaignScrollSmallHeaderEntry(CCustomListBox* list, const char* text)
    : CCampaignScrollHeaderEntry(list, "CampaignScrollSmallHeaderEntry", LAYOUT_FILE, text)
{
}

CCampaignScrollTextEntry::CCampaignScrollTextEntry(CCustomListBox* list, const char* text, int32_t maxRowHeight)
    : CCustomListBoxEntry(list)
{
    SetName("CampaignScrollTextEntry");
    SetControlName(CAMPAIGN_BODY_TEXT_NAME, CONTROL_TEXT);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CampaignScrollTextEntry", &CAMPAIGN_BODY_TEXT_NAME, 1);
    FitCampaignRowText(*this, CONTROL_TEXT, CAMPAIGN_BODY_BACK_NAME, MAX_TEXT_HEIGHT, maxRowHeight, text);
}

CCampaignScrollTextEntry::~CCampaignScrollTextEntry() = default;

CCampaignObjectivesHeaderEntry::CCampaignObjectivesHeaderEntry(CCustomListBox* list, const char* text)
    : CCustomListBoxEntry(list)
{
    SetName("CampaignObjectivesHeaderEntry");
    SetControlName(CAMPAIGN_OBJECTIVES_TITLE_NAME, CONTROL_TEXT);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CampaignObjectivesHeaderEntry", &CAMPAIGN_OBJECTIVES_TITLE_NAME, 1);
    TakeCampaignRowBackSize(*this, CAMPAIGN_OBJECTIVES_TITLE_BACK_NAME);
    if (GetControl(CONTROL_TEXT) != nullptr) {
        SetStaticText(CONTROL_TEXT, CampaignRowText(text));
    }
}

CCampaignObjectivesHeaderEntry::~CCampaignObjectivesHeaderEntry() = default;

// The icon name is kept as given, so GetIcon returns it even when the layout or the picture cannot
// be loaded.
CCampaignObjectivesTextEntry::CCampaignObjectivesTextEntry(CCustomListBox* list, const char* icon, const char* text)
    : CCustomListBoxEntry(list), m_Icon(CampaignRowText(icon))
{
    // Indexed by CONTROL_ICON and CONTROL_TEXT, so the order must follow those constants.
    static constexpr const char* NAMES[] = {CAMPAIGN_OBJECTIVE_ICON_NAME, CAMPAIGN_OBJECTIVE_TEXT_NAME};
    SetName("CampaignObjectivesTextEntry");
    SetControlName(NAMES[CONTROL_ICON], CONTROL_ICON);
    SetControlName(NAMES[CONTROL_TEXT], CONTROL_TEXT);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CampaignObjectivesTextEntry", NAMES, 2);
    const std::string picture = ResolveScreenPicture("CampaignObjectivesTextEntry", m_Icon);
    // A missing picture skips only the icon; the text below is still set and fitted.
    if (!picture.empty() && GetControl(CONTROL_ICON) != nullptr) {
        SetPictureFrame(CONTROL_ICON, picture.c_str(), true);
    }
    // The 0 means no limit on the whole row, so MAX_TEXT_HEIGHT alone bounds the text.
    FitCampaignRowText(*this, CONTROL_TEXT, CAMPAIGN_OBJECTIVE_BACK_NAME, MAX_TEXT_HEIGHT, 0, text);
}

CCampaignObjectivesTextEntry::~CCampaignObjectivesTextEntry() = default;

void AddCampaignNoteRows(CCustomListBox* list, const COpenCampaignBookPage* page, bool fitToList)
{
    if (list == nullptr || page == nullptr) {
        return;
    }
    if (!page->GetLargeHeaderText().empty()) {
        list->AddEntry(new CCampaignScrollLargeHeaderEntry(list, page->GetLargeHeaderText().c_str()), 0, false);
    }
    if (!page->GetMediumHeaderText().empty()) {
        list->AddEntry(new CCampaignScrollMediumHeaderEntry(list, page->GetMediumHeaderText().c_str()), 0, false);
    }
    if (!page->GetSmallHeaderText().empty()) {
        list->AddEntry(new CCampaignScrollSmallHeaderEntry(list, page->GetSmallHeaderText().c_str()), 0, false);
    }
    if (!page->GetBodyText().empty()) {
        int32_t maxRowHeight = 0;
        if (fitToList) {
            maxRowHeight = list->GetHeight();
            // Counts every row in the list, including those present before this call. A list 400
            // high with headers of 60 and 40 leaves 300 for the body.
            for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
                maxRowHeight -= list->GetEntry(i)->GetHeight();
            }
        }
        list->AddEntry(new CCampaignScrollTextEntry(list, page->GetBodyText().c_str(), maxRowHeight), 0, false);
    }
}

int32_t ClampCampaignBookPage(int32_t page, int32_t pageCount)
{
    // Tested first because an empty book has no valid page number. With 5 pages, page 0 becomes 1
    // and page 6 becomes 5.
    if (pageCount <= 0) {
        return 0;
    }
    if (page < 1) {
        return 1;
    }
    return page > pageCount ? pageCount : page;
}
