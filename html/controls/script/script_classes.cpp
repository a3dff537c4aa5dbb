// The classes, methods and published properties page scripts reach. Object values hold
// elements as TElement pointers (THtDocument's too), styles as TElementStyle pointers
// and mouse events as THtMouseEvent pointers.
#include "html/controls/script/script_classes.h"

#include "html/controls/script/page_script_adapter.h"
#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "html/engine/dom/engine_globals.h"
#include "html/engine/events/mouse_event.h"
#include "html/engine/style/element_style.h"
#include "platform/interpreter/interpreter_class.h"
#include "platform/interpreter/interpreter_error.h"

#include <limits>

namespace {

const QString Unit = u"htmldraw"_qs;

// The run under way on this thread; null outside page scripts.
thread_local const TScriptRunScope* CurrentRun = nullptr;

// Whether E is still an element of the running script's page. A page's tree that lost
// no element since the run began still holds every element the script was given;
// otherwise E must be found in it (a handler may have reloaded the page or removed
// elements, and the freed ones must not be read).
bool ElementAlive(const TElement* E)
{
    const TScriptRunScope* run = CurrentRun;
    if (!run || !run->Document() || run->Document()->TreeGeneration() == run->Generation() || E == run->Document())
        return true;
    for (const TElement* e = run->Document()->NextElement(); e; e = e->NextElement())
        if (e == E)
            return true;
    return false;
}

bool StyleAlive(const TElementStyle* S)
{
    const TScriptRunScope* run = CurrentRun;
    if (!run || !run->Document() || run->Document()->TreeGeneration() == run->Generation())
        return true;
    for (const TElement* e = run->Document(); e; e = e->NextElement())
        if (const TElementStyle* own = e->Style(); own && (own == S || own->Base() == S))
            return true;
    return false;
}

// Raises the script error of a member read on an object that was freed; Class tells
// how the instance is checked (mouse events and documents live as long as the run).
void CheckAlive(const QString& Class, void* Instance, const QString& Member)
{
    const bool alive = Class == u"TElement"      ? ElementAlive(static_cast<TElement*>(Instance))
                       : Class == u"TElementStyle" ? StyleAlive(static_cast<TElementStyle*>(Instance))
                                                   : true;
    if (!alive)
        throw EInterpreterFault(QStringLiteral("%1 of an element that was freed (its page was reloaded or changed)")
                                    .arg(Member));
}

TElement* ElementOf(void* Instance)
{
    return static_cast<TElement*>(Instance);
}

THtDocument* DocumentOf(void* Instance)
{
    return static_cast<THtDocument*>(ElementOf(Instance));
}

TElementStyle* StyleOf(void* Instance)
{
    return static_cast<TElementStyle*>(Instance);
}

THtMouseEvent* EventOf(void* Instance)
{
    return static_cast<THtMouseEvent*>(Instance);
}

// A method of a class: the instance is checked before the handler reads it.
void Method(TInterpreterAdapter& A, const QString& ClassName, const QString& Name, TInterpreterMethod Handler,
            int32_t ArgCount)
{
    A.AddGet(ClassName, Name, [ClassName, Name, Handler = std::move(Handler)](void* I, const TInterpreterArgs& Args) {
        CheckAlive(ClassName, I, Name);
        return Handler(I, Args);
    }, ArgCount);
}

// An object that scripts may hold and compare but that has no members for them: the
// node and attribute lists, the form values.
TInterpreterValue PlainObject(const void* Object)
{
    return TInterpreterValue::Object(const_cast<void*>(Object), nullptr);
}

// A pseudo-class ordinal from a script: one outside the enumeration would index past the
// style's pseudo-class set.
TCSSPseudoClass PseudoClass(const TInterpreterValue& Value)
{
    const int64_t ordinal = Value.AsInteger();
    if (ordinal < 0 || ordinal > pcEmpty)
        throw EInterpreterFault(QStringLiteral("Pseudo-class %1 out of range").arg(ordinal));
    return TCSSPseudoClass(ordinal);
}

// A list index from a script; one outside the 32-bit range is out of every list.
int32_t ListIndex(const TInterpreterValue& Value)
{
    const int64_t index = Value.AsInteger();
    return index < 0 || index > std::numeric_limits<int32_t>::max() ? -1 : int32_t(index);
}

void AddMethods(TInterpreterAdapter& A)
{
    const TInterpreterValue none;
    Method(A, u"THtDocument"_qs, u"getelementbyid"_qs, [](void* I, const TInterpreterArgs& Args) {
        return ScriptElement(DocumentOf(I)->GetElementbyId(Args[0].AsText()));
    }, 1);
    Method(A, u"TElementStyle"_qs, u"applypseudoclass"_qs, [none](void* I, const TInterpreterArgs& Args) {
        StyleOf(I)->ApplyPseudoClass(PseudoClass(Args[0]), Args[1].AsBoolean());
        return none;
    }, 2);
    Method(A, u"TElement"_qs, u"css"_qs, [none](void* I, const TInterpreterArgs& Args) {
        ElementOf(I)->AddCSS(Args[0].AsText());
        return none;
    }, 1);
    Method(A, u"TElement"_qs, u"setattribute"_qs, [none](void* I, const TInterpreterArgs& Args) {
        ElementOf(I)->ParseAttribute(Args[0].AsText(), Args[1].AsText());
        return none;
    }, 2);
    Method(A, u"TElement"_qs, u"getattribute"_qs, [](void* I, const TInterpreterArgs& Args) {
        return TInterpreterValue(ElementOf(I)->GetAttr(Args[0].AsText()));
    }, 1);
    Method(A, u"TElement"_qs, u"addclass"_qs, [none](void* I, const TInterpreterArgs& Args) {
        ElementOf(I)->AddClass(Args[0].AsText());
        return none;
    }, 1);
    Method(A, u"TElement"_qs, u"removeclass"_qs, [none](void* I, const TInterpreterArgs& Args) {
        ElementOf(I)->RemoveClass(Args[0].AsText());
        return none;
    }, 1);
    Method(A, u"TElement"_qs, u"hasclass"_qs, [](void* I, const TInterpreterArgs& Args) {
        return TInterpreterValue(ElementOf(I)->HasClass(Args[0].AsText()));
    }, 1);
    Method(A, u"TElement"_qs, u"childnodes"_qs, [](void* I, const TInterpreterArgs& Args) {
        return ScriptElement(ElementOf(I)->Element(ListIndex(Args[0])));
    }, 1);
    Method(A, u"THtDocument"_qs, u"repaint"_qs, [none](void* I, const TInterpreterArgs&) {
        DocumentOf(I)->Repaint();
        return none;
    }, 0);
}

// Published properties, read only: enumerations as their ordinals, colours as integers.
template <class F>
void Property(TInterpreterAdapter& A, const char16_t* ClassName, const char16_t* Name, F Get)
{
    const QString className = QString::fromUtf16(ClassName);
    const QString name = QString::fromUtf16(Name);
    A.AddProperty(className, name, [Get, className, name](void* I) {
        CheckAlive(className, I, name);
        return TInterpreterValue(Get(I));
    });
}

void AddProperties(TInterpreterAdapter& A)
{
    // The node's, then the element's (whose Parent is the parent element).
    Property(A, u"TElement", u"Tag", [](void* I) { return ElementOf(I)->Tag(); });
    Property(A, u"TElement", u"Nodes", [](void* I) { return PlainObject(ElementOf(I)->Nodes()); });
    Property(A, u"TElement", u"Count", [](void* I) { return int64_t(ElementOf(I)->Count()); });
    Property(A, u"TElement", u"Content", [](void* I) { return ElementOf(I)->Content(); });
    Property(A, u"TElement", u"Attributes", [](void* I) { return PlainObject(ElementOf(I)->Attributes()); });
    Property(A, u"TElement", u"InnerHTML", [](void* I) { return ElementOf(I)->InnerHTML(); });
    Property(A, u"TElement", u"InnerText", [](void* I) { return ElementOf(I)->InnerText(); });
    Property(A, u"TElement", u"Id", [](void* I) { return ElementOf(I)->Id(); });
    Property(A, u"TElement", u"SelfStyle", [](void* I) { return ElementOf(I)->SelfStyle(); });
    Property(A, u"TElement", u"Elements", [](void* I) { return PlainObject(ElementOf(I)->Elements()); });
    Property(A, u"TElement", u"Document", [](void* I) { return ScriptElement(ElementOf(I)->Document()); });
    Property(A, u"TElement", u"Parent", [](void* I) { return ScriptElement(ElementOf(I)->Parent()); });
    Property(A, u"TElement", u"RealLeft", [](void* I) { return int64_t(ElementOf(I)->RealLeft()); });
    Property(A, u"TElement", u"RealTop", [](void* I) { return int64_t(ElementOf(I)->RealTop()); });
    Property(A, u"TElement", u"SurfaceLeft", [](void* I) { return int64_t(ElementOf(I)->SurfaceLeft()); });
    Property(A, u"TElement", u"SurfaceTop", [](void* I) { return int64_t(ElementOf(I)->SurfaceTop()); });
    Property(A, u"TElement", u"Style", [](void* I) { return ScriptStyle(ElementOf(I)->Style()); });
    Property(A, u"TElement", u"Checked", [](void* I) { return ElementOf(I)->Checked(); });
    Property(A, u"TElement", u"StyleCalculated", [](void* I) { return ElementOf(I)->StyleCalculated(); });
    Property(A, u"TElement", u"StyleClass", [](void* I) { return ElementOf(I)->StyleClass(); });
    Property(A, u"TElement", u"PageX", [](void* I) { return int64_t(ElementOf(I)->PageX()); });
    Property(A, u"TElement", u"PageY", [](void* I) { return int64_t(ElementOf(I)->PageY()); });
    Property(A, u"TElement", u"UserWidth", [](void* I) { return int64_t(ElementOf(I)->UserWidth()); });

    Property(A, u"TElementStyle", u"Display", [](void* I) { return int64_t(StyleOf(I)->Display()); });
    Property(A, u"TElementStyle", u"Position", [](void* I) { return int64_t(StyleOf(I)->Position()); });
    Property(A, u"TElementStyle", u"TextColor", [](void* I) { return int64_t(StyleOf(I)->TextColor()); });
    Property(A, u"TElementStyle", u"BorderColor", [](void* I) { return int64_t(StyleOf(I)->BorderColor()); });
    Property(A, u"TElementStyle", u"Opacity", [](void* I) { return double(StyleOf(I)->Opacity()); });
    Property(A, u"TElementStyle", u"Base", [](void* I) { return ScriptStyle(StyleOf(I)->Base()); });

    Property(A, u"THtDocument", u"Changed", [](void* I) { return DocumentOf(I)->Changed(); });
    Property(A, u"THtDocument", u"SelectedText", [](void* I) { return DocumentOf(I)->SelectedText(); });
    Property(A, u"THtDocument", u"Media", [](void* I) { return int64_t(DocumentOf(I)->Media); });
    Property(A, u"THtDocument", u"ShowImages", [](void* I) { return DocumentOf(I)->ShowImages; });
    Property(A, u"THtDocument", u"FormValues", [](void* I) { return PlainObject(&DocumentOf(I)->FormValues()); });

    Property(A, u"THtMouseEvent", u"Button", [](void* I) { return int64_t(EventOf(I)->Button()); });
    Property(A, u"THtMouseEvent", u"PageX", [](void* I) { return int64_t(EventOf(I)->PageX()); });
    Property(A, u"THtMouseEvent", u"ClientX", [](void* I) { return int64_t(EventOf(I)->ClientX()); });
    Property(A, u"THtMouseEvent", u"PageY", [](void* I) { return int64_t(EventOf(I)->PageY()); });
    Property(A, u"THtMouseEvent", u"ClientY", [](void* I) { return int64_t(EventOf(I)->ClientY()); });
    Property(A, u"THtMouseEvent", u"Target", [](void* I) { return ScriptElement(EventOf(I)->Target()); });
}

} // namespace

void RegisterScriptBridge()
{
    HtGlobal().ScriptAdapterClass = [] { return std::make_unique<THtJVScriptAdapter>(); };
    TInterpreterAdapter& A = GlobalInterpreterAdapter();
    A.AddClass(Unit, u"TElement"_qs);
    A.AddClass(Unit, u"TElementStyle"_qs);
    A.AddClass(Unit, u"THtDocument"_qs, u"TElement"_qs);
    A.AddClass(Unit, u"THtMouseEvent"_qs);
    AddMethods(A);
    AddProperties(A);
}

TInterpreterValue ScriptElement(TElement* Element)
{
    const TInterpreterAdapter& A = GlobalInterpreterAdapter();
    // A freed element is handed on as it was held, for its first member read to fail.
    const bool document = ElementAlive(Element) && dynamic_cast<THtDocument*>(Element) != nullptr;
    return TInterpreterValue::Object(Element, A.FindClass(document ? u"THtDocument"_qs : u"TElement"_qs));
}

TInterpreterValue ScriptStyle(TElementStyle* Style)
{
    return TInterpreterValue::Object(Style, GlobalInterpreterAdapter().FindClass(u"TElementStyle"_qs));
}

TInterpreterValue ScriptMouseEvent(THtMouseEvent* Event)
{
    return TInterpreterValue::Object(Event, GlobalInterpreterAdapter().FindClass(u"THtMouseEvent"_qs));
}

TScriptRunScope::TScriptRunScope(THtDocument* Doc)
    : fDocument(Doc), fGeneration(Doc ? Doc->TreeGeneration() : 0), fOuter(CurrentRun)
{
    CurrentRun = this;
}

TScriptRunScope::~TScriptRunScope()
{
    CurrentRun = fOuter;
}
