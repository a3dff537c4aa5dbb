#pragma once

#include "Libs/pipeline/core.h"
#include "Libs/pipeline/dictionary.h"
#include "Libs/services/data/db_query.h"
#include "support/firebird_database.h"

#include <QString>
#include <QStringList>
#include <memory>

// A processor that writes down every dictionary change it is told of, as
// "action:id" ("add", "edit", "delete", "refresh").
class TDictionaryRecorder : public framework::TVornProcessor
{
public:
    using TVornProcessor::TVornProcessor;

    bool Process() override { return true; }
    void AfterDictionaryChanged(framework::TVornDictionary* Dictionary, const QString& id,
                                framework::TChangeAction Action) override
    {
        static const char* const names[] = {"add", "edit", "delete", "refresh"};
        Changes.append(QString::fromLatin1(names[Action]) + u':' + id);
        Last = Dictionary;
    }

    QStringList Changes;
    framework::TVornDictionary* Last = nullptr;
};

// The tables the pipeline's dictionaries read: objects of classes (13 a class of XML
// objects without a table, 14 a class whose table is "objects", 215 the XML
// dictionaries), the classes with their tables, customers, a table whose columns carry
// its first four letters (tariffs) and one whose columns do not (regions).
inline const QString kDictionarySchema = QStringLiteral(R"(
create table objects (object_id integer not null primary key, class_id integer, object_name varchar(100),
  xml blob sub_type text, created_by varchar(20), updated_by varchar(20), isactive integer)^
create table classes (class_id integer not null primary key, dictionary varchar(50), table_name varchar(50))^
create table customers (cust_id integer not null primary key, name varchar(100), isactive integer)^
create table tariffs (tari_id integer not null primary key, tari_name varchar(100), isactive integer)^
create table regions (region_id integer not null primary key, region_name varchar(100), isactive integer)^
create generator object_ids^
set generator object_ids to 100^
insert into classes values (10, 'clients', 'customers')^
insert into classes values (11, 'tariffs', 'tariffs')^
insert into classes values (12, 'regions', 'regions')^
insert into classes values (13, 'documents', null)^
insert into classes values (14, 'plans', 'objects')^
insert into customers values (1, 'Smith & Sons', 1)^
insert into customers values (2, 'O''Neil "Ltd" <x>', 0)^
insert into customers values (3, 'Petrov', 1)^
insert into tariffs values (5, 'Basic', 1)^
insert into tariffs values (6, 'Premium', 0)^
insert into regions values (7, 'North', 1)^
insert into objects (object_id, class_id, object_name, xml) values (1, 13, 'Doc one', '<doc kind="a"><p/></doc>')^
insert into objects (object_id, class_id, object_name, xml) values (2, 13, 'Doc two', '<doc kind="b"/>')^
insert into objects (object_id, class_id, object_name, isactive) values (3, 14, 'Plan A', 1)^
insert into objects (object_id, class_id, object_name, isactive) values (4, 14, 'Plan B', 0)^
insert into objects (object_id, class_id, object_name, xml) values (50, 215, 'units',
  '<dictionary captionfield="name"><item id="1" name="pcs"/><item id="10" name="box"/><item id="9" name="kg"/></dictionary>')^
insert into objects (object_id, class_id, object_name, xml) values (51, 215, 'clients by name',
  '<SQL>select cust_id, name from customers where name starting with ''%s''</SQL>')^
insert into objects (object_id, class_id, object_name, xml) values (52, 215, 'clients above',
  '<SQL>select cust_id, name from customers where cust_id &gt; %s</SQL>')^
insert into objects (object_id, class_id, object_name, xml) values (53, 215, 'all clients',
  '<SQL captionfield="id">select cust_id, name from customers</SQL>')^
insert into objects (object_id, class_id, object_name, xml) values (54, 215, 'codes',
  '<dictionary><item id="b" name="Bee"/><item id="10" name="Ten"/><item id="9" name="Nine"/></dictionary>')^
insert into objects (object_id, class_id, object_name, xml) values (55, 215, 'broken', '<dictionary><item id="1"></x></dictionary>')^
)");

// A root core on a fresh database of the schema above, with a recorder in its chain and a
// second connection of the test's own to look at the rows.
struct TDictionaryDatabase
{
    TDictionaryDatabase()
        : Database(kDictionarySchema), Connection(Database.Connect()), Check(Database.Connect()),
          Core(std::make_unique<framework::TVornCore>(nullptr))
    {
        Core->DBConnection = Connection.get();
        auto recorder = std::make_unique<TDictionaryRecorder>(Core.get());
        Recorder = recorder.get();
        Core->ObjectList.Add(std::move(recorder));
        Core->RegisterProcessor(Recorder, nullptr, -1);
        framework::VornUser().User_ID = QStringLiteral("u7");
    }
    ~TDictionaryDatabase() { framework::VornUser().User_ID.clear(); }

    // The first value of a select on the test's own connection, after what the core's
    // connection committed.
    QString Value(const QString& sql)
    {
        framework::TXQuery* q = Check->QSelect();
        q->Commit(); // a new transaction sees what was committed since
        return q->Select(sql);
    }
    void Exec(const QString& sql)
    {
        framework::TXQuery* q = Check->QUpdate();
        q->SetSQL(sql);
        q->ExecSQL();
        q->Commit();
    }

    TTestDatabase Database;
    std::unique_ptr<framework::TFBConnection> Connection;
    std::unique_ptr<framework::TFBConnection> Check;
    std::unique_ptr<framework::TVornCore> Core;
    TDictionaryRecorder* Recorder = nullptr;
};
