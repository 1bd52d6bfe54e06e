#pragma once
// A replaceable function: the program installs its implementation at start, tests replace it
// for a scope and the old one comes back when the guard ends.
#include <functional>
#include <utility>

namespace qdbase {

template <class Sig> class Seam
{
public:
    using F = std::function<Sig>;

    Seam() = default;
    explicit Seam(F standard) : f_(std::move(standard)) {}

    template <class... A> decltype(auto) operator()(A &&...a) const
    {
        return f_(std::forward<A>(a)...);
    }
    explicit operator bool() const { return static_cast<bool>(f_); }

    // Installs f and hands back the one it replaces.
    F set(F f)
    {
        std::swap(f, f_);
        return f;
    }

    // Puts the function it replaced back when it ends.
    class [[nodiscard]] Scoped
    {
    public:
        Scoped(Seam &s, F f) : seam_(&s), alt_(s.set(std::move(f))) {}
        Scoped(Scoped &&o) noexcept
            : seam_(std::exchange(o.seam_, nullptr)), alt_(std::move(o.alt_))
        {
        }
        Scoped(const Scoped &) = delete;
        Scoped &operator=(const Scoped &) = delete;
        Scoped &operator=(Scoped &&) = delete;
        ~Scoped()
        {
            if (seam_)
                seam_->set(std::move(alt_));
        }

    private:
        Seam *seam_;
        F alt_;
    };
    Scoped scoped(F f) { return Scoped(*this, std::move(f)); }

private:
    F f_;
};

} // namespace qdbase
