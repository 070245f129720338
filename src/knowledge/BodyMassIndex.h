#pragma once

// The one BMI formula of the system: weight x 10000 / (height x height),
// with height in centimetres and weight in kilograms. (160 cm and 64 kg give
// exactly 25.) Callers check their own input ranges first.
inline double bodyMassIndex(double heightCm, double weightKg)
{
    return weightKg * 10000.0 / (heightCm * heightCm);
}

// The one rounding of a BMI to one decimal, shared by the consultation
// document and the intake assessment so that one record never shows two
// values. Halves go up on the decimal value the number stands for: 200 cm
// and 89.8 kg give 22.45, whose nearest binary value lies just below it, and
// round to 22.5. Negative values round their halves away from zero; values
// that are not finite come back unchanged.
double roundBmiToTenth(double bmi);
