#pragma once

#include "data/data_source/local/local_party_data.h"

// The local data source of customers.
class LocalCustomersData : public LocalPartyData {
public:
    LocalCustomersData();
};
