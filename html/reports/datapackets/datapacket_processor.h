#pragma once

#include "html/markup/xml/object_to_xml.h"
#include "html/reports/adapters/report_adapter.h"
#include "platform/lists/object_base.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TField;
class THTMLNode;
class THtTemplate;
class TTotalList;
class THtXMLNode;

// Turns the markup of one datapacket (its metadata, rows or SQL, templates and detail)
// into an HTML table: a header from the captions, a row of formatted cells per record,
// group rows where the group columns change, total rows in the foot and a detail table
// under each master row. Lives only while its element processes itself.
class TDatapacketProcessor : public TObjectBase
{
public:
    TDatapacketProcessor();
    ~TDatapacketProcessor() override;
    TDatapacketProcessor(const TDatapacketProcessor&) = delete;
    TDatapacketProcessor& operator=(const TDatapacketProcessor&) = delete;

    std::unique_ptr<QStringList> LGroupCols; // nil without groups
    QString LastGroupValue;
    std::unique_ptr<THtXMLNode> SQLPacket; // the adapter's answer while it is read
    std::unique_ptr<THtXMLNode> GroupData; // "<R/>": the current group's values
    // Per column, the rows still covered by a rowspan above; grows with the fields.
    std::vector<int32_t> RowSpans;
    THtReportAdapter Adapter;
    std::unique_ptr<THtXMLNode> Packet;
    THtXMLNode* Rows = nullptr; // inside Packet, or OwnedRows
    THtXMLNode* Meta = nullptr;
    THtXMLNode* Fields = nullptr;
    TDatapacketProcessor* Master = nullptr; // the master of a detail
    std::unique_ptr<TDatapacketProcessor> DetailPacket;
    THtXMLNode* CurrentRow = nullptr;
    THTMLNode* Document = nullptr; // the report's root
    bool NoHeader = false;
    int32_t RowNum = 0;
    std::unique_ptr<THtTemplate> TableTemplate;
    std::unique_ptr<THtTemplate> RowTemplate;
    std::unique_ptr<THtTemplate> GroupRowTemplate;
    std::unique_ptr<THtTemplate> GroupTotalsTemplate;
    std::unique_ptr<TTotalList> Totals;

    // Reads the packet from html, the rendered markup of APacket (the element itself
    // included). Raises Exception "METADATA not found in datapacket" without metadata.
    void Parse(THTMLNode* APacket, const QString& html);
    // Fills Rows for the current master row: the packet's rowdata, or the rows the
    // adapter answers for the SQL text. Raises Exception "No SQL adapter available"
    // when there is neither.
    void LoadRows();
    // The table's markup. Raises Exception "No packet node in datapacket" once the
    // packet went to the report as a variable.
    QString GenerateHTML();
    QString GenerateHeader();
    QString GenerateGroupRow(THtXMLNode* Row);
    // The cells of Row; rowattr receives the row's attributes as markup.
    QString ProcessRow(THtXMLNode* Row, QString& rowattr, const QString& detail);
    QString ParseRowTemplate(const QString& Row, THtXMLNode* RN, const QString& tableattr, const QString& rowattr,
                             const QString& detail, bool IsGroup, bool IsTotals);
    QString ParseTableTemplate(const QString& table, const QString& attrs, const QString& header,
                               const QString& footer);
    // A template of XN's text (its first CDATA child, else its trimmed inner markup)
    // wrapped in CStart and CEnd unless XN is custom="true"; Default stands in for a
    // missing XN.
    static std::unique_ptr<THtTemplate> NodetoTemplate(const THtXMLNode* XN, const QString& Default,
                                                       const QString& CStart, const QString& CEnd);
    // Cross-tab and totals over the loaded rows. A transform "A-B" whose parts are not
    // whole numbers raises EConvertError.
    void ProcessTotals();
    // Folds rows of (key columns, FIELD, VALUE) into one row per key with the columns
    // F<A> .. F<B> and FTOTAL in place of the "*" field.
    void TransformRange(int32_t A, int32_t B);
    // The same with one column per combination of the values of the comma-separated
    // pivot columns in List.
    void TransformColumns(const QString& List);
    // A cross-tab makes at most this many columns; more raise an Exception naming the
    // count before any column is made.
    static constexpr int64_t MaxCrossTabColumns = 10000;

    // A picture in a blob field as the Base64 text of its 32-bit bitmap; the blob
    // encoder of every adapter a packet uses.
    static QString EncodeBlob(const TField& Field);

    std::unique_ptr<THtXMLNode> AsHtXML(const QString& Tag) const;
    static const THtPropertyTable<TDatapacketProcessor>& PropertyTable();

private:
    std::unique_ptr<THtXMLNode> OwnedRows; // rows detached from the adapter's packet
    std::vector<THtXMLNode*> RowList;      // the rows being generated, for rowspan look-ahead
    std::vector<std::unique_ptr<THtTemplate>> CellTemplates; // per field, its template-cell
    QStringList DeclaredFields; // the fields' markup before the first cross-tab

    bool IsGroupColumn(const QString& Name) const;
    QString ApplyFieldTemplate(const QString& Template, const THtXMLNode* Row, const QString& Value) const;
    THtTemplate* CellTemplate(int32_t Index, const THtXMLNode* Field);
    void RestoreDeclaredFields();
    void FoldRows(const std::vector<QString>& Targets);
    void AddCrossTabColumns(const std::vector<std::pair<QString, QString>>& Columns);
    void FinishCrossTab(int64_t First, int64_t Last);
};
