#pragma once
#include <QStringList>

// Start-up and end of the program, split from the message loop so tests can run it.
namespace startup {

// Names the program (its per-user settings folder is ~/.config/zorvek-erp/) and loads Qt's
// Russian texts for its own dialogs. Safe to call more than once.
void setUpApplication();

// Everything up to the login window on screen: the style file read or created and the style
// applied, the main window created (which creates the data module and the login window), then
// every other screen registered in its documented order, to be created on first use. Returns false when start-up ended early (the style file could not be
// written); the reason has been shown.
bool startUp(const QStringList& arguments);

// Destroys every screen and the data module, newest first.
void shutDown();

} // namespace startup
