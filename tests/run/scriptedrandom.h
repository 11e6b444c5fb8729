// A generator that replays given numbers, so that every draw of a run is chosen by the test.
#pragma once

#include "platform/random.h"

#include <QList>

namespace dlt {

class ScriptedRandom : public Random
{
public:
    explicit ScriptedRandom(QList<double> script = {}) : values(std::move(script)) {}

    // The number in [0, 1) for which Draw(n) gives d.
    static double For(int d, int n) { return (d - 0.5) / n; }

    void Randomize() override
    {
        ++randomized;
        if (drawn == 0)
            seededFirst = true;
    }
    double Rnd() override
    {
        ++drawn;
        if (!values.isEmpty())
            return values.takeFirst();
        // Past the script every residue comes round, so no drawing loop can hang; the test
        // sees the overrun in `overrun`.
        overrun = true;
        return (++spare % 100) / 100.0 + 0.005;
    }

    QList<double> values;
    int randomized = 0;
    bool seededFirst = false;
    int drawn = 0;
    bool overrun = false;

private:
    int spare = 0;
};

} // namespace dlt
