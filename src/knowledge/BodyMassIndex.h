#pragma once

// The one BMI formula of the system: weight x 10000 / (height x height),
// with height in centimetres and weight in kilograms. (160 cm and 64 kg give
// exactly 25.) Callers check their own input ranges first.
inline double bodyMassIndex(double heightCm, double weightKg)
{
    return weightKg * 10000.0 / (heightCm * heightCm);
}
