#include "data/data_source/local/expenses_data/local_expenses_data.h"

#include "core/services/sqlite_service.h"

SqlRows LocalExpensesData::getData()
{
    return SqliteService::db().query("SELECT * FROM expenses ORDER BY expense_date DESC, id DESC");
}
