#pragma once
// Layout of the log-entry window's fields, kept in a project row's log defaults.
#include <cstdint>

enum enumLEFelderLayout : uint8_t {
    eLEFelderLayoutMax = 0,
    eLEFelderLayoutEasy = 1,
    eLEFelderLayoutKlein = 2,
    eLEFelderLayoutTabs = 3,
};
