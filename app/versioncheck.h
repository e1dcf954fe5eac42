#pragma once

// The build-version check: keeps the newest build stamp in the database's one `ver` row current,
// reads the database's decimal delimiter, and stops this copy when the database has seen a newer
// build. Run by the login window's activation and by the main window's timer. Database errors
// are shown and the program goes on; the next run tries again.
void runBuildVersionCheck();
