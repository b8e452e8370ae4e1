#include "ShellRaiseNarrative.h"

SShellRaiseResult RaiseCampaignNotice(const std::vector<std::string>& /*words*/, std::string& /*lineOut*/,
                                  std::string& /*errorOut*/)
{
    return {};
}
