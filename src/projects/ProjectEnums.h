#pragma once
// Small enumerations shared by the project table class and its users.
#include <cstdint>

// What a QSO table object is for: the list or purpose it serves.
enum enumLbWas : uint8_t {
    eLbLog = 0,
    eLbQSO = 1,
    eLbQSO2 = 2,
    eLbExpLog = 3,
    eLbExpQSO = 4,
    eLbExpQSO2 = 5,
    eLbLog2 = 6,
    eLbQsoEing = 7,
    eLbLabelLog = 8,
    eLbLabelQSO = 9,
    eLbFiGesamt = 10,
    eLbFiVorauswahl = 11,
    eLbFiAuswahl = 12,
    eLbFiEingereicht = 13,
    eLbFiBestaetigt = 14,
    eLbFiGesperrt = 15,
    eLbDXAW = 16,
    eLbUndo = 17,
};

// Layout of the log-entry window's fields.
enum enumLEFelderLayout : uint8_t {
    eLEFelderLayoutMax = 0,
    eLEFelderLayoutEasy = 1,
    eLEFelderLayoutKlein = 2,
    eLEFelderLayoutTabs = 3,
};
