#pragma once

#include <cstdint>
#include <string>

class MWin;

// The social-posting commands of a shellplay script, played through the
// shell's own snapshot step and the post window as a player would use them:
//
//   socialsnapshot WINDOW   the shell's snapshot for a social post of the
//                           root's window of that name ("root": the root
//                           itself); waits until the post window shows,
//                           offered the saved file, and prints
//                           "socialsnapshot FILE WIDTHxHEIGHT offered"
//   socialpost              presses the post window's Post (signing in
//                           first as the window does) and waits until the
//                           upload's answer reaches the window: "socialpost
//                           posted FILE" when it hid as posted; its error
//                           state fails the command
//
// Threads: the game thread.
class CShellSocialSnapshot
{
public:
    static bool IsSocialCommand(const std::string& name);

    // false with the reason in errorOut.
    bool Run(const std::string& name, const std::string& word, std::string& errorOut);
    // True once the command's wait is over, with the line to print in lineOut.
    bool IsWaitOver(std::string& lineOut, std::string& errorOut);

private:
    enum class EWait
    {
        None,
        Offered,   // the snapshot drawn and the post window showing it
        Posted,    // the upload's answer back in the post window
    };
    EWait m_Wait = EWait::None;
    std::string m_File;
    bool m_Uploading = false;   // the post window reached its uploading state
};

// The window of that name under root, searched depth first; null when none.
MWin* FindShellWindow(MWin* root, const std::string& name);
