/*
 * Drives the program's post window for two script commands in two steps: Run checks what the
 * command needs and sets the action going, then IsWaitOver is polled until the window shows the
 * outcome. m_Wait carries from one to the other which outcome is awaited, and m_File the path by
 * which the right snapshot is recognised. A wait that ends fills either lineOut or errorOut; with
 * nothing awaited both stay untouched.
 */
#include "ShellSocialSnapshot.h"

#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Screens/PostToFacebookWnd.h"
#include "game/Shell/SocialSnapshot.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
// The post window's title now is the string of that name.
bool IsPostTitle(PostToFacebookWnd& window, const char* name)
{
    // Either string may be null, which counts as no match.
    const char* title = window.GetStaticText(PostToFacebookWnd::CONTROL_TITLE);
    const char* text = window.GetString(name, 1, 0);
    return title != nullptr && text != nullptr && std::strcmp(title, text) == 0;
}
} // namespace

bool CShellSocialSnapshot::IsSocialCommand(const std::string& name)
{
    return name == "socialsnapshot" || name == "socialpost";
}

bool CShellSocialSnapshot::Run(const std::string& name, const std::string& word, std::string& errorOut)
{
    PostToFacebookWnd* post = GetPostToFacebookWnd();
    if (post == nullptr) {
        errorOut = "there is no post window";
        return false;
    }
    if (name == "socialpost") {
        if (post->IsHidden(true)) {
            errorOut = "socialpost: the post window is not shown";
            return false;
        }
        // Cleared before the press, so that an uploading title seen for an earlier post cannot
        // count for this one.
        m_Uploading = false;
        // As the window's Post button reports its press.
        post->HandleMessage(post, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(PostToFacebookWnd::CONTROL_POST)),
                            0, 0);
        m_Wait = EWait::Posted;
        return true;
    }
    CBasicGameShell* shell = GetBasicGameShell();
    MWin* root = shell != nullptr ? shell->GetRootWindow() : nullptr;
    // The search covers descendants only, so the root needs its own word; without a shell both
    // ways give null and the command fails below.
    MWin* window = word == "root" ? root : FindShellWindow(root, word);
    if (window == nullptr) {
        errorOut = "socialsnapshot: no window named " + word + "; the root holds:";
        for (uint32_t i = 0; root != nullptr && i < root->GetChildCount(); ++i) {
            errorOut += " " + (root->GetChildAt(i) != nullptr ? root->GetChildAt(i)->GetName() : std::string("?"));
        }
        return false;
    }
    if (SnapshotForFacebook(window, &m_File) == 0) {
        errorOut = "socialsnapshot: the snapshot of " + word + " was not queued";
        return false;
    }
    m_Wait = EWait::Offered;
    return true;
}

bool CShellSocialSnapshot::IsWaitOver(std::string& lineOut, std::string& errorOut)
{
    PostToFacebookWnd* post = GetPostToFacebookWnd();
    if (post == nullptr) {
        errorOut = "the post window went away";
        return true;
    }
    switch (m_Wait) {
    case EWait::None:
        return true;
    case EWait::Offered: {
        // The path must match too: a window still showing an earlier snapshot keeps the wait
        // going.
        if (post->IsHidden(true) || post->GetImagePath() != m_File || post->GetSnapshot() == nullptr) {
            return false;
        }
        std::error_code error;
        // The error_code overload does not throw; a path that cannot be queried counts as missing.
        if (!std::filesystem::is_regular_file(m_File, error)) {
            errorOut = "socialsnapshot: the post window was offered " + m_File + ", which is not there";
            return true;
        }
        const CTextureWrapper* texture = post->GetSnapshot();
        lineOut = "socialsnapshot " + m_File + " " + std::to_string(texture->GetImageWidth()) + "x" +
                  std::to_string(texture->GetImageHeight()) + " offered";
        m_Wait = EWait::None;
        return true;
    }
    case EWait::Posted:
        // Latched across polls, since the title has changed again by the time the post has ended.
        m_Uploading = m_Uploading || IsPostTitle(*post, "TitleUploading");
        if (!post->IsHidden(true) && IsPostTitle(*post, "TitleError")) {
            errorOut = "socialpost: the post window shows its error state";
            return true;
        }
        // Hiding alone is not enough: a window closed before an uploading title was seen keeps the
        // wait going.
        if (m_Uploading && post->IsHidden(true) && IsPostTitle(*post, "Title")) {
            lineOut = "socialpost posted " + post->GetImagePath();
            m_Wait = EWait::None;
            return true;
        }
        return false;
    }
    return true;
}

MWin* FindShellWindow(MWin* root, const std::string& name)
{
    if (root == nullptr) {
        return nullptr;
    }
    for (uint32_t i = 0; i < root->GetChildCount(); ++i) {
        MWin* child = root->GetChildAt(i);
        if (child != nullptr && child->GetName() == name) {
            return child;
        }
        // A null child may be passed down, as the call returns null for it. If A holds an X and a
        // later sibling of A is also named X, the one inside A is found.
        if (MWin* found = FindShellWindow(child, name)) {
            return found;
        }
    }
    return nullptr;
}
