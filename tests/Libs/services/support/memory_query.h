#pragma once

#include "Libs/services/data/db_query.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

// A query over rows held in memory, as a driver would answer after a select: columns
// with name, type and origin, a cursor that starts on the first row. It counts the
// metadata questions, so tests see how often a writer asks them.
class TMemoryQuery : public framework::TXQuery
{
public:
    struct TColumn
    {
        QString Name;
        TFieldType Type = ftString;
        QString Origin;
    };

    std::vector<TColumn> Columns;
    // Values in column order; an invalid QVariant is NULL. Date columns hold doubles.
    QList<QList<QVariant>> Rows;
    int32_t Row = 0;
    int32_t NameQuestions = 0;
    int32_t TypeQuestions = 0;

    void AddColumn(const QString& Name, TFieldType Type = ftString, const QString& Origin = {})
    {
        Columns.push_back({Name, Type, Origin});
    }

    int32_t FieldCount() override { return int32_t(Columns.size()); }
    QString FieldNames(int32_t Index) override
    {
        ++NameQuestions;
        return Columns.at(size_t(Index)).Name;
    }
    TFieldType FieldTypes(int32_t i) override
    {
        ++TypeQuestions;
        return Columns.at(size_t(i)).Type;
    }
    QString FieldOrigin(int32_t Index) override { return Columns.at(size_t(Index)).Origin; }
    QString FieldValues(int32_t index) override { return Value(index).toString(); }
    TDateTime AsDateTime(int32_t index) override { return Value(index).toDouble(); }
    bool Empty() override { return Rows.isEmpty(); }
    bool Bof() override { return Row == 0; }
    bool Eof() override { return Row >= Rows.size(); }
    bool Next() override
    {
        if (Row < Rows.size())
            ++Row;
        return !Eof();
    }

private:
    QVariant Value(int32_t index) const
    {
        const QList<QVariant>& row = Rows.at(Row);
        return index < row.size() ? row.at(index) : QVariant();
    }
};
