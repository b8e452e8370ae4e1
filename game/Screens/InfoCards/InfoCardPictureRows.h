#pragma once

#include "game/Screens/InfoCards/InfoCardEntryWnd.h"

#include <cstdint>

class CCustomListBox;
class CMedallionBox;

// The picture rows of the info cards: an icon, a big icon, a medallion, the
// tint band behind a card's title and a divider line. The icon rows and the
// medallion are filled by the card through the edit-field operations on
// their controls (SetPictureFrame on control 1, the medallion box's
// setters).
//
// Threads: main thread.

// Line type 8: layout "screens/InfoCardIconEntryWnd.zudedo", controls 0
// "InfoCard_Grid_Image_Back" (its size) and 1 "InfoCard_Grid_Image_Icon".
class CInfoCardIconEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardIconEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;

    explicit CInfoCardIconEntryWnd(CCustomListBox* list);
    ~CInfoCardIconEntryWnd() override;

    // Picture 1 cleared.
    void Reset() override;
};

// Line type 9: layout "screens/InfoCardBigIconEntryWnd.zudedo", controls 0
// "InfoCard_Grid_Image_Big_Back" and 1 "InfoCard_Grid_Image_Big_Icon". With
// width or height -1 (the line factory) the row takes control 0's size;
// otherwise it is width x height at its position (the HUD's yield rows).
class CInfoCardBigIconEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardBigIconEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;

    explicit CInfoCardBigIconEntryWnd(CCustomListBox* list, int32_t width = -1, int32_t height = -1);
    ~CInfoCardBigIconEntryWnd() override;

    // Picture 1 cleared.
    void Reset() override;
};

// Line type 12: a medallion (a unit's portrait, a technology); layout
// "screens/InfoMedallionEntryWnd.zudedo", controls 0
// "InfoCard_Stat_Medallion_Entry" (its size) and 1 "InfoCard_Stat_Medallion"
// (a CMedallionBox, initialised when the row is made).
class CInfoCardMedallionEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoMedallionEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_MEDALLION = 1;

    explicit CInfoCardMedallionEntryWnd(CCustomListBox* list);
    ~CInfoCardMedallionEntryWnd() override;

    // Control 1 as a medallion box; null when the layout lacks it.
    CMedallionBox* GetMedallionBox() const;
    // The medallion's image cleared.
    void Reset() override;
};

// Line type 18: the coloured band behind a card's first row; layout
// "screens/InfoCardTitleTintEntryWnd.zudedo", controls 0
// "Info_Card_Hedder_Entry_Back" (its size) and 1
// "Info_Card_Hedder_Entry_Tint_Back". Adds no width of its own (0).
class CInfoCardTitleTintEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardTitleTintEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TINT = 1;

    explicit CInfoCardTitleTintEntryWnd(CCustomListBox* list);
    ~CInfoCardTitleTintEntryWnd() override;

    // Control 1 tinted with the colour of four floats 0..1 (red, green,
    // blue, alpha).
    void SetTintColor(float red, float green, float blue, float alpha);
    void SetTintColor(const float colour[4]);
    int16_t GetContentWidth() const override;
    // Control 1 tinted opaque black.
    void Reset() override;
};

// Line type 19: a divider line; layout
// "screens/InfoCardDividerLineEntryWnd.zudedo", controls 0
// "Info_Card_Line_Entry_Back" (its size) and 1 "Info_Card_Line_Entry_Line".
// Adds no width of its own (0): it spans what the other rows need.
class CInfoCardDividerLineEntryWnd : public CInfoCardEntryWnd
{
public:
    static constexpr const char* LAYOUT = "screens/InfoCardDividerLineEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_LINE = 1;

    explicit CInfoCardDividerLineEntryWnd(CCustomListBox* list);
    ~CInfoCardDividerLineEntryWnd() override;

    int16_t GetContentWidth() const override;
    void Reset() override;
};
