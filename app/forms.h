#pragma once
// The program's screens, one instance each, kept for the whole run. A screen joins here with
// its class and its handle (`extern FormRef<TFormNN> FormNN;`, defined as
// `FormRef<TFormNN> FormNN;` in its .cpp) and with one `create(FormNN);` line at its place in
// app/startup.cpp.
//
// A FormRef is used like the pointer it holds (`FormNN->Edit1`, `FormNN = this`, passing it
// where a TFormNN* is wanted). Start-up only registers the screens in their documented order;
// the first use of a screen that does not exist yet creates it, and before it every screen
// listed ahead of it that does not exist yet, in that order. So every screen sees the screens
// before it created, exactly as if all had been created at start-up, while the login window
// comes up without waiting for them.

namespace startup {
// Creates the screen registered under `handle`, and every screen registered before it, when
// they do not exist yet. Nothing for a handle that start-up did not register (tests create
// their screens themselves).
void materialise(const void* handle);
} // namespace startup

template <class T>
class FormRef {
public:
    FormRef() = default;
    // A copy (a lambda returning the handle) holds the screen itself, created if need be.
    FormRef(const FormRef& other) : m_form(other.get()) {}
    FormRef& operator=(const FormRef& other)
    {
        m_form = other.get();
        return *this;
    }
    FormRef& operator=(T* form)
    {
        m_form = form;
        return *this;
    }

    // The screen, created first when start-up registered it and it does not exist yet.
    T* get() const
    {
        if (!m_form)
            startup::materialise(this);
        return m_form;
    }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
    // The screen if it exists, without creating it.
    T* peek() const { return m_form; }

private:
    T* m_form = nullptr;
};

class TForm1;  // main window (app/tform1.h)
class TForm2;  // worker dialog (catalogues/tform2.h)
class TForm3;  // inventory items list (items/tform3.h)
class TForm4;  // technological processes list (items/tform4.h)
class TForm5;  // workers list (catalogues/tform5.h)
class TForm7;  // inventory item dialog (items/tform7.h)
class TForm8;  // operation types list (catalogues/tform8.h)
class TForm9;  // operation type dialog (catalogues/tform9.h)
class TForm10; // operation dialog (items/tform10.h)
class TForm11; // work record dialog (shopfloor/tform11.h)
class TForm14; // counterparty dialog (catalogues/tform14.h)
class TForm23; // login (app/tform23.h)
class TForm26; // positions list (catalogues/tform26.h)
class TForm27; // position dialog (catalogues/tform27.h)
class TForm28; // nomenclature kinds list (catalogues/tform28.h)
class TForm29; // nomenclature kind dialog (catalogues/tform29.h)
class TForm30; // departments list (catalogues/tform30.h)
class TForm31; // department dialog (catalogues/tform31.h)
class TForm32; // roles list, read-only (catalogues/tform32.h)
class TForm33; // process editor (items/tform33.h)
class TForm34; // counterparties list (catalogues/tform34.h)
class TForm35; // roles administration (catalogues/tform35.h)
class TForm36; // raw materials and blanks stock (warehouses/tform36.h)
class TForm37; // raw-material receipt orders (warehouses/tform37.h)
class TForm38; // receipt order lines (warehouses/tform38.h)
class TForm39; // receipt order header dialog (warehouses/tform39.h)
class TForm40; // receipt line dialog (warehouses/tform40.h)
class TForm41; // production orders list (orders/tform41.h)
class TForm42; // lines of a production order (orders/tform42.h)
class TForm43; // production order header dialog (orders/tform43.h)
class TForm44; // production order line dialog (orders/tform44.h)
class TForm45; // production journal, holds the login state (shopfloor/tform45.h)
class TForm46; // current production (orders/tform46.h)
class TForm47; // hand-out of materials (orders/tform47.h)
class TForm48; // reserve of materials (orders/tform48.h)
class TForm50; // finished goods and blanks stock (warehouses/tform50.h)
class TForm51; // finished-goods receipt orders (warehouses/tform51.h)
class TForm53; // finished-goods receipt screen (warehouses/tform53.h)
class TForm54; // finished-goods receipt order header (warehouses/tform54.h)
class TForm55; // order lines overview (orders/tform55.h)
class TForm57; // warehouse choice of a hand-out row (orders/tform57.h)
class TForm58; // role dialog (catalogues/tform58.h)
class TForm59; // materials demand (orders/tform59.h)
class TForm60; // purchase requests list (purchasing/tform60.h)
class TForm61; // purchase request dialog (purchasing/tform61.h)
class TForm303; // second inventory items picker (items/tform303.h)
class TForm70; // monthly timesheet report (reports/tform70.h)
class TForm71; // piecework pay report (reports/tform71.h)
class TForm72; // a worker's records of a period, from the piecework report (reports/tform72.h)
class TForm73; // production output report (reports/tform73.h)

extern TForm1* Form1;
extern FormRef<TForm2> Form2;
extern FormRef<TForm3> Form3;
extern FormRef<TForm4> Form4;
extern FormRef<TForm5> Form5;
extern FormRef<TForm7> Form7;
extern FormRef<TForm8> Form8;
extern FormRef<TForm9> Form9;
extern FormRef<TForm10> Form10;
extern FormRef<TForm11> Form11;
extern FormRef<TForm14> Form14;
extern TForm23* Form23;
extern FormRef<TForm26> Form26;
extern FormRef<TForm27> Form27;
extern FormRef<TForm28> Form28;
extern FormRef<TForm29> Form29;
extern FormRef<TForm30> Form30;
extern FormRef<TForm31> Form31;
extern FormRef<TForm32> Form32;
extern FormRef<TForm33> Form33;
extern FormRef<TForm34> Form34;
extern FormRef<TForm35> Form35;
extern FormRef<TForm36> Form36;
extern FormRef<TForm37> Form37;
extern FormRef<TForm38> Form38;
extern FormRef<TForm39> Form39;
extern FormRef<TForm40> Form40;
extern FormRef<TForm41> Form41;
extern FormRef<TForm42> Form42;
extern FormRef<TForm43> Form43;
extern FormRef<TForm44> Form44;
extern FormRef<TForm45> Form45;
extern FormRef<TForm46> Form46;
extern FormRef<TForm47> Form47;
extern FormRef<TForm48> Form48;
extern FormRef<TForm50> Form50;
extern FormRef<TForm51> Form51;
extern FormRef<TForm53> Form53;
extern FormRef<TForm54> Form54;
extern FormRef<TForm55> Form55;
extern FormRef<TForm57> Form57;
extern FormRef<TForm58> Form58;
extern FormRef<TForm59> Form59;
extern FormRef<TForm60> Form60;
extern FormRef<TForm61> Form61;
extern FormRef<TForm303> Form303;
extern FormRef<TForm70> Form70;
extern FormRef<TForm71> Form71;
extern FormRef<TForm72> Form72;
extern FormRef<TForm73> Form73;
