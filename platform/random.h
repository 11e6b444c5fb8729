#pragma once

namespace dlt {

// The run's random generator: seeded from the clock, uniform in [0, 1).
class Random
{
public:
    virtual ~Random() = default;
    virtual void Randomize() = 0; // seed from the system clock
    virtual double Rnd() = 0;     // the next number in [0, 1)
};

} // namespace dlt
