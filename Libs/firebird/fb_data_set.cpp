/*
 * Shows the result of a query as a data set in two ways. TFBDataSet takes all rows in one Load,
 * while TFBForwardDataSet stores none and asks its query for the current row. Opening or rewinding
 * the forward one calls RunAgain on the query, whose execution ends in Bind, and that makes the
 * data set active again.
 */
#include "Libs/firebird/fb_data_set.h"

#include "Libs/firebird/fb_query.h"

namespace framework {

void TFBDataSet::Load(const std::vector<TColumn>& Columns, QList<QList<QVariant>> Rows)
{
    Close();
    ClearFields();
    for (const TColumn& column : Columns)
        AddFieldDef(column.Name, column.Type, column.Size);
    ReplaceRecords(std::move(Rows));
    Open();
}

// TFBForwardDataSet

namespace {

EDatabaseError Unidirectional()
{
    return EDatabaseError(QStringLiteral("Operation not allowed on a unidirectional data set"));
}

} // namespace

// Sets fActive itself instead of calling Open, because Open on an inactive data set would run the
// select that has just led here.
void TFBForwardDataSet::Bind(const std::vector<TFBDataSet::TColumn>& Columns)
{
    ClearFields();
    for (const TFBDataSet::TColumn& column : Columns)
        AddField(column.Name, column.Type, column.Size);
    fActive = true;
}

void TFBForwardDataSet::Open()
{
    if (!fActive)
        fQuery.RunAgain();
}

void TFBForwardDataSet::Close()
{
    fActive = false;
    fQuery.Close();
}

int32_t TFBForwardDataSet::RecordCount() const
{
    return fActive ? fQuery.RowNumber() : 0;
}

int32_t TFBForwardDataSet::RecNo() const
{
    // Past the last record this is 0, while RecordCount keeps the number of rows read.
    return fActive && !fQuery.Eof() ? fQuery.RowNumber() : 0;
}

QVariant TFBForwardDataSet::FieldValue(int32_t Index) const
{
    if (!fActive || fQuery.Eof() || Index < 0 || Index >= FieldCount())
        return QVariant();
    return fQuery.Value(Index);
}

bool TFBForwardDataSet::Readable(const TField& Field) const
{
    return fActive && &Field.DataSet() == this && !fQuery.Eof();
}

bool TFBForwardDataSet::ReadString(const TField& Field, QString& Value) const
{
    // A field whose type was set to a date or a time formats its value as one.
    switch (Field.DataType) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
        return false;
    default:
        return Readable(Field) && fQuery.ReadString(Field.Index(), Value);
    }
}

bool TFBForwardDataSet::ReadFloat(const TField& Field, double& Value) const
{
    return Readable(Field) && fQuery.ReadFloat(Field.Index(), Value);
}

bool TFBForwardDataSet::ReadInteger(const TField& Field, int32_t& Value) const
{
    return Readable(Field) && fQuery.ReadInteger(Field.Index(), Value);
}

void TFBForwardDataSet::First()
{
    // On the first record already, or no records at all.
    if (!fActive || fQuery.RowNumber() == 0 || (fQuery.RowNumber() == 1 && !fQuery.Eof()))
        return;
    // One row read and then passed leaves RowNumber at 1 with Eof true, so that case runs the
    // select again.
    fQuery.RunAgain();
}

void TFBForwardDataSet::Last()
{
    throw Unidirectional();
}

int32_t TFBForwardDataSet::MoveBy(int32_t Distance)
{
    if (Distance < 0)
        throw Unidirectional();
    // Counts records reached, not steps: on row 2 of 3, a distance of 5 fetches row 3, then meets
    // the end, and returns 1.
    int32_t moved = 0;
    while (fActive && moved < Distance && !fQuery.Eof()) {
        fQuery.Next();
        if (!fQuery.Eof())
            ++moved;
    }
    return moved;
}

bool TFBForwardDataSet::Eof() const
{
    return !fActive || fQuery.Eof();
}

bool TFBForwardDataSet::Bof() const
{
    return !fActive || fQuery.RowNumber() <= 1;
}

} // namespace framework
