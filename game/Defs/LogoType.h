#pragma once

#include "engine/Data/DataDefObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// A faction's crest (XML element "LogoType", type id 32): its emblem, the
// emblem's ripped variant and the border it is framed in, with four
// sub-pictures, their colours and a layout. A faction names its crest in
// "PreferredLogoType". The sub-pictures and colours are carried through the
// image but no tag fills them.
//
// Every crest sits in the logo list (LogoTypeList.cpp); its position there
// is its logo index. A later element of the same name fills the same crest.
//
// Threads: filled by one loading thread, then read only.
class CLogoType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "LogoType";
    static constexpr int32_t TYPE_ID = 32;
    static constexpr int32_t NUM_SUB_IMAGES = 4;
    static constexpr int32_t MAX_LAYOUT = 4;
    using Color = std::array<float, 4>;

    CLogoType();
    ~CLogoType() override;

    // After the base: the texts, index, layout and the three tables of four.
    // 0 for a short stream or a table whose count is not 4.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // 1 for a crest tag, 0 for any other.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // A crest is never written as a file: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;
    void ResetToDefaults();

    int32_t GetLogoIndex() const { return m_LogoIndex; }
    void SetLogoIndex(int32_t index) { m_LogoIndex = index; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetMainLogo() const { return m_MainLogo; }
    const std::string& GetRippedLogo() const { return m_RippedLogo; }
    const std::string& GetBorder() const { return m_Border; }
    void SetRippedLogo(const char* path) { m_RippedLogo = path != nullptr ? path : ""; }
    void SetBorder(const char* path) { m_Border = path != nullptr ? path : ""; }
    int32_t GetLayout() const { return m_Layout; }
    // Empty texts and white outside 0..3.
    const std::string& GetSubImage(int32_t index) const;
    Color GetSubColor(int32_t index) const;

private:
    int32_t m_LogoIndex = -1;
    std::string m_DisplayName;
    std::string m_Description;
    std::string m_MainLogo;
    std::string m_RippedLogo;
    std::string m_Border;
    std::array<std::string, NUM_SUB_IMAGES> m_SubImages;
    std::array<Color, NUM_SUB_IMAGES> m_SubColors{};
    std::array<Color, NUM_SUB_IMAGES> m_SecondColors{};
    int32_t m_Layout = 0;
};

// ---- The logo list (every lookup gives a reference to release) ----
// Exact name; null for a null name or an absent one.
CLogoType* FindLogoTypeByName(const char* name);
int32_t GetLogoTypeCount();
CLogoType* GetLogoTypeByIndex(int32_t index);
// The listed crest of that name, or a new one listed with the next index.
CLogoType* CreateOrGetLogoType(const char* name);
void SaveAllLogoTypes(CSaveArchive* archive);
// 0 after an "ERROR: " line when the block cannot be read.
int LoadAllLogoTypes(CSaveArchive* archive);
void ResetAllLogoTypes();
// Lets go of the list's reference on each crest; held ones are logged.
void ClearLogoTypes();
std::unique_ptr<IDataDefTypeList> CreateLogoTypeDefList();
