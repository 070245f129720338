#pragma once

#include <cmath>

// The one BMI formula of the system: weight x 10000 / (height x height),
// with height in centimetres and weight in kilograms. (160 cm and 64 kg give
// exactly 25.) Callers check their own input ranges first.
inline double bodyMassIndex(double heightCm, double weightKg)
{
    return weightKg * 10000.0 / (heightCm * heightCm);
}

// The BMI to one decimal, halves up on the value as it reads in decimal: a
// BMI that reads 24.95 gives 25.0 although its binary double lies a hair
// below 24.95. The tenths are first snapped to a millionth, which removes
// that representation error without moving any value a reader could type.
inline double roundBmiOneDecimal(double bmi)
{
    const double tenths = std::round(bmi * 1e7) / 1e6;
    return std::floor(tenths + 0.5) / 10.0;
}
