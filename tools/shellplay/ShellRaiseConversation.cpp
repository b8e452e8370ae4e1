#include "ShellRaiseNarrative.h"

SShellRaiseResult RaiseConversationNotice(const std::vector<std::string>& /*words*/, std::string& /*lineOut*/,
                                  std::string& /*errorOut*/)
{
    return {};
}

std::string DescribeNarrativeRaiseNames()
{
    return std::string();
}
