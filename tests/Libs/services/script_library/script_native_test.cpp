// Routines of the program registered for scripts: their arguments and results by type
// code, bound methods, constructors, and what registration refuses.
#include "Libs/services/script_library/script_native.h"

#include "support/qstring_print.h"
#include "Libs/services/support/script_run.h"

#include <gtest/gtest.h>

#include <functional>

using namespace framework;

namespace {

using TRegistration = std::function<void(TParser&)>;

// The hook is set before Compile so that the routines can be registered by the time the script
// needs them. The parser comes back compiled but not yet run, which leaves a test free to run it
// or to ask for its error. The parser keeps the hook, so anything a registration captures by
// reference should outlive the parser.
std::unique_ptr<TParser> WithRoutines(const QString& script, TRegistration registration)
{
    auto parser = std::make_unique<TParser>(script);
    parser->OnRegisterFunctions = std::move(registration);
    parser->Compile();
    return parser;
}

// An object of the program that a constructor builds; counts its frees.
class TThing : public TObjectBase
{
public:
    // Puts what the constructor received into one text, so a test can check all of it at once:
    // class TThing, Allocate true and Size 3 give "TThing allocated 3".
    TThing(const QString& AClass, bool Allocate, int32_t Size, int& Freed)
        : Made(AClass + (Allocate ? QStringLiteral(" allocated ") : QStringLiteral(" ")) + QString::number(Size)),
          fFreed(Freed)
    {
    }
    ~TThing() override { ++fFreed; }

    QString Made;

private:
    // Refers to a counter of the test, which must outlive the object. The test therefore declares
    // it outside the block that holds the parser.
    int& fFreed;
};

// An object that routines are bound to. The tests keep it on the stack or in static storage, so
// nothing may delete it through the pointer given at registration.
class TTally : public TObjectBase
{
public:
    int32_t Total = 0;
};

} // namespace

TEST(ScriptNative, ArgumentsAndResultsFollowTheirTypeCodes)
{
    // Several arguments do not fit their parameters on purpose, to show the conversion: 65535 is
    // the largest word, 300 is too big for a byte, -1 goes to a cardinal, and a char parameter
    // receives both a text and a number.
    auto parser = WithRoutines(
        u"w := WordNext(65535); i := Sum(40, 2); d := Half(3); e := Third(1.5); t := NextDay(2);"
        "c := Code('Жx'); cn := Code(65); b := Low(300); bc := Low('A');"
        "big := Big('4294967295'); wrap := Big(-1); n := Len('héllo'); s := Shout('ab');"
        "f := Flag(false); o := Odd(3); ev := Odd(2); a := Count(); nothing := Nothing(1);"_qs,
        [](TParser& p) {
            // The sum is computed as int, so 65535 + 1 is 65536 until the cast cuts it to 16 bits
            // and leaves 0.
            p.RegisterFunc(u"WordNext(w: word): word"_qs, [](uint16_t w) -> uint16_t { return uint16_t(w + 1); });
            p.RegisterFunc(u"Sum(a, b: integer): integer"_qs, [](int32_t a, int32_t b) { return a + b; });
            p.RegisterFunc(u"Half(x: double): double"_qs, [](double x) { return x / 2; });
            // An extended parameter arrives as long double. The value 1.5 / 3 is exactly 0.5 in
            // binary, so the test can compare for equality.
            p.RegisterFunc(u"Third(x: extended): extended"_qs, [](long double x) { return x / 3; });
            // A date travels as a plain double, yet the declared result type turns the 3 back into
            // a date value.
            p.RegisterFunc(u"NextDay(d: tdatetime): tdatetime"_qs, [](double d) { return d + 1; });
            // A text gives its first character, so 'Жx' arrives as 0x416, while a number is taken
            // as the character code itself.
            p.RegisterFunc(u"Code(c: char): integer"_qs, [](char16_t c) { return int32_t(c); });
            // A byte keeps the low 8 bits, so 300 arrives as 300 - 256 = 44. The text 'A' arrives
            // as its code, 65.
            p.RegisterFunc(u"Low(b: byte): integer"_qs, [](uint8_t b) { return int32_t(b); });
            // The text '4294967295' and the number -1 both arrive as the largest 32-bit value.
            p.RegisterFunc(u"Big(c: cardinal): cardinal"_qs, [](uint32_t c) { return c; });
            // The text must end in a zero unit for this loop to stop. It counts UTF-16 units, so
            // 'héllo' gives 5.
            p.RegisterFunc(u"Len(p: pchar): integer"_qs, [](const char16_t* s) {
                int32_t n = 0;
                while (s[n])
                    ++n;
                return n;
            });
            p.RegisterFunc(u"Shout(s: string): string"_qs, [](const QString& s) { return s.toUpper() + u'!'; });
            p.RegisterFunc(u"Flag(b: boolean): boolean"_qs, [](bool b) { return !b; });
            // An int32_t is accepted for a declared Boolean result: 3 has its lowest bit set and
            // gives 1, 2 gives 0.
            p.RegisterFunc(u"Odd(n: integer): boolean"_qs, [](int32_t n) { return n; }); // only its lowest bit counts
            p.RegisterFunc(u"Count(): array"_qs, [] { return int32_t(7); });
            // No result is declared, yet the script may assign the call to a variable, which then
            // holds 0.
            p.RegisterFunc(u"Nothing(n: integer)"_qs, [](int32_t) {});
        });
    parser->Run();
    const struct
    {
        const char16_t* Name;
        // Held as a script value and not as text, so that a date, a number and a decimal text are
        // told apart in the comparison.
        TScriptValue Expected;
    } cases[] = {
        {u"w", TScriptValue(0)},
        {u"i", TScriptValue(42)},
        {u"d", TScriptValue(1.5)},
        {u"e", TScriptValue(0.5)},
        {u"t", TScriptValue::Date(3)},
        {u"c", TScriptValue(0x416)},
        {u"cn", TScriptValue(65)},
        {u"b", TScriptValue(44)},
        {u"bc", TScriptValue(65)},
        {u"big", TScriptValue(u"4294967295"_qs)}, // cardinal results come back as decimal text
        {u"wrap", TScriptValue(u"4294967295"_qs)},
        {u"n", TScriptValue(5)},
        {u"s", TScriptValue(u"AB!"_qs)},
        {u"f", TScriptValue(1)}, // Boolean results are 1 or 0, not True or False
        {u"o", TScriptValue(1)},
        {u"ev", TScriptValue(0)},
        {u"a", TScriptValue(7)},
        {u"nothing", TScriptValue(0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Var(*parser, QString::fromUtf16(c.Name)), c.Expected) << QString::fromUtf16(c.Name).toStdString();
}

TEST(ScriptNative, UnsupportedParameterAndResultTypesRaiseWhenCalled)
{
    int ran = 0;
    // The same registration serves a new parser for each case. It captures the counter by
    // reference, so the calls of all cases add up in one place.
    const TRegistration registration = [&](TParser& p) {
        // Fewer than three word-sized arguments before the untyped one: the class and
        // flag or the bound object count, floating parameters do not.
        p.RegisterFunc(u"Early(a: integer; x): integer"_qs, [](int32_t a, int32_t) { return a; });
        // Three floating parameters stand before x, but they add nothing to the count, so the
        // error still carries the "(k<3)" mark.
        p.RegisterFunc(u"Floats(a, b, c: double; x): integer"_qs, [](double, double, double, int32_t) { return 0; });
        // Here a, b and c already make three word-sized arguments before x, so the mark is absent.
        p.RegisterFunc(u"Late(a, b, c: integer; x): integer"_qs,
                       [](int32_t, int32_t, int32_t, int32_t) { return 0; });
        p.RegisterFunc(u"List(a: array): integer"_qs, [](int32_t) { return 0; });
        // Static because the parser keeps the address after this registration has returned.
        static TTally tally;
        // The bound object counts as the first word-sized argument. With a and b that makes three,
        // so the error matches that of Late although one parameter fewer is declared.
        p.RegisterFunc(u"BoundLate(a, b: integer; x): integer"_qs,
                       [](TTally*, int32_t, int32_t, int32_t) { return 0; }, &tally);
        // A result type no routine gives: the routine runs, then the call raises.
        p.RegisterFunc(u"Letter(): char"_qs, [&] {
            ++ran;
            return char16_t('a');
        });
    };
    const struct
    {
        const char16_t* Script;
        const char16_t* Error;
    } cases[] = {
        {u"x := Early(1, 2);", u"1: Incorrect function parameter type (k<3)0"},
        {u"x := Floats(1, 2, 3, 4);", u"1: Incorrect function parameter type (k<3)0"},
        {u"x := Late(1, 2, 3, 4);", u"1: Incorrect function parameter type 0"},
        {u"x := List(1);", u"1: Incorrect function parameter type (k<3)8192"},
        {u"x := BoundLate(1, 2, 3);", u"1: Incorrect function parameter type 0"},
        {u"x := Letter();", u"1: Incorrect function result type"},
    };
    for (const auto& c : cases) {
        // The leading statement and its line break put the tested call on a later line, which
        // gives the "1:" in the expected errors.
        auto parser = WithRoutines(u"y := 0;\n"_qs + QString::fromUtf16(c.Script), registration);
        EXPECT_EQ(RunErrorOf(*parser), QString::fromUtf16(c.Error)) << QString::fromUtf16(c.Script).toStdString();
    }
    // One of the scripts calls Letter, so a count of 1 proves that the routine had run before its
    // result was refused. Library functions differ: their result type is checked first.
    EXPECT_EQ(ran, 1);
}

TEST(ScriptNative, ABoundMethodReceivesItsObject)
{
    // Declared before the parser, so it is destroyed after it and the stored pointer stays valid
    // for the parser's whole life.
    TTally tally;
    auto parser = WithRoutines(u"Add(2); x := Add(3);"_qs, [&](TParser& p) {
        // The object is given after the routine and arrives as its first C++ parameter, which the
        // declaration does not mention. Add(2) brings the total to 2 and Add(3) to 5, so both
        // calls reach the same object.
        p.RegisterFunc(u"Add(n: integer): integer"_qs, [](TTally* self, int32_t n) { return self->Total += n; }, &tally);
    });
    parser->Run();
    EXPECT_EQ(tally.Total, 5);
    EXPECT_EQ(Var(*parser, u"x"_qs), TScriptValue(5));
    // The name is looked up in lower case although it was declared as Add. The entry must hold the
    // address of the very object that was registered, not of a copy.
    EXPECT_EQ(static_cast<TParserFunc*>(parser->ProcList.Objects(parser->ProcIndex(u"add"_qs)))->ObjectPtr, &tally);
}

TEST(ScriptNative, AConstructorsObjectsBelongToTheParser)
{
    int freed = 0;
    {
        auto parser = WithRoutines(
            u"t := TThing.Create(3); u := TThing.Create(4); name := t.classname; made := Describe(t); u.free();"_qs,
            [&](TParser& p) {
                // The routine of a constructor takes the class name and a flag ahead of the
                // declared parameters, and hands its object over in a unique_ptr.
                p.RegisterClass(u"TThing.Create(Size: integer): TObject"_qs,
                                [&](const QString& AClass, bool Allocate, int32_t Size) {
                                    return std::make_unique<TThing>(AClass, Allocate, Size, freed);
                                },
                                u"TThing"_qs);
                // An object parameter receives the object its handle names.
                p.RegisterFunc(u"Describe(o: TObject): string"_qs, [](TThing* o) { return o->Made; });
            });
        parser->Run();
        EXPECT_EQ(Var(*parser, u"name"_qs), TScriptValue(u"TThing"_qs));
        EXPECT_EQ(Var(*parser, u"made"_qs), TScriptValue(u"TThing allocated 3"_qs));
        // Calling free destroys the second object at once, while the first one is still held by
        // the parser.
        EXPECT_EQ(freed, 1); // freed by the script
    }
    // Leaving the block destroys the parser and with it the first object. A total of 2, not 3,
    // shows that the object freed by the script is not freed again.
    EXPECT_EQ(freed, 2); // the rest with the parser
}

TEST(ScriptNative, RegistrationRefusesDuplicatesAndRoutinesOfOtherTypes)
{
    // The braces matter: with empty parentheses after QString this would declare a function
    // instead of a parser.
    TParser parser(QString{});
    parser.RegisterFunc(u"Larger(a, b: integer): integer"_qs, [](int32_t a, int32_t b) { return std::max(a, b); });
    try {
        // The declaration is the same and only the routine differs, so the refusal rests on the
        // name. The message gives that name in lower case.
        parser.RegisterFunc(u"Larger(a, b: integer): integer"_qs, [](int32_t a, int32_t) { return a; });
        FAIL() << "a second Larger was declared";
    } catch (const EParserError& e) {
        EXPECT_EQ(e.Message(), u"Duplicate function declaration: larger"_qs);
    }

    // A routine whose C++ parameters do not take the declared types is refused and leaves
    // no declaration behind, so the right one can be registered after it.
    const std::function<void()> wrong[] = {
        [&] { parser.RegisterFunc(u"Twice(s: string): integer"_qs, [](int32_t n) { return n; }); },
        [&] { parser.RegisterFunc(u"Twice(n: integer): integer"_qs, [](int32_t n, int32_t) { return n; }); },
        [&] { parser.RegisterFunc(u"Twice(n: integer): string"_qs, [](int32_t n) { return n; }); },
        [&] { parser.RegisterFunc(u"Twice(n: integer): integer"_qs, [](double n) { return int32_t(n); }); },
    };
    for (const auto& attempt : wrong) {
        // The attempts fail for different reasons: a parameter of another type, one parameter too
        // many, a result of another type, and a floating parameter for an integer.
        EXPECT_THROW(attempt(), Exception);
        EXPECT_EQ(parser.ProcIndex(u"twice"_qs), -1);
        // The one definition left is Larger. A refused attempt must remove its text here as well
        // as its entry in the list of procedures.
        EXPECT_EQ(parser.ProcDefinitions.Count(), 1);
    }
    // This would be refused as a duplicate if any of the attempts above had left its name behind.
    parser.RegisterFunc(u"Twice(n: integer): integer"_qs, [](int32_t n) { return 2 * n; });
    TVariantParams frame{TScriptValue(21)};
    // The host can call a registered routine without compiling or running a script. The last
    // argument is the number of values taken from the frame.
    EXPECT_EQ(parser.ExtCallFunction(u"twice"_qs, frame, 1), TScriptValue(42));
}
