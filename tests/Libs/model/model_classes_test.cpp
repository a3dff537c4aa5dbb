/*
 * Tests the model's classes, their lazily loaded actions and the filtering of actions by user
 * rights. Constructing a TXModel asks the provider for the class rows and the global AppServer for
 * user 0's rights to each class; a class's actions are requested only on first use and then kept
 * until Reload. UserActions returns pointers into that owned list, limited to what the rights
 * allow. The fixture server and provider record the questions they get, so the tests can check
 * both the results and the number of requests.
 */
#include "Libs/model/model_classes.h"
#include "support/qstring_print.h"
#include "Libs/services/xml/xml_node.h"
#include "support/error_text.h"
#include "support/fixture_provider.h"
#include "support/model_app_server.h"

#include <gtest/gtest.h>

namespace model_classes_test {

using namespace framework;

namespace {

// Class 2 has neither a table nor a dictionary, and SetUp gives it no rights and no action rows,
// so it stands for the empty case.
const QString Classes = QStringLiteral(R"(<ROWDATA>
  <R ID="1" NAME="Client" CAPTION="Clients" TABLE_NAME="CLIENTS" DICTIONARY="clients"/>
  <R ID="2" NAME="Note" CAPTION="Notes"/>
</ROWDATA>)");

// One action per right, one needing none with two sub-actions, and two whose stored
// right is out of range.
const QString Actions = QStringLiteral(R"(<ROWDATA>
  <R ID="10" OPERATION_ID="100" NAME="VIEW" GROUP_INDEX="1" ACCESS="0"/>
  <R ID="11" OPERATION_ID="101" NAME="ADD" GROUP_INDEX="1" ACCESS="1"/>
  <R ID="12" OPERATION_ID="102" NAME="EDIT" GROUP_INDEX="1" ACCESS="2"/>
  <R ID="13" OPERATION_ID="103" NAME="DELETE" GROUP_INDEX="1" ACCESS="3"/>
  <R ID="14" OPERATION_ID="104" NAME="PRINT" GROUP_INDEX="2" ACCESS="4">
    <R ID="15" OPERATION_ID="105" NAME="INVOICE" GROUP_INDEX="2"/>
    <R ID="16" OPERATION_ID="106" NAME="ACT" GROUP_INDEX="2"/>
  </R>
  <R ID="17" OPERATION_ID="107" NAME="ARCHIVE" GROUP_INDEX="2" ACCESS="5"/>
  <R ID="18" OPERATION_ID="108" NAME="PURGE" GROUP_INDEX="2" ACCESS="-1"/>
  <R ID="19" OPERATION_ID="109" NAME="WRAP" GROUP_INDEX="2" ACCESS="256"/>
</ROWDATA>)");

// Builds a set by including each right in turn; an empty list gives the empty set.
TAccessRights RightsOf(std::initializer_list<TAccessRight> Rights)
{
    TAccessRights set;
    for (const TAccessRight right : Rights)
        set.Include(right);
    return set;
}

// AppServer is a global pointer to this fixture's server. It must be set before a test constructs
// a TXModel, because the constructor already asks for rights, and it is cleared in TearDown while
// the server member still exists, so no dangling pointer is left for later tests.
class XModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppServer = &server;
        provider.SetRows(QStringLiteral("CLASSES"), Classes);
        // The {1} ties these rows to a request for class 1, which the provider records as
        // CLASS_ACTIONS/1; the same request for class 2 yields no actions.
        provider.SetRows(QStringLiteral("CLASS_ACTIONS"), Actions, {1});
        // Rights are keyed by class ID and by the user's ID as text. A pair that is not entered,
        // such as class 1 with user 9, gives an empty set.
        server.Rights[{1, QStringLiteral("0")}] = RightsOf({acView, acEdit});
        server.Rights[{1, QStringLiteral("7")}] = RightsOf({acAdd});
    }
    void TearDown() override { AppServer = nullptr; }

    static std::vector<int32_t> IDs(const std::vector<TXAction*>& Actions)
    {
        std::vector<int32_t> ids;
        for (const TXAction* action : Actions)
            ids.push_back(action->ID);
        return ids;
    }

    TModelAppServer server;
    TFixtureProvider provider;
};

TEST_F(XModelTest, ClassesComeFromTheProviderWithTheRightsOfUserZero)
{
    TXModel model(&provider);
    EXPECT_EQ(model.Provider, &provider);
    ASSERT_EQ(model.Classes.Count(), 2);
    const TXClass* clients = model.Classes.Find(1);
    ASSERT_NE(clients, nullptr);
    EXPECT_EQ(clients->Model, &model);
    EXPECT_EQ(clients->Name, QStringLiteral("Client"));
    EXPECT_EQ(clients->Caption, QStringLiteral("Clients"));
    EXPECT_EQ(clients->Table, QStringLiteral("CLIENTS"));
    EXPECT_EQ(clients->Dictionary, QStringLiteral("clients"));
    EXPECT_EQ(clients->Access, RightsOf({acView, acEdit}));
    EXPECT_EQ(model.Classes.Find(2)->Access, TAccessRights());
    EXPECT_EQ(model.Classes.Find(3), nullptr);
    // One question per class, in row order, each for user 0. No CLASS_ACTIONS request appears
    // below, since nothing has used the actions yet.
    EXPECT_EQ(server.AccessQuestions,
              (std::vector<std::pair<int32_t, QString>>{{1, QStringLiteral("0")}, {2, QStringLiteral("0")}}));
    EXPECT_EQ(provider.Requests, QStringList{QStringLiteral("CLASSES")});
    EXPECT_EQ(clients->fActions, nullptr); // not loaded before they are used
    EXPECT_EQ(provider.Freed, 0);

    EXPECT_EQ(clients->AsXML(QStringLiteral("class"))->Code(),
              QStringLiteral(R"(<class ID="1" NAME="Client" CAPTION="Clients" DICTIONARY="clients" TABLE="CLIENTS"/>)"));
    EXPECT_EQ(model.AsXML(QStringLiteral("model"))->Code(), QStringLiteral("<model/>"));
    EXPECT_EQ(provider.AsXML(QStringLiteral("provider"))->Code(), QStringLiteral("<provider/>"));
}

TEST_F(XModelTest, LoadClassesReplacesTheClassesAndANilAnswerLeavesNone)
{
    TXModel model(&provider);
    provider.SetRows(QStringLiteral("CLASSES"), QStringLiteral(R"(<ROWDATA><R ID="5" NAME="Order"/></ROWDATA>)"));
    model.LoadClasses();
    ASSERT_EQ(model.Classes.Count(), 1);
    EXPECT_EQ(model.Classes.Find(5)->Name, QStringLiteral("Order"));

    TFixtureProvider empty;
    // With a provider that has no rows, LoadClasses must empty the list, not keep the Order class
    // from the previous load.
    model.Provider = &empty;
    model.LoadClasses();
    EXPECT_EQ(model.Classes.Count(), 0);
    EXPECT_EQ(TXModel(&empty).Classes.Count(), 0);
}

TEST_F(XModelTest, ARepeatedOrNonNumericClassIDRaises)
{
    // The repeated ID is 1, in the first and third rows. The error leaves the constructor, so no
    // half-filled model results.
    provider.SetRows(QStringLiteral("CLASSES"),
                     QStringLiteral(R"(<ROWDATA><R ID="1" NAME="A"/><R ID="2"/><R ID="1" NAME="B"/></ROWDATA>)"));
    EXPECT_EQ(ErrorText([&] { TXModel model(&provider); }), QStringLiteral("SDuplicateString"));
    provider.SetRows(QStringLiteral("CLASSES"), QStringLiteral(R"(<ROWDATA><R ID="one"/></ROWDATA>)"));
    EXPECT_THROW(TXModel model(&provider), EConvertError);
}

TEST_F(XModelTest, ActionsLoadOnFirstUseAndAgainOnReload)
{
    TXModel model(&provider);
    TXClass& clients = *model.Classes.Find(1);
    TXActionList& actions = clients.Actions();
    ASSERT_EQ(actions.size(), 8u);
    EXPECT_EQ(actions[4]->Operation->Name, QStringLiteral("PRINT"));
    ASSERT_EQ(actions[4]->SubActions.size(), 2u);
    EXPECT_EQ(actions[4]->SubActions[1]->ClassID, 1);
    // A second call must use the kept list: the requests stay at one for the classes and one for
    // the actions.
    clients.Actions();
    EXPECT_EQ(provider.Requests, (QStringList{QStringLiteral("CLASSES"), QStringLiteral("CLASS_ACTIONS/1")}));

    provider.SetRows(QStringLiteral("CLASS_ACTIONS"),
                     QStringLiteral(R"(<ROWDATA><R ID="30" OPERATION_ID="300" GROUP_INDEX="0"/></ROWDATA>)"), {1});
    // Reload and the two Actions calls after it add just one request together, which brings the
    // total to 3.
    clients.Reload();
    ASSERT_EQ(clients.Actions().size(), 1u);
    EXPECT_EQ(clients.Actions()[0]->ID, 30);
    EXPECT_EQ(provider.Requests.size(), 3);

    // A class the provider has no actions for has none.
    EXPECT_TRUE(model.Classes.Find(2)->Actions().empty());
    // Loading from null empties the list and still counts as loaded, so the following Actions call
    // sends no request. The total of 4 is one for the classes, two for class 1 and one for class
    // 2.
    clients.LoadActions(nullptr);
    EXPECT_TRUE(clients.Actions().empty());
    EXPECT_EQ(provider.Requests.size(), 4);
}

// A host's action class.
class THostAction : public TXAction
{
};

TEST_F(XModelTest, ActionsAreMadeOfTheModelsActionClassAndPlainActionsUntilTheHostSetsOne)
{
    TXModel model(&provider);
    TXClass& clients = *model.Classes.Find(1);
    EXPECT_TRUE(model.ActionClassFactory == CXAction::Of<TXAction>());
    EXPECT_EQ(dynamic_cast<THostAction*>(clients.Actions()[0].get()), nullptr);
    EXPECT_TRUE(clients.Actions()[4]->SubActions[0]->ClassType() == CXAction::Of<TXAction>());

    // The factory is consulted when actions are loaded, so a host that sets it after first use has
    // to call Reload for it to take effect. It must reach sub-actions as well as the top level.
    model.ActionClassFactory = CXAction::Of<THostAction>();
    clients.Reload();
    for (const auto& action : clients.Actions())
        EXPECT_NE(dynamic_cast<THostAction*>(action.get()), nullptr);
    for (const auto& sub : clients.Actions()[4]->SubActions)
        EXPECT_NE(dynamic_cast<THostAction*>(sub.get()), nullptr);
}

TEST_F(XModelTest, AnActionRowThatIsNoNumberRaisesFromActions)
{
    // GROUP_INDEX is missing here. Because actions load lazily, the model is built without trouble
    // and the error only appears at the first Actions call.
    provider.SetRows(QStringLiteral("CLASS_ACTIONS"),
                     QStringLiteral(R"(<ROWDATA><R ID="30" OPERATION_ID="300"/></ROWDATA>)"), {1});
    TXModel model(&provider);
    EXPECT_THROW(model.Classes.Find(1)->Actions(), EConvertError);
}

TEST_F(XModelTest, UserActionsKeepWhatTheClassRightsAllowInOrder)
{
    TXModel model(&provider);
    TXClass& clients = *model.Classes.Find(1);
    // User 0 has view and edit, so 10 (ACCESS 0) and 12 (ACCESS 2) pass, and 14 passes because
    // ACCESS 4 needs no right. 11 and 13 lack their right, and 5, -1 and 256 are out of range. Cut
    // down to a byte, 256 would become 0 and let 19 through as a view action. Sub-actions 15 and
    // 16 are not listed separately.
    EXPECT_EQ(IDs(clients.UserActions(0)), (std::vector<int32_t>{10, 12, 14}));
    EXPECT_EQ(server.AccessQuestions.size(), 2u); // user 0 keeps the rights of the load
    EXPECT_EQ(clients.Actions().size(), 8u);       // the class still owns them all

    // Asking for another user queries the server again and overwrites the class's Access, so
    // afterwards the class holds user 7's rights, not those from the load.
    EXPECT_EQ(IDs(clients.UserActions(7)), (std::vector<int32_t>{11, 14}));
    EXPECT_EQ(server.AccessQuestions.back(), std::make_pair(1, QStringLiteral("7")));
    EXPECT_EQ(clients.Access, RightsOf({acAdd}));

    // Every bit of the byte set: still no right above acNone.
    TAccessRights everything;
    // This also sets bit 5, so a bare bit test would admit action 17 with its ACCESS of 5; the
    // range has to be checked as well.
    everything.Bits = 0xFF;
    server.Rights[{1, QStringLiteral("8")}] = everything;
    EXPECT_EQ(IDs(clients.UserActions(8)), (std::vector<int32_t>{10, 11, 12, 13, 14}));
    EXPECT_EQ(IDs(clients.UserActions(9)), (std::vector<int32_t>{14})); // no rights at all
}

} // namespace

} // namespace model_classes_test
