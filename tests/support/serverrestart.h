#pragma once
#include <QString>

// Restarts the private test cluster (fast shutdown, then start, waiting for both), as a server
// restart on a real site would: every open connection is cut. The fixtures' own superuser
// connections are closed, so they connect anew on their next use. Returns an error text, or ""
// when the server is back.
QString restartTestServer();

// Stops the test cluster (fast); startTestServer() brings it back. Same result texts.
QString stopTestServer();
QString startTestServer();
