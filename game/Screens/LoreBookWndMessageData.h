#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>
#include <vector>

class CBasicGameObject;
class CCity;
class CDataDefObject;
class CResourceType;

// A request for one page of the lore book or the help window: the subject
// the page is about. Screens queue one under popup kind 53 (the lore book),
// 56 (the help window) or 78 (the tutorial popup); inside the book a click
// on a row builds the next one, so the same records make up the book's
// history. A request remembers how many sub-pages its page has and the one
// last shown, so the history comes back to where the reader was.
//
// Ownership: reference counted (starts at 0); a queued popup request and
// every history entry hold one. The kinds holding an object take a
// reference to it in the constructor and drop it in the destructor; their
// GetSubject (and GetResourceType) add a reference for the caller.
//
// Threads: game thread.
class CLoreBookMessages : public CMessageData
{
public:
    CLoreBookMessages() = default;
    ~CLoreBookMessages() override;

    int32_t GetCurrentPage() const { return m_CurrentPage; }
    void SetCurrentPage(int32_t page) { m_CurrentPage = page; }
    int32_t GetPageCount() const { return m_PageCount; }
    void SetPageCount(int32_t count) { m_PageCount = count; }
    // The text of the free-text and the one-text kinds; null as empty.
    void SetName(const char* name);
    std::string GetName() const { return m_Name; }

private:
    int32_t m_PageCount = 0;     // written by the pages that paginate
    int32_t m_CurrentPage = 0;   // the sub-page last shown
    std::string m_Name;
};

class CLoreBookWndMessageData_City : public CLoreBookMessages
{
public:
    explicit CLoreBookWndMessageData_City(CCity* city);
    ~CLoreBookWndMessageData_City() override;
    CCity* GetSubject() const;

private:
    SmartPtr<CCity> m_City;
};

class CLoreBookWndMessageData_CityResource : public CLoreBookMessages
{
public:
    CLoreBookWndMessageData_CityResource(CCity* city, CResourceType* resource);
    ~CLoreBookWndMessageData_CityResource() override;
    CCity* GetSubject() const;
    CResourceType* GetResourceType() const;

private:
    // Declared in this order so the resource type goes first, then the city.
    SmartPtr<CCity> m_City;
    SmartPtr<CResourceType> m_ResourceType;
};

class CLoreBookWndMessageData_BasicGameObject : public CLoreBookMessages
{
public:
    explicit CLoreBookWndMessageData_BasicGameObject(CBasicGameObject* object);
    ~CLoreBookWndMessageData_BasicGameObject() override;
    CBasicGameObject* GetSubject() const;

private:
    SmartPtr<CBasicGameObject> m_Object;
};

class CLoreBookWndMessageData_DataDefObject : public CLoreBookMessages
{
public:
    explicit CLoreBookWndMessageData_DataDefObject(CDataDefObject* definition);
    ~CLoreBookWndMessageData_DataDefObject() override;
    CDataDefObject* GetSubject() const;

private:
    SmartPtr<CDataDefObject> m_Definition;
};

// A chapter of the index; 0 is the chapter index itself.
class CLoreBookWndMessageData_IndexMode : public CLoreBookMessages
{
public:
    explicit CLoreBookWndMessageData_IndexMode(int32_t chapter) : m_Chapter(chapter) {}
    int32_t GetChapter() const { return m_Chapter; }

private:
    int32_t m_Chapter = 0;
};

// A free text (SetName), its title (SetTitle) and picture (SetImage). The
// book paginates the text once and keeps the pages here, so coming back to
// the request through the history does not paginate again.
class CLoreBookWndMessageData_StringMode : public CLoreBookMessages
{
public:
    using SPage = std::vector<std::string>;   // paragraphs, in order

    void SetImage(const char* image) { SetPicture(image); }
    std::string GetImage() const { return GetPicture(); }
    std::vector<SPage>& GetLeftPages() { return m_LeftPages; }
    std::vector<SPage>& GetRightPages() { return m_RightPages; }
    const std::vector<SPage>& GetLeftPages() const { return m_LeftPages; }
    const std::vector<SPage>& GetRightPages() const { return m_RightPages; }

private:
    std::vector<SPage> m_LeftPages;
    std::vector<SPage> m_RightPages;
};

// The tutorial of that internal name (the tutorial popup, the help
// window's tutorial article); a null name is taken as empty.
class CLoreBookWndMessageData_Tutorial : public CLoreBookMessages
{
public:
    explicit CLoreBookWndMessageData_Tutorial(const char* tutorialName = nullptr) { SetName(tutorialName); }
    std::string GetTutorialName() const { return GetName(); }
};

// The help window's article on the technology, improvement type or spell of
// that internal name (SetName).
class CLoreBookWndMessageData_TechData : public CLoreBookMessages
{
};

class CLoreBookWndMessageData_ImprovementType : public CLoreBookMessages
{
};

class CLoreBookWndMessageData_SpellDef : public CLoreBookMessages
{
};
