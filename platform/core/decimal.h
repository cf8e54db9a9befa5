#pragma once
// The run time's 96-bit decimal as the program uses it: a double converted to a decimal and
// back, which keeps 15 significant digits (1/60 becomes 0.0166666666666667) and at most 28
// decimal places. Magnitudes beyond the decimal's range raise overflow (6).
namespace rt {

double RoundTo15Digits(double value);

} // namespace rt
