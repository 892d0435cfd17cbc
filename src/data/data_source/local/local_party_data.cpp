/*
 * Binds the shared party reads and writes to one set of table names, so the same code serves both
 * kinds of party. Apart from the plain full listing, each method passes its arguments and the
 * stored tables on to local_party_writes, where the checks and transactions live. No state besides
 * the table names is kept between calls.
 */
#include "data/data_source/local/local_party_data.h"

#include "core/services/sqlite_service.h"

#include <string>

SqlRows LocalPartyData::getData()
{
    return SqliteService::db().query("SELECT * FROM " + std::string(m_tables.party) + " ORDER BY id");
}

qint64 LocalPartyData::addData(const Json &party)
{
    return local_party_writes::addData(m_tables, party);
}

qint64 LocalPartyData::editData(const Json &party)
{
    return local_party_writes::editData(m_tables, party);
}

// Deletes without looking at balance or invoices; deleteParty is the one that checks them.
qint64 LocalPartyData::deleteData(const SqlParam &partyId)
{
    return local_party_writes::deleteData(m_tables, partyId);
}

SqlRows LocalPartyData::getUnpaidInvoices(const SqlParam &partyId)
{
    return local_party_writes::getUnpaidInvoices(m_tables, partyId);
}

Json LocalPartyData::sendPayment(const Json &payment)
{
    return local_party_writes::sendPayment(m_tables, payment);
}

PartyDelete LocalPartyData::deleteParty(const SqlParam &partyId)
{
    return local_party_writes::deleteParty(m_tables, partyId);
}

SqlRows LocalPartyData::getPage(const PartyQuery &query)
{
    return local_party_writes::getPage(m_tables, query);
}

qint64 LocalPartyData::countOf(const PartyQuery &query)
{
    return local_party_writes::countOf(m_tables, query);
}

SqlRows LocalPartyData::getAll(const PartyQuery &query)
{
    return local_party_writes::getAll(m_tables, query);
}
