#pragma once
// Program-wide service objects: one instance of T, reached through its global pointer,
// created by the program's start list and freed at the end in reverse order.
#include <memory>

namespace qdbase {

template <class T> std::unique_ptr<T> &dienstInstanz()
{
    static std::unique_ptr<T> instanz;
    return instanz;
}

// Creates the instance unless it exists and points global at it.
template <class T> void starteDienst(T *&global)
{
    auto &i = dienstInstanz<T>();
    if (!i)
        i = std::make_unique<T>();
    global = i.get();
}

template <class T> void stoppeDienst(T *&global)
{
    global = nullptr;
    dienstInstanz<T>().reset();
}

} // namespace qdbase
