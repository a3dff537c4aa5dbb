/*
 * Exercises validators of input fields and the service that finds them by key. The service takes a
 * comma-separated list of keys and asks the validators in that order: Check returns the first
 * error message, Normalize passes the value through each one in turn, and an empty message means
 * the value is accepted. Most tests use a fixture with a fresh service and add validators of their
 * own to see order and replacement. Others call validators directly, and the last one reads the
 * service shared by the whole process.
 */
#include "Libs/services/checks/business_validators.h"
#include "Libs/services/checks/validation_service.h"
#include "Libs/services/checks/validators.h"
#include "platform/runtime/exception.h"

#include "support/qstring_print.h"
#include "Libs/services/support/utf8_text.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

using namespace framework;

namespace {

// The messages are compared as whole strings, so a change of wording in a validator has to be
// repeated here.
const QString RequiredMessage = QStringLiteral("Пожалуйста заполните необходимое поле");
const QString EmailMessage = QStringLiteral("Некорректный e-mail адрес");
const QString SpaceMessage = QStringLiteral("Поле не должно содержать пробелов");

// A validator that says who it is and tells when it is freed.
class TTracedValidator : public TAbstractValidator
{
public:
    TTracedValidator(QString answer, bool* freed = nullptr) : fAnswer(std::move(answer)), fFreed(freed) {}
    ~TTracedValidator() override
    {
        if (fFreed)
            *fFreed = true;
    }
    // The value is ignored, so the text that comes back tells which validator was asked.
    QString Check(const TScriptValue&, TObjectBase*) override { return fAnswer; }
    // Appends instead of replacing, so the result records the order of the calls and any repeats.
    QString Normalize(const QString& Value) override { return Value + fAnswer; }
    QString AllowedChars() override { return fAnswer; }

private:
    QString fAnswer;
    bool* fFreed;
};

// A service of its own for each test, with the generic validators registered.
class ValidationServiceTest : public ::testing::Test
{
protected:
    // Each validator is handed over as a unique_ptr, so the service owns it from then on. A key
    // added here also changes the sorted key list expected by the replacement test.
    ValidationServiceTest()
    {
        Service.RegisterValidator(QStringLiteral("email"), std::make_unique<TEmailValidator>());
        Service.RegisterValidator(QStringLiteral("lower"), std::make_unique<TLowerCaseValidator>());
        Service.RegisterValidator(QStringLiteral("upper"), std::make_unique<TUpperCaseValidator>());
        Service.RegisterValidator(QStringLiteral("trim"), std::make_unique<TTrimValidator>());
        Service.RegisterValidator(QStringLiteral("req"), std::make_unique<TRequiredValidator>());
        Service.RegisterValidator(QStringLiteral("nospace"), std::make_unique<TNoSpaceValidator>());
    }

    // Wraps plain text in a script value; tests that need a null or a number call the service
    // directly.
    QString Check(const QString& keys, const QString& value) { return Service.Check(keys, TScriptValue(value)); }

    TValidationService Service;
};

} // namespace

TEST_F(ValidationServiceTest, KeyListsIgnoreBlanksCaseAndUnknownKeys)
{
    // Keys are trimmed and lower-cased before the lookup. The unknown key neither fails the check
    // nor stops it: in the third case "nospace" is still reached after an unknown and an empty
    // key.
    EXPECT_EQ(Check(u" Req , unknown"_qs, u"x"_qs), QString());
    EXPECT_EQ(Check(u" Req , unknown"_qs, QString()), RequiredMessage);
    EXPECT_EQ(Check(u"unknown,,NOSPACE "_qs, u"a b"_qs), SpaceMessage);
    EXPECT_EQ(Check(QString(), u"anything"_qs), QString());
    // An unknown key answers with the validator that does nothing.
    IValidator* none = Service.GetValidator(u"no such key"_qs);
    EXPECT_EQ(none->Check(TScriptValue(u"x"_qs), nullptr), QString());
    EXPECT_EQ(none->Normalize(u" x "_qs), u" x "_qs);
    // Both spellings must give the same object, not merely an equal one.
    EXPECT_EQ(Service.GetValidator(u"  EMAIL "_qs), Service.GetValidator(u"email"_qs));
}

TEST_F(ValidationServiceTest, CheckStopsAtTheFirstFailure)
{
    // Set by the validator below, to tell "not asked" from "asked, but its answer was lost".
    bool asked = false;
    class TMustNotBeAsked : public TAbstractValidator
    {
    public:
        explicit TMustNotBeAsked(bool& asked) : fAsked(asked) {}
        QString Check(const TScriptValue&, TObjectBase*) override
        {
            fAsked = true;
            return u"late"_qs;
        }
        bool& fAsked;
    };
    Service.RegisterValidator(u"later"_qs, std::make_unique<TMustNotBeAsked>(asked));

    // An empty value fails both "req" and "email", so the message shows which of them came first
    // in the list.
    EXPECT_EQ(Check(u"req,email,later"_qs, QString()), RequiredMessage);
    EXPECT_EQ(Check(u"email,req,later"_qs, QString()), EmailMessage);
    EXPECT_FALSE(asked);
    // With a value that passes the first two, the last validator is reached, which proves that the
    // flag can be set at all.
    EXPECT_EQ(Check(u"req,email,later"_qs, u"a@b.ru"_qs), u"late"_qs);
    EXPECT_TRUE(asked);
}

TEST_F(ValidationServiceTest, NormalizeChainsInListOrder)
{
    EXPECT_EQ(Service.Normalize(u"trim,upper"_qs, u"  ab "_qs), u"AB"_qs);
    EXPECT_EQ(Service.Normalize(u"upper, lower"_qs, u"ПрИвЕт"_qs), u"привет"_qs);
    EXPECT_EQ(Service.Normalize(QString(), u"x"_qs), u"x"_qs);
    Service.RegisterValidator(u"a"_qs, std::make_unique<TTracedValidator>(u"1"_qs));
    Service.RegisterValidator(u"b"_qs, std::make_unique<TTracedValidator>(u"2"_qs));
    // "b" adds 2, "a" adds 1, "b" adds 2 again: the list order counts, not the order of
    // registration, and a key named twice runs twice.
    EXPECT_EQ(Service.Normalize(u"b,a,b"_qs, u"x"_qs), u"x212"_qs);
    // Lines end with control characters too, and "trim" takes them.
    EXPECT_EQ(Service.Normalize(u"trim"_qs, u"\t x y\r\n"_qs), u"x y"_qs);
}

TEST_F(ValidationServiceTest, RequiredAllowedCharsAndMaxLength)
{
    // The answer depends on the key "req" itself being in the list; "required" is just an unknown
    // key.
    EXPECT_TRUE(Service.Required(u"a, REQ "_qs));
    EXPECT_FALSE(Service.Required(u"required"_qs));
    EXPECT_FALSE(Service.Required(QString()));
    // "req" checks emptiness only: blanks are a value.
    EXPECT_EQ(Check(u"req"_qs, u"   "_qs), QString());
    // Null counts as empty, while the number 0 is a value.
    EXPECT_EQ(Service.Check(u"req"_qs, TScriptValue::Null()), RequiredMessage);
    EXPECT_EQ(Service.Check(u"req"_qs, TScriptValue(0)), QString());

    // None of these validators limits the length or the characters, and the unknown "x" adds
    // nothing either: the answers are 0 and an empty string.
    EXPECT_EQ(Service.MaxLength(u"email,lower,upper,trim,req,nospace,x"_qs), 0);
    EXPECT_EQ(Service.AllowedChars(u"email,lower,upper,trim,req,nospace,x"_qs), QString());
    Service.RegisterValidator(u"digits"_qs, std::make_unique<TTracedValidator>(u"0123456789"_qs));
    Service.RegisterValidator(u"hex"_qs, std::make_unique<TTracedValidator>(u"0-9A-F"_qs));
    // "req" has no character set and is passed over. The first one found, that of "hex", is
    // returned as it is; the sets are not joined.
    EXPECT_EQ(Service.AllowedChars(u"req,hex,digits"_qs), u"0-9A-F"_qs);
}

TEST_F(ValidationServiceTest, ASecondRegistrationReplacesAndFreesTheFirst)
{
    // Taken before the replacements: "Email" and "EMAIL" are the same key as "email", so the count
    // must not grow.
    const int32_t count = Service.GetCount();
    bool firstFreed = false;
    Service.RegisterValidator(u"Email"_qs, std::make_unique<TTracedValidator>(u"first"_qs, &firstFreed));
    EXPECT_EQ(Check(u"email"_qs, u"a@b.ru"_qs), u"first"_qs);
    bool secondFreed = false;
    Service.RegisterValidator(u"EMAIL"_qs, std::make_unique<TTracedValidator>(u"second"_qs, &secondFreed));

    // The first validator is freed by the replacement itself, while the service is still in use.
    EXPECT_TRUE(firstFreed);
    EXPECT_FALSE(secondFreed);
    EXPECT_EQ(Service.GetCount(), count);
    EXPECT_EQ(Check(u"eMail"_qs, u"a@b.ru"_qs), u"second"_qs);

    // Keys are kept lower-cased, in sorted order.
    QStringList keys;
    for (int32_t i = 0; i < Service.GetCount(); ++i)
        keys << Service.GetKey(i);
    EXPECT_EQ(keys, (QStringList{u"email"_qs, u"lower"_qs, u"nospace"_qs, u"req"_qs, u"trim"_qs, u"upper"_qs}));
    // "email" sorts first, so index 0 has to give the validator registered last for it.
    EXPECT_EQ(Service.GetValbyIndex(0)->Check(TScriptValue(), nullptr), u"second"_qs);
}

TEST_F(ValidationServiceTest, EmailIsTrimmedAndCaseSensitive)
{
    struct Case { const char16_t* value; bool valid; };
    // Check trims by itself, without "trim" in the key list. The address must be Latin and in
    // lower case throughout, and each failure gives the same message.
    const Case cases[] = {
        {u"ivan.petrov@mail.example.ru", true},
        {u"  a_b-c@x-y.info \t", true},  // trimmed first
        {u"", false},
        {u"Ivan@mail.ru", false},        // capital letters fail
        {u"ivan@mail.museum", false},    // a last part of 2 to 4 letters only
        {u"ivan@mail.r", false},
        {u"ivan@@mail.ru", false},
        {u"ivan mail.ru", false},
        {u"иван@почта.рф", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(u"email"_qs, QString::fromUtf16(c.value)), c.valid ? QString() : EmailMessage)
            << Utf8(c.value);
    EXPECT_EQ(Service.Normalize(u"email"_qs, u" a@b.ru "_qs), u"a@b.ru"_qs);
}

TEST(RegexpValidator, MatchesUnitsWithoutOptionsAndReportsItsMessage)
{
    // An empty message selects the standard text, as the third check shows.
    TRegexpValidator digits(u"^[0-9]{3}$"_qs, QString());
    EXPECT_EQ(digits.Check(TScriptValue(u"123"_qs), nullptr), QString());
    EXPECT_EQ(digits.Check(TScriptValue(123), nullptr), QString()); // numbers by their text
    EXPECT_EQ(digits.Check(TScriptValue(u"12a"_qs), nullptr), u"Значение не соответствует шаблону"_qs);

    TRegexpValidator word(u"^[a-z]+$"_qs, u"Только строчные буквы"_qs);
    EXPECT_EQ(word.Check(TScriptValue(u"ABC"_qs), nullptr), u"Только строчные буквы"_qs);
    // Text that is not well-formed UTF-16 is matched unit by unit, never refused.
    const QString loneSurrogate = QString(QChar(0xD800)) + u"abc"_qs;
    EXPECT_EQ(word.Check(TScriptValue(loneSurrogate), nullptr), u"Только строчные буквы"_qs);
    // The pattern has no anchors, so "abc" is found after the lone surrogate, whereas "^[a-z]+$"
    // has to cover the whole text and fails.
    TRegexpValidator any(u"abc"_qs, QString());
    EXPECT_EQ(any.Check(TScriptValue(loneSurrogate), nullptr), QString());
}

TEST(RegexpValidator, RunawayBacktrackingCountsAsNoMatch)
{
    // Forty letters can be split among the nested repeats in 2^39 ways, and the final "!" makes
    // every one of them fail. The matcher has to give up at a limit, and giving up is reported
    // like a value that does not match. Without the "!" the first attempt succeeds.
    TRegexpValidator nested(u"^(a+)+$"_qs, u"no"_qs);
    EXPECT_EQ(nested.Check(TScriptValue(QString(40, u'a') + u"!"_qs), nullptr), u"no"_qs);
    EXPECT_EQ(nested.Check(TScriptValue(QString(40, u'a')), nullptr), QString());
}

TEST(RegexpValidator, APatternThatDoesNotCompileRaisesOnCreation)
{
    // Written out instead of using EXPECT_THROW because the message is checked too: it has to
    // carry the reason given by the regular expression library.
    try {
        TRegexpValidator broken(u"^(abc"_qs, QString());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(u"missing closing parenthesis"_qs)) << Utf8(e.Message());
    }
}

TEST(BusinessValidators, MessagesAndInputMasks)
{
    TINNValidator inn;
    TIINValidator iin;
    TRNNValidator rnn;
    TBankAccountValidator account;
    TProperCaseValidator proper;
    // The validators are the local objects above; the table only points to them, and no service
    // takes them over.
    struct Case { IValidator* v; const char16_t* valid; const char16_t* invalid; const char16_t* message; };
    const Case cases[] = {
        {&inn, u"7707083893", u"7707083894", u"Некорректный ИНН"},
        {&iin, u"900101969796", u"900101969797", u"Некорректный ИИН"},
        {&rnn, u"498717505847", u"498717505846", u"Некорректный РНН"},
        // Any 20 characters make an account, letters too.
        {&account, u"4070281020000001234X", u"4070281020000001234", u"Некорректный номер счета"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v->Check(TScriptValue(QString::fromUtf16(c.valid)), nullptr), QString()) << Utf8(c.valid);
        EXPECT_EQ(c.v->Check(TScriptValue(QString::fromUtf16(c.invalid)), nullptr), QString::fromUtf16(c.message))
            << Utf8(c.invalid);
        // Null is refused by each of these validators, so without "req" in the list a field left
        // null still fails.
        EXPECT_EQ(c.v->Check(TScriptValue::Null(), nullptr), QString::fromUtf16(c.message));
    }
    // The mask has twelve places for an INN although ten digits are valid as well, as in the table
    // above.
    EXPECT_EQ(inn.EditTemplate(), u"000000000000"_qs);
    EXPECT_EQ(iin.EditTemplate(), u"000000000000"_qs);
    EXPECT_EQ(rnn.EditTemplate(), u"000000000000"_qs);
    EXPECT_EQ(account.EditTemplate(), u"00000000000000000000"_qs);
    EXPECT_EQ(proper.EditTemplate(), QString());
    // Only the first letter of the whole text becomes a capital, not that of each word.
    EXPECT_EQ(proper.Normalize(u"иВАН пЕТРОВ"_qs), u"Иван петров"_qs);
    EXPECT_EQ(proper.Check(TScriptValue(u"anything"_qs), nullptr), QString());
}

TEST(ValidationServiceOfTheProcess, HoldsTheStartUpKeys)
{
    // The test main has started the library.
    TValidationService& service = ValidationService();
    // Every call has to return the same object, or keys registered at the start would be lost to
    // later callers. The test only reads it, since other tests in the process share it.
    EXPECT_EQ(&service, &ValidationService());
    QStringList keys;
    for (int32_t i = 0; i < service.GetCount(); ++i)
        keys << service.GetKey(i);
    // Looks for each key and not for an exact list, so further registrations do not break the
    // test.
    for (const char16_t* key : {u"bankaccount", u"email", u"iin", u"inn", u"lower", u"nospace", u"propercase",
                                u"req", u"rnn", u"trim", u"upper"})
        EXPECT_TRUE(keys.contains(QString::fromUtf16(key))) << Utf8(key);
    // Keys in any case work here too, and checks and normalisers can be combined in one list.
    EXPECT_EQ(service.Check(u"req, Inn"_qs, TScriptValue(u"7707083893"_qs)), QString());
    EXPECT_EQ(service.Check(u"BankAccount"_qs, TScriptValue(u"123"_qs)), u"Некорректный номер счета"_qs);
    EXPECT_EQ(service.Normalize(u"trim,PROPERCASE"_qs, u" пЕТРОВ "_qs), u"Петров"_qs);
}
