#include "Libs/services/checks/company_names.h"

#include "Libs/services/checks/value_text.h"
#include "Libs/services/xml/xml_node.h"
#include "platform/runtime/text_compare.h"

#include <utility>

namespace framework {

namespace {

using TNamePair = std::pair<const char16_t*, const char16_t*>;

// Long forms and their short forms, applied in this order; an empty short form drops
// the long one. "Агенство" is matched as the names in the data spell it.
const TNamePair ShortForms[] = {
    {u"Торговый Дом", u"ТД"},
    {u"ТД", u"ТД"},
    {u"Технический Центр", u"ТЦ"},
    {u"ТЦ", u"ТЦ"},
    {u"Агенство", u"Агенство"},
    {u"Управляющая Компания", u"УК"},
    {u"УК", u"УК"},
    {u"НПО", u"НПО"},
    {u"ФГУП", u"ФГУП"},
    {u"Страховая Группа", u"СГ"},
    {u"Страховая Компания", u"СК"},
    {u"СК", u"СК"},
    {u"Компания", u""},
    {u"Представительство", u"предст."},
    {u"Кадровое Агенство", u"КА"},
    {u"Охранное предприятие", u"ОП"},
    {u"ОП", u"ОП"},
    {u"Туристическая Компания", u""},
    {u"Фирма", u""},
    {u"ТЭК", u""},
    {u"ИП", u""},
};

// Abbreviated legal forms and their full texts, applied in this order.
const TNamePair LongForms[] = {
    {u"ООО", u"Общество с ограниченной ответственностью"},
    {u"ЗАО", u"Закрытое Акционерное Общество"},
    {u"ОАО", u"Открытое Акционерное Общество"},
    {u"ИП", u"Индивидуальный Предприниматель"},
    {u"ГП", u"Государственное предприятие"},
    {u"ТОО", u"Товарищество с ограниченной ответственностью"},
    {u"АО", u"Акционерное общество"},
    {u"ПК", u"Производственный кооператив"},
    {u"КБ", u"Коммерческий банк"},
    {u"ГУ", u"Государственное учреждение"},
};

// The full text of the first child whose ABB_ID is word; null when none is. No
// abbreviation is empty, so an empty word (two blanks in a row) is never one.
const TXMLNode* Abbreviation(const TXMLNode& table, const QString& word)
{
    if (word.isEmpty())
        return nullptr;
    for (const auto& child : table)
        if (child->NodeType == ntNode && child->GetAttr(QStringLiteral("ABB_ID")) == word)
            return child.get();
    return nullptr;
}

QString Argument(const TVariantParams* Params, int32_t ParamCount, int32_t index)
{
    if (!Params || index >= ParamCount || size_t(index) >= Params->size())
        return QString();
    return ValueText((*Params)[size_t(index)]);
}

} // namespace

QString ShortCustomerName(const QString& Name)
{
    QString text = Name;
    const qsizetype quote = text.indexOf(QLatin1Char('"'));
    if (quote >= 0) {
        text.remove(0, quote + 1);
        text.remove(QLatin1Char('"'));
    }
    for (const auto& [longForm, shortForm] : ShortForms) {
        const QString prefix = AnsiUpperCase(longForm) + QLatin1Char(' ');
        // The fixed case rule maps unit by unit, so the upper-cased text keeps its length.
        if (!AnsiUpperCase(text).startsWith(prefix))
            continue;
        QString rest = text.mid(prefix.size() - 1);
        if (*shortForm)
            rest += QLatin1Char(' ') + QString::fromUtf16(shortForm);
        text = TrimText(rest);
    }
    return text;
}

QString LongCustomerName(const QString& Name)
{
    QString text = Name;
    for (const auto& [abbreviation, fullForm] : LongForms) {
        const QString prefix = QString::fromUtf16(abbreviation) + QLatin1Char(' ');
        if (text.startsWith(prefix))
            text = QString::fromUtf16(fullForm) + QLatin1Char(' ') + TrimText(text.mid(prefix.size()));
    }
    return text;
}

QString ExpandCustomerName(const QString& Name, const QString& Table)
{
    const TXMLNode table(Table);
    QString result;
    qsizetype pos = 0;
    while (pos < Name.size()) {
        qsizetype blank = Name.indexOf(QLatin1Char(' '), pos);
        if (blank < 0)
            blank = Name.size();
        const QString word = Name.mid(pos, blank - pos);
        pos = blank + 1;
        const TXMLNode* found = Abbreviation(table, word);
        result += QLatin1Char(' ') + (found ? found->GetAttr(QStringLiteral("ABB_NAME")) : word);
        // The first word that is no abbreviation ends the replacing.
        if (!found)
            break;
    }
    return result + QLatin1Char(' ') + Name.mid(pos);
}

void CustomerNameFunctionHandler(TParser& Parser, const QString& Name, TVariantParams* Params, int32_t ParamCount,
                                 TScriptValue& Result)
{
    if (Name == QLatin1String("longcustomername"))
        Result = LongCustomerName(Argument(Params, ParamCount, 0));
    else if (Name == QLatin1String("shortcustomername"))
        Result = ShortCustomerName(Argument(Params, ParamCount, 0));
    else if (Name == QLatin1String("expandcustomername"))
        Result = ExpandCustomerName(Argument(Params, ParamCount, 0), Argument(Params, ParamCount, 1));
}

} // namespace framework
