/*
 * Turns one field's value into text and back according to its DataType. AsString and SetAsString
 * switch on the type and touch at most the one member that type uses: Value, AsInt64, AsInt or
 * AsDateTime. Dates and times pass a range check before they are formatted, and dates are written
 * and read with the same format strings. FieldTypeByName maps a type's name to its ordinal, and
 * PropertyTable lists the members the XML form writes.
 */
#include "Libs/pipeline/field.h"

#include "Libs/services/text/date_routines.h"
#include "Libs/services/text/number_routines.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/exception.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text_compare.h"
#include "platform/system/translation.h"

#include <array>

namespace framework {

namespace {

// The position is the ordinal of TVornFieldType, since FieldTypeByName casts the index it finds:
// "cfInt" stands at 3 and gives cfInt. A new type needs its name at the matching position.
const std::array<QString, 9> kTypeNames = {
    QStringLiteral("cfString"), QStringLiteral("cfInteger"), QStringLiteral("cfInt64"),
    QStringLiteral("cfInt"),    QStringLiteral("cfFloat"),   QStringLiteral("cfDate"),
    QStringLiteral("cfTime"),   QStringLiteral("cfDateTime"), QStringLiteral("cfBoolean"),
};

const QString kDateFormat = QStringLiteral("dd.mm.yyyy");
const QString kDateTimeFormat = QStringLiteral("dd.mm.yyyy hh:nn:ss");

// Days of 1 January 0001 and of the end of 31 December 9999, the platform's date range.
constexpr double kMinDateTime = -693593.0;
constexpr double kMaxDateTime = 2958466.0;

// A record read from a file or a peer may hold any double; the date routines take only
// the platform's date range (and no NaN), so anything else is refused here.
TDateTime CheckedDateTime(const TVornField& Field)
{
    // Both bounds are tested inside a negation because a comparison with NaN is false, so NaN is
    // refused too. The upper bound is exclusive: 2958465.75, on the last day, passes and 2958466
    // does not.
    if (!(Field.AsDateTime >= kMinDateTime && Field.AsDateTime < kMaxDateTime))
        throw EConvertError(QStringLiteral("Field %1 holds no valid date or time").arg(Field.Name));
    return Field.AsDateTime;
}

} // namespace

TVornFieldType FieldTypeByName(const QString& Name)
{
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (AnsiSameText(kTypeNames[i], Name))
            return static_cast<TVornFieldType>(i);
    throw Exception(::Format(TranslateText(QStringLiteral("Неверный тип поля %s")), {Name}));
}

TVornField::TVornField(TVornProcessor* ACreator, TVornFieldType AType, const QString& AName, int32_t ASize)
    : DataType(AType), Name(AName), Size(ASize), Creator(ACreator)
{
}

QString TVornField::AsString() const
{
    switch (DataType) {
    case cfString:
    case cfInteger:
        return Value;
    case cfInt64:
        return IntToStr(AsInt64);
    case cfInt:
        return IntToStr(AsInt);
    case cfFloat:
        return FormatFloat(QStringLiteral("0.####"), AsDateTime);
    case cfDate:
        return FormatDateTime(kDateFormat, CheckedDateTime(*this));
    case cfTime:
        return LongTimeToStr(CheckedDateTime(*this));
    case cfDateTime:
        return FormatDateTime(kDateTimeFormat, CheckedDateTime(*this));
    case cfBoolean:
        break;
    }
    return QString();
}

void TVornField::SetAsString(const QString& Text)
{
    switch (DataType) {
    case cfString:
    case cfInteger:
        Value = Text;
        break;
    case cfInt64:
        AsInt64 = iStrToInt(Text);
        break;
    case cfInt:
        // The unsigned cast keeps the low 32 bits and the signed one reads them as two's
        // complement: 4294967297 becomes 1 and 4294967295 becomes -1.
        AsInt = static_cast<int32_t>(static_cast<uint32_t>(iStrToInt(Text)));
        break;
    case cfFloat:
        AsDateTime = framework::StrToFloat(Text);
        break;
    case cfDate:
        AsDateTime = StrtoDateFmt(Text, kDateFormat);
        break;
    case cfTime:
        AsDateTime = StrtoLongTime(Text);
        break;
    case cfDateTime:
        AsDateTime = StrtoDateFmt(Text, kDateTimeFormat);
        break;
    case cfBoolean:
        break;
    }
}

const THtPropertyTable<TVornField>& TVornField::PropertyTable()
{
    // Built on the first call and shared by later ones. A new member of TVornField appears in
    // AsXML only once it has an entry here.
    static const THtPropertyTable<TVornField> table{
        HtField("DataType", &TVornField::DataType),
        HtField("Name", &TVornField::Name),
        HtField("Description", &TVornField::Description),
        HtField("Format", &TVornField::Format),
        HtField("Value", &TVornField::Value),
        HtField("AsDateTime", &TVornField::AsDateTime, tkDateTime),
        HtField("Size", &TVornField::Size),
        HtField("Tag", &TVornField::Tag),
        HtField("AsInt64", &TVornField::AsInt64),
        HtField("AsInt", &TVornField::AsInt),
        HtField("IsNull", &TVornField::IsNull),
    };
    return table;
}

} // namespace framework
