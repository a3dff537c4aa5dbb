/*
 * Runs a script such as "form.Save" by finding a public method of that name on the widget of the
 * form that owns the document's control, and calling it with the element. Run returns silently at
 * the first missing link: no element, another prefix, no document, control, form or widget, or no
 * matching method.
 */
#include "html/engine/dom/script_adapter.h"

#include "html/engine/document/document.h"
#include "html/engine/dom/element.h"
#include "platform/controls/win_control.h"
#include "platform/runtime/text_compare.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

namespace {

// The owner's method of that name taking an element; an invalid method when none.
QMetaMethod PublishedMethod(const QObject& Owner, QStringView Name)
{
    const QMetaObject* meta = Owner.metaObject();
    // Qt numbers inherited methods first, so a base class's match is found before a derived one's.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.access() != QMetaMethod::Public)
            continue;
        if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot)
            continue;
        if (m.parameterCount() != 1 || m.parameterTypes().at(0) != "TElement*")
            continue;
        if (SameText(QString::fromLatin1(m.name()), Name))
            return m;
    }
    return {};
}

} // namespace

void THtScriptAdapter::Run(TElement* Element, const QString& Event, const QString& Script)
{
    static constexpr QStringView Prefix = u"form.";
    if (!Element || !Script.startsWith(Prefix, Qt::CaseInsensitive))
        return;
    const THtDocument* doc = Element->Document();
    // The form's published methods are those of its widget.
    const TWinControl* form = doc && doc->Control ? doc->Control->OwnerForm() : nullptr;
    QObject* owner = form ? form->Widget() : nullptr;
    if (!owner)
        return;
    // "Form.Save" loses its 5 leading characters and "Save" is looked up.
    const QMetaMethod method = PublishedMethod(*owner, QStringView(Script).mid(Prefix.size()));
    // A direct call: the method has finished before Run returns.
    if (method.isValid())
        method.invoke(owner, Qt::DirectConnection, Q_ARG(TElement*, Element));
}
