#pragma once

#include "engine/Core/CoreRefCount.h"

#include <array>
#include <cstdint>
#include <string>

class CBasicGameObject;

// One notice of the main game screen's notice list: a line of text with a
// medallion picture, telling the player what happened. Made by the code
// that reports the event, kept by the screen with a reference, aged once a
// turn and dropped when its lifetime is over.
//
// Threads: made on the turn-processing or the game thread and handed to the
// screen; no lock of its own.
class CReportItem : public CCoreRefCount
{
public:
    static constexpr const char* DEFAULT_FRAME_IMAGE = "Gfx//Medallions//Medallion_Frame_17.png";
    static constexpr const char* DEFAULT_ICON_IMAGE = "Gfx//TacticalIcons//ClothIcon_Shield.dds";

    CReportItem();
    // Releases both objects.
    ~CReportItem() override;
    CReportItem(const CReportItem&) = delete;
    CReportItem& operator=(const CReportItem&) = delete;

    virtual int32_t GetReportKind() const { return 0; }
    // The new object gets a reference (null allowed), the old one is released.
    virtual void SetFocusObject(CBasicGameObject* object);
    // With addReference set a reference is added for the caller.
    virtual CBasicGameObject* GetFocusObject(int32_t addReference);
    virtual void SetSecondObject(CBasicGameObject* object);
    virtual CBasicGameObject* GetSecondObject(int32_t addReference);

    // Counts turns: 1 when the item has now outlived its lifetime; an item of
    // lifetime -1 counts nothing and never expires.
    int32_t AddTurns(int32_t turns);

    void SetText(const std::string& text) { m_Text = text; }
    const std::string& GetText() const { return m_Text; }
    void SetMedallionImage(const std::string& image) { m_MedallionImage = image; }
    const std::string& GetMedallionImage() const { return m_MedallionImage; }
    void SetFrameImage(const std::string& image) { m_FrameImage = image; }
    const std::string& GetFrameImage() const { return m_FrameImage; }
    void SetIconImage(const std::string& image) { m_IconImage = image; }
    const std::string& GetIconImage() const { return m_IconImage; }
    const std::array<float, 4>& GetTint() const { return m_Tint; }
    void SetKind(int32_t kind) { m_Kind = kind; }
    int32_t GetKind() const { return m_Kind; }
    // Which of the screen's eight lists (0..7) holds the item.
    void SetCategory(int32_t category) { m_Category = category; }
    int32_t GetCategory() const { return m_Category; }
    int32_t GetAge() const { return m_Age; }
    // In turns; -1 for ever.
    void SetLifetime(int32_t lifetime) { m_Lifetime = lifetime; }
    int32_t GetLifetime() const { return m_Lifetime; }
    void SetUnseen(int32_t unseen) { m_Unseen = unseen; }
    int32_t IsUnseen() const { return m_Unseen; }
    void SetTile(int32_t x, int32_t y);
    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }
    void SetExpanded(int32_t expanded) { m_Expanded = expanded; }
    int32_t IsExpanded() const { return m_Expanded; }
    // Milliseconds the entry has been shown large.
    void SetShownTime(int32_t ms) { m_ShownTimeMs = ms; }
    int32_t GetShownTime() const { return m_ShownTimeMs; }

private:
    std::string m_Text;
    std::string m_MedallionImage;
    std::string m_FrameImage = DEFAULT_FRAME_IMAGE;
    std::string m_IconImage = DEFAULT_ICON_IMAGE;
    std::array<float, 4> m_Tint{218.0f / 255.0f, 206.0f / 255.0f, 168.0f / 255.0f, 1.0f};
    int32_t m_Kind = 0;
    int32_t m_Category = 1;
    int32_t m_Age = 0;
    int32_t m_Lifetime = 2;
    int32_t m_Unseen = 1;
    CBasicGameObject* m_FocusObject = nullptr;    // one reference
    CBasicGameObject* m_SecondObject = nullptr;   // one reference
    int32_t m_TileX = -1;
    int32_t m_TileY = -1;
    int32_t m_Expanded = 1;
    int32_t m_ShownTimeMs = 0;
};
