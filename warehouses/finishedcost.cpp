/*
 * Averages a finished item's unit cost after a receipt, rounds to hundredths with halves going to
 * the even hundredth, and turns computed numbers into SQL text.
 */
#include "warehouses/finishedcost.h"

#include <algorithm>
#include <cmath>

double roundHundredthsEven(double value)
{
    const double scaled = value * 100.0;
    const double lower = std::floor(scaled);
    const double fraction = scaled - lower;
    // A binary double rarely holds a decimal half exactly (2.675 is 2.67499…): what prints as a
    // half at 12 significant digits counts as one.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scaled));
    double rounded;
    // Halves go to the even neighbour. 2.665 scales to about 266.5, and its floor 266 is even, so
    // it gives 2.66; 2.675 has the odd floor 267, so it goes to 268 and gives 2.68.
    if (std::fabs(fraction - 0.5) <= tolerance)
        rounded = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    else
        rounded = std::round(scaled);
    return rounded / 100.0;
}

bool averageCost(const HeldStock& held, const ReceivedLine& line, AverageCost& out)
{
    const double count = held.count + line.count;
    if (count == 0.0)
        return false;
    // Example: 10 held at 5.00 and 10 received for 70.00 give (50 + 70) / 20 = 6.00.
    out.price = roundHundredthsEven((held.price * held.count + line.total) / count);
    out.labour = roundHundredthsEven((held.labour * held.count + line.labour) / count);
    out.materials = roundHundredthsEven((held.materials * held.count + line.materials) / count);
    return true;
}

QString generalNumber(double value)
{
    if (value == 0.0)
        return QStringLiteral("0"); // no "-0"
    return QString::number(value, 'g', 15);
}
