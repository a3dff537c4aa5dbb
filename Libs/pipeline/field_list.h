#pragma once

#include "Libs/pipeline/field.h"
#include "Libs/services/text/fast_list.h"
#include "Libs/services/xml/xml_node.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace framework {

// The fields of one pipeline, in the order they were registered; the text, XML and
// binary forms of a record follow that order. The list owns its fields.
//
// The binary record (PackFields, UnpackFields) is little-endian without padding, names
// or types: an unsigned 16-bit count of fields, then per field one byte IsNull (0 or 1)
// and, by its type, an unsigned 32-bit byte length and the bytes of Value in the system's
// 8-bit code page (cfString, cfInteger), 8 bytes of AsInt64 (cfInt64), 4 bytes of AsInt
// (cfInt), or AsDateTime as an IEEE-754 double (every other type). A reader needs a list
// of the same types to read it.
class TVornFieldList
{
public:
    TVornFieldList();
    ~TVornFieldList();
    TVornFieldList(const TVornFieldList&) = delete;
    TVornFieldList& operator=(const TVornFieldList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(fFields.size()); }
    // The field at a 0-based position; outside the list raises EStringListError.
    TVornField* GetField(int32_t Index) const;
    // Appends the field, which the list owns from now on.
    TVornField* Add(std::unique_ptr<TVornField> Field);

    // The first field named FieldName ignoring case, or null. A name once found is kept
    // in Index, so that the next lookup is a binary search.
    TVornField* FindField(const QString& FieldName);
    // Frees every field and forgets every name.
    void DeleteFields();
    // Readies the fields for the next record: empty text, -1 in the integer types, 0 in
    // the others; every field null and without Data. Names, sizes, tags, formats and
    // descriptions stay.
    void ClearFields();

    // "Name:value" of every field in order, each followed by Divider.
    QString AsString(const QString& Divider) const;
    // A new element "f" with an attribute per field, named by the lower-cased field name
    // and holding its AsString; floats, dates and times that are 0 are left out, empty
    // texts are written as empty attributes. The caller owns it.
    std::unique_ptr<TXMLNode> AsXML() const;

    // The record of the current values. Raises for more than 65,535 fields, which the
    // 16-bit count cannot hold, and "PackFields: Incorrect Vorn Field type" for a field
    // whose type is none of the enumeration's.
    QByteArray PackFields() const;
    // Reads a record into the first fields: as many as both the list and the record
    // have; fields past them keep their values. A record that is cut short, whose
    // lengths run past its end or whose null flag of a field read is neither 0 nor 1
    // raises, and then no field has changed. Bytes after the last entry read are not
    // looked at.
    void UnpackFields(const QByteArray& Buf);

    // Upper-cased names found by FindField, each with its field (not owned); a cache.
    TFastList Index;

private:
    std::vector<std::unique_ptr<TVornField>> fFields;
};

} // namespace framework
