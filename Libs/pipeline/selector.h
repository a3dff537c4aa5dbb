#pragma once

#include "Libs/pipeline/core.h"
#include "Libs/services/text/fast_list.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

namespace framework {

// A core that hands each record to the processor that a table names for the record's
// key. It reads its Processor element (the configuration handed to it, or that
// element's parent when the configuration is its first child):
//
//   <Processor class="TVornSelector" name="route" KeyField="kind">
//     <Fields><f name="amount" type="cfInt" size="10" publicname="route_amount"/></Fields>
//     <Table><row kind="1">tariff</row><row kind="2">free</row></Table>
//     <Processors>
//       <Processor class="TTariff" name="tariff" editor="..."><config .../></Processor>
//     </Processors>
//   </Processor>
//
// The processor of a row is made the first time its key comes (or taken from the chain
// when one of that name is there), registered, started and kept for the row. The Fields
// are the selector's local fields: a processor that registers a local name gets the
// public field the selector registered for it in the parent (named by publicname, else
// by name). Without KeyField the selector is a plain core whose record runs through the
// processor that delivered it.
class TVornSelector : public TVornCore
{
public:
    explicit TVornSelector(TVornCore* AOwner);
    ~TVornSelector() override;

    static const CVornClass* StaticClass();
    const CVornClass* ClassType() const override { return StaticClass(); }

    // Replaces the core's registration (see the class comment). A field type that is no
    // field type raises "Неверный тип поля <type>". Processors already in the chain are
    // registered again, so that they take the fields anew after a reload.
    void Register(TVornCore* AParent, TXMLNode* AConfig) override;
    // A keyed selector is no source of records (False); otherwise the processor that
    // delivered the last record delivers again, or the core looks for one.
    bool Next() override;
    // The processor of the key's row runs the record; a key without a row (0 included)
    // stops the record (False).
    bool Process() override;
    // A local field's name answers its public field (Field is freed); other names are
    // named and kept by the core's rules.
    TVornField* RegisterField(std::unique_ptr<TVornField> Field) override;
    // A local field's name answers its public field.
    TVornField* FindField(const QString& FieldName) override;

    TVornField* KeyField = nullptr;
    int32_t KeyValue = 0;
    // The current processor.
    TVornProcessor* Processor = nullptr;
    // The Table element of the configuration.
    TXMLNode* Table = nullptr;
    // Key text -> TSelectorRow; owned.
    TFastList List;

protected:
    void SetCurrentStep(TVornProcessor* Step) override { Processor = Step; }

private:
    // A row of the table: the processor's name, and the processor once found.
    class TSelectorRow : public TStringData
    {
    public:
        explicit TSelectorRow(const QString& AName) : TStringData(AName, 0) {}
        TVornProcessor* Cached = nullptr;
    };

    void ClearRows();
    void RegisterLocalFields(TXMLNode* Element);
    // The rows of Table, each keyed by its attribute KeyAttribute.
    void ReadTable(const QString& KeyAttribute);
    // The processor of the row: cached, else the chain's of that name, else made from
    // the Processors element; null when the name is found nowhere.
    TVornProcessor* RowProcessor(TSelectorRow& Row);
    TVornProcessor* MakeProcessor(TXMLNode* Node);
    // The local field of that name, when it has a public field.
    TVornField* PublicField(const QString& Name);

    // Local field -> its public field in the parent. Kept apart from the fields' Data,
    // which every new record clears.
    std::map<const TVornField*, TVornField*> fPublicFields;
};

} // namespace framework
