#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CTextureWrapper;

// The social post window (popup kind 82, "PostToFacebookWnd"): shows a
// screenshot, takes a message of up to 200 characters and posts both through
// the social-network service. Its title follows the posting (signing in,
// saving, uploading) and an error state offers a retry. Made hidden by the
// shell and registered as the kind's window.
//
// The message field shows a placeholder until it first takes the focus;
// posting without typing sends the "DefaultMessage" string instead.
//
// Ownership: holds the screenshot with one reference.
//
// Threads: main thread.
class PostToFacebookWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_CANCEL = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_POST = 2;
    static constexpr uint32_t CONTROL_IMAGE = 3;
    static constexpr uint32_t CONTROL_MESSAGE = 4;

    // The post states of SetPostState.
    static constexpr int32_t POST_IDLE = 0;
    static constexpr int32_t POST_AUTHORIZING = 1;
    static constexpr int32_t POST_SAVING = 2;
    static constexpr int32_t POST_UPLOADING = 3;
    static constexpr int32_t POST_ERROR = 4;
    static constexpr int32_t POST_POSTED = 5;

    static constexpr int32_t MESSAGE_MAX_LENGTH = 200;

    // Registers as the popup kind's window.
    explicit PostToFacebookWnd(MWin* parent);
    ~PostToFacebookWnd() override;

    // Its own set-up first, once, then the base's.
    void Initialize() override;
    // The controls are made once the layout is there.
    int PollResources() override;
    // Only once the controls are made. After a sign-in it started, uploads
    // when signed in and shows the error state otherwise; else the idle state.
    void Show() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    virtual void SetUpControls();

    // The screenshot's file, which the upload sends.
    void SetImagePath(const std::string& path) { m_ImagePath = path; }
    const std::string& GetImagePath() const { return m_ImagePath; }
    // Takes a reference and releases the screenshot held before; null holds none.
    void SetSnapshot(CTextureWrapper* snapshot);
    // Borrowed; null when none is held.
    CTextureWrapper* GetSnapshot() const { return m_Snapshot; }
    // 0 to 5 (POST_IDLE ..); another value is refused with a warning.
    void SetPostState(int32_t state);
    void OnPostPressed();
    void StartSaving();
    void StartUploading(const std::string& imagePath);

    bool IsSignInPending() const { return m_SignInPending; }
    bool IsPlaceholderShown() const { return m_PlaceholderShown; }

private:
    void ShowSnapshotImage();
    void ShowTitles(const char* title, const char* button);
    // Editable field and enabled buttons, or locked and disabled.
    void SetUsable(bool usable);
    void ShowPlaceholder();

    CTextureWrapper* m_Snapshot = nullptr;   // one reference
    std::string m_ImagePath;
    bool m_SignInPending = false;
    bool m_PlaceholderShown = true;
    // The picture's place once the first screenshot was shown: every later
    // one goes there.
    bool m_ImagePlaced = false;
    int32_t m_ImageX = 0;
    int32_t m_ImageY = 0;
};

// The one post window; null before the shell made it and once it is deleted.
PostToFacebookWnd* GetPostToFacebookWnd();
