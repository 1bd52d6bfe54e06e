#pragma once
// A replaceable function for tests: the program calls it, a test puts in its own for the
// length of a scope and the old one comes back afterwards.
#include <functional>
#include <utility>

namespace qdbase {

template <class Sig> class Seam
{
public:
    explicit Seam(std::function<Sig> standard) : fn_(std::move(standard)) {}

    template <class... Args> decltype(auto) operator()(Args &&...args) const
    {
        return fn_(std::forward<Args>(args)...);
    }

    // Puts f in place until the returned object goes out of scope.
    class Override
    {
    public:
        Override(Seam &s, std::function<Sig> f) : seam_(s), alt_(std::move(s.fn_))
        {
            seam_.fn_ = std::move(f);
        }
        ~Override() { seam_.fn_ = std::move(alt_); }
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        Seam &seam_;
        std::function<Sig> alt_;
    };

    [[nodiscard]] Override override(std::function<Sig> f) { return Override(*this, std::move(f)); }

private:
    std::function<Sig> fn_;
};

} // namespace qdbase
