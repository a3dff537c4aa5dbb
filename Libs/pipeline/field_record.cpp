// The binary record of a field list: PackFields and UnpackFields.

#include "Libs/pipeline/field_list.h"

#include "Libs/services/text/ansi_bytes.h"
#include "platform/runtime/exception.h"

#include <QtEndian>
#include <bit>
#include <cstring>
#include <limits>

namespace framework {

namespace {

// 65,535, the largest count the two-byte prefix of a record can hold.
constexpr int32_t kMaxRecordFields = std::numeric_limits<uint16_t>::max();

// The width written is that of T, so callers cast to the exact type the layout asks for: 258 as
// uint16_t gives the bytes 02 01, as uint32_t 02 01 00 00.
template <class T>
void AppendLittleEndian(QByteArray& Buf, T Value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(Value, bytes);
    Buf.append(bytes, sizeof(T));
}

bool IsTextType(TVornFieldType Type)
{
    return Type == cfString || Type == cfInteger;
}

// Relies on the enumeration keeping cfFloat to cfBoolean next to each other; a type inserted
// between them would be packed as a double.
bool IsDoubleType(TVornFieldType Type)
{
    return Type >= cfFloat && Type <= cfBoolean;
}

// One field's entry, read in full before any field changes.
struct TRecordEntry
{
    bool IsNull = false;
    QString Value;
    int64_t AsInt64 = 0;
    int32_t AsInt = 0;
    double AsDateTime = 0;
};

// Reads a record front to back and refuses to step past its end.
class TRecordReader
{
public:
    explicit TRecordReader(const QByteArray& ABuf) : fBuf(ABuf) {}

    // Size bytes from the current position; raises when fewer are left (FieldIndex is
    // 0-based; the message counts from 1).
    const char* Take(qsizetype Size, int32_t FieldIndex)
    {
        // Size is compared with what is left instead of being added to fPos, so a huge length
        // cannot overflow the sum. With 10 bytes and fPos at 7, a request for 4 raises because
        // only 3 remain.
        if (Size > fBuf.size() - fPos)
            throw Exception(QStringLiteral("UnpackFields: the record ends inside the entry of field %1")
                                .arg(FieldIndex + 1));
        const char* at = fBuf.constData() + fPos;
        fPos += Size;
        return at;
    }

    template <class T>
    T Read(int32_t FieldIndex)
    {
        return qFromLittleEndian<T>(Take(sizeof(T), FieldIndex));
    }

private:
    // Held by reference, and Take returns pointers into it, so the buffer must outlive the reader
    // and stay unchanged while it is read.
    const QByteArray& fBuf;
    qsizetype fPos = 0;
};

} // namespace

// A list with one cfInt field that is not null and holds 258 packs to seven bytes: count 01 00,
// flag 00, value 02 01 00 00. A null field still writes its value after the flag, so the entry's
// shape depends on the type alone.
QByteArray TVornFieldList::PackFields() const
{
    if (Count() > kMaxRecordFields)
        throw Exception(QStringLiteral("PackFields: a record holds at most %1 fields, the list has %2")
                            .arg(kMaxRecordFields)
                            .arg(Count()));
    QByteArray buf;
    AppendLittleEndian(buf, static_cast<uint16_t>(Count()));
    for (const std::unique_ptr<TVornField>& field : fFields) {
        buf.append(static_cast<char>(field->IsNull ? 1 : 0));
        if (IsTextType(field->DataType)) {
            const QByteArray bytes = TextToAnsiBytes(field->Value);
            // The length counts the converted bytes, not the characters of Value, because the
            // reader steps over bytes.
            AppendLittleEndian(buf, static_cast<uint32_t>(bytes.size()));
            buf.append(bytes);
        } else if (field->DataType == cfInt64) {
            AppendLittleEndian(buf, field->AsInt64);
        } else if (field->DataType == cfInt) {
            AppendLittleEndian(buf, field->AsInt);
        } else if (IsDoubleType(field->DataType)) {
            // The double travels as its bit pattern, so it comes back exactly as it was, with no
            // rounding through text.
            AppendLittleEndian(buf, std::bit_cast<uint64_t>(field->AsDateTime));
        } else {
            throw Exception(QStringLiteral("PackFields: Incorrect Vorn Field type"));
        }
    }
    return buf;
}

void TVornFieldList::UnpackFields(const QByteArray& Buf)
{
    // Checked ahead of the reader, whose own message would blame field 1 for a missing count.
    if (Buf.size() < 2)
        throw Exception(QStringLiteral("UnpackFields: the record is shorter than its field count"));
    TRecordReader reader(Buf);
    const int32_t stored = reader.Read<uint16_t>(0);
    // With 5 fields in the list and 3 in the record only the first 3 are read; with 3 and 5 the
    // last two entries are ignored.
    const int32_t n = std::min(Count(), stored);

    // Entries are decoded into this buffer first and copied to the fields only after the last one
    // has been read, so a failure halfway leaves the previous record whole.
    std::vector<TRecordEntry> entries(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        TRecordEntry& entry = entries[static_cast<size_t>(i)];
        const TVornFieldType type = fFields[static_cast<size_t>(i)]->DataType;
        // The one check the layout carries: a flag other than 0 and 1 is a damaged record,
        // or one of other field types read out of step.
        const auto flag = static_cast<uint8_t>(*reader.Take(1, i));
        if (flag > 1)
            throw Exception(
                QStringLiteral("UnpackFields: the null flag of field %1 is %2, not 0 or 1").arg(i + 1).arg(flag));
        entry.IsNull = flag == 1;
        if (IsTextType(type)) {
            const uint32_t length = reader.Read<uint32_t>(i);
            // Compared with what is left before anything is allocated for it.
            const char* bytes = reader.Take(static_cast<qsizetype>(length), i);
            entry.Value = AnsiBytesToText(QByteArray(bytes, static_cast<qsizetype>(length)));
        } else if (type == cfInt64) {
            entry.AsInt64 = reader.Read<int64_t>(i);
        } else if (type == cfInt) {
            entry.AsInt = reader.Read<int32_t>(i);
        } else if (IsDoubleType(type)) {
            entry.AsDateTime = std::bit_cast<double>(reader.Read<uint64_t>(i));
        } else {
            throw Exception(QStringLiteral("UnpackFields: Incorrect Vorn Field type"));
        }
    }

    // Types are taken from the list again, and the first pass has already refused unknown ones, so
    // the final branch here can only mean a double.
    for (int32_t i = 0; i < n; ++i) {
        TVornField& field = *fFields[static_cast<size_t>(i)];
        TRecordEntry& entry = entries[static_cast<size_t>(i)];
        field.IsNull = entry.IsNull;
        if (IsTextType(field.DataType))
            field.Value = std::move(entry.Value);
        else if (field.DataType == cfInt64)
            field.AsInt64 = entry.AsInt64;
        else if (field.DataType == cfInt)
            field.AsInt = entry.AsInt;
        else
            field.AsDateTime = entry.AsDateTime;
    }
}

} // namespace framework
