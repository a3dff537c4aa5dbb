/*
 * Keeps records as rows of QVariants and edits them in place: SetFieldValue writes straight into
 * the current row, while Edit first saves a copy that Cancel restores. The cursor counts from 1,
 * so its row is at fRecNo - 1.
 */
#include "platform/data/memory_data_set.h"

void TMemoryDataSet::AppendRecord(const QList<QVariant>& Values)
{
    fRows.append(Values);
    if (fActive && fRecNo == 0)
        First();
}

void TMemoryDataSet::ReplaceRecords(QList<QList<QVariant>> Rows)
{
    fRows = std::move(Rows);
    fRecNo = 0;
    if (fActive)
        First();
}

void TMemoryDataSet::Open()
{
    // Set before First, because RecordCount gives 0 while the set is closed.
    fActive = true;
    First();
}

void TMemoryDataSet::Close()
{
    fState = dsBrowse;
    fActive = false;
    fRecNo = 0;
    SetFlags(true, true);
}

QVariant TMemoryDataSet::FieldValue(int32_t Index) const
{
    if (!fActive || fRecNo < 1 || fRecNo > fRows.size())
        return QVariant();
    const QList<QVariant>& row = fRows[fRecNo - 1];
    return Index >= 0 && Index < row.size() ? row[Index] : QVariant();
}

void TMemoryDataSet::Edit()
{
    // A repeated Edit must not replace the backup with a half-edited row.
    if (fState != dsBrowse)
        return;
    if (!fActive || fRecNo < 1 || fRecNo > fRows.size())
        throw EDatabaseError(QStringLiteral("No current record to edit"));
    fBackup = fRows[fRecNo - 1];
    fState = dsEdit;
}

void TMemoryDataSet::Append()
{
    if (!fActive)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (fState != dsBrowse)
        Post();
    fRows.append(QList<QVariant>());
    fRecNo = int32_t(fRows.size());
    SetFlags(false, true);
    fState = dsInsert;
}

void TMemoryDataSet::Post()
{
    fState = dsBrowse;
    fBackup.clear();
}

void TMemoryDataSet::Cancel()
{
    if (fState == dsEdit)
        fRows[fRecNo - 1] = fBackup;
    else if (fState == dsInsert) {
        fRows.removeAt(fRecNo - 1);
        // The cursor goes to the last remaining record, not to where it stood before Append; with
        // none left it is 0.
        fRecNo = int32_t(fRows.size());
        SetFlags(fRows.isEmpty(), true);
    }
    fState = dsBrowse;
    fBackup.clear();
}

void TMemoryDataSet::SetFieldValue(int32_t Index, const QVariant& Value)
{
    const TField& field = Fields(Index);
    if (fState != dsEdit && fState != dsInsert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode (field '%1')").arg(field.FieldName));
    QList<QVariant>& row = fRows[fRecNo - 1];
    // Rows may be shorter than the field list. Writing index 2 of a newly appended row adds three
    // Nulls, then fills the last.
    while (row.size() <= Index)
        row.append(QVariant());
    row[Index] = Value;
}
