// Three frames with grids, A with an inspector and B nested in A, C on its own, under a
// fixed stream of random steps: action scripts change the rows the grids show with the
// node methods, hand rows over to another frame or copy them, delete records; the host
// reloads a frame or frees a packet it lent; the user moves the focus, edits in place in a
// grid and in the inspector, paints, scrolls, points and closes frames. Nothing may read
// freed memory, leak or raise where nobody catches it.
//
// Each step is logged; the last ones are printed when the test fails, and with
// HT_STRESS_TRACE set every step is printed as it starts, so that a crash names the step
// that caused it. A seed and a step count replay a run exactly. A warning from Qt on the
// way (a view handed an editor it does not know, ...) fails the run too.
#include "Libs/frames/frame/gui_frame.h"
#include "Libs/gui/vxml_tree.h"
#include "Libs/inspector/inplace_edit.h"
#include "Libs/inspector/nodescope.h"
#include "Libs/services/script/script_objects.h"
#include "Libs/services/support/script_run.h"
#include "platform/components/application_errors.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "support/gui_frame_host.h"
#include "support/qt_warnings.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <random>

using namespace framework;
using namespace gui_frame_host;
using namespace Qt::Literals::StringLiterals;

namespace {

// Built with AddressSanitizer (make asan), the stress runs longer: more seeds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

constexpr int Steps = 3000;

const QString Grid = u"<Grid EDIT=\"true\"><HEADER><C HINT=\"ID\" TEXT=\"Id\" WIDTH=\"60\"/>"
                     u"<C HINT=\"N\" TEXT=\"N\" WIDTH=\"80\"/></HEADER></Grid>"_s;

// Rows of the inspector: the row's attributes, and its notes (none required).
const QString RowSchema =
    u"<xsd:element name=\"ROW\"><xsd:complexType><xsd:sequence>"
    u"<xsd:element name=\"NOTE\" minOccurs=\"0\" maxOccurs=\"3\"><xsd:complexType>"
    u"<xsd:attribute name=\"T\" type=\"xsd:string\"/></xsd:complexType></xsd:element></xsd:sequence>"
    u"<xsd:attribute name=\"ID\" type=\"xsd:integer\"/><xsd:attribute name=\"N\" type=\"xsd:string\"/>"
    u"</xsd:complexType></xsd:element>"_s;

class TRowsStress
{
public:
    explicit TRowsStress(uint32_t Seed) : fRandom(Seed), fSchema(TXMLNode::CreateDoc(RowSchema))
    {
        fPrevious = SetApplicationErrorHandler([this](const QString& Message) { Errors << Message; });
        fHost.Window.resize(900, 600);
        fHost.Window.show();
        for (int i = 0; i < 2; ++i)
            Open(i);
    }
    ~TRowsStress()
    {
        fKept.clear();
        SetApplicationErrorHandler(fPrevious);
    }

    void Run(int Count)
    {
        const bool trace = qEnvironmentVariableIsSet("HT_STRESS_TRACE");
        for (int step = 0; step < Count; ++step) {
            Note(u"%1: "_s.arg(step));
            Step();
            if (trace)
                std::fprintf(stderr, "%s\n", fLog.back().toUtf8().constData());
            if (step % 50 == 0)
                QCoreApplication::processEvents();
        }
        for (int i = 0; i < 2; ++i)
            if (fTop[i])
                fTop[i]->OnClose();
        fHost.Window.grab();
    }
    QString LastSteps() const
    {
        QStringList lines(fLog.begin(), fLog.end());
        return lines.join(u'\n');
    }

    QStringList Errors;

private:
    // The frames by number: 0 A, 1 B (nested in A), 2 C.
    TGUIFrame* Frame(int Index) const
    {
        if (Index == 1)
            return fTop[0] ? dynamic_cast<TGUIFrame*>(fTop[0]->FindFrame(u"B"_s)) : nullptr;
        return fTop[Index / 2];
    }
    TGUIFrame* AnyFrame() { return Frame(Pick(3)); }
    TNodescope* Inspector(TGUIFrame* F) const
    {
        TRecordingFrame* host = F ? TGUIFrameHost::HostOf(F) : nullptr;
        return host ? dynamic_cast<TNodescope*>(host->FindComponent(u"Props"_s)) : nullptr;
    }

    // A (with B inside) or C, made anew on the window.
    void Open(int Top)
    {
        const QString description =
            Top == 0 ? u"<R NAME=\"A\">"_s + Grid + u"<Props/><Button><FRAME CLASS=\"TTestGUIFrame\" NAME=\"B\">"_s + Grid +
                           u"</FRAME></Button></R>"_s
                     : u"<R NAME=\"C\">"_s + Grid + u"<Props/></R>"_s;
        fTop[Top] = fHost.Make(FullClass, description);
        fTop[Top]->Render(&fHost.Window, TAccessRights());
        TGUIFrameHost::HostOf(fTop[Top])->setGeometry(Top * 450, 0, 440, 600);
        TGUIFrameHost::HostOf(fTop[Top])->show();
        Inspector(fTop[Top])->SetSchema(fSchema.get());
    }

    int Pick(int Count) { return Count > 0 ? int(fRandom() % uint32_t(Count)) : 0; }
    bool Chance(int Percent) { return Pick(100) < Percent; }
    void Note(const QString& Text)
    {
        fLog.push_back(Text);
        if (fLog.size() > 40)
            fLog.pop_front();
    }
    void Add(const QString& Text) { fLog.back() += Text; }

    // Rows of a new packet: some in tree form, some with notes.
    QString RowsText()
    {
        const bool tree = Chance(25);
        QString text = u"<ROWDATA>"_s;
        for (int i = Pick(25); i > 0; --i) {
            text += u"<ROW ID=\"%1\" N=\"%2\""_s.arg(++fNextID).arg(QChar(u'a' + Pick(26)));
            if (tree)
                text += u" TREELEVEL=\"%1\""_s.arg(Pick(3));
            text += Chance(30) ? u"><NOTE T=\"n\"/></ROW>"_s : u"/>"_s;
        }
        return text + u"</ROWDATA>"_s;
    }

    // Runs an action script on F with "frame", "other", "tabledata" and "kept".
    void Script(TGUIFrame* F, const QString& Text)
    {
        // Mostly on rows: a grid without any gets some first.
        if (!F->TableData() && Chance(80)) {
            Add(u"load %1, "_s.arg(F->Name()));
            F->SetTableData(TXMLNode::CreateDoc(RowsText()).release());
        }
        Add(u"script on %1: %2"_s.arg(F->Name(), Text));
        auto parser = Compiled(Text + u';');
        TGUIFrame* other = Frame(Pick(3));
        parser->SetVariable(u"frame"_s, TScriptValue(parser->Objects.Borrow(F)));
        parser->SetVariable(u"other"_s, TScriptValue(parser->Objects.Borrow(other ? other : F)));
        parser->SetVariable(u"tabledata"_s, TScriptValue(parser->Objects.Borrow(F->TableData())));
        TXMLNode* kept = fKept.empty() ? nullptr : fKept[size_t(Pick(int(fKept.size())))].get();
        parser->SetVariable(u"kept"_s, TScriptValue(parser->Objects.Borrow(kept)));
        try {
            parser->Run();
        } catch (const Exception& e) {
            // Scripts that ask too much (an index past the rows, no rows at all) fail.
            Add(u" -> "_s + e.Message());
        }
    }

    // A node of F's grid, or null.
    TVirtualNode* SomeNode(TVXMLTree* G)
    {
        const std::vector<TVirtualNode*> nodes = G->VisibleNodes();
        return nodes.empty() ? nullptr : nodes[size_t(Pick(int(nodes.size())))];
    }
    QPoint SomePoint(QWidget* W) { return QPoint(Pick(std::max(W->width(), 1)), Pick(std::max(W->height(), 1))); }

    void Step()
    {
        TGUIFrame* f = AnyFrame();
        if (!f) {
            const int top = fTop[0] ? 1 : 0;
            Add(u"open %1"_s.arg(top == 0 ? u"A"_s : u"C"_s));
            Open(top);
            return;
        }
        TVXMLTree* grid = f->FirstGrid();
        TXMLNode* rows = f->TableData();
        const int count = rows ? rows->Count() : 0;
        const QString at = QString::number(Pick(count + 1)); // one past the rows at times
        switch (Pick(24)) {
        case 0: Script(f, u"tabledata.deletenode("_s + at + u')'); break;
        case 1: Script(f, u"tabledata.clearnodes()"_s); break;
        case 2: Script(f, u"tabledata.replacenode(tabledata.nodes("_s + at + u"), '<ROW ID=\"0\" N=\"r\"/>')"_s); break;
        case 3: Script(f, u"tabledata.assign(TXMLNode.Create('"_s + RowsText() + u"'))"_s); break;
        case 4: Script(f, Chance(50) ? u"tabledata.movechildsto(other.tabledata)"_s
                                     : u"t := TXMLNode.Create('<T/>'); tabledata.movechildsto(t)"_s);
            break;
        case 5: Script(f, u"x := tabledata.addnode('<ROW ID=\"0\" N=\"n\"/>')"_s); break;
        case 6: Script(f, u"x := tabledata.insertnode("_s + at + u", '<ROW ID=\"0\" N=\"i\"/>')"_s); break;
        case 7: Script(f, u"tabledata.sortbyattr('N', "_s + (Chance(50) ? u"true)"_s : u"false)"_s)); break;
        case 8: Script(f, u"x := other.tabledata(frame.tabledata)"_s); break;
        case 9:
            Script(f, Chance(50) ? u"x := other.tabledata(TXMLNode.Create(tabledata.code))"_s
                                 : u"x := other.tabledata(frame.selectedrecords)"_s);
            break;
        case 10: Script(f, u"x := frame.deleterecord(tabledata.nodes("_s + at + u"))"_s); break;
        case 11:
            Script(f, u"r := tabledata.nodes("_s + at + u"); tabledata.deletenode("_s + at + u"); x := r.attr('ID')"_s);
            break;
        case 12:
            // The frame reloads: rows of its own, or a packet the host keeps and lends.
            if (Chance(50)) {
                Add(u"reload %1"_s.arg(f->Name()));
                f->SetTableData(TXMLNode::CreateDoc(RowsText()).release());
            } else {
                fKept.push_back(TXMLNode::CreateDoc(u"<P>"_s + RowsText() + u"</P>"_s));
                Add(u"lend packet %1 to %2"_s.arg(fKept.size() - 1).arg(f->Name()));
                f->ShowTableData(fKept.back()->GetNodebyIndex(0));
            }
            break;
        case 13:
            if (!fKept.empty()) {
                const int k = Pick(int(fKept.size()));
                Add(u"free packet %1"_s.arg(k));
                fKept.erase(fKept.begin() + k);
            } else if (rows && count > 0) {
                Add(u"host deletes row %1 of %2"_s.arg(count - 1).arg(f->Name()));
                rows->Nodes().Delete(count - 1);
            }
            break;
        case 14: {
            TVirtualNode* node = SomeNode(grid);
            Add(u"focus a node of %1"_s.arg(f->Name()));
            grid->SetFocusedNode(node);
            if (node && Chance(50))
                grid->SetSelected(node, true);
            break;
        }
        case 15: {
            static const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown};
            const Qt::Key key = keys[Pick(5)];
            Add(u"key %1 on %2"_s.arg(int(key)).arg(f->Name()));
            QTest::keyClick(grid, key, Chance(20) ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
        case 16: {
            const QPoint p = SomePoint(grid->viewport());
            Add(u"click %1,%2 on %3"_s.arg(p.x()).arg(p.y()).arg(f->Name()));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Chance(20) ? Qt::ControlModifier : Qt::NoModifier, p);
            break;
        }
        case 17:
            Add(u"paint %1"_s.arg(f->Name()));
            if (Chance(20))
                fHost.Window.grab();
            else
                TGUIFrameHost::HostOf(f)->grab();
            break;
        case 18: {
            QScrollBar* bar = grid->verticalScrollBar();
            const int value = Pick(bar->maximum() + 1);
            Add(u"scroll %1 to %2"_s.arg(f->Name()).arg(value));
            bar->setValue(value);
            break;
        }
        case 19: {
            const QPoint p = SomePoint(grid->viewport());
            Add(u"point at %1,%2 on %3"_s.arg(p.x()).arg(p.y()).arg(f->Name()));
            (void)grid->indexAt(p);
            grid->ShowHintAt(p, grid->viewport()->mapToGlobal(p));
            break;
        }
        case 20: {
            // An edit in place in the grid: started, and at times ended with a text.
            TVirtualNode* node = SomeNode(grid);
            const int column = Pick(2);
            Add(u"edit in %1"_s.arg(f->Name()));
            if (!node || !grid->EditNode(node, column) || Chance(50))
                break;
            if (auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(grid->IndexOf(node, column)))) {
                line->setText(u"e%1"_s.arg(Pick(10)));
                QTest::keyClick(line, Qt::Key_Return);
                Add(u" and ended"_s);
            }
            break;
        }
        case 21: {
            // The inspector shows a row of the grid, its detail record, or nothing.
            TNodescope* scope = Inspector(f);
            TVirtualNode* node = SomeNode(grid);
            TXMLNode* row = Chance(30) ? f->DetailData.get() : node ? grid->XML(node) : nullptr;
            Add(u"inspect a row in %1"_s.arg(f->Name()));
            if (!scope)
                break;
            if (!scope->Schema())
                scope->SetSchema(fSchema.get());
            scope->SetCurNode(Chance(10) ? nullptr : row);
            break;
        }
        case 22: {
            // An edit in the inspector: typed, at times stored.
            TNodescope* scope = Inspector(f);
            if (!scope)
                break;
            if (scope->PropCount() == 0 && scope->Schema()) {
                TVirtualNode* node = SomeNode(grid);
                Add(u"inspect a row in %1, "_s.arg(f->Name()));
                scope->SetCurNode(node ? grid->XML(node) : nullptr);
            }
            if (scope->PropCount() == 0)
                break;
            Add(u"inspector edit in %1"_s.arg(f->Name()));
            const int row = Pick(scope->PropCount());
            if (Chance(30))
                scope->NodeClicked();
            if (!scope->MoveCurrent(std::min(row, scope->PropCount() - 1)))
                break;
            scope->InplaceEdit()->SetText(QString::number(Pick(100)));
            scope->InplaceEdit()->SetModified(true);
            if (Chance(50)) {
                try {
                    scope->Post();
                } catch (const Exception& e) {
                    Add(u" -> "_s + e.Message());
                }
            }
            break;
        }
        default:
            if (Chance(70)) {
                Add(u"close %1"_s.arg(f->Name()));
                f->OnClose();
            } else {
                // A top frame goes for good, with its host frame; it opens again later.
                const int top = f == fTop[1] ? 1 : 0;
                Add(u"free %1"_s.arg(top == 0 ? u"A"_s : u"C"_s));
                TGUIFrame* gone = fTop[top];
                fTop[top] = nullptr;
                gone->OnClose();
                delete TGUIFrameHost::HostOf(gone);
                delete gone;
            }
            break;
        }
    }

    std::mt19937 fRandom;
    // The inspectors' schema outlives them.
    std::unique_ptr<TXMLNode> fSchema;
    TGUIFrameHost fHost;
    TGUIFrame* fTop[2] = {nullptr, nullptr};
    // Packets the host lends to grids and frees when it likes.
    std::vector<std::unique_ptr<TXMLNode>> fKept;
    std::deque<QString> fLog;
    int fNextID = 0;
    TApplicationErrorHandler fPrevious;
};

} // namespace

TEST(FrameRowsStress, ScriptsTheHostAndTheUserChangeTheRowsGridsShowInAnyOrder)
{
    SetDialogService(std::make_unique<TScriptedDialogs>());
    const std::vector<uint32_t> seeds = Sanitized ? std::vector<uint32_t>{20261215, 7, 1234567, 99}
                                                  : std::vector<uint32_t>{20261215};
    for (const uint32_t seed : seeds) {
        const TQtWarnings warnings;
        TRowsStress stress(seed);
        stress.Run(Steps);
        EXPECT_TRUE(stress.Errors.isEmpty()) << "seed " << seed << ": " << stress.Errors.join(u'\n').toStdString();
        EXPECT_TRUE(warnings.Texts.isEmpty()) << "seed " << seed << ": " << warnings.Texts.join(u'\n').toStdString();
        if (::testing::Test::HasFailure())
            std::fprintf(stderr, "seed %u, the last steps:\n%s\n", seed, stress.LastSteps().toUtf8().constData());
    }
    SetDialogService(nullptr);
}
