#pragma once
// Services of other parts of the program that the project table class uses: the screen, the
// main window, the QSO tables, the input-form fields and the current input file. Each is a
// Seam with the program's answer as its default; tests put their own in for a scope.
#include "projects/dbProjectSpalten.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class TdbProject;

namespace qdprojects {

// One replaceable function; Override puts the previous one back when it goes.
template <class Sig> class Seam
{
public:
    explicit Seam(std::function<Sig> standard = {}) : fn(std::move(standard)) {}
    template <class... A> auto operator()(A &&...a) const { return fn(std::forward<A>(a)...); }
    explicit operator bool() const { return bool(fn); }

    class Override
    {
    public:
        Override(Seam &s, std::function<Sig> f) : seam(s), alt(std::move(s.fn))
        {
            seam.fn = std::move(f);
        }
        ~Override() { seam.fn = std::move(alt); }
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        Seam &seam;
        std::function<Sig> alt;
    };

private:
    std::function<Sig> fn;
};

// Height of the screen in pixels.
Seam<int()> &bildschirmHoehe();
// Server mode of the main window (1 while the program runs as a server).
Seam<uint8_t()> &serverMode();
// Closes and opens the QSO table that serves list eLbWas of a project; until the QSO tables
// are there, closing does nothing and opening answers true.
Seam<void(TdbProject *, enumLbWas)> &qsoTabelleSchliessen();
Seam<bool(TdbProject *, enumLbWas)> &qsoTabelleOeffnen();
// Caption of the input-form field at position Pos of input file Nr; none when there is no
// such field.
Seam<std::optional<QString>(int32_t Nr, int32_t Pos)> &eingabeFeldCaption();
// The current own-data input file, or nullptr.
Seam<TdbProject *()> &aktEingabe();

} // namespace qdprojects
