// Arbitrary bytes as a pipeline record, unpacked into a list that holds every field type
// twice; then the text and XML forms of what was read, and the record packed again.
#include "Libs/pipeline/field_list.h"
#include "platform/runtime/exception.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<framework::TVornFieldList> NewList()
{
    using namespace framework;
    auto list = std::make_unique<TVornFieldList>();
    const TVornFieldType types[] = {cfString, cfInteger, cfInt64, cfInt, cfFloat, cfDate, cfTime, cfDateTime, cfBoolean};
    for (int round = 0; round < 2; ++round)
        for (const TVornFieldType type : types)
            list->Add(std::make_unique<TVornField>(nullptr, type, QStringLiteral("F%1").arg(list->Count()), 0));
    list->ClearFields();
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy with no spare room after it, so that any read past its end is caught.
    const QByteArray record(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::unique_ptr<framework::TVornFieldList> list = NewList();
    const QByteArray before = list->PackFields();
    try {
        list->UnpackFields(record);
    } catch (const Exception&) {
        // A refused record changes no field.
        if (list->PackFields() != before)
            std::abort();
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
    // What was read packs into a record that reads back the same.
    const QByteArray packed = list->PackFields();
    const std::unique_ptr<framework::TVornFieldList> second = NewList();
    second->UnpackFields(packed);
    if (second->PackFields() != packed)
        std::abort();
    return 0;
}
