#pragma once
// Base class of the program's service objects: protocol hook, message to all forms, wait.
#include <QString>
#include <cstdint>

class Tssobject
{
public:
    Tssobject() = default;
    virtual ~Tssobject() = default;

    // Protocol hook of the service objects; records nothing.
    virtual void ssProt(const QString &s, bool erzwingen = false);
    // Posts the window message to every form whose window exists; a non-empty s replaces lp
    // by a pointer to the characters of a copy that each message carries.
    void ssMeldunganAlle(uintptr_t Meldung, uintptr_t wp, intptr_t lp,
                         const QString &s = QString());
    // Waits the given time while the user interface keeps running; stops early when the
    // application is quitting.
    void waitms(int32_t Milliseconds);

    bool sstest = false;
    uint8_t commerror = 0;
};
