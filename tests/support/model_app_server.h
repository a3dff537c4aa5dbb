#pragma once

#include "support/test_app_server.h"

#include <QString>
#include <map>
#include <utility>
#include <vector>

// The test application server with rights per data class and user: ClassAccess answers
// what Rights holds for the pair (no rights otherwise) and records each question.
class TModelAppServer : public TTestAppServer
{
public:
    using TTestAppServer::TTestAppServer;

    framework::TAccessRights ClassAccess(int32_t ClassID, const QString& User) override
    {
        AccessQuestions.emplace_back(ClassID, User);
        const auto found = Rights.find({ClassID, User});
        return found == Rights.end() ? framework::TAccessRights() : found->second;
    }

    std::map<std::pair<int32_t, QString>, framework::TAccessRights> Rights;
    std::vector<std::pair<int32_t, QString>> AccessQuestions;
};
