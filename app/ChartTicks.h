// The steps between the labelled ticks of a chart's axis, shared by the learning curve and the
// bead chart.
#pragma once

// A step of 1, 2 or 5 times a power of ten that cuts span into at most parts parts.
inline double TickStep(double span, int parts = 5) {
    double power = 1;
    while (true) {
        for (double factor : {1.0, 2.0, 5.0})
            if (factor * power * parts >= span) return factor * power;
        power *= 10;
    }
}
