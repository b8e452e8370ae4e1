/*
 * Builds one campaign row entirely in its constructor: the layout is loaded, the row takes the
 * back object's size, and the picture and name are filled in. Nothing refreshes the row later, so
 * a changed campaign needs a new one.
 */
#include "game/Screens/Popups/CampaignBookEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Triggers/CampaignDef.h"

namespace
{
constexpr const char* CAMPAIGN_ROW_NAMES[] = {"Load_Campaign_Book_Entry_Image", "Load_Campaign_Book_Entry_Name_Title"};
constexpr const char* CAMPAIGN_ROW_BACK_NAME = "Load_Campaign_Book_Entry_Back";
} // namespace

CCampaignBookEntryWnd::CCampaignBookEntryWnd(CCustomListBox* list, CCampaignDef* campaign)
    : CCustomListBoxEntry(list), m_Campaign(campaign)
{
    SetName("CampaignBookEntryWnd");
    SetControlName(CAMPAIGN_ROW_NAMES[CONTROL_IMAGE], CONTROL_IMAGE);
    SetControlName(CAMPAIGN_ROW_NAMES[CONTROL_NAME], CONTROL_NAME);
    // The campaign was stored before this point, so GetCampaign still answers for a row whose
    // layout failed to load.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CCampaignBookEntryWnd", CAMPAIGN_ROW_NAMES, 2);
    if (const MWin* back = FindDescendantByName(CAMPAIGN_ROW_BACK_NAME)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (m_Campaign == nullptr) {
        return;
    }
    const std::string* wide = m_Campaign->GetText("Image_Wide");
    const std::string picture = ResolveScreenPicture("CCampaignBookEntryWnd", wide != nullptr ? *wide : "");
    // An unresolved picture leaves the image control as it was, and the name is still set.
    if (!picture.empty() && GetControl(CONTROL_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_IMAGE, picture.c_str(), true);
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, m_Campaign->GetDisplayName().c_str());
    }
}

CCampaignBookEntryWnd::~CCampaignBookEntryWnd() = default;

// The added reference lets the caller keep the campaign after the row is gone; the caller has to
// release it.
CCampaignDef* CCampaignBookEntryWnd::GetCampaign() const
{
    if (m_Campaign != nullptr) {
        m_Campaign->AddRef();
    }
    return m_Campaign;
}
