#pragma once

#include "html/engine/document/document.h"
#include "html/engine/tables/table_cell.h"
#include "html/engine/tables/table_element.h"
#include "html/engine/tables/table_row.h"

#include <QStringList>
#include <string>

// The first (outermost) table of the document.
inline TTableElement* FirstTable(THtDocument& doc)
{
    for (TElement* e = doc.NextElement(); e; e = e->NextElement())
        if (auto* table = dynamic_cast<TTableElement*>(e))
            return table;
    return nullptr;
}

// The columns of the cells, row by row, header rows first: "0 2 | 0 1 2".
inline std::string Columns(const TTableElement& T)
{
    QStringList rows;
    for (const TTableRowList* list : {T.Header.get(), T.Body.get()})
        for (const TTableRow* row : *list) {
            QStringList cols;
            for (int32_t i = 0; i < row->Count(); ++i)
                if (const TTableCell* cell = AsTableCell(row->Element(i)))
                    cols << QString::number(cell->Col());
            rows << cols.join(u' ');
        }
    return rows.join(QStringLiteral(" | ")).toStdString();
}

// A row as its cells read, "a:1"; a group row as "[text]". Hidden cells count too.
inline QString RowText(const TTableRow& R)
{
    QStringList cells;
    for (int32_t i = 0; i < R.Count(); ++i)
        if (!R.Element(i)->Tag().isEmpty())
            cells << R.Element(i)->InnerText();
    const QString text = cells.join(u':');
    return R.StyleClass() == u"group" ? u'[' + text + u']' : text;
}

inline std::string RowsText(const TTableRowList& Rows)
{
    QStringList texts;
    for (const TTableRow* row : Rows)
        texts << RowText(*row);
    return texts.join(u' ').toStdString();
}

// The table's rows in the order of the tree, as RowText shows them.
inline std::string TreeRows(TElement& E)
{
    QStringList texts;
    for (TElement* e = E.NextElement(); e && e->HasAsParent(&E); e = e->NextElement())
        if (auto* row = dynamic_cast<TTableRow*>(e))
            texts << RowText(*row);
    return texts.join(u' ').toStdString();
}
