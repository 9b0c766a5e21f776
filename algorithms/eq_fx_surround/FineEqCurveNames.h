#pragma once

// The curve names of the high-resolution equalisers' bands, indexed by the curve value: the two
// shelves, the sixteen bells, then the filters. Only band 1 has the 24 dB/octave filters. Static:
// the table checks compare the addresses of a file's names at compile time.
static constexpr const char* const kFineEqBand1Curves[] = {
    "LF Shelf", "HF Shelf", "Q 0.18", "Q 0.25", "Q 0.35", "Q 0.50", "Q 0.71", "Q 1.00", "Q 1.41", "Q 2.00", "Q 2.83",
    "Q 4.00", "Q 5.66", "Q 8.00", "Q 11.32", "Q 16.00", "Q 22.63", "Q 32.00", "12dB HPF", "24dB HPF", "12dB LPF",
    "24dB LPF",
};
static constexpr const char* const kFineEqCurves[] = {
    "LF Shelf", "HF Shelf", "Q 0.18", "Q 0.25", "Q 0.35", "Q 0.50", "Q 0.71", "Q 1.00", "Q 1.41", "Q 2.00", "Q 2.83",
    "Q 4.00", "Q 5.66", "Q 8.00", "Q 11.32", "Q 16.00", "Q 22.63", "Q 32.00", "12dB HPF", "12dB LPF",
};
