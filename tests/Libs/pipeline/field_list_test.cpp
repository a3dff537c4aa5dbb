/*
 * These tests fix the behaviour of a field list: lookup by name and by position, clearing, and its
 * text and XML forms. Fields are created on the heap and handed to the list, which owns them,
 * while the tests keep raw pointers to compare identity. The lookup index fills as names are found
 * and is emptied together with the fields. The other tests fill fields by type and then check what
 * a whole-list operation kept, reset or left out.
 */
#include "Libs/pipeline/field_list.h"
#include "html/markup/strings/fast_string.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"
#include "Libs/pipeline/support/field_lists.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

TEST(VornFieldList, FindsNamesIgnoringCaseThroughItsIndex)
{
    TVornFieldList list;
    TVornField* amount = list.Add(std::make_unique<TVornField>(nullptr, cfFloat, QStringLiteral("Сумма"), 0));
    TVornField* caller = list.Add(std::make_unique<TVornField>(nullptr, cfString, QStringLiteral("CallerId"), 0));
    list.Add(std::make_unique<TVornField>(nullptr, cfString, QStringLiteral("CALLERID"), 0));

    EXPECT_EQ(list.FindField(QStringLiteral("callerid")), caller); // the first of that name
    EXPECT_EQ(list.FindField(QStringLiteral("сУММА")), amount);
    // The list holds three fields, but the index counts names that were found: "callerid" and
    // "сумма" so far. The duplicate CALLERID gets no entry of its own.
    EXPECT_EQ(list.Index.Count(), 2);
    EXPECT_EQ(list.FindField(QStringLiteral("CallerID")), caller); // from the index, not added again
    EXPECT_EQ(list.Index.Count(), 2);
    EXPECT_EQ(list.FindField(QStringLiteral("Callee")), nullptr); // a miss is not remembered
    EXPECT_EQ(list.Index.Count(), 2);

    // The index refers to fields that the list frees here, so it has to be emptied in the same
    // call; otherwise the lookups below would return dead pointers.
    list.DeleteFields();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Index.Count(), 0);
    EXPECT_EQ(list.FindField(QStringLiteral("callerid")), nullptr);
    EXPECT_EQ(list.FindField(QStringLiteral("Сумма")), nullptr);
}

TEST(VornFieldList, GetFieldOutsideTheListRaises)
{
    const auto list = ListOfTypes({cfString});
    EXPECT_EQ(list->GetField(0)->Name, QStringLiteral("F0"));
    // Valid positions run from 0 to Count() - 1, so in a list of one field both 1 and -1 are out
    // of range.
    EXPECT_THROW(list->GetField(1), EStringListError);
    EXPECT_THROW(list->GetField(-1), EStringListError);
}

TEST(VornFieldList, ClearFieldsEmptiesTheValuesAndKeepsTheDescription)
{
    const auto list = ListOfEveryType();
    int data = 0;
    FillEveryType(*list, 1);
    for (int i = 0; i < list->Count(); ++i) {
        TVornField& field = *list->GetField(i);
        field.IsNull = false;
        field.Data = &data;
        // Size and Tag differ from field to field, so a value that moved to a neighbour would show
        // as well as one that was reset.
        field.Size = 20 + i;
        field.Tag = 30 + i;
        field.Format = QStringLiteral("fmt");
        field.Description = QStringLiteral("caption");
    }

    list->ClearFields();

    // The cleared text by position: both integer types are reset to -1, not 0, while the float is
    // reset to 0.
    const char* expected[] = {"", "", "-1", "-1", "0", "", "", "", ""};
    for (int i = 0; i < list->Count(); ++i) {
        const TVornField& field = *list->GetField(i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(field.IsNull);
        EXPECT_EQ(field.Data, nullptr);
        EXPECT_EQ(field.Name, QStringLiteral("F%1").arg(i));
        EXPECT_EQ(field.Size, 20 + i);
        EXPECT_EQ(field.Tag, 30 + i);
        EXPECT_EQ(field.Format, QStringLiteral("fmt"));
        EXPECT_EQ(field.Description, QStringLiteral("caption"));
        // From cfDate on the double itself is compared, so the last four entries of expected are
        // not used. A Boolean reads as empty text whatever its double is, and its text would prove
        // nothing.
        if (field.DataType >= cfDate)
            EXPECT_EQ(field.AsDateTime, 0);
        else
            EXPECT_EQ(field.AsString(), QString::fromLatin1(expected[i]));
    }
}

TEST(VornFieldList, AsStringListsEveryFieldEachFollowedByTheDivider)
{
    const auto list = ListOfTypes({cfString, cfInt, cfBoolean});
    list->GetField(0)->Value = QStringLiteral("abc");
    list->GetField(1)->AsInt = 5;
    // The values are written although the fields are still marked null. The Boolean has no text
    // but keeps its name, colon and divider.
    EXPECT_EQ(list->AsString(QStringLiteral(";")), QStringLiteral("F0:abc;F1:5;F2:;"));
    EXPECT_EQ(TVornFieldList().AsString(QStringLiteral(";")), QString());
}

TEST(VornFieldList, AsXMLLeavesOutZeroDatesAndKeepsEmptyTexts)
{
    TVornFieldList list;
    auto add = [&](TVornFieldType type, const char* name) {
        return list.Add(std::make_unique<TVornField>(nullptr, type, QString::fromLatin1(name), 0));
    };
    add(cfString, "Caller")->Value = QStringLiteral("a&b");
    add(cfString, "Empty");
    add(cfInt, "Zero");
    add(cfFloat, "NoCost");
    add(cfFloat, "Cost")->AsDateTime = 2.5;
    add(cfDate, "NoDay");
    add(cfTime, "NoTime");
    add(cfDateTime, "NoStamp");
    add(cfTime, "Length")->AsDateTime = 1.5;
    add(cfBoolean, "Flag")->AsDateTime = 1;

    const std::unique_ptr<TXMLNode> node = list.AsXML();
    EXPECT_EQ(node->Name, QStringLiteral("f"));
    QStringList names;
    for (const auto& attr : node->Attributes())
        names << attr->Name + u'=' + attr->OwnValue();
    // Names come out in lower case. A zero float or date is dropped, a zero int stays, and 1.5
    // days become 36:00:00.
    EXPECT_EQ(names.join(u' '), QStringLiteral("caller=a&b empty= zero=0 cost=2.5 length=36:00:00 flag="));

    TFastString text(64);
    // The empty attribute must also survive being written out as text, not only exist in the node.
    node->FastCode(text);
    EXPECT_TRUE(text.AsString().contains(QStringLiteral("empty=\"\""))) << text.AsString().toStdString();
}

TEST(VornFieldList, AsXMLRefusesAFieldWithoutAName)
{
    const auto list = ListOfTypes({cfString});
    // The name becomes the attribute's name, so without one there is nothing to write the value
    // under.
    list->GetField(0)->Name.clear();
    EXPECT_THROW(list->AsXML(), Exception);
}

} // namespace
