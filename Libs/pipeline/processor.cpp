/*
 * Gives processors their shared behaviour: messages, fields, configuration and cleanup. Log lines,
 * traces, status texts and translations climb from owner to owner until IsRoot stops them, where
 * the root's handlers take over. Register must come before a processor under a parent asks for
 * fields, since NewField finds the core through Parent. Cleanup without exceptions is shared by
 * the destructor and the quiet helpers, which report a failure and carry on.
 */
#include "Libs/pipeline/processor.h"

#include "Libs/pipeline/core.h"
#include "Libs/pipeline/editor.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/system/debug_output.h"
#include "platform/system/translation.h"

namespace framework {

TVornProcessor::TVornProcessor(TVornCore* AOwner) : TVornClass(AOwner) {}

TVornProcessor::~TVornProcessor()
{
    FreeEditorQuietly();
    FreeObjectList();
}

const CVornClass* TVornProcessor::StaticClass()
{
    static const CVornClass c(QStringLiteral("TVornProcessor"), TVornClass::StaticClass(), {});
    return &c;
}

bool TVornProcessor::IsRoot() const
{
    // An object that owns itself counts as a root too; without that test the calls passed to Owner
    // would recurse without end.
    return Owner == nullptr || Owner == this;
}

void TVornProcessor::FreeObjectList() noexcept
{
    while (ObjectList.Count() > 0) {
        QString failure;
        try {
            // The object leaves the list before it is freed, so the loop moves on even when
            // freeing it fails.
            failure = FreeVornObject(ObjectList.Extract(ObjectList.Items(0)));
        } catch (...) {
            failure = CurrentExceptionText();
        }
        ReportFreeingFailure(failure);
    }
}

void TVornProcessor::FreeEditorQuietly() noexcept
{
    if (Editor)
        ReportFreeingFailure(FreeVornObject(std::move(Editor)));
}

void TVornProcessor::ReportFreeingFailure(const QString& Failure) noexcept
{
    if (Failure.isEmpty())
        return;
    // Formatting, translating and logging may raise themselves, and this runs from a destructor,
    // so such an error goes to the debugger output instead.
    try {
        const QString message =
            ::Format(TranslateText(QStringLiteral("Ошибка при освобождении %s: %s")), {Name(), Failure});
        if (Owner)
            Owner->Log(0, message);
        else
            DebugOutput(message);
    } catch (...) {
        DebugOutput(CurrentExceptionText());
    }
}

void TVornProcessor::WriteLog(const QString& s)
{
    if (!IsRoot()) {
        Owner->WriteLog(s);
        if (Tracing)
            Trace(s);
        return;
    }
    if (fOnWriteLog)
        fOnWriteLog(s);
}

void TVornProcessor::Register(TVornCore* AParent, TXMLNode* AConfig)
{
    Parent = AParent;
    Config = AConfig;
    if (Parent) {
        Tracing = Parent->Tracing;
        fReason = NewField(cfString, QStringLiteral("Reason"), 50,
                           TranslateText(QStringLiteral("Причина завершения обработки")));
    }
}

void TVornProcessor::SaveConfiguration()
{
    if (!Config)
        return;
    // Config may be the Processor element itself or an element directly inside it; in the second
    // case the attribute belongs on the parent.
    TXMLNode* element = Config->Name == QLatin1String("Processor") ? Config : Config->Parent;
    if (element)
        element->SetAttr(QStringLiteral("enabled"), Enabled ? QStringLiteral("true") : QStringLiteral("false"));
}

void TVornProcessor::FreeEditor()
{
    if (!Editor)
        return;
    const QString failure = FreeVornObject(std::move(Editor));
    if (!failure.isEmpty())
        throw Exception(failure);
}

void TVornProcessor::Trace(const QString& s)
{
    // Two blanks are added per owner step, so a line from a processor two steps below the root
    // arrives with four.
    if (!IsRoot())
        Owner->Trace(QStringLiteral("  ") + s);
    else if (fOnTrace)
        fOnTrace(s);
}

void TVornProcessor::Status(const QString& s)
{
    if (!IsRoot())
        Owner->Status(s);
    else if (fOnStatus)
        fOnStatus(s);
}

QString TVornProcessor::Trans(const QString& s)
{
    return IsRoot() ? s : Owner->Trans(s);
}

TVornField* TVornProcessor::NewField(TVornFieldType AType, const QString& AName, int32_t ASize,
                                     const QString& ADescription)
{
    // During a core's own registration as root Parent is null, and AsCore lets it use its own
    // field list.
    TVornCore* core = Parent ? Parent : AsCore();
    TVornField* field = nullptr;
    if (core) {
        field = core->FindField(AName);
        if (field) {
            // Sizes only grow: a field of 20 asked for with 50 becomes 50, and a later request for
            // 10 leaves it at 50.
            if (field->Size < ASize)
                field->Size = ASize;
        } else {
            field = core->RegisterField(std::make_unique<TVornField>(this, AType, AName, ASize));
        }
    } else {
        auto own = std::make_unique<TVornField>(this, AType, AName, ASize);
        field = own.get();
        ObjectList.Add(std::move(own));
    }
    if (field->Description.isEmpty())
        field->Description = ADescription;
    // This is the only change of type made on an existing field; after any other mismatch the
    // caller gets the field with the type it was first registered with.
    if (field->DataType == cfString && AType == cfInt)
        field->DataType = cfInt;
    return field;
}

} // namespace framework
