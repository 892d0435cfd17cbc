#pragma once

class Crud;
class LoopbackServer;

// Registers a connection that always finds the internet, with a short transfer timeout,
// and points the business server's address at the loopback server.
Crud *connectToLoopback(LoopbackServer &server);
