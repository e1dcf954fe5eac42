#pragma once
// The program's screens, one instance each, created at start-up and kept for the whole run.
// A screen joins here with its class and pointer when it lands.

class TForm1;  // main window (app/tform1.h)
class TForm3;  // inventory items list (items/tform3.h)
class TForm4;  // technological processes list (items/tform4.h)
class TForm7;  // inventory item dialog (items/tform7.h)
class TForm10; // operation dialog (items/tform10.h)
class TForm23; // login (app/tform23.h)
class TForm33; // process editor (items/tform33.h)
class TForm45; // production journal, holds the login state (shopfloor/tform45.h)
class TForm303; // second inventory items picker (items/tform303.h)

extern TForm1* Form1;
extern TForm3* Form3;
extern TForm4* Form4;
extern TForm7* Form7;
extern TForm10* Form10;
extern TForm23* Form23;
extern TForm33* Form33;
extern TForm45* Form45;
extern TForm303* Form303;
