/*
 * Builds the page requests that carry an object and hands that object back out. Each of the four
 * kinds stores its subject in a smart pointer at construction, so the subject lives at least as
 * long as the request. Their getters share one helper, which means that reading a subject changes
 * its reference count and the reader has to release it.
 */
#include "game/Screens/LoreBookWndMessageData.h"

#include "engine/BasicGameObject.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/City.h"
#include "game/Defs/ResourceType.h"

namespace
{
// The caller's reference to what a request holds.
template <class T>
T* LoreBookRequestSubject(const SmartPtr<T>& held)
{
    T* subject = held.Get();
    // A request may have been built with null, so the count is touched only for a real object and
    // null is passed on as it is.
    if (subject != nullptr) {
        subject->AddRef();
    }
    return subject;
}
} // namespace

CLoreBookMessages::~CLoreBookMessages() = default;

void CLoreBookMessages::SetName(const char* name)
{
    // Assigning a null pointer to a std::string is undefined, and the tutorial request's default
    // argument arrives here as null.
    m_Name = name != nullptr ? name : "";
}

CLoreBookWndMessageData_City::CLoreBookWndMessageData_City(CCity* city) : m_City(city)
{
}

CLoreBookWndMessageData_City::~CLoreBookWndMessageData_City() = default;

CCity* CLoreBookWndMessageData_City::GetSubject() const
{
    return LoreBookRequestSubject(m_City);
}

CLoreBookWndMessageData_CityResource::CLoreBookWndMessageData_CityResource(CCity* city, CResourceType* resource)
    : m_City(city), m_ResourceType(resource)
{
}

CLoreBookWndMessageData_CityResource::~CLoreBookWndMessageData_CityResource() = default;

CCity* CLoreBookWndMessageData_CityResource::GetSubject() const
{
    return LoreBookRequestSubject(m_City);
}

CResourceType* CLoreBookWndMessageData_CityResource::GetResourceType() const
{
    return LoreBookRequestSubject(m_ResourceType);
}

CLoreBookWndMessageData_BasicGameObject::CLoreBookWndMessageData_BasicGameObject(CBasicGameObject* object)
    : m_Object(object)
{
}

CLoreBookWndMessageData_BasicGameObject::~CLoreBookWndMessageData_BasicGameObject() = default;

CBasicGameObject* CLoreBookWndMessageData_BasicGameObject::GetSubject() const
{
    return LoreBookRequestSubject(m_Object);
}

CLoreBookWndMessageData_DataDefObject::CLoreBookWndMessageData_DataDefObject(CDataDefObject* definition)
    : m_Definition(definition)
{
}

CLoreBookWndMessageData_DataDefObject::~CLoreBookWndMessageData_DataDefObject() = default;

CDataDefObject* CLoreBookWndMessageData_DataDefObject::GetSubject() const
{
    return LoreBookRequestSubject(m_Definition);
}
