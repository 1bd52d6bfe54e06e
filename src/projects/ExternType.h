#pragma once
// Outside web logbooks and the automatic-upload choice of a project.
#include <cstdint>

enum enumExternWebdb : uint8_t {
    eExternWebDBEQSL = 0,
    eExternWebDBLotW = 1,
    eExternWebDBOnlineLog = 2,
    eExternWebDBClubLog = 3,
    eExternWebDBQRZ = 4,
    eExternWebDBDCL = 5,
    eExternWebDB4 = 6,
    eExternWebDB5 = 7,
    eExternWebDBBildertausch = 8,
    eExternWebDBNone = 9,
};

enum enumWebdbauto : uint8_t {
    eWebdbAutoNicht = 0,
    eWebdbAutoEingabe = 1,       // upload when a QSO is entered
    eWebdbAutoImport = 2,        // upload on import
    eWebdbAutoEingabeImport = 3, // both
};
