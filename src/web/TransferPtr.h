#pragma once
// Owning pointer of a running transfer; the transfer is deleted once its signal has returned.
#include <memory>

namespace qdweb {
class Transfer;
struct TransferLoescher
{
    void operator()(Transfer *t) const;
};
using TransferPtr = std::unique_ptr<Transfer, TransferLoescher>;
} // namespace qdweb
