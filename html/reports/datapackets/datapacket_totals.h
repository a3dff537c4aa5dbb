#pragma once

#include "html/markup/strings/object_list.h"
#include "html/markup/xml/object_to_xml.h"
#include "platform/lists/object_base.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class THtXMLNode;

// The accumulator of one column: its extremes and sums, whether its values were times of
// day, and the distinct values it saw.
class TTotalRec : public TObjectBase
{
public:
    bool Incorrect = false; // a value of the group did not read and was left out
    int32_t ColType = 0;    // 1 = times of day
    long double vMax = 0;
    long double vMin = 0;
    long double vSum = 0;
    long double vAvg = 0;
    long double vRoundSum = 0; // the sum of the values rounded to the column's precision
    // Values taken into the sums; the extremes start from the first of them.
    int32_t ValueCount = 0;

    // Notes a non-empty value seen in group Group (numbered from 1) and answers whether
    // that group had not seen it yet. Values that differ only in case are one value, as in
    // the platform's sorted string lists. One hash look-up a value serves both the count
    // over all rows (kept here) and the count of each group (kept by the caller).
    bool AddDistinct(const QString& Value, int32_t Group);
    // The distinct values this accumulator counted.
    int32_t Distinct = 0;
    // Room for that many distinct values, so that a long column does not rehash as it grows.
    void ReserveDistinct(int32_t Values) { List.reserve(Values); }
    // Takes a read value into the extremes and the sums.
    void Accumulate(long double Value, long double Rounded);

    std::unique_ptr<THtXMLNode> AsHtXML(const QString& Tag) const;
    static const THtPropertyTable<TTotalRec>& PropertyTable();

private:
    QHash<QString, int32_t> List; // each distinct value, lower-cased, with the last group that saw it
};

// One accumulator per column, owned.
class TTotalRecs : public THtObjectList<TTotalRec>
{
public:
    TTotalRecs() : THtObjectList<TTotalRec>(true) {}

    TTotalRec* GetRec(int32_t Index) const { return Items(Index); }
    // Appends ALength new accumulators.
    void SetLength(int32_t ALength);
};

// Totals of a datapacket's rows: accumulates every column per group and over all rows,
// and inserts total rows (classes "total", "total2", ... and "total_all") after each
// group, at the end and for the whole set.
class TTotalList : public TObjectBase
{
public:
    TTotalList();
    ~TTotalList() override;
    TTotalList(const TTotalList&) = delete;
    TTotalList& operator=(const TTotalList&) = delete;

    std::unique_ptr<TTotalRecs> GRecs;   // the current group
    std::unique_ptr<TTotalRecs> AllRecs; // every row
    TTotalRecs* XRecs = nullptr;         // what total rows read: GRecs, or AllRecs for the whole set
    THtXMLNode* Fields = nullptr;
    THtXMLNode* Rows = nullptr;
    THtXMLNode* TotalNode = nullptr; // receives every total value too, when given
    THtXMLNode* Meta = nullptr;
    int32_t Count = 0;    // rows accumulated in the current group
    int32_t AllCount = 0; // rows accumulated in all
    std::unique_ptr<QStringList> LGroupCols; // nil without groups
    bool HasTotals = false;
    bool FirstRow = true;

    void Init(THtXMLNode* AFields, THtXMLNode* ARows, const QStringList* AGroupCols, THtXMLNode* AMeta);
    // Accumulates the rows and inserts the total rows. With HeaderTotals each group's
    // totals go before its rows instead of after them.
    void Calculate(THtXMLNode* AFields, THtXMLNode* ARows, THtXMLNode* AMeta, THtXMLNode* ATotalNode,
                   const QStringList* AGroupCols, bool HeaderTotals);
    // Accumulates row Index into the group's and the overall accumulators.
    void AddRow(int32_t Index);
    // Inserts the total rows of every level at Position and answers how many; AttrName,
    // when a field has it, names the attribute holding that field's total word.
    int32_t InsertTotals(int32_t Position, const QString& AttrName, const QString& RowType);
    // The value of one total word for one column, read from XRecs.
    QString TotalValue(int32_t FieldIndex, const QString& TotalType) const;
    // The group columns' values of row Index joined by "|".
    QString GroupValue(int32_t Index) const;
    // The rows this list inserted, in the order they were inserted.
    const std::vector<THtXMLNode*>& InsertedRows() const { return fInserted; }

    std::unique_ptr<THtXMLNode> AsHtXML(const QString& Tag) const;
    static const THtPropertyTable<TTotalList>& PropertyTable();

private:
    // What a total word gives: a label, or a number (a time for a time column).
    struct TTotal
    {
        bool IsLabel = false;
        bool IsTime = false;
        long double Number = 0;
        QString Label;
    };
    TTotal Evaluate(int32_t FieldIndex, const QString& TotalType) const;
    void ResetGroup();
    void CorrectSums(int32_t Position);
    int32_t InsertGroupTotals(int32_t Position);

    std::vector<QString> fNames;    // each field's name
    std::vector<QString> fPatterns; // each field's rounding pattern, empty without precision
    std::vector<THtXMLNode*> fInserted;
    int32_t fGroup = 1; // the current group's number, for the distinct values
};
