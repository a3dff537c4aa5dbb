// The page-script adapter on a document: the program text it builds, the names it
// answers, the methods and properties scripts reach.
#include "html/controls/script/page_script_adapter.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/events/mouse_event.h"
#include "html/engine/style/element_style.h"
#include "platform/interpreter/interpreter_error.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A document parsed with the page-script adapter the controls library installs.
struct TScriptedDocument
{
    // The adapter is fetched after Parse. The cast leaves Adapter null when the document holds
    // none or one of another class, and Run dereferences it without a check, so the first test
    // asserts it.
    explicit TScriptedDocument(const QString& Html)
    {
        Doc.Parse(Html);
        Adapter = dynamic_cast<THtJVScriptAdapter*>(Doc.ScriptAdapter());
    }
    TElement* ById(const char* Id) { return Doc.GetElementbyId(QString::fromUtf8(Id)); }
    // Runs Script as the element's click and returns what it showed.
    QString Run(const char* Id, const QString& Script)
    {
        // The message handler hangs on JI, so JI must exist before the script runs. Compile is
        // called for the first script only; later ones reuse the same interpreter.
        if (!Adapter->JI)
            Adapter->Compile();
        // Messages of an earlier run are dropped here, so the result holds this run's alone. Two
        // ShowMessage calls come back joined by a space, as in "True False".
        Shown.clear();
        Adapter->JI->OnShowMessage = [this](const QString& M) { Shown << M; };
        Adapter->Run(ById(Id), u"onclick"_qs, Script);
        return Shown.join(u' ');
    }
    THtDocument Doc;
    THtJVScriptAdapter* Adapter = nullptr;
    QStringList Shown;
};

} // namespace

// Of the four script elements two count: the type is compared without regard to case, while a
// JavaScript type or no type at all keeps the text out of CommonScript.
TEST(ScriptBridge, OnlyPageScriptsOfTheirTypeMakeTheProgram)
{
    TScriptedDocument t(uR"(<script type="text/passcript">var a;</script>
<script type="text/javascript">var b = 1;</script>
<script type="TEXT/PASSCRIPT">procedure P; begin end;</script>
<script>var c;</script><p id=p>x</p>)"_qs);
    ASSERT_NE(t.Adapter, nullptr);
    // Each script's text is preceded by a line break. The first break also ends the "program A;"
    // line when the source is put together below.
    EXPECT_EQ(t.Adapter->CommonScript, u"\r\nvar a;\r\nprocedure P; begin end;"_qs);
    t.Run("p", u"P"_qs);
    EXPECT_EQ(t.Adapter->JI->Source(), u"program A;\r\nvar a;\r\nprocedure P; begin end;\r\nbegin P\r\nend."_qs);
    EXPECT_EQ(t.Adapter->LastScript, u"P"_qs);
    EXPECT_EQ(t.Adapter->fElement, t.ById("p"));
}

TEST(ScriptBridge, ALineCommentEndsWithItsLine)
{
    // Both the common script and the event's script end in a line comment. The program puts
    // "begin" and "end." after line breaks of their own, so neither comment can swallow them.
    TScriptedDocument t(uR"(<script type="text/passcript">procedure P; begin ShowMessage('p') end; // common</script>
<p id=p>x</p>)"_qs);
    EXPECT_EQ(t.Run("p", u"P; // the event's own note"_qs), u"p"_qs);
}

TEST(ScriptBridge, ThisDocumentAndEventInAnyCase)
{
    TScriptedDocument t(u"<div id=d class=\"a b\"><span id=s>x</span></div>"_qs);
    // The event's field is set directly, without a mouse event, and the script's third message
    // reads it back as 12.
    t.Doc.Event->fPageX = 12;
    EXPECT_EQ(t.Run("d", u"ShowMessage(THIS.id); ShowMessage(Document.getelementbyid('s').tag); "
                         "ShowMessage(EVENT.pagex)"_qs),
              u"d span 12"_qs);
    EXPECT_EQ(t.Run("s", u"ShowMessage(this.Parent.id + '/' + this.Document.Tag)"_qs), u"d/"_qs + t.Doc.Tag());
}

TEST(ScriptBridge, MethodsChangeTheElementsTheyAreCalledOn)
{
    // The cases share this one document and run in order, each on what the last one left: the
    // classes go from "a b" to "a b c" and then to "b c". Moving a case changes what the later
    // ones show.
    TScriptedDocument t(u"<div id=d class=\"a b\"><span id=s>x</span><i id=i>y</i></div>"_qs);
    const struct
    {
        const char* Script;
        const char* Shown;
    } cases[] = {
        {"this.addclass('c'); ShowMessage(this.styleclass)", "a b c"},
        {"this.removeclass('a'); ShowMessage(this.styleclass)", "b c"},
        {"ShowMessage(this.hasclass('b')); ShowMessage(this.hasclass('z'))", "True False"},
        {"ShowMessage(this.childnodes(1).id)", "i"},
        {"ShowMessage(this.childnodes('0').getattribute('id'))", "s"}, // arguments convert to integers
        {"ShowMessage(document.getelementbyid('nothing') = nil)", "True"},
        {"ShowMessage(document.getelementbyid(42) = nil)", "True"},      // and to texts
        {"this.css('color: red'); ShowMessage(this.selfstyle)", ""},      // AddCSS leaves the attribute
        {"this.setattribute('title', 'new'); ShowMessage(this.getattribute('title') = '')", "True"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.Run("d", QString::fromUtf8(c.Script)).toStdString(), c.Shown) << c.Script;

    // A declaration added by css and a pseudo-class applied by a script reach the style.
    t.Doc.CalcStyle(t.Doc.Styles.get());
    // The red comes from the css call in the table above; it reaches the computed style through
    // CalcStyle.
    EXPECT_EQ(t.ById("d")->Style()->TextColor(), 0xFFFF0000u);
    // The script passes the pseudo-class as its ordinal, 9 being pcChecked here. The second call
    // passes the text 'false', which has to convert to the boolean and clear the flag rather than
    // count as set.
    t.Run("d", u"this.style.applypseudoclass(9, True)"_qs);
    EXPECT_TRUE(t.ById("d")->Style()->CurrentPC[pcChecked]);
    t.Run("d", u"this.style.applypseudoclass(9, 'false')"_qs);
    EXPECT_FALSE(t.ById("d")->Style()->CurrentPC[pcChecked]);
}

TEST(ScriptBridge, RepaintAsksTheHost)
{
    TScriptedDocument t(u"<p id=p>x</p>"_qs);
    int repaints = 0;
    t.Doc.OnRepaint = [&](TElement*) { ++repaints; };
    // A method without arguments can be called with or without parentheses; both forms count,
    // which makes two repaints.
    t.Run("p", u"document.repaint; document.Repaint()"_qs);
    EXPECT_EQ(repaints, 2);
}

TEST(ScriptBridge, PublishedPropertiesAreRead)
{
    TScriptedDocument t(u"<div id=d style=\"display:block; color:#0000ff; opacity:0.5\">x<b>y</b></div>"_qs);
    // Style properties are read as computed values, so the styles are calculated before any
    // expression runs. The colour #0000ff then reads as opaque blue, 0xFF0000FF, which is
    // 4278190335 in decimal.
    t.Doc.CalcStyle(t.Doc.Styles.get());
    t.Doc.Event->fClientY = 7;
    const struct
    {
        const char* Expression;
        const char* Shown;
    } cases[] = {
        {"this.Count", "2"},
        {"this.InnerText", "xy"},
        {"this.Style.Display", "1"},                 // enumerations as ordinals
        {"this.Style.TextColor", "4278190335"},      // colours as integers
        {"this.Style.Opacity", "0.5"},
        {"this.Style = this.Style", "True"},        // objects as object values
        {"this.Nodes <> nil", "True"},
        {"document.ShowImages", "True"},
        {"document.Media", "6"}, // cmScreen
        {"event.ClientY + event.Button", "7"},
        {"event.Target = nil", "True"},
        {"this.Checked or this.StyleCalculated", "True"},
    };
    // Wrapping the expression in ShowMessage turns its value into text, so numbers, booleans and
    // comparisons of objects can all be checked as strings.
    for (const auto& c : cases)
        EXPECT_EQ(t.Run("d", u"ShowMessage("_qs + QString::fromUtf8(c.Expression) + u")"_qs).toStdString(), c.Shown)
            << c.Expression;
}

TEST(ScriptBridge, BadCallsAreErrorsOfTheRun)
{
    // The div has one child, so index 1 is the first one past the end. The index 99999999999 does
    // not fit in 32 bits and must still end in the same list error.
    TScriptedDocument t(u"<div id=d><span>x</span></div>"_qs);
    const struct
    {
        const char* Script;
        const char* Message;
    } cases[] = {
        {"this.childnodes(1)", "SListIndexError"},
        {"this.childnodes(-1)", "SListIndexError"},
        {"this.childnodes(99999999999)", "SListIndexError"},
        {"document.getelementbyid('x').addclass('y')", "'addclass' called on nil"},
        {"this.style.applypseudoclass(11, True)", "Pseudo-class 11 out of range"},
        {"this.getelementbyid('d')", "TElement has no member 'getelementbyid'"},
        {"that.addclass('x')", "Unknown identifier 'that'"},
        {"this.addclass(", "Expression expected but 'end' found"},
    };
    for (const auto& c : cases) {
        // One adapter serves all the cases, so each also shows that a failed parse or run leaves
        // it able to take the next script. An exception of another type is not caught here and
        // fails the test.
        try {
            t.Run("d", QString::fromUtf8(c.Script));
            ADD_FAILURE() << c.Script << " raised nothing";
        } catch (const EInterpreterError& e) {
            EXPECT_EQ(e.Problem().toStdString(), c.Message) << c.Script;
        }
    }
}
