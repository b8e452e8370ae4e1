#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MessageBoxNameData.h"

#include <cstdint>
#include <string>

class CCity;
class CDynastyMember;
class CImprovement;
class CUnit;

// The name boxes (popup 63): naming a newborn of the player's dynasty, and
// renaming a city, a unit or an improvement. The name window trims the
// entry and asks RefusesName first: a blank name, or one longer than the
// window's 20 characters, keeps the box open.
//
// Ownership: the subject by a counted reference.
//
// Threads: main thread.

// A newborn's name ("NameChildMessageBox"), an OK box with a random name
// offered. A name that differs from the child's only in letter case, or
// not at all, posts nothing.
class CNameChildMessageData : public CMessageBoxNameData
{
public:
    CNameChildMessageData(CDynastyMember* child, int32_t female);
    ~CNameChildMessageData() override;

    using CMessageBoxNameData::OnResult;
    void OnResult(const char* text, int32_t result) override;
    bool RefusesName(const std::string& trimmed) const override;

private:
    SmartPtr<CDynastyMember> m_Child;
};

// A city's new name ("RenameCityMessageBox"); Accept posts
// "Event_RenameCity" when the city is still the asking player's.
class CRenameCityMessageData : public CMessageBoxNameData
{
public:
    explicit CRenameCityMessageData(CCity* city);
    ~CRenameCityMessageData() override;

    using CMessageBoxNameData::OnResult;
    void OnResult(const char* text, int32_t result) override;
    bool RefusesName(const std::string& trimmed) const override;

private:
    SmartPtr<CCity> m_City;
    int32_t m_Requester = -1;   // the city's owner when the box was built
};

// A unit's new name ("RenameUnitMessageBox"); Accept posts
// "Event_RenameObject" (kind 2) when the unit lives and is the asker's.
class CRenameUnitMessageData : public CMessageBoxNameData
{
public:
    explicit CRenameUnitMessageData(CUnit* unit);
    ~CRenameUnitMessageData() override;

    using CMessageBoxNameData::OnResult;
    void OnResult(const char* text, int32_t result) override;
    bool RefusesName(const std::string& trimmed) const override;

private:
    SmartPtr<CUnit> m_Unit;
    int32_t m_Requester = -1;
};

// An improvement's new name ("RenameImprovementMessageBox", an outpost's
// message apart); Accept posts "Event_RenameObject" (kind 3) when the
// improvement stands and is the asker's.
class CRenameImprovementMessageData : public CMessageBoxNameData
{
public:
    explicit CRenameImprovementMessageData(CImprovement* improvement);
    ~CRenameImprovementMessageData() override;

    using CMessageBoxNameData::OnResult;
    void OnResult(const char* text, int32_t result) override;
    bool RefusesName(const std::string& trimmed) const override;

private:
    SmartPtr<CImprovement> m_Improvement;
    int32_t m_Requester = -1;
};

// The child's box is queued behind the popups waiting, a rename right
// behind the popup showing; nothing without a subject.
void AskNameChild(CDynastyMember* child, int32_t female);
void AskRenameCity(CCity* city);
void AskRenameUnit(CUnit* unit);
void AskRenameImprovement(CImprovement* improvement);
