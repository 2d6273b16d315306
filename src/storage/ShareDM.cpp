#include "storage/ShareDM.h"

#include "storage/Collation.h"
#include "storage/PublicFunction.h"
#include "storage/RawStatement.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

TShareDataModule *ShareDataModule = nullptr;

TShareDataModule::TShareDataModule(QObject *parent)
    : QObject(parent),
      connectionName(QStringLiteral("ADOConnection1-") + QUuid::createUuid().toString(QUuid::Id128).left(8))
{
    setObjectName(QStringLiteral("TShareDataModule"));
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // The global points at the module built most recently. The destructor clears it only while it
    // still points at this module.
    ShareDataModule = this;
}

TShareDataModule::~TShareDataModule()
{
    closeConnection();
    QSqlDatabase::removeDatabase(connectionName);
    if (ShareDataModule == this)
        ShareDataModule = nullptr;
}

QSqlDatabase TShareDataModule::connection() const
{
    // Passing false to database() never opens the connection as a side effect.
    return QSqlDatabase::database(connectionName, false);
}

bool TShareDataModule::isConnected() const
{
    return connection().isOpen();
}

bool TShareDataModule::openDatabase(const QString &path, QString *error)
{
    closeConnection();
    QSqlDatabase db = connection();
    // The connection string opens an existing file only: a missing ledger is never created.
    db.setDatabaseName(BuildConnectionString(path));
    // BusyTimeoutMs makes SQLite wait that many milliseconds for a lock held elsewhere before it
    // fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db.open()) {
        if (error)
            *error = DatabaseFailureText(db.lastError());
        return false;
    }
    // Names are ordered for reading by pinyin in the statements that ask for it.
    if (!Collation::RegisterPinyin(SqliteHandleOf(db))) {
        if (error)
            *error = QStringLiteral("拼音排序无法使用：")
                + QString::fromUtf8(sqlite3_errmsg(SqliteHandleOf(db)));
        db.close();
        return false;
    }
    QSqlQuery q(db);
    // DELETE journal: a closed ledger is one self-contained file that may be copied.
    for (const char *pragma : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL"}) {
        if (!q.exec(QString::fromLatin1(pragma))) {
            if (error)
                *error = DatabaseFailureText(q.lastError());
            q.finish();
            db.close();
            return false;
        }
        q.finish();
    }
    // openPath is set only after every step has succeeded.
    openPath = path;
    return true;
}

void TShareDataModule::closeConnection()
{
    ADOQueryTemp.close();
    ADOQueryTemp2.close();
    QSqlDatabase db = connection();
    if (db.isOpen())
        db.close();
    openPath.clear();
    // Closing the connection ends any open transaction, so the depth goes back to zero with it.
    transactionDepth = 0;
}

// With no open connection, or when BEGIN fails, the object stays inactive: commit returns false
// and the destructor does nothing.
Transaction::Transaction()
{
    if (!ShareDataModule || !ShareDataModule->isConnected())
        return;
    if (ShareDataModule->transactionDepth == 0) {
        QSqlDatabase db = ShareDataModule->connection();
        if (!db.transaction())
            return;
        outermost = true;
    }
    ++ShareDataModule->transactionDepth;
    active = true;
}

// An inner Transaction dropped without commit only lowers the depth, so its changes stay in the
// outer transaction. Only an uncommitted outermost one rolls back.
Transaction::~Transaction()
{
    if (!active || !ShareDataModule)
        return;
    --ShareDataModule->transactionDepth;
    if (outermost)
        ShareDataModule->connection().rollback();
}

// An inner commit only lowers the depth; the work is written when the outermost one commits.
// Clearing active keeps the destructor from counting down a second time.
bool Transaction::commit()
{
    if (!active || !ShareDataModule)
        return false;
    active = false;
    --ShareDataModule->transactionDepth;
    if (!outermost)
        return true;
    QSqlDatabase db = ShareDataModule->connection();
    if (db.commit())
        return true;
    // A failed commit leaves the transaction open; undo it so the next change starts clean.
    db.rollback();
    return false;
}
