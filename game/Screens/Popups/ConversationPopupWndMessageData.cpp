/*
 * Fills the conversation payloads and lets their units go here, where CUnit is a complete type;
 * the header only forward-declares it.
 */
#include "game/Screens/Popups/ConversationPopupWndMessageData.h"

#include "game/Objects/Unit.h"

// A null topic becomes an empty string, because constructing a std::string from a null pointer is
// undefined behaviour.
CConversationPopupWndMessageData::CConversationPopupWndMessageData(const char* topic, int32_t speaker,
                                                                   int32_t listener)
    : m_Speaker(speaker)
    , m_Listener(listener)
    , m_Topic(topic != nullptr ? topic : "")
{
}

CConversationPopupWndMessageData::~CConversationPopupWndMessageData() = default;

void CConversationPopupWndMessageData::SetUnit(CUnit* unit)
{
    m_Unit = unit;
}

CSimpleConversationPopupWndMessageData::CSimpleConversationPopupWndMessageData(int32_t listener, CUnit* unit)
    : m_Listener(listener)
    , m_Unit(unit)
{
}

CSimpleConversationPopupWndMessageData::~CSimpleConversationPopupWndMessageData() = default;
