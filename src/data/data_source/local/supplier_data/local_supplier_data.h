#pragma once

#include "data/data_source/local/local_party_data.h"

// The local data source of suppliers.
class LocalSupplierData : public LocalPartyData {
public:
    LocalSupplierData();
};
