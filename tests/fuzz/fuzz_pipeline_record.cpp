// Arbitrary bytes as a pipeline record. The first byte gives the number of fields of the
// receiving list (up to 31), the next bytes their types; the rest is the record. A record
// is either refused, and then no field has changed, or read, and then the fields read
// pack back to the very bytes they were read from. The text and XML forms of what was
// read are made too.
#include "Libs/pipeline/field_list.h"
#include "platform/runtime/exception.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace framework;

std::unique_ptr<TVornFieldList> NewList(const std::vector<TVornFieldType>& Types)
{
    auto list = std::make_unique<TVornFieldList>();
    for (const TVornFieldType type : Types)
        list->Add(std::make_unique<TVornField>(nullptr, type, QStringLiteral("F%1").arg(list->Count()), 0));
    list->ClearFields();
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t count = std::min<size_t>(data[0] % 32, size - 1);
    std::vector<TVornFieldType> types;
    for (size_t i = 0; i < count; ++i)
        types.push_back(static_cast<TVornFieldType>(data[1 + i] % 9));
    // A copy with no spare room after it, so that any read past its end is caught.
    const QByteArray record(reinterpret_cast<const char*>(data + 1 + count), static_cast<qsizetype>(size - 1 - count));

    const std::unique_ptr<TVornFieldList> list = NewList(types);
    const QByteArray before = list->PackFields();
    try {
        list->UnpackFields(record);
    } catch (const Exception&) {
        if (list->PackFields() != before)
            __builtin_trap();
        return 0;
    }
    try {
        (void)list->AsString(QStringLiteral(";"));
    } catch (const Exception&) {
    }
    try {
        (void)list->AsXML();
    } catch (const Exception&) {
    }

    // The fields read are the first n, n being the smaller of the list's count and the
    // record's; packed by a list of just those they give the entries read, byte for byte,
    // and the whole list gives them followed by the entries of the fields left as they were.
    const int read = std::min(list->Count(), int(qFromLittleEndian<uint16_t>(record.constData())));
    const std::unique_ptr<TVornFieldList> first =
        NewList(std::vector<TVornFieldType>(types.begin(), types.begin() + read));
    first->UnpackFields(record);
    const QByteArray entries = first->PackFields().mid(2);
    if (!record.mid(2).startsWith(entries))
        __builtin_trap();
    const QByteArray rest = NewList(std::vector<TVornFieldType>(types.begin() + read, types.end()))->PackFields().mid(2);
    if (list->PackFields() != before.left(2) + entries + rest)
        __builtin_trap();
    return 0;
}
