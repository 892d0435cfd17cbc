#pragma once

#include <gtest/gtest.h>

// A whole-run record of the SQLite statements the program's own code runs on the interface
// thread. Off unless MORVITH_INTERFACE_STATEMENTS names a file: then every such statement
// is kept with a short stack and the test that reached it, and at the end of the run the
// file gets them grouped by the screen, widget or controller that made them. Statements the
// tests make themselves (seeding, checking: nothing between the test and the file but the
// platform and the core) are left out.
//
// Returns the listener to append to the run's listeners, or nullptr when switched off.
::testing::TestEventListener *interfaceStatementsFromEnvironment();
