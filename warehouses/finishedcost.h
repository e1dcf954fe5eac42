#pragma once
#include <QString>

// The average unit cost of a finished item after a receipt, with its labour and materials parts.
// The stock held before (N pieces at unit price P, labour part J, materials part G) and the
// received line (D pieces, total cost T, of which labour Jl and materials Gl) are averaged:
//   price = (P*N + T) / (N + D), labour = (J*N + Jl) / (N + D), materials = (G*N + Gl) / (N + D),
// each rounded to hundredths, a value exactly half-way going to the even hundredth.
struct HeldStock {
    double price = 0, labour = 0, materials = 0, count = 0;
};
struct ReceivedLine {
    double total = 0, labour = 0, materials = 0, count = 0;
};
struct AverageCost {
    double price = 0, labour = 0, materials = 0;
};

// False when the averages cannot be formed: nothing held and nothing received (N + D = 0).
bool averageCost(const HeldStock& held, const ReceivedLine& line, AverageCost& out);

// Hundredths, half-way to even.
double roundHundredthsEven(double value);

// A computed number as SQL text: general format with up to 15 significant digits.
QString generalNumber(double value);
