/*
 * Builds small pipelines from XML and checks how a core drives its processors. Next looks for a
 * source from the last processor back to the first, Process carries the record forward from
 * StartProcessor, and Run repeats the two until no source delivers or StopFlag is set. The tests
 * steer processors through hooks such as OnProcess and OnNext, set before the run, and read the
 * results from pipe.Log, pipe.Calls and the core's counters. StartProcessing and EndProcessing
 * have to alternate, and EndProcessing writes the summary of stopped records; Run, Next and
 * Process also work without them.
 */
#include "Libs/pipeline/core.h"
#include "platform/runtime/exception.h"
#include "platform/system/clock.h"

#include "Libs/pipeline/support/test_processors.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

using namespace framework;

namespace {

// With records="3" the processor r acts as the source and numbers its records 1, 2, 3 in the field
// n. The processor w has no records of its own, so Next gets nothing from it and goes on to r.
const QString kReaderAndWriter = QStringLiteral(R"(<Core><Processors>
  <Processor class="TTestProcessor" name="r"><cfg records="3"/></Processor>
  <Processor class="TTestProcessor" name="w"/>
</Processors></Core>)");

class VornCoreRun : public ::testing::Test
{
protected:
    // A fixture member, so it outlives the pipelines, which are locals of the test bodies.
    ScopedTestClasses classes;
};

// Picks log lines by their prefix and keeps their order. Summary headings start with [1] and
// reason lines with [2], so the prefix [2] leaves just the counted reasons, and a single blank
// leaves the timing lines.
QStringList LinesWithOffset(const QStringList& Log, const QString& Offset)
{
    QStringList lines;
    for (const QString& line : Log)
        if (line.startsWith(Offset))
            lines.append(line);
    return lines;
}

TEST_F(VornCoreRun, RunTakesEveryRecordOfTheReaderThroughTheChain)
{
    TTestPipeline pipe(kReaderAndWriter);
    QList<int> seen;
    // The hook holds references to locals of the test, so it may run only while they live.
    // Returning true lets the record go on.
    pipe.P("w").OnProcess = [&](TTestProcessor& p) {
        seen.append(p.N->AsInt);
        return true;
    };
    pipe.Core->StartProcessing();
    pipe.Core->Run();
    pipe.Core->EndProcessing();

    EXPECT_EQ(pipe.Core->Processed, 3);
    EXPECT_EQ(pipe.Core->Errors, 0);
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    // No record was stopped, so EndProcessing has no summary to write and the log stays empty.
    EXPECT_TRUE(pipe.Log.isEmpty()) << pipe.Log.join(u'\n').toStdString();

    // StartProcessing resets only Processed.
    pipe.Core->StartProcessing();
    EXPECT_EQ(pipe.Core->Processed, 0);
}

// Here b and a can each deliver one record, and c is disabled. The first Next gets a record from
// b, the second finds b empty and falls back to a, the third finds nothing. StartProcessor goes 1,
// 0, -1 accordingly.
TEST_F(VornCoreRun, NextAsksFromTheLastAndProcessStartsAtTheSource)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TTestProcessor" name="a"><cfg records="1"/></Processor>
      <Processor class="TTestProcessor" name="b"><cfg records="1"/></Processor>
      <Processor class="TTestProcessor" name="c" enabled="false"><cfg records="5"/></Processor>
    </Processors></Core>)"));
    TVornCore& core = *pipe.Core;

    ASSERT_TRUE(core.Next());
    EXPECT_EQ(core.StartProcessor, 1);
    EXPECT_TRUE(core.Process());
    // The record was born in b, so a, which stands before it, takes no part. The disabled c is
    // neither asked nor run, although it is last and has records configured.
    EXPECT_EQ(pipe.Calls, (QStringList{"b:next", "b:process"}));

    // Calls keeps growing, so it is cleared before each step to compare that step alone.
    pipe.Calls.clear();
    ASSERT_TRUE(core.Next());
    EXPECT_EQ(core.StartProcessor, 0);
    EXPECT_TRUE(core.Process());
    // The search goes backwards and the processing forwards: b is asked first and has nothing
    // left, a delivers, then the record passes a and b.
    EXPECT_EQ(pipe.Calls, (QStringList{"b:next", "a:next", "a:process", "b:process"}));
    EXPECT_EQ(core.LastProcessor, &pipe.P("c")); // passed over, but reached

    pipe.Calls.clear();
    EXPECT_FALSE(core.Next());
    EXPECT_EQ(core.StartProcessor, -1);
    EXPECT_EQ(pipe.Calls, (QStringList{"b:next", "a:next"}));
}

// Record 2 is stopped by a false from w, with neither a skip text nor a reason given. The core
// then counts an error and uses the processor's name as the reason.
TEST_F(VornCoreRun, AStopWithoutSkipTextIsAnErrorNamedAfterTheProcessor)
{
    TTestPipeline pipe(kReaderAndWriter);
    pipe.P("w").OnProcess = [](TTestProcessor& p) { return p.N->AsInt != 2; };
    pipe.Core->StartProcessing();
    pipe.Core->Run();

    // A stopped record still counts as processed, so 3 includes the one that failed.
    EXPECT_EQ(pipe.Core->Processed, 3);
    EXPECT_EQ(pipe.Core->Errors, 1);
    EXPECT_EQ(pipe.P("w").SkipCount, 1);
    EXPECT_EQ(pipe.P("r").SkipCount, 0);
    // Reasons are collected during the run, before EndProcessing writes them out. The count must
    // hold before Strings(0) may be read.
    ASSERT_EQ(pipe.Core->Reasons.Count(), 1);
    EXPECT_EQ(pipe.Core->Reasons.Strings(0), QStringLiteral("w"));

    pipe.Core->EndProcessing();
    EXPECT_EQ(pipe.Log, (QStringList{"[1]Сводка необработанных записей:", "[2]w:    1"}));
}

// The other way to stop a record: the hook returns true but leaves text in the Skip field. Such a
// record counts in SkipCount and under its reason, while Errors stays 0.
TEST_F(VornCoreRun, AStopWithASkipTextCountsItsReasonAndIsNoError)
{
    TTestPipeline pipe(kReaderAndWriter);
    // A field with the name Skip is the one the core already has, not a second one; the comparison
    // with SkipField below checks this.
    TVornField* skip = pipe.NewStringField("w", QStringLiteral("Skip"), 10);
    pipe.P("w").OnProcess = [&](TTestProcessor& p) {
        skip->Value = QStringLiteral(" yes ");
        p.fReason->Value = p.N->AsInt == 1 ? QStringLiteral("late") : QStringLiteral("duplicate");
        return true;
    };
    pipe.Core->StartProcessing();
    pipe.Core->Run();

    EXPECT_EQ(skip, pipe.Core->SkipField);
    EXPECT_EQ(pipe.Core->Errors, 0);
    EXPECT_EQ(pipe.P("w").SkipCount, 3);
    pipe.Core->EndProcessing();
    // Record 1 gave the reason late and records 2 and 3 gave duplicate, yet duplicate is listed
    // first. The summary therefore doesn't follow the order in which reasons arrived.
    EXPECT_EQ(pipe.Log,
              (QStringList{"[1]Сводка необработанных записей:", "[2]duplicate:    2", "[2]late:    1"}));
}

// Records 1 to 101 bring 101 different reasons and records 102 to 105 repeat the first. With 100
// reasons held, number 101 is left out, but a known reason is still counted: 1 + 4 = 5 for reason
// 001.
TEST_F(VornCoreRun, TheSummaryCountsAHundredReasonsAtMost)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TTestProcessor" name="r"><cfg records="105"/></Processor>
      <Processor class="TTestProcessor" name="w"/>
    </Processors></Core>)"));
    pipe.P("w").OnProcess = [](TTestProcessor& p) {
        // Reasons 1..101, then reason 1 again and again.
        p.fReason->Value = QStringLiteral("reason %1").arg(p.N->AsInt <= 101 ? p.N->AsInt : 1, 3, 10, QChar(u'0'));
        return false;
    };
    pipe.Core->StartProcessing();
    pipe.Core->Run();
    pipe.Core->EndProcessing();

    // The limit applies to the summary alone. Record 101 has no line of its own and still counts
    // as an error.
    EXPECT_EQ(pipe.Core->Errors, 105);
    const QStringList lines = LinesWithOffset(pipe.Log, QStringLiteral("[2]"));
    ASSERT_EQ(lines.size(), 100);
    // Numbers are padded to three digits, so sorting by text and sorting by number give the same
    // first and last line.
    EXPECT_EQ(lines.first(), QStringLiteral("[2]reason 001:    5"));
    EXPECT_EQ(lines.last(), QStringLiteral("[2]reason 100:    1"));
}

// The hooks move a test counter forward themselves, which makes the timings exact. For r that is 3
// * 7000 = 21000, and for w 2 * 3000 = 6000, because the call that returned false is left out.
TEST_F(VornCoreRun, TimingsCountOnlyCallsThatWentThroughAndAreLoggedAtLevelFour)
{
    ScopedPerformanceCounter counter(1000);
    TTestPipeline pipe(kReaderAndWriter, 4);
    pipe.P("r").OnProcess = [](TTestProcessor&) {
        AdvancePerformanceNanoseconds(7000);
        return true;
    };
    pipe.P("w").OnProcess = [](TTestProcessor& p) {
        AdvancePerformanceNanoseconds(3000);
        return p.N->AsInt != 3; // the third record stops here and is not timed
    };
    pipe.Core->StartProcessing();
    pipe.Core->Run();
    pipe.Core->EndProcessing();

    EXPECT_EQ(pipe.P("r").Timing, 21000);
    EXPECT_EQ(pipe.P("w").Timing, 6000);
    // The log shows Timing divided by 1000, so 21000 appears as 21. Filtering by a leading blank
    // keeps out other lines, such as a summary of the stopped record.
    EXPECT_EQ(LinesWithOffset(pipe.Log, QStringLiteral(" ")), (QStringList{" Тайминги:", " r: 21", " w: 6"}));

    // The same chain at level 3 has to stay silent, which shows that the timing lines need level
    // 4.
    TTestPipeline quiet(kReaderAndWriter, 3);
    quiet.Core->StartProcessing();
    quiet.Core->Run();
    quiet.Core->EndProcessing();
    EXPECT_TRUE(quiet.Log.isEmpty()) << quiet.Log.join(u'\n').toStdString();
}

// Record 2 throws in w. With BreakOnException the exception leaves Run with a message that names
// the processor and the source; without it the same message is logged and Run goes on to record 3.
TEST_F(VornCoreRun, AProcessingErrorIsRaisedOrLoggedWithItsSource)
{
    for (const bool breakOnException : {true, false}) {
        SCOPED_TRACE(breakOnException);
        TTestPipeline pipe(kReaderAndWriter, 1);
        // The value that r puts in the field Source ends up at the end of the error message.
        // Without such a field the message stops after the exception's own text, as the record
        // dump test shows.
        TVornField* source = pipe.NewStringField("r", QStringLiteral("Source"), 20);
        pipe.P("r").OnProcess = [&](TTestProcessor& p) {
            source->Value = QStringLiteral("calls.txt");
            return true;
        };
        pipe.P("w").OnProcess = [](TTestProcessor& p) -> bool {
            if (p.N->AsInt == 2)
                throw Exception(QStringLiteral("boom"));
            return true;
        };
        pipe.Core->BreakOnException = breakOnException;
        pipe.Core->StartProcessing();
        const QString message = QStringLiteral("Ошибка при обработке \"w\": boom Источник: calls.txt");
        if (breakOnException) {
            try {
                pipe.Core->Run();
                // Reached only if Run returns normally. Without it a swallowed exception would go
                // unnoticed, because the check in the handler would be skipped.
                FAIL() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), message);
            }
            // Record 2 was counted before it failed, so Processed is 2 and not 1.
            EXPECT_EQ(pipe.Core->Processed, 2);
            // The core stays usable: the next record runs.
            ASSERT_TRUE(pipe.Core->Next());
            EXPECT_TRUE(pipe.Core->Process());
        } else {
            pipe.Core->Run();
            EXPECT_EQ(pipe.Core->Processed, 3);
            EXPECT_EQ(pipe.Log, QStringList{message});
        }
        // Exceptions are kept apart from stopped records: in both modes they leave Errors at 0.
        EXPECT_EQ(pipe.Core->Errors, 0);
    }
}

TEST_F(VornCoreRun, ARecordDumpGoesToLevelFourBeforeTheError)
{
    TTestPipeline pipe(kReaderAndWriter, 4);
    pipe.Core->BreakOnException = false;
    // The return type is written out because a body that just throws would be deduced as void,
    // which doesn't fit a hook returning bool.
    pipe.P("w").OnProcess = [](TTestProcessor&) -> bool { throw Exception(QStringLiteral("boom")); };
    ASSERT_TRUE(pipe.Core->Next());
    // With BreakOnException off, Process reports the failure by returning false.
    EXPECT_FALSE(pipe.Core->Process());
    ASSERT_EQ(pipe.Log.size(), 2);
    // The dump has one name:value line per field, the core's own Skip and Reason first. At level
    // 1, as in the test before, the error message stands alone.
    EXPECT_EQ(pipe.Log[0], QStringLiteral("Skip:\r\nReason:\r\nn:1\r\n"));
    EXPECT_EQ(pipe.Log[1], QStringLiteral("Ошибка при обработке \"w\": boom"));
}

// A failing source is handled unlike a failing record: when the error is logged, Run stops instead
// of asking again. The hook throws on every call, so a retry would loop forever.
TEST_F(VornCoreRun, ASourceErrorIsRaisedOrLoggedAndEndsTheRun)
{
    for (const bool breakOnException : {true, false}) {
        TTestPipeline pipe(kReaderAndWriter, 1);
        pipe.Core->BreakOnException = breakOnException;
        pipe.P("r").OnNext = [](TTestProcessor&) -> bool { throw Exception(QStringLiteral("no file")); };
        const QString message = QStringLiteral("Ошибка при поиске источника \"r\": no file");
        if (breakOnException) {
            try {
                pipe.Core->Run();
                FAIL() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), message);
            }
        } else {
            pipe.Core->Run();
            EXPECT_EQ(pipe.Log, QStringList{message});
        }
        EXPECT_EQ(pipe.Core->Processed, 0);
    }
}

// Start goes forward through the chain; end, notify and commit go backward. The failing b is thus
// called before a, and a's entries prove that an error in one processor doesn't keep the call from
// the next. The disabled c appears nowhere.
TEST_F(VornCoreRun, EndNotifyAndCommitErrorsAreLoggedAndEveryProcessorIsCalled)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TTestProcessor" name="a"/>
      <Processor class="TTestProcessor" name="b"/>
      <Processor class="TTestProcessor" name="c" enabled="false"/>
    </Processors></Core>)"),
                       1);
    const auto fail = [](TTestProcessor&) -> bool { throw Exception(QStringLiteral("boom")); };
    pipe.P("b").OnEnd = fail;
    pipe.P("b").OnNotify = fail;
    pipe.P("b").OnCommit = fail;

    pipe.Core->StartProcessing();
    EXPECT_NO_THROW(pipe.Core->EndProcessing());
    EXPECT_NO_THROW(pipe.Core->NotifyEndProcessing());
    EXPECT_NO_THROW(pipe.Core->Commit());
    pipe.Core->Silent = true;
    pipe.Core->Commit(); // nothing while silent

    // One commit pair is listed although Commit was called twice, since the second call came with
    // Silent set.
    EXPECT_EQ(pipe.Calls, (QStringList{"a:start", "b:start", "b:end", "a:end", "b:notify", "a:notify", "b:commit",
                                       "a:commit"}));
    EXPECT_EQ(pipe.Log, (QStringList{"[1]Ошибка при завершении \"b\": boom",
                                     "[1]Ошибка при сообщении о завершении \"b\": boom",
                                     "[1]Ошибка при коммите \"b\": boom"}));
}

TEST_F(VornCoreRun, StartAndEndMustAlternate)
{
    TTestPipeline pipe(kReaderAndWriter);
    // Returns the message of the exception that f raises, or an empty string if it raises none.
    const auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { pipe.Core->EndProcessing(); }), QStringLiteral("Нелегальный вызов EndProcessing"));
    pipe.Core->StartProcessing();
    EXPECT_EQ(message([&] { pipe.Core->StartProcessing(); }), QStringLiteral("Повторный вызов StartProcessing"));
    pipe.Core->EndProcessing();

    // Set after the first start has succeeded, so just the second start fails.
    pipe.P("w").OnStart = [](TTestProcessor&) -> bool { throw Exception(QStringLiteral("no disk")); };
    EXPECT_EQ(message([&] { pipe.Core->StartProcessing(); }), QStringLiteral("Ошибка при инициализации w: no disk"));
    // A start that failed halfway still counts as started. EndProcessing must be accepted after
    // it, so that callers can always pair the two.
    EXPECT_NO_THROW(pipe.Core->EndProcessing());
}

// The clock starts at 1000 and each record takes 50 ms. A status needs more than 200 ms since the
// last: 1200 is exactly 200 and stays silent, 1250 reports; then 1450 stays silent and 1500
// reports.
TEST_F(VornCoreRun, StatusComesAtMostEveryTwoHundredMilliseconds)
{
    ScopedSteadyClock clock(1000);
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TTestProcessor" name="r"><cfg records="10"/></Processor>
    </Processors></Core>)"));
    QList<int64_t> statuses;
    pipe.Core->SetOnStatus([&](const QString& s) {
        EXPECT_TRUE(s.isEmpty());
        statuses.append(SteadyMilliseconds());
    });
    pipe.P("r").OnProcess = [&](TTestProcessor&) {
        clock.Advance(50);
        return true;
    };
    pipe.Core->Run();
    EXPECT_EQ(statuses, (QList<int64_t>{1250, 1500}));
}

// The flag is set while record 1 is in w. That record is finished and counted, and records 2 and 3
// are not fetched.
TEST_F(VornCoreRun, StopFlagEndsTheRunAfterTheRecord)
{
    TTestPipeline pipe(kReaderAndWriter);
    pipe.P("w").OnProcess = [&](TTestProcessor&) {
        pipe.Core->StopFlag = true;
        return true;
    };
    pipe.Core->Run();
    EXPECT_EQ(pipe.Core->Processed, 1);
}

// The nested core has no level of its own here: its messages are measured against the root's level
// 3, so 4 is dropped and 3 passes.
TEST_F(VornCoreRun, LogWritesUpToTheRootsLevelWithItsOffset)
{
    TTestPipeline pipe(QStringLiteral(R"(<Core><Processors>
      <Processor class="TVornCore" name="inner"><Core><Processors>
        <Processor class="TTestProcessor" name="d"/>
      </Processors></Core></Processor>
    </Processors></Core>)"),
                       3);
    // The cast fits because the XML gives inner the class TVornCore. It leaves a null result null,
    // so the check after it still works.
    auto* inner = static_cast<TVornCore*>(pipe.Core->FindProcessor(QStringLiteral("inner")));
    ASSERT_NE(inner, nullptr);
    inner->Log(4, QStringLiteral("hidden"));
    inner->Log(3, QStringLiteral("shown"), 2);
    pipe.P("d").WriteLog(QStringLiteral("plain"));
    // The offset passed to Log becomes the [2] prefix, whereas WriteLog hands its text on without
    // one.
    EXPECT_EQ(pipe.Log, (QStringList{"[2]shown", "plain"}));
    EXPECT_EQ(pipe.Core->LastLogMessage, QStringLiteral("plain"));
}

TEST_F(VornCoreRun, TracingWritesEveryStepAndTheRecordAfterIt)
{
    TTestPipeline pipe(kReaderAndWriter);
    // The trace hook feeds the lines back into SelfTrace, which gathers them in TraceStr.
    pipe.Core->SetOnTrace([&](const QString& s) { pipe.Core->SelfTrace(s); });
    pipe.Core->SetTracing(true);
    // Switching tracing on at the core must reach its processors too.
    ASSERT_TRUE(pipe.P("w").Tracing);
    ASSERT_TRUE(pipe.Core->Next());
    EXPECT_TRUE(pipe.Core->Process());
    // Each step gives the processor's name and then the record as XML, with parts separated by a
    // carriage return. The processor attribute tells which step the record had just passed.
    EXPECT_EQ(pipe.Core->TraceStr, QStringLiteral("\rr\r<f n=\"1\" processor=\"r\"/>"
                                                  "\rw\r<f n=\"1\" processor=\"w\"/>"
                                                  "\r----- Обработка завершена -----"));
    // A processor's own lines are indented on their way up.
    pipe.P("w").Trace(QStringLiteral("note"));
    EXPECT_TRUE(pipe.Core->TraceStr.endsWith(QStringLiteral("\r  note")));
}

// A billing chain: "in" reads the call number from the field CDR (in a batch it also
// delivers the lines), "v" stops a malformed call with a skip text and a reason, "rate"
// rates odd calls and refuses call 4, "out" writes down every record that gets there.
struct TBillingChain
{
    // The hooks capture this, so the object has to stay where it was built: a copy or a move would
    // leave them pointing at the old one.
    explicit TBillingChain(const QStringList& Lines)
        : pipe(QStringLiteral(R"(<Core><Processors>
            <Processor class="TTestProcessor" name="in"/>
            <Processor class="TTestProcessor" name="v"/>
            <Processor class="TTestProcessor" name="rate"/>
            <Processor class="TTestProcessor" name="out"/>
          </Processors></Core>)"))
    {
        // Has to be set before NewStringField below. The pipe was first loaded without this hook,
        // and the reload is what runs it and fills amount.
        pipe.P("rate").OnRegister = [this](TTestProcessor& p) {
            amount = p.NewField(cfInt, QStringLiteral("amount"), 0);
            return true;
        };
        cdr = pipe.NewStringField("in", QStringLiteral("CDR"), 100); // reloads the core
        // Lines is captured by value because the parameter is a reference that may not outlive the
        // constructor.
        pipe.P("in").OnNext = [this, Lines](TTestProcessor&) {
            if (delivered >= Lines.size())
                return false;
            cdr->SetAsString(Lines[delivered++]);
            return true;
        };
        pipe.P("in").OnProcess = [this](TTestProcessor& p) {
            bool number = false;
            const int n = cdr->Value.toInt(&number);
            // Text such as bad doesn't convert, and n is then left as it was.
            if (number)
                p.N->AsInt = n;
            return true;
        };
        pipe.P("v").OnProcess = [this](TTestProcessor& p) {
            if (cdr->Value == u"bad") {
                // The skip text alone stops the record, although the hook returns true. It is
                // listed under malformed and is no error.
                pipe.Core->SkipField->Value = QStringLiteral("1");
                p.fReason->Value = QStringLiteral("malformed");
            }
            return true;
        };
        pipe.P("rate").OnProcess = [this](TTestProcessor& p) {
            // Call 5 gets 50, while even calls leave amount untouched. It then shows its cleared
            // value, -1, in the written records.
            if (p.N->AsInt % 2 == 1)
                amount->AsInt = p.N->AsInt * 10;
            // Call 4 is refused without a skip text or reason, so it counts as an error under the
            // name rate.
            return p.N->AsInt != 4;
        };
        pipe.P("out").OnProcess = [this](TTestProcessor&) {
            written.append(pipe.Core->GetFields()->AsString(QStringLiteral(";")));
            return true;
        };
    }

    TTestPipeline pipe;
    TVornField* cdr = nullptr;
    TVornField* amount = nullptr;
    int delivered = 0;
    QStringList written;
};

// Runs six lines through the chain in both ways. Of these, bad stops at v and 4 stops at rate,
// which leaves 1, 2, 5 and 6 for out.
TEST_F(VornCoreRun, RecordsGivenOneByOneComeOutAsTheBatchsRecords)
{
    const QStringList lines{"1", "2", "bad", "4", "5", "6"};
    TBillingChain batch(lines);
    batch.pipe.Core->StartProcessing();
    batch.pipe.Core->Run();
    batch.pipe.Core->EndProcessing();
    // Calls 2 and 6 follow rated ones in the output, so a value left over from an earlier record
    // would show up here instead of -1.
    ASSERT_EQ(batch.written, (QStringList{"Skip:;Reason:;n:1;CDR:1;amount:10;", "Skip:;Reason:;n:2;CDR:2;amount:-1;",
                                          "Skip:;Reason:;n:5;CDR:5;amount:50;", "Skip:;Reason:;n:6;CDR:6;amount:-1;"}));

    // Each record starts from cleared fields, as one that Next delivers: no skip text,
    // reason or amount of the record before it stays.
    TBillingChain single(lines);
    // Single records need the same start and end around them, because the summary compared below
    // is written by EndProcessing.
    single.pipe.Core->StartProcessing();
    for (const QString& line : lines)
        single.pipe.Core->ProcessCDR(QStringLiteral("in"), line, QStringLiteral("billing"));
    single.pipe.Core->EndProcessing();
    EXPECT_EQ(single.written, batch.written);
    EXPECT_EQ(single.pipe.Core->Errors, batch.pipe.Core->Errors);
    EXPECT_EQ(single.pipe.Log, batch.pipe.Log);
    EXPECT_EQ(batch.pipe.Log,
              (QStringList{"[1]Сводка необработанных записей:", "[2]malformed:    1", "[2]rate:    1"}));
}

} // namespace
