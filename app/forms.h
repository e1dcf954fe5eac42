#pragma once
// The program's screens, one instance each, created at start-up and kept for the whole run.
// A screen joins here with its class and pointer when it lands.

class TForm1;  // main window (app/tform1.h)
class TForm23; // login (app/tform23.h)
class TForm45; // production journal, holds the login state (shopfloor/tform45.h)

extern TForm1* Form1;
extern TForm23* Form23;
extern TForm45* Form45;
