// Running records through a core: start, finding the next record, processing it, the run
// loop, one record from outside, and the end with its summary.
#include "Libs/pipeline/core.h"

#include "Libs/services/text/trim_text.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/system/clock.h"
#include "platform/system/translation.h"

#include <algorithm>
#include <cstdlib>

namespace framework {

namespace {

// How often Run reports its status at most, in milliseconds.
constexpr int64_t kStatusInterval = 200;
// The most distinct reasons the summary counts.
constexpr int32_t kMaxReasons = 100;

QString Tr(const char16_t* Text)
{
    return TranslateText(QString::fromUtf16(Text));
}

} // namespace

// Starts the enabled processors in list order. The first one that fails ends the start with an
// exception naming it, and those after it are not started.
void TVornCore::StartProcessing()
{
    if (StartCount > 0)
        throw Exception(Tr(u"Повторный вызов StartProcessing"));
    // Set before the processors start, so that after a failed start EndProcessing is still
    // accepted. Until that has run, another StartProcessing raises.
    StartCount = 1;
    if (Tracing)
        Trace(Name() + QStringLiteral(": ") + Tr(u"подготовка к обработке"));
    Processed = 0;
    for (TVornProcessor* p : Processors) {
        if (!p->Enabled)
            continue;
        if (Tracing)
            Trace(p->Name());
        try {
            p->StartProcessing();
        } catch (...) {
            throw Exception(::Format(Tr(u"Ошибка при инициализации %s: %s"), {p->Name(), CurrentExceptionText()}));
        }
    }
}

// Must be called from inside a catch block, since CurrentExceptionText reads the exception being
// handled. With BreakOnException it raises out of Next or Next2; otherwise it logs and they answer
// false.
void TVornCore::SourceError(TVornProcessor* Processor)
{
    const QString message =
        ::Format(Tr(u"Ошибка при поиске источника \"%s\": %s"), {Processor->Name(), CurrentExceptionText()});
    if (BreakOnException)
        throw Exception(message);
    Log(1, message);
}

// Asks the sources from the end of the chain to its start and stops at the first that delivers.
// With four enabled processors where 3 has nothing and 2 delivers, StartProcessor becomes 2 and
// Process then runs 2 and 3.
bool TVornCore::Next()
{
    Fields.ClearFields();
    StartProcessor = -1;
    for (int32_t i = int32_t(Processors.size()) - 1; i >= 0; --i) {
        TVornProcessor* p = Processors[size_t(i)];
        if (!p->Enabled)
            continue;
        try {
            const int64_t started = PerformanceNanoseconds();
            if (p->Next()) {
                p->Timing += PerformanceNanoseconds() - started;
                StartProcessor = i;
                return true;
            }
        } catch (...) {
            SourceError(p);
            // The search ends without asking the earlier sources. Run takes this false like an
            // exhausted chain and leaves its loop.
            return false;
        }
    }
    return false;
}

// Takes a record from one given processor, searching the enabled nested cores when it is not in
// this one. Each core on the path sets its own StartProcessor. When nothing is delivered
// StartProcessor keeps its old value, unlike in Next.
bool TVornCore::Next2(TVornProcessor* Processor)
{
    if (Enabled)
        Fields.ClearFields();
    const int32_t at = IndexOfProcessor(Processor);
    if (at >= 0) {
        if (!Processor->Enabled)
            return false;
        try {
            if (Tracing && !OnlineMode)
                Trace(Processor->Name() + QStringLiteral(": next"));
            if (Processor->Next()) {
                StartProcessor = at;
                return true;
            }
        } catch (...) {
            SourceError(Processor);
        }
        return false;
    }
    for (int32_t i = int32_t(Processors.size()) - 1; i >= 0; --i) {
        TVornCore* nested = Processors[size_t(i)]->AsCore();
        if (!nested || !nested->Enabled)
            continue;
        try {
            if (nested->Next2(Processor)) {
                StartProcessor = i;
                return true;
            }
        } catch (...) {
            SourceError(nested);
            return false;
        }
    }
    return false;
}

// Once 100 different reasons are held a new one is dropped, while those already in the list go on
// counting.
void TVornCore::CountReason(const QString& Reason)
{
    int32_t at = 0;
    if (Reasons.Find(Reason, at))
        ++static_cast<TInt64Object*>(Reasons.Objects(at))->Value;
    else if (Reasons.Count() < kMaxReasons)
        Reasons.AddObject(Reason, new TInt64Object(1));
}

// Called from a catch block too. The message is built before the fields are read, so an unreadable
// field cannot hide the error itself.
void TVornCore::ProcessError(TVornProcessor* Processor)
{
    QString message = ::Format(Tr(u"Ошибка при обработке \"%s\": %s"), {Processor->Name(), CurrentExceptionText()});
    TVornFieldList& fields = *GetFields();
    try {
        if (TVornField* source = fields.FindField(QStringLiteral("source"))) {
            const QString value = source->AsString();
            if (!value.isEmpty())
                message += QStringLiteral(" ") + Tr(u"Источник:") + QStringLiteral(" ") + value;
        }
        Log(4, fields.AsString(QStringLiteral("\r\n")));
    } catch (...) {
        // A field whose value cannot be written as text leaves the record out of the log.
    }
    if (BreakOnException)
        throw Exception(message);
    Log(1, message);
}

// Runs the current record through the chain from StartProcessor on, that processor included. A
// step stops the record by returning false or by leaving text in SkipField. An exception also ends
// it, but without changing this core's Errors or SkipCount.
bool TVornCore::Process()
{
    TraceStr.clear();
    ++Processed;
    LastProcessor = nullptr;
    const bool tracing = Tracing;
    bool r = true;
    QString skip;
    TVornProcessor* stopper = nullptr;
    for (size_t i = size_t(std::max(0, StartProcessor)); i < Processors.size(); ++i) {
        TVornProcessor* p = Processors[i];
        LastProcessor = p;
        if (!p->Enabled)
            continue;
        try {
            const int64_t started = PerformanceNanoseconds();
            if (tracing)
                Trace(p->Name());
            r = p->Process();
            if (tracing) {
                std::unique_ptr<TXMLNode> record = GetFields()->AsXML();
                record->SetAttr(QStringLiteral("processor"), p->Name());
                QString text = record->Code();
                text.remove(u'\r');
                text.remove(u'\n');
                Trace(text);
            }
            // Trimmed, so that a field holding only blanks does not stop the record.
            skip = SkipField ? TrimText(SkipField->Value) : QString();
            if (!skip.isEmpty() || !r) {
                stopper = p;
                // Leaves before the timing line, so the step that stops a record adds no time for
                // it.
                break;
            }
            p->Timing += PerformanceNanoseconds() - started;
        } catch (...) {
            ProcessError(p);
            return false;
        }
    }
    if (!stopper) {
        if (TraceWanted())
            Trace(Tr(u"----- Обработка завершена -----"));
        return true;
    }
    if (TraceWanted())
        Trace(Tr(u"XXXXX Обработка прервана XXXXX"));
    // A stop with a skip text is not counted as an error. A step that returns false without one
    // raises Errors and its SkipCount by 1 and gives an empty reason its name; one that returns
    // true with the text "dup" raises SkipCount alone.
    if (skip.isEmpty())
        ++Errors;
    ++stopper->SkipCount;
    if (!r && fReason && fReason->Value.isEmpty())
        fReason->Value = stopper->Name();
    // Nested cores leave the counting to the root, so one record is not counted again at each
    // level it stops.
    if (IsRootCore() && fReason && !fReason->Value.isEmpty())
        CountReason(fReason->Value);
    return false;
}

// Clears StopFlag first, so a stop asked for before Run has no effect; one set during a record
// acts once that record is finished. The result of Process is ignored: a refused record does not
// end the loop.
void TVornCore::Run()
{
    if (Processors.empty())
        return;
    StopFlag = false;
    int64_t lastStatus = SteadyMilliseconds();
    while (!StopFlag) {
        if (!Next())
            break;
        Process();
        const int64_t now = SteadyMilliseconds();
        if (std::llabs(now - lastStatus) > kStatusInterval) {
            Status(QString());
            lastStatus = now;
        }
    }
}

void TVornCore::ProcessCDR(const QString& SourceName, const QString& CDR, const QString& Service)
{
    TVornProcessor* source = FindProcessor(SourceName);
    if (!source)
        throw Exception(::Format(Tr(u"Процессор %s не найден"), {SourceName}));
    // Silent makes Commit do nothing while the record runs. The destructor clears it even when a
    // processor throws.
    struct SilentScope
    {
        bool& Flag;
        explicit SilentScope(bool& AFlag) : Flag(AFlag) { Flag = true; }
        ~SilentScope() { Flag = false; }
    } silent(Silent);

    TVornProcessor* step = source;
    TVornCore* core = source->Parent;
    // Climbs from the source to this core and points each core on the way at the child that leads
    // to the source. For a source at position 2 of a core that sits at position 1 here, the inner
    // StartProcessor becomes 2 and this one's 1.
    while (core) {
        core->StartProcessor = core->IndexOfProcessor(step);
        core->SetCurrentStep(step);
        if (core == this)
            break;
        step = core;
        core = core->Parent;
    }
    if (core != this)
        return;
    // Without a field for it the record would run without its text: refused before any
    // processor sees it.
    TVornField* cdr = FindField(QStringLiteral("CDR"));
    if (!cdr)
        throw Exception(Tr(u"Поле CDR не найдено"));
    // A new record, as one that Next delivers: nothing of the record before it (a skip
    // text, a reason, a value a processor set only for that one) may stay in the fields.
    GetFields()->ClearFields();
    cdr->SetAsString(CDR);
    source->Process();
    Process();
}

// Goes from the last processor to the first. A failure is logged, not raised, so the remaining
// processors are still ended.
void TVornCore::EndProcessing()
{
    if (StartCount < 1)
        throw Exception(Tr(u"Нелегальный вызов EndProcessing"));
    StartCount = 0;
    if (Tracing)
        Trace(Name() + QStringLiteral(": ") + Tr(u"завершение обработки"));
    for (auto it = Processors.rbegin(); it != Processors.rend(); ++it) {
        if (!(*it)->Enabled)
            continue;
        try {
            (*it)->EndProcessing();
        } catch (...) {
            Log(1, ::Format(Tr(u"Ошибка при завершении \"%s\": %s"), {(*it)->Name(), CurrentExceptionText()}), 1);
        }
    }
    if (!IsRootCore())
        return;
    if (Reasons.Count() > 0) {
        Log(1, Tr(u"Сводка необработанных записей:"), 1);
        for (int32_t i = 0; i < Reasons.Count(); ++i)
            Log(1,
                Reasons.Strings(i) + QStringLiteral(": ") +
                    FormatFloat(QStringLiteral("# ### ### ##0"),
                                double(static_cast<TInt64Object*>(Reasons.Objects(i))->Value)),
                2);
    }
    if (LogLevel > 3) {
        Log(4, QStringLiteral(" Тайминги:"));
        // Timing is summed in nanoseconds and written in microseconds: 2500000 appears as 2500.
        for (TVornProcessor* p : Processors)
            Log(4, QStringLiteral(" ") + p->Name() + QStringLiteral(": ") + IntToStr(p->Timing / 1000));
    }
}

void TVornCore::NotifyEndProcessing()
{
    Trace(Name() + Tr(u"Сообщение о завершении обработки"));
    for (auto it = Processors.rbegin(); it != Processors.rend(); ++it) {
        if (!(*it)->Enabled)
            continue;
        try {
            (*it)->NotifyEndProcessing();
        } catch (...) {
            Log(1, ::Format(Tr(u"Ошибка при сообщении о завершении \"%s\": %s"), {(*it)->Name(), CurrentExceptionText()}),
                1);
        }
    }
}

// A failed commit is only logged and the remaining processors still commit, so the caller learns
// of it from the log alone.
void TVornCore::Commit()
{
    if (Silent)
        return;
    for (auto it = Processors.rbegin(); it != Processors.rend(); ++it) {
        if (!(*it)->Enabled)
            continue;
        try {
            (*it)->Commit();
        } catch (...) {
            Log(1, ::Format(Tr(u"Ошибка при коммите \"%s\": %s"), {(*it)->Name(), CurrentExceptionText()}), 1);
        }
    }
}

} // namespace framework
