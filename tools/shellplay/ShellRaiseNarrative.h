#pragma once

#include <string>
#include <vector>

// The `raise` names of the narrative popups, one file a family: conversations,
// quests, story books and campaigns. Each answers whether it knew the name;
// when it did, lineOut or errorOut says how the call went and the result is
// what the script gets.
struct SShellRaiseResult
{
    bool known = false;
    bool ok = false;
};

SShellRaiseResult RaiseConversationNotice(const std::vector<std::string>& words, std::string& lineOut,
                                          std::string& errorOut);
SShellRaiseResult RaiseQuestNotice(const std::vector<std::string>& words, std::string& lineOut,
                                   std::string& errorOut);
SShellRaiseResult RaiseStoryNotice(const std::vector<std::string>& words, std::string& lineOut,
                                   std::string& errorOut);
SShellRaiseResult RaiseCampaignNotice(const std::vector<std::string>& words, std::string& lineOut,
                                      std::string& errorOut);

// The lore book's chapters and the help window's articles (ShellRaiseLoreBook.cpp).
SShellRaiseResult RaiseLoreBookNotice(const std::vector<std::string>& words, std::string& lineOut,
                                      std::string& errorOut);

// The names the four families know, for the command's error line: each name led by ", ".
std::string DescribeNarrativeRaiseNames();
