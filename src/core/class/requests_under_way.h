#pragma once

// The requests to the business server of this process still on their way, in every
// client: a caller that waits for the station to be quiet (a test) waits for 0.
int requestsUnderWay();
