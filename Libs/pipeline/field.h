#pragma once

#include "Libs/services/xml/xml_object_writer.h"
#include "platform/lists/object_base.h"
#include "platform/runtime/date_time.h"

#include <QString>
#include <cstdint>
#include <memory>

// One typed field of the pipeline's record. Every processor of a chain shares the same
// list of fields; a record is their values at one moment.
namespace framework {

class TVornProcessor;

// The ordinals are stored in configurations and fix the layout of the binary record.
enum TVornFieldType : uint8_t {
    cfString,   // Value
    cfInteger,  // Value, a number kept as text
    cfInt64,    // AsInt64
    cfInt,      // AsInt
    cfFloat,    // AsDateTime, as a plain double
    cfDate,     // AsDateTime
    cfTime,     // AsDateTime, a duration that may pass 24 hours
    cfDateTime, // AsDateTime
    cfBoolean,  // AsDateTime, as a plain double
};

// The type whose name ("cfInt") equals Name ignoring case; otherwise raises
// "Неверный тип поля <Name>" (translated).
TVornFieldType FieldTypeByName(const QString& Name);

class TVornField : public TObjectBase
{
public:
    // A null field of the given type; everything else empty or zero.
    TVornField(TVornProcessor* ACreator, TVornFieldType AType, const QString& AName, int32_t ASize);

    TVornFieldType DataType;
    QString Name;
    QString Description; // a caption for editors
    // Text of the system's 8-bit code page: converted to its bytes only in the binary record.
    QString Format; // kept for processors; the field does not use it
    QString Value;  // the value of the two text types
    TDateTime AsDateTime = 0;
    int32_t Size;     // the widest size any registering processor asked for
    intptr_t Tag = 0; // free for processors
    int64_t AsInt64 = 0;
    int32_t AsInt = 0;
    void* Data = nullptr;     // free for processors, reset with every record
    TVornProcessor* Creator;  // not owned
    bool IsNull = true;

    // The value as text: decimal integers, floats "0.####", dates "dd.mm.yyyy", times as
    // hours:minutes:seconds with the hours past 24, date-times "dd.mm.yyyy hh:nn:ss";
    // a Boolean field reads as empty text.
    QString AsString() const;
    // Reads Text by the field's type and keeps IsNull as it is. Integer text that is no
    // number raises EConvertError and a bad date raises the date reader's error, both
    // leaving the field unchanged; a bad float reads as 0; a Boolean field ignores Text.
    // An int field keeps the low 32 bits of the number.
    void SetAsString(const QString& Text);

    // One element named ATag with an upper-cased attribute per field above (the pointers
    // left out). The caller owns it.
    std::unique_ptr<TXMLNode> AsXML(const QString& ATag) const { return ObjectToXML(*this, ATag); }

    static const THtPropertyTable<TVornField>& PropertyTable();
};

} // namespace framework
