/*
 * Holds the process-wide engine pointer and engine factory in function-local statics, which are
 * built on first use and so can be set during static initialisation.
 */
#include "isam/dbIsam.h"

namespace qddata {
namespace {

IsamEngineInterface *&engineRef()
{
    static IsamEngineInterface *e = nullptr;
    return e;
}

IsamEngineFactory &factoryRef()
{
    static IsamEngineFactory f;
    return f;
}

} // namespace

IsamEngineInterface *isamEngine()
{
    return engineRef();
}

void setIsamEngineFactory(IsamEngineFactory factory)
{
    factoryRef() = std::move(factory);
}

const IsamEngineFactory &isamEngineFactory()
{
    return factoryRef();
}

IsamEngineInterface *setIsamEngine(IsamEngineInterface *engine)
{
    // Nothing is deleted here; the previous engine goes back to the caller.
    IsamEngineInterface *alt = engineRef();
    engineRef() = engine;
    return alt;
}

} // namespace qddata
