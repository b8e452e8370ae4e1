#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

class CActiveEnchantment;
class CCoreRefCount;
class CGameItem;
class CGameItemType;

// The button sets of a message box; the box window of popup kind 61 shows
// styles 0 to 3, the three-button window styles 4 and 5.
enum MessageBoxStyle : int32_t
{
    MESSAGE_BOX_STYLE_OK = 0,
    MESSAGE_BOX_STYLE_YES_NO = 1,
    MESSAGE_BOX_STYLE_ACCEPT_CANCEL = 2,
    MESSAGE_BOX_STYLE_TWO_CUSTOM = 3,
    MESSAGE_BOX_STYLE_CANCEL_FORFEIT_LEAVE = 4,
    MESSAGE_BOX_STYLE_THREE_CUSTOM = 5,
};

// The answers a box reports for its buttons.
enum MessageBoxResult : int32_t
{
    MESSAGE_BOX_RESULT_OK = 0,
    MESSAGE_BOX_RESULT_YES = 1,
    MESSAGE_BOX_RESULT_NO = 2,
    MESSAGE_BOX_RESULT_CANCEL = 3,
    MESSAGE_BOX_RESULT_ACCEPT = 4,
    MESSAGE_BOX_RESULT_FORFEIT = 5,
    MESSAGE_BOX_RESULT_LEAVE = 6,
    MESSAGE_BOX_RESULT_CUSTOM1 = 7,
    MESSAGE_BOX_RESULT_CUSTOM2 = 8,
    MESSAGE_BOX_RESULT_CUSTOM3 = 9,
};

// A question or notice put to the player in a message box: the base
// record's title, text and picture, plus the button set, an optional
// checkbox, custom button texts and what the picture place shows instead of
// a file (an item, its type, or a unit or improvement in the medallion).
// Every kind of box is a subclass whose OnMessageBoxResult acts on the
// answer; the plain record answers nothing.
//
// Ownership: reference-counted (made with new; the popup queue and the box
// window hold it). The item, the medallion object and the item type are
// held by counted references.
//
// Threads: main thread.
class CMessageBoxData : public CMessageData
{
public:
    CMessageBoxData();
    ~CMessageBoxData() override;

    // A non-zero flag also makes the box a Yes/No question; kinds that want
    // another style set it after this call.
    void SetWaitForResult(int32_t wait) override;
    // The box window's answer. text: null from the message-box windows,
    // which have no text entry; checkboxState: the checkbox as the player
    // left it; result: a MessageBoxResult.
    virtual void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result);
    // The answer given while automatic turns run, a MessageBoxResult, or -1
    // when the box waits for the player. By style: a notice OK, a question
    // No, Accept/Cancel Cancel, two custom buttons Custom1, three-button
    // boxes wait. A kind whose safe answer differs overrides it.
    virtual int32_t GetAutoTurnResult() const;

    int32_t GetStyle() const { return m_Style; }
    void SetStyle(int32_t style) { m_Style = style; }
    int32_t GetCheckboxState() const { return m_CheckboxState; }
    void SetCheckboxState(int32_t state) { m_CheckboxState = state != 0 ? 1 : 0; }
    // Empty means the box shows no checkbox.
    const std::string& GetCheckboxTitle() const { return m_CheckboxTitle; }
    void SetCheckboxTitle(const char* text);

    // The custom buttons of styles 3 and 5; a null text clears one.
    void SetButton1Text(const char* text);
    void SetButton2Text(const char* text);
    void SetButton3Text(const char* text);
    const std::string& GetButton1Text() const { return m_Button1Text; }
    const std::string& GetButton2Text() const { return m_Button2Text; }
    const std::string& GetButton3Text() const { return m_Button3Text; }
    // Style 5's tooltips, by button 1 to 3; other indexes are ignored.
    void SetButtonToolTip(int32_t button, const char* text);
    const std::string& GetButtonToolTip(int32_t button) const;

    // Played once when the window shows this record.
    void SetShowSound(const char* name);
    const std::string& GetShowSound() const { return m_ShowSound; }
    // The sound cue played when the window receives the record.
    void SetSound(const char* name);
    const std::string& GetSound() const { return m_Sound; }

    // -1, -1 for none: the world map is then not moved.
    void SetTile(int32_t column, int32_t row);
    int32_t GetTileColumn() const { return m_TileColumn; }
    int32_t GetTileRow() const { return m_TileRow; }

    // Each setter keeps its own reference (a null one drops it); each getter
    // returns a borrowed pointer the record keeps alive.
    void SetUnit(CCoreRefCount* object);
    CCoreRefCount* GetUnit() const { return m_Unit.Get(); }
    void SetItem(CGameItem* item);
    CGameItem* GetItem() const { return m_Item.Get(); }
    void SetItemType(CGameItemType* type);
    CGameItemType* GetItemType() const { return m_ItemType.Get(); }

private:
    int32_t m_Style = MESSAGE_BOX_STYLE_OK;
    int32_t m_CheckboxState = 0;
    std::string m_CheckboxTitle;
    std::string m_Button1Text;
    std::string m_Button2Text;
    std::string m_Button3Text;
    std::string m_ButtonToolTips[3];
    std::string m_ShowSound;
    std::string m_Sound;
    int32_t m_TileColumn = -1;
    int32_t m_TileRow = -1;
    SmartPtr<CGameItem> m_Item;
    SmartPtr<CCoreRefCount> m_Unit;   // the medallion's unit or improvement
    SmartPtr<CGameItemType> m_ItemType;
};

// The question whether to cancel a lasting spell (table
// "CancelEnchantmentMessageBox": "Title", and "Message" with the spell's
// name and its target: the target city's or unit's name, else the tile as
// "%ld, %ld"), a Yes/No box. Yes asks the player of that index to cancel it
// ("Event_CancelEnchantment"), found again in the player's list at the
// answer: one gone meanwhile is not cancelled twice.
// Bodies in CancelEnchantmentMessageData.cpp.
class CCancelEnchantmentMessageData : public CMessageBoxData
{
public:
    CCancelEnchantmentMessageData(int32_t playerIndex, CActiveEnchantment* enchantment);
    ~CCancelEnchantmentMessageData() override;

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    // Borrowed: the record keeps it alive.
    CActiveEnchantment* GetEnchantment() const { return m_Enchantment.Get(); }

private:
    int32_t m_PlayerIndex = -1;
    SmartPtr<CActiveEnchantment> m_Enchantment;
};
