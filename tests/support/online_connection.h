#pragma once

#include <chrono>

class Crud;
class LoopbackServer;

// Registers a connection that finds the internet (or, given `online`, whenever it is
// true), with a short transfer timeout, and points the business server's address at the
// loopback server.
Crud *connectToLoopback(LoopbackServer &server, std::chrono::milliseconds transferTimeout = std::chrono::seconds(2),
                        const bool *online = nullptr);
